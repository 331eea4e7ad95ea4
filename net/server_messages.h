#pragma once
// The kinds of the server's messages: the first character of each. The
// dispatcher of the session chooses its handler by it; the local play
// server and the tests' scripted server write messages of these kinds.

namespace server_msg {

constexpr char GROUP = '*';           // zlib data holding several messages
constexpr char ARMS = '#';
constexpr char STATS = '@';
constexpr char ATTACK_RESULT = 'A';
constexpr char SELL_DIALOG = 'B';     // sell, deposit or put
constexpr char CRAFT = 'C';
constexpr char DAMAGE = 'D';
constexpr char EVENT = 'E';           // event, missile or particle
constexpr char VIEW_FULL = 'F';       // the objects in view, replacing the list
constexpr char VIEW_UPDATE = 'G';     // the objects in view, added to the list
constexpr char STATUS = 'H';
constexpr char ITEM = 'I';
constexpr char ITEM_REMOVAL = 'J';
constexpr char LEVEL_CHANGE = 'K';
constexpr char ECHO = 'L';            // answered with "^ f" and its text
constexpr char CHAT = 'M';
constexpr char TILE_CHANGE = 'N';
constexpr char COMBAT_MESSAGE = 'O';  // shown only with combat messages on
constexpr char HELP = 'P';
constexpr char GAME_OVER = 'Q';
constexpr char POSITION = 'R';        // the confirmed position and the ping
constexpr char SKILL = 'S';
constexpr char TALK_START = 'T';
constexpr char TAKE_DIALOG = 'U';     // buy, remove, rearrange or pile
constexpr char TALK_END = 'V';
constexpr char WHISPER = 'W';
constexpr char LEVEL_GAIN = 'X';
constexpr char DATA_FILE = 'Y';       // a file transfer follows
constexpr char DATA_IN_STEP = 'Z';
constexpr char BUY_DIALOG = 'b';      // buy or withdraw
constexpr char RECIPE = 'c';
constexpr char DM_FLAG = 'd';
constexpr char EVENT_REMOVAL = 'e';
constexpr char INVENTORY_SYNC = 'h';
constexpr char OBJECT_INFO = 'i';
constexpr char OBJECT_REMOVAL = 'j';
constexpr char ITEM_CHANGE = 'k';
constexpr char IDENTIFY = 'l';
constexpr char MOVE_CORRECTION = 'm';
constexpr char TITLE = 'n';
constexpr char POSITIONS = 'o';       // creature positions
constexpr char CREATURE = 'p';
constexpr char BOOK = 'q';
constexpr char RESURRECTION = 'r';
constexpr char SPELL = 's';
constexpr char TIME = 't';
constexpr char SELECTION_LIST = 'u';
constexpr char HULL = 'v';
constexpr char FORM = 'y';            // polymorph form values
constexpr char AUTOMAP = 'z';

}  // namespace server_msg
