/*
 * Takes the client from program start to a logged-in connection. Each round of the login loop gets
 * its values from the login screen, or skips that screen for an automatic login, stores the chosen
 * server in the client configuration and then connects. The result of connecting ends the loop,
 * starts the patcher, or selects the next screen through intro_state and goes round again.
 * session_host must be set before the loop is entered, because it is used without a check.
 */
#include "session/game_session.h"

#include <cstdint>

#include "core/config_file.h"
#include "core/log.h"
#include "core/text.h"
#include "platform/process.h"
#include "platform/volume.h"
#include "session/connect.h"
#include "session/server_list.h"
#include "session/session_globals.h"
#include "session/session_host.h"

std::string get_volume_serial(const std::string& folder) {
    // An empty folder name stands for the working folder.
    return platform::volume_serial_text(folder.empty() ? "." : folder);
}

void GameSession::launch_patcher() {
    // Only the patcher beside the program is ever started, never one found
    // elsewhere or named by the server.
    if (platform::start_program(PATCHER_PROGRAM, {}, true) == 0) return;
    session_host->message_box(string_printf(
        "Failed to launch patcher! Please run patch.exe by hand from your VORQ directory! (%s)",
        program_dir.c_str()));
}

bool GameSession::login_loop(const std::string& program_path, int& exit_status) {
    SessionHost& host = *session_host;
    std::string account = client_cfg.get_string("account");
    std::int32_t appearance = -1;
    load_server_list();
    int server_index = valid_server_index(client_cfg.get_int("server_idx"));
    created_character = false;

    for (;;) {
        // These four start afresh in each round, while account, appearance and server_index live
        // outside the loop and carry over to the next attempt.
        std::string new_name;
        char gender = 'M';
        std::int16_t race = 0;
        std::int16_t cls = -1;

        if (!auto_login) host.apply_gfx_mode();
        host.set_default_mouse_cursor();
        close_button_armed = true;

        if (start_in_creation) {
            intro_state = INTRO_CREATION_FORM;
            login_result =
                host.do_intro(account, new_name, gender, race, cls, appearance, server_index);
            // Cleared after one use, together with auto_login, so a later failed connection
            // returns to the menu instead of ending the program.
            start_in_creation = false;
            auto_login = false;
        } else if (auto_login) {
            login_result = 0;
        } else {
            login_result =
                host.do_intro(account, new_name, gender, race, cls, appearance, server_index);
        }

        if (!auto_login) {
            // The login screen may hand back any index: only a valid one is
            // stored.
            server_index = valid_server_index(server_index);
            const ServerEntry& entry = server_list[static_cast<std::size_t>(server_index)];
            client_cfg.set_string("server", entry.host);
            client_cfg.set_int("port", entry.port);
            client_cfg.set_int("server_idx", server_index);
            client_cfg.save();
        }
        // Checked only after the save above, so a server picked before quitting is still
        // remembered.
        if (login_result == -1) {
            exit_status = 0;
            return false;
        }

        close_button_armed = false;
        if (client_cfg.get_string("server") == LOCAL_SERVER_HOST &&
            client_cfg.get_int("dont_spawn_server") == 0) {
            if (platform::start_program(LOCAL_SERVER_PROGRAM, {"local"}, true) != 0)
                writelog("could not start the local server %s", LOCAL_SERVER_PROGRAM);
        }
        host.request_gfx_mode();

        int rc;
        if (login_result == 1) {
            rc = connect(program_path, exe_name, true, account, new_name, gender, race, cls,
                         appearance);
            created_character = true;
        } else {
            rc = connect(program_path, exe_name, false, account, "", 'x', 0, 0, 0);
            created_character = false;
        }

        switch (rc) {
        case CONNECT_LOGGED_IN:
            return true;
        case CONNECT_OUT_OF_DATE:
            launch_patcher();
            exit_status = 1;
            return false;
        // Dropping auto_login makes the next round show the screen, which opens at the creation
        // form because of intro_state.
        case CONNECT_TO_CREATION:
            auto_login = false;
            intro_state = INTRO_CREATION_FORM;
            host.apply_gfx_mode();
            break;
        default:
            // An automatic login has no screen to return to, so a failure ends the program with
            // status 1; otherwise the player gets the menu again.
            if (auto_login) {
                exit_status = 1;
                return false;
            }
            intro_state = INTRO_MENU;
            break;
        }
    }
}
