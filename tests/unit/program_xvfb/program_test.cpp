// The tesk program in a virtual X server: it starts on a copy of the fixture
// game folder, logs in to the scripted peer with "-s", reaches the main loop
// with every readiness flag set, keeps the connection alive and ends with
// status 0 when its window's close button is pressed, saying "q" first.
#include <allegro.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/support/temp_folder.h"
#include "core/crc.h"
#include "tests/peer/test_peer.h"
#include "tools/picgen/picgen.h"
#include "tests/support/x_window.h"
#include "tests/support/program_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using tesk_test::PeerConnection;
using tesk_test::TestPeer;

TEST(Program, LogsInPlaysAndQuitsByTheCloseButton) {
    TempFolder game;
    ASSERT_TRUE(make_game_folder(game, TESK_PROGRAM));
    const std::uint32_t level_crc = file_crc(game / "cmaps/lvl001.map");
    ASSERT_NE(level_crc, 0xffffffffu);

    TestPeer peer;
    peer.step_timeout_ms = 20000;
    peer.ignore("+");
    XWindowInfo window;
    char level_line[80];
    std::snprintf(level_line, sizeof level_line, "K 0 1 0 5 5 %x", static_cast<unsigned>(level_crc));
    script_login_into_level(peer, level_line)
        // Long enough for a keep-alive.
        .pause(3500)
        .then(
            [&window](PeerConnection&) {
                if (!find_program_window(window, 320, 200, 5000)) return false;
                // Focus follows the pointer without a window manager; the
                // keys are held long enough for a pass to see them down.
                const std::string centre =
                    std::to_string(window.x + window.w / 2) + " " + std::to_string(window.y + window.h / 2);
                return run("xdotool mousemove " + centre) &&
                       run("xdotool keydown ctrl keydown F1 sleep 0.4 keyup F1 keyup ctrl");
            },
            "ctrl+F1 in the window")
        // Only a client with every readiness flag set handles the key.
        .expect("^ d")
        .then([&window](PeerConnection&) { return send_close_request(window); }, "close button")
        .expect("q")
        .expect_close();

    std::ofstream(game / "client.cfg")
        << "patched=1\nserver=127.0.0.1\nport=" << peer.port()
        << "\nname=Hero\naccount=acct\npasswd=secret\ndont_spawn_server=1\nmulticore=1\nmusic=0\n";

    peer.start();
    const std::string program = game / "tesk";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("-s"), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);

    const bool script_passed = peer.finish();
    const int status = wait_for_exit(pid, 20000);
    EXPECT_TRUE(script_passed) << peer.failure();
    EXPECT_EQ(status, 0);
    int keep_alives = 0;
    for (const std::string& m : peer.received())
        if (m == "+") ++keep_alives;
    EXPECT_GE(keep_alives, 1);
}

}  // namespace
