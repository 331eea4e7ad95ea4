// The global objects of the client control, the client object last: every
// library below defines its own in its globals.cpp, and none of their
// constructors reads another global object, so the order across the
// libraries does not matter; within this file it is the order of use.
#include <string>

#include "client/chat_line.h"
#include "client/client_host.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/movement.h"
#include "client/play_commands.h"
#include "client/play_host.h"
#include "data/item.h"

int gc_interface_mode = NORMAL;

bool is_home_game = false;
bool mouse_enabled = true;
int rage_bar_mode = 0;
int target_type = 0;
int mouse_fps_sensitivity = 50;
int ability_delay = 0;
int cast_delay = 0;
int make_delay = 2500;
int bytes_received_per_second = 0;
int bytes_sent_per_second = 0;

Item repeat_item;
std::string queued_spell;

bool target_key_latch = false;
int ambient_cell_x = -1;
int ambient_cell_y = -1;
bool last_cast_ok = true;

ChatHost default_chat_host;
ChatHost* chat_host = &default_chat_host;

GamePlayHost default_play_host;
PlayHost* play_host = &default_play_host;

ClientHost default_client_host;
ClientHost* client_host = &default_client_host;
// The session reaches the client through the program's host from the start.
static const bool session_host_installed = (session_host = &default_client_host, true);
// The display answers from the client's state from the start too.
static const bool display_world_installed = (connect_display_world(), true);

GameClient gc;
