// The client object's start-up: from the command line to the session loop.
#include <allegro.h>
#include <cstdlib>
#include <ctime>

#include "client/client_host.h"
#include "client/close_button.h"
#include "client/game_client.h"
#include "client/keyboard.h"
#include "core/config_file.h"
#include "core/keymap.h"
#include "core/log.h"
#include "core/text.h"
#include "core/trace.h"
#include "data/crops.h"
#include "data/item_data.h"
#include "data/mounts.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "data/tiles.h"
#include "display/display.h"
#include "display/screen.h"
#include "net/socket.h"
#include "platform/fs.h"
#include "session/connect.h"
#include "session/session_globals.h"
#include "session/session_host.h"

namespace {

// The last '/'-separated piece of a path.
std::string last_piece(const std::string& path) {
    // "bin/client" gives "client", a path without a slash comes back whole, and "bin/" gives an
    // empty string.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

ClientHost& GameClient::host() const { return *client_host; }

// Both flags are cleared first, so a missing or unknown first argument leaves them false and
// touches neither the saved password nor the configured name. "-c" also turns on auto_login. A
// name in argv[2] is written to the configuration file and so outlasts this run.
void GameClient::read_command_line(int argc, char** argv) {
    auto_login = false;
    start_in_creation = false;
    if (argc < 2 || !argv[1]) return;
    const std::string first = argv[1];
    if (first == "-s") {
        auto_login = true;
    } else if (first == "-c") {
        start_in_creation = true;
        auto_login = true;
    } else {
        // Any other first argument is ignored with everything after it.
        return;
    }
    saved_password = load_saved_password();
    if (argc >= 3 && argv[2]) {
        client_cfg.set_string("name", argv[2]);
        client_cfg.save();
    }
}

// Copies settings into fields, so both configuration files must be loaded before it runs. Settings
// worded as a negative are inverted here: disable_mouse = 1 makes mouse_enabled false.
void GameClient::apply_settings() {
    is_home_game = common_cfg.get_string("game_name") == "VORQ";
    d.old_lighting = client_cfg.get_int("old_lighting") != 0;
    mouse_enabled = client_cfg.get_int("disable_mouse") == 0;
    d.show_threat = client_cfg.get_int("show_threat") != 0;
    d.no_quake = client_cfg.get_int("dont_show_quake") != 0;
    d.smooth_scaling = client_cfg.get_int("smooth_scaling") != 0;
    rage_bar_mode = client_cfg.get_int("rage_bar");
    combat_messages_shown = client_cfg.get_int("hide_combat_messages") == 0;
    target_type = client_cfg.get_int("target_type");
    old_shift_func = client_cfg.get_int("old_shift_func") != 0;
    old_ctrl_func = client_cfg.get_int("old_ctrl_func") != 0;
    old_alt_func = client_cfg.get_int("old_alt_func") != 0;
    mouse_y_sign = client_cfg.get_int("invert_mouse") != 0 ? -1 : 1;
    const int sensitivity = client_cfg.get_int("mouse_fps_sensitivity");
    // A sensitivity of 0 is replaced by 50; other values, negative ones included, pass unchanged.
    mouse_fps_sensitivity = sensitivity != 0 ? sensitivity : 50;
    d.show_fps = client_cfg.get_int("fps") != 0;
}

// Returns -1 to carry on and 1 to end the program. The caller tests for a negative value, so a new
// failure path must return 0 or more.
int GameClient::start_up(int argc, char** argv) {
    // The program's own folder becomes the working folder, so that every
    // game file is found beside the program however it was started.
    program_path = argc > 0 && argv[0] ? argv[0] : "";
    exe_name = last_piece(program_path);
    program_dir = host().program_folder();
    if (!program_dir.empty()) platform::change_folder(program_dir);

    volume_serial = get_volume_serial(program_dir);

    if (client_cfg.load() != 0) return 1;
    if (common_cfg.load() != 0) return 1;
    net.load_scramble_text(client_cfg);

    sc.load();
    install_key_names();
    keymap.load();
    g_mounts.load();

    apply_settings();

    trace_enabled = tracing_allowed(client_cfg);
    trace_file_name = TRACE_FILE_NAME;
    return -1;
}

// Runs the two start-up stages and then the session loop, each only if the stage before it
// returned a negative status; otherwise that status becomes the exit code. The clean-up at the end
// is reached on every return path, even when a configuration file failed to load.
int GameClient::cmain(int argc, char** argv) {
    game_session = this;
    session_host = client_host;
    int status = start_up(argc, argv);
    if (status < 0) {
        // The scope lives until cmain returns, so it opens here, once
        // tracing has been decided.
        TraceScope scope("cmain", true);
        TraceScope::log(scope, "%s client version %s", CLIENT_NAME, CLIENT_VERSION);
        TraceScope::log(scope, "derived dir (pwd)=%s", program_dir.c_str());
        status = start_up_rest(argc, argv, scope);
        if (status < 0) {
            packet_dump = false;
            status = session_loop();
            // Start_up_rest has no failing return after create_scripts succeeds, so this is the
            // one path on which there are scripts to close. A failure added after that point would
            // need its own call.
            host().close_scripts();
        }
    }
    // Everything that belongs to the graphics library or the network goes
    // now: the library's exit handler and the platform's objects may be
    // gone by the time the global objects are destroyed.
    host().release_media();
    net.sckClose(0);
    return status;
}

int GameClient::start_up_rest(int argc, char** argv, TraceScope& scope) {
    // The seed is the time in whole seconds, so two starts within the same second draw the same
    // sequence.
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    // Read before the patcher check, so a name given on the command line is saved even when this
    // run ends there.
    read_command_line(argc, argv);

    // The flag is saved before the patcher is launched, so that the next start finds it set and
    // goes on instead of launching the patcher again.
    if (client_cfg.get_int("patched") == 0) {
        client_cfg.set_string("patched", "1");
        client_cfg.save();
        launch_patcher();
        writelog("forced patch %s", (program_dir + PATCHER_PROGRAM).c_str());
        return 1;
    }

    connect_display_world();
    res_x = client_cfg.get_int("res_x");
    // Width and height fall back separately: res_x = 1024 with res_y = 0 gives 1024 by 600.
    if (res_x == 0) res_x = 800;
    res_y = client_cfg.get_int("res_y");
    if (res_y == 0) res_y = 600;
    // A result of 1 ends the program, 2 launches the patcher and then ends it, and other values
    // let start-up continue.
    const int shown = host().init_display(client_cfg.get_int("fullscreen"));
    if (shown == 1) return 1;
    TraceScope::log(scope, "Allegro version %s", host().graphics_library_id().c_str());
    if (shown == 2) {
        launch_patcher();
        return 1;
    }

    host().install_close_button();
    install_end_signals();

    if (client_cfg.get_int("multicore") == 0) host().restrict_to_one_processor();

    // Scripts are required, unlike the tile data, item data and sound below, whose failures are
    // only logged.
    if (!host().create_scripts()) {
        writelog("failed to load lua!");
        return 1;
    }
    host().init_scripts();

    if (tiledata.load()) {
        TraceScope::log(scope, "prob loading tile data");
        writelog("prob loading tile data");
    }
    spells.load();
    g_crops.load();
    if (wl.reload() != 0) {
        TraceScope::log(scope, "prob loading item data");
        writelog("prob loading item data");
    }
    host().set_up_tile_tables();
    host().apply_switch_mode();
    d.hide_status_icons = client_cfg.get_int("hide_status_icons") != 0;
    if (host().init_sound() != 0) writelog("Problems loading sound ...");
    return -1;
}
