// The session loop: one login and one game session per turn until the
// window is closed; and the main loop that runs a game session.
#include "client/client_host.h"
#include "client/close_button.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "core/config_file.h"
#include "core/trace.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/spells.h"
#include "display/display.h"
#include "net/socket.h"
#include "platform/clock.h"
#include "platform/end_request.h"
#include "session/connect.h"
#include "session/map_memory.h"
#include "session/play_state.h"
#include "session/process_pkt.h"
#include "session/session_globals.h"
#include "state/fov_list.h"
#include "state/ids.h"
#include "state/player.h"
#include "state/session_globals.h"

// Each turn starts from a reset player, logs in and plays one session. It returns 0 once quitting
// was requested, or the exit status when the login or the session ends the program. The quit flag
// is tested only between turns, so a session under way is closed properly first.
int GameClient::session_loop() {
    while (!quit_requested) {
        me.reset();
        host().hide_input_line();
        d.mouse_shown = true;
        intro_state = is_home_game ? INTRO_TITLE : INTRO_MENU;

        // The music volume has its default before the volumes are applied,
        // so the first session's music is heard.
        if (!client_cfg.has("music_volume")) client_cfg.set_int("music_volume", 200);
        host().apply_volumes();
        // An automatic login skips the title music unless it leads into character creation.
        if ((!auto_login || start_in_creation) && client_cfg.get_int("music") != 0)
            host().play_music(-1, true);

        int exit_status = 0;
        if (!login_loop(program_path, exit_status)) return exit_status;
        if (!run_game_session(exit_status)) return exit_status;
    }
    return 0;
}

// True lets session_loop go on to another login; false ends the program with status 1 and bypasses
// end_game_session, which does the saving.
bool GameClient::run_game_session(int& exit_status) {
    reset_session();
    set_up_game_session();
    const bool go_on = main_loop();
    if (!go_on) {
        // The dispatcher ended the program: nothing is saved.
        exit_status = 1;
        return false;
    }
    end_game_session();
    return true;
}

// Brings display, lists, mode and mouse state to a known start, so nothing from the previous
// session or the login screens carries over into the first pass.
void GameClient::set_up_game_session() {
    TraceScope scope("session set-up");
    d.curr_display = 0;
    d.stat_page = 0;
    host().free_title_pictures();
    host().set_up_tile_tables();
    spells.load();

    TraceScope::log(scope, "draw window");
    TraceScope::log(scope, "show_plyr stats");
    host().playerstats(0);

    // The crosshair starts on exactly when the wielded weapon is ranged.
    d.targeting = wl.is_ranged(me.weapon);

    if (login_result == 1) {
        client_cfg.set_string("name", me.name);
        client_cfg.save();
    }
    if (client_cfg.get_int("music") == 0) host().stop_music();
    d.hide_bar = client_cfg.get_int("hide_bar") != 0;

    // Any depth other than 16 or 32 falls back to the old lighting and tells the player.
    const int depth = host().desktop_depth();
    if (depth != 32 && depth != 16) {
        d.old_lighting = true;
        host().print("16 or 32bit colour depth not detected, using old lighting");
    }
    if (client_cfg.get_string("version") != CLIENT_VERSION) {
        client_cfg.set_string("version", CLIENT_VERSION);
        client_cfg.save();
    }

    host().keyboard_extras_off();
    TraceScope::log(scope, "starting");
    close_button_armed = true;

    clear_automap_grid();
    g_ids = ids();
    g_fov.clear();
    selection_list.clear();
    items.clear();
    gc_interface_mode = NORMAL;
    d.book_shown = false;
    d.world_map_shown = false;
    d.menu_shown = false;
    d.help_shown = false;
    d.help_offset = 0;
    d.help_page = 0;
    // A new character starts in the help viewer. Mode and display flag are set together, after the
    // resets above that would undo them.
    if (created_character) {
        gc_interface_mode = HELP;
        d.help_shown = true;
    }

    list_kind = 3;
    // A click left over from the login screens must not count as one in the game.
    left_held = right_held = middle_held = false;
    left_clicked = right_clicked = middle_clicked = false;
    disconnected = false;
}

// The order matters: the goodbye needs the connection, so the close button is checked before the
// socket is closed. Clearing auto_login and start_in_creation keeps the next turn from repeating
// this session's way in.
void GameClient::end_game_session() {
    // A close press that came after the last pass still says goodbye.
    notice_close_button();
    client_cfg.save();
    save_map_memory();
    net.sckClose(0);
    auto_login = false;
    start_in_creation = false;
    disconnected = false;
    host().stop_ambient_sound();
}

// Returns false only for EndProgram. A lost or closed session returns true, so that it is still
// saved and closed.
bool GameClient::main_loop() {
    for (;;) {
        const PassResult r = main_loop_pass();
        if (r == PassResult::EndProgram) return false;
        if (r == PassResult::EndLoop || disconnected) return true;
    }
}

// Turns a close request into the end of the session; called once per pass and once more when the
// session ends.
void GameClient::notice_close_button() {
    // A request to end that came before the session started (and so was
    // reset with it) still ends it.
    if (platform::end_requested && !quit_requested) {
        // Setting quit_requested here also keeps this block from running again on the next pass.
        disconnected = true;
        quit_requested = true;
        close_pressed = true;
    }
    // The exchange reads and clears the flag in one step, so one press gives one goodbye. Outside
    // a connected session the press is used up without sending anything.
    if (!close_pressed.exchange(false)) return;
    if (intro_state != INTRO_CONNECTED) return;
    net.sckSend("q");
    host().print("Quit and exit!");
}

bool session_ready(const GameClient& client) {
    return client.in_session && data_loaded && in_level && inventory_synced;
}

// One turn of the game: input, queued casts and repeats, drawing, moving effects, then at most one
// server message. Only the input part waits for session_ready; the rest also runs while the level
// and inventory are still arriving.
PassResult GameClient::main_loop_pass() {
    host().pause_ms(1);
    host().poll_keyboard();
    host().poll_music();
    notice_close_button();

    update_mouse();
    update_timers();

    if (session_ready(*this)) {
        handle_inventory_mouse();
        handle_play_input();
        // Without this a pass started by the mouse would still see the character of an earlier
        // key.
        key_ascii = 0;
        const int mode = gc_interface_mode;
        // A waiting key or a right click counts in every mode. A left click or wheel movement
        // counts only outside NORMAL, CHAT and DROPALL2, and a left click over the hotbar does not
        // count.
        bool fetch = host().key_waiting() || right_clicked;
        if (!fetch && mode != NORMAL && mode != CHAT && mode != DROPALL2) {
            fetch = (left_clicked && !host().pointer_over_hotbar()) ||
                    mouse_z_now != last_mouse_z;
        }
        if (fetch && !fetch_input()) {
            // The mode is read afresh rather than from the copy above, so a change made during
            // fetch_input is respected.
            if (gc_interface_mode == NORMAL)
                do_normal_mode(*this);
            else
                do_non_normal_mode(*this);
        }
    }

    cast_queued_spell();
    do_auto_repeat();
    draw_frame();
    count_fps();

    if (g_events.deteriorate() != 0) host().stop_loop(9);
    // Both effect lists advance by the time since their last move: a clock of 5040 against a
    // stored 5000 moves them by 40 ms, whatever the frame rate.
    const std::int64_t now = platform::clock().now_ms();
    g_missiles.move_missiles(static_cast<int>(now - missile_clock));
    missile_clock = now;
    g_particles.move_particles(static_cast<int>(now - particle_clock));
    particle_clock = now;

    PassResult result = PassResult::Continue;
    if (take_message(result)) {
        // The handler gets its own copy: it may start a new group, which
        // replaces what the loop holds.
        const std::string message = current_message;
        if (process_pkt(message)) return PassResult::EndProgram;
    }
    if (result != PassResult::Continue) return result;
    // Catches a disconnect noticed during this pass, for instance by the close button or the
    // message handler.
    return disconnected ? PassResult::EndLoop : PassResult::Continue;
}

// Puts the next message into current_message and returns true, or returns false with result
// changed only when the loop must end. Messages of a group go before new ones from the socket.
bool GameClient::take_message(PassResult& result) {
    if (!grouped_queue.empty()) {
        // Taken from the back, so the entry stored last is handled first.
        current_message = grouped_queue.back();
        grouped_queue.pop_back();
        if (packet_dump && me.is_dm()) {
            host().print("*" + current_message);
            if (grouped_queue.empty()) host().print("END GROUPED");
        }
        return true;
    }
    const int r = net.get_message(0, current_message);
    if (r == 1) {
        TraceScope scope("main loop");
        TraceScope::log(scope, "data in the hall! recvd: %s", current_message.c_str());
        if (packet_dump && me.is_dm() && !current_message.empty())
            host().print(current_message[0] == '*' ? std::string("START GROUPED") : current_message);
        return true;
    }
    // From -1 upwards there is just no message this pass; anything lower means the connection is
    // lost.
    if (r >= -1) return false;

    // The connection is gone.
    if (disconnected) {
        result = PassResult::EndLoop;
        return false;
    }
    // Blocks until the player answers, so the closing notice can be read before the session ends.
    lost_connection_wait();
    result = PassResult::EndLoop;
    return false;
}

// Keeps the message screen and music going while it waits. Only q, Q or a quit request ends the
// wait; other keys are read and dropped.
void GameClient::lost_connection_wait() {
    host().print("Connection from server closed.");
    disconnected = true;
    host().print("Press q to quit.");
    for (;;) {
        while (!host().key_waiting()) {
            host().show_message_screen();
            host().poll_music();
            host().pause_ms(10);
            if (quit_requested) return;
        }
        key_code = host().read_key();
        // Allegro's readkey value holds the character in its low byte and the scancode above it.
        const char c = static_cast<char>(key_code & 0xff);
        if (c == 'q' || c == 'Q') return;
    }
}
