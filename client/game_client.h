#pragma once
// The client object: the start-up, the session loop and the main loop with
// its cooldowns and timers, and the per-pass input. One instance, `gc`,
// built after every other global object.
#include <cstdint>
#include <string>
#include <vector>

#include "data/item.h"
#include "session/game_session.h"
#include "session/trade_dialog.h"

class ClientHost;
class TraceScope;

// A cooldown: the action may run while `ready`; the action clears it and
// stamps the time, the timers set it again once the period has passed.
struct Cooldown {
    bool ready = true;
    std::int64_t stamp = 0;
};

// Results of one main-loop pass.
enum class PassResult {
    Continue,     // the main loop goes on
    EndLoop,      // the game session is over (back to the login)
    EndProgram,   // the message dispatcher asked to end the program
};

class GameClient : public GameSession {
public:
    // The command's first word, handed to the login.
    std::string program_path;

    // ---- the key of this pass ----
    char key_ascii = 0;
    int key_code = 0;
    int key_scancode = 0;

    // ---- cooldowns ----
    Cooldown move_ready, ability_ready, use_ready, get_ready, space_ready, cast_ready,
        hide_ready, make_ready, stealth_ready;

    // ---- frames and the periodic jobs ----
    int frame_count = 0;
    std::int64_t last_frame_time = 0;
    std::int64_t missile_clock = 0;
    std::int64_t particle_clock = 0;
    std::int64_t status_report_time = 0;  // 10 s
    std::int64_t keep_alive_time = 0;     // 3 s
    std::int64_t buff_tick_time = 0;      // 1 s
    std::int64_t world_clock_time = 0;    // 2 s
    std::int64_t blink_time = 0;          // 300 ms
    std::int64_t script_hook_time = 0;    // 100 ms
    std::int64_t fps_time = 0;            // the per-second counters
    std::int64_t anim_time = 0;           // the animation counter, 100 ms
    int anim_step = 1;

    // ---- mouse ----
    int mouse_y_sign = 1;
    int last_mouse_z = 0;
    bool left_held = false, right_held = false, middle_held = false;
    bool left_clicked = false, right_clicked = false, middle_clicked = false;
    int mouse_dir = 0;
    int cursor_kind = 0;
    int last_cursor_kind = 0;
    int mouse_idle_ms = 0;
    std::int64_t last_mouse_update = 0;
    int last_mickey_x = 0, last_mickey_y = 0;
    int mouse_z_now = 0;  // the wheel position at the last mouse update
    Item clicked_item{static_cast<std::uint32_t>(-1)};
    bool force_direction = false;
    int hotbar_button = 0;
    // ---- key remapping menu (menu_mode.cpp) ----
    int keys_state = 0;    // KEYS_CHOOSING, KEYS_WAITING_FOR_KEY or KEYS_CONFIRM_RESET
    int remap_action = 0;  // the action being remapped
    // The inventory panel's drag of an item; a left click ends it.
    bool inventory_drag = false;
    bool inventory_drag_started = false;

    // ---- per-session state of the command families ----
    Item selected_item, remembered_item;
    std::string selected_text, remembered_text;
    // The line being typed under the message box, its prompt and the
    // insertion position (0 to its length).
    std::string input_line, chat_prompt;
    int input_cursor = 0;
    // The last lines sent with Enter, oldest first; history_index is the
    // entry being browsed, the history's size when none is.
    std::vector<std::string> chat_history;
    int history_index = 0;
    int cast_bar_count = 0;
    int quake_count = 0;
    bool repeat_use = false, repeat_cast = false, repeat_make = false;
    bool object_list_debug = false;
    int bind_slot = 0;

    // ---- the play input and the normal-mode keys ----
    std::string chosen_spell;  // the spell text picked by the current key
    std::string last_spell;    // the spell of the last cast (F10 casts it again)
    // Where a queued spell goes from the player's cell; queued_dx 999: the
    // cast chooses its own target.
    int queued_dx = 0, queued_dy = 0;
    bool press_moved = false;     // a step was made while the left button is down
    bool press_attacked = false;  // an attack was made while the left button is down
    bool target_switched = false;  // the target was changed in this pass
    bool queue_armed = false;      // a modifier cast was tried in the previous pass
    // The item of the last use; the plain code -1 while nothing was used.
    Item last_used_item{static_cast<std::uint32_t>(-1)};
    int last_use_dir = 0;          // key code of the direction of the last use
    std::int64_t target_switch_time = 0;  // clock stamp of the last target change
    bool stat_page_reset = false;  // the Stats key goes back to the first page

    // ---- the command keys and the repeats ----
    int use_target_x = 0, use_target_y = 0;  // the cell of the last repeated use
    // Compass direction of the last cast at a target; the repeat cast aims
    // at the neighbouring cell that way.
    int last_cast_dir = 0;
    // The item prompt open: 1 use, 2 eat, 3 drink, 4 read.
    int prompt_kind = 0;
    // The last readying in the ready list (0: the next one may come at once).
    std::int64_t ready_clock = 0;
    // The count typed for a part-stack drop; -1 none.
    int drop_count = -1;
    // Points given to stats 1, 2 and 3 while levelling up.
    int stat_bumps[3] = {0, 0, 0};

    // The whole life of the program: start-up, then the session loop.
    // 0 after the window's close button, 1 after every failure.
    int cmain(int argc, char** argv);

    // Start-up up to the session loop: -1 when it may go on, else the exit
    // status.
    int start_up(int argc, char** argv);
    // The command line: "-s" or "-c", then an optional character name.
    void read_command_line(int argc, char** argv);
    // The steps after the trace scope is open: -1 or the exit status.
    int start_up_rest(int argc, char** argv, TraceScope& scope);
    // Copies the settings other parts read into their globals.
    void apply_settings();

    // One login and one game session per turn until the close button:
    // the exit status.
    int session_loop();
    // Everything of a turn from the session set-up to the save and close;
    // false when the program must end (`exit_status` set).
    bool run_game_session(int& exit_status);
    void set_up_game_session();
    void end_game_session();
    // The main loop; false when the program must end.
    bool main_loop();
    PassResult main_loop_pass();
    // Takes at most one message: the next of a group or one from the
    // server. True when `current_message` holds one; `result` is set when
    // the loop must end.
    bool take_message(PassResult& result);
    // The connection is gone: the message box says so and waits for q.
    void lost_connection_wait();
    // Sends the quit message once the close button has acted.
    void notice_close_button();

    void reset_session();
    void update_timers();
    void draw_frame();
    void count_fps();
    // The particles that show the player's wounds, disease and glow, and the
    // glowing objects in sight.
    void add_status_particles();

    // The cooldown period of the movement, from the carried weight and the
    // ground under the player.
    int move_period() const;

    void update_mouse();
    bool fetch_input();
    void handle_special_keys();
    // The keys of play that open the chat line.
    void open_chat_line();
    void prompt_use();
    void prompt_eat();
    void prompt_drink();
    void prompt_read();

    // ---- the commands' side of the loops ----
    void handle_inventory_mouse();
    void handle_play_input();
    void cast_queued_spell();
    void do_auto_repeat();
    void send_status_report();
    void prompt_item(int filter, int kind, const char* title, const char* nothing_text,
                     const char* question, const char* force_text);
    void begin_spell_bind(int slot, bool f_key);

    // The host used; tests install their own.
    ClientHost& host() const;
};

// Hands the key of this pass to the handler of the current mode.
void do_normal_mode(GameClient& client);
void do_non_normal_mode(GameClient& client);

// Makes the client's state what the display asks of the game
// (display_world).
void connect_display_world();

// Whether all four session flags are set, so that keys and clicks count.
bool session_ready(const GameClient& client);

// The direction (0 to 8) the pointer shows from the player: by the cell
// offset within one cell, else by the angle in degrees from the view centre.
int pointer_direction(int dx, int dy, double angle);

// The pixels the view still slides after a step, `elapsed` ms into it: the
// whole tile at the start, running down to 0 as the movement cooldown of
// `period` ms runs out, so the slide ends when the next step may start.
int smooth_scroll_left(int tile_size, std::int64_t elapsed, int period);

// Multiplier of the movement cooldown on `tile`; `deep_water` tells whether
// the cell is deep water.
double terrain_factor(unsigned tile, bool deep_water, bool piloting);

// The client object.
extern GameClient gc;

// Game-wide values the client object's loops keep.
extern bool is_home_game;      // the game rules name the home game
extern bool mouse_enabled;
extern int rage_bar_mode;      // 0 off, 1 rage, 2 mana
extern int target_type;
extern int mouse_fps_sensitivity;
extern int hit_shake_countdown;
extern int ability_delay;
extern int cast_delay;
extern int make_delay;
extern int bytes_received_per_second;
extern int bytes_sent_per_second;
extern std::string queued_spell;
extern Item repeat_item;
