#pragma once
// The part of the client object that the server session owns: the login
// loop, the patcher start, the message being handled and the group of
// messages still to replay. The client object is built on it, so these
// members are the client object's own.
#include <string>
#include <vector>

class GameSession {
public:
    std::string exe_name;     // the program's file name
    std::string program_dir;  // the program's folder, with its trailing separator
    std::string current_message;            // the message handled in this pass
    std::vector<std::string> grouped_queue;  // a group still to replay, last message first
    bool packet_dump = false;  // echo every received message (developer switch)
    int list_kind = 3;         // kind of the selection list on screen
    bool in_session = false;   // the server has started the game session
    bool auto_login = false;   // log in with the saved values, no login screen
    bool start_in_creation = false;  // open the login screen once at the creation form
    int login_result = 0;      // -1 quit, 0 existing character, 1 new character
    bool created_character = false;  // the last connection made a new character
    int xfer_failures = 0;     // data-file transfers that failed in this session
    // Players who whispered to the player, each once, the most recent last;
    // the reply key addresses whisper_senders[whisper_index].
    std::string last_whisper_sender;  // "" while nobody has whispered
    std::vector<std::string> whisper_senders;
    int whisper_index = 0;

    // ---- the open trade, bank, container or pile dialog ----
    // The kind of partner: 'B' the bank, 'P' a merchant's stock or a
    // container, '@' a pile on the ground, any other letter a merchant.
    char trade_letter = 0;
    int trade_id = -1;         // the partner's object id
    int trade_container = 0;   // non-zero: the partner is a container
    int trade_balance = 0;     // money that changed hands in the open trade
    bool price_entry = false;  // a price for the partner's list is being typed
    // The pile a "get from pile" list belongs to.
    int pile_x = 0, pile_y = 0, pile_z = 0;

    // Shows the login screens and connects until a login succeeds (true).
    // False when the program must end instead; `exit_status` then holds the
    // status to end it with (0 quit at the login screen, 1 failure or patcher
    // started).
    bool login_loop(const std::string& program_path, int& exit_status);
    // Starts the patcher from the program's folder.
    void launch_patcher();
};

// The client object, seen as its session part.
extern GameSession* game_session;

// The serial number text of the drive (file system) holding `folder`:
// upper-case hexadecimal without leading zeros, or "unknown".
std::string get_volume_serial(const std::string& folder);

// Names of the programs the client starts, looked for in the program's own
// folder only.
constexpr const char* LOCAL_SERVER_PROGRAM = "tesksv";
constexpr const char* PATCHER_PROGRAM = "patch";
