// The global objects of the server session, in one file so that they are
// built in a fixed order.
#include <string>
#include <vector>

#include "session/combat_messages.h"
#include "session/game_session.h"
#include "session/intro.h"
#include "session/intro_allegro.h"
#include "session/play_state.h"
#include "session/server_list.h"
#include "session/session_globals.h"
#include "session/session_host.h"
#include "session/trade_dialog.h"

// Set when a login or creation form is completed, whether or not the configuration allows the
// password to be stored.
std::string saved_password;
std::string volume_serial = "unknown";
std::vector<ServerEntry> server_list;

Item trade_currency(256);
Item make_context_item;
int make_context_id = 0;

int intro_state = INTRO_TITLE;
// Atomic, so one thread may set these flags while another polls them, as the login screen does
// with disconnected.
std::atomic<bool> close_button_armed{false};
std::atomic<bool> disconnected{false};
std::atomic<bool> quit_requested{false};

bool show_age_line = false;
bool show_class_skills = false;
bool show_skill_cap = false;
int levels_per_remort = 0;
int skill_point_cap = 0;
bool skill_cap_active = false;
int stat_total_cap = 0;
bool PERMADEATH = false;
int level_cap = 0;
int level_up_hint = 0;

int moon_phase = 0;
int hull_strength = 0;
int hull_percent = 0;
int level_gain = 0;
bool level_up_pending = false;
bool combat_messages_shown = true;

int server_x = -1;
int server_y = -1;
int move_token = 0;
std::int64_t move_token_time = 0;
int level_sync_errors = 0;
bool map_request_pending = false;
bool data_loaded = false;
bool inventory_synced = false;
bool bank_synced = false;
bool card_level = false;

int g_dpst = 0;
int g_dtpst = 0;
std::deque<int> recent_hit_damage;
std::deque<int> recent_hit_gaps;
std::int64_t last_attack_time = -1;
int hit_shake_countdown = 0;

// Null at start; login_loop uses it without a check, so it has to be set before that call.
SessionHost* session_host = nullptr;
GameSession default_game_session;
GameSession* game_session = &default_game_session;

// ---- the login screens ----
int intro_choice = 1;
// A position in the chosen race's class list, not a class number.
int create_class_index = 0;
// Zero means no hero has been picked yet; the login screen then picks one and keeps it across
// calls.
std::int32_t scene_hero = 0;
int left_figure = 0;
int right_figure = 0;
bool intro_figures_chosen = false;
AllegroIntroIo allegro_intro_io;
// The short form of do_intro reads this pointer, so it must not be null.
IntroIo* intro_io = &allegro_intro_io;
