// The tesk program in a virtual X server: a chat line typed in the window
// goes to the server, the server's echo comes back through the chat
// messages (and so into the chat log, which is switched on), and client
// commands typed the same way change the settings file at once and the
// window's size.
#include <allegro.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/support/x_window.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "core/crc.h"
#include "tests/peer/test_peer.h"
#include "tools/picgen/picgen.h"

// Handed to posix_spawn so that the program inherits the test's environment, the X display
// included.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using tesk_test::PeerConnection;
using tesk_test::TestPeer;

constexpr int START_X = 4;
constexpr int START_Y = 0;
constexpr int LEVEL = 1;

// Encodes a small number as one character, counting from '!' (33): 0 becomes '!', 1 becomes '"'
// and 4 becomes '%'.
std::string packed(int value) { return std::string(1, static_cast<char>(33 + value)); }

// A file that can't be opened reads as empty, so it can be polled before it exists.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits up to timeout_ms until the file holds `text`.
bool file_gets(const std::string& path, const std::string& text, int timeout_ms) {
    // The file is read again about every 50 ms and may be caught half written, so a caller that
    // needs a complete line includes the line feed in text.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
        if (read_all(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Types a line into the window: Return opens the chat line, the text, and
// Return sends it.
bool type_line(const XWindowInfo& window, const std::string& text) {
    // The pointer goes to the window's middle before any key is sent. For a window of 320 by 200
    // at 0,0 that is "160 100".
    const std::string centre =
        std::to_string(window.x + window.w / 2) + " " + std::to_string(window.y + window.h / 2);
    // The chain stops at the first command that fails. The single quotes keep '#' and blanks from
    // the shell, so text must not hold a single quote itself.
    return run("xdotool mousemove " + centre) && run("xdotool key --delay 60 Return") &&
           run("xdotool type --delay 60 '" + text + "'") && run("xdotool key --delay 60 Return");
}

TEST(ChatWindow, TypedLineIsSentAndItsEchoArrives) {
    TempFolder game;
    ASSERT_TRUE(make_game_folder(game, TESK_PROGRAM));
    const std::uint32_t level_crc = file_crc(game / "cmaps/lvl001.map");
    ASSERT_NE(level_crc, 0xffffffffu);

    TestPeer peer;
    peer.step_timeout_ms = 20000;
    peer.ignore("+");
    XWindowInfo window;
    std::string error;
    char level_line[80];
    // With the constants above this gives "K 0 1 1 4 0 " followed by the map's checksum in hex.
    std::snprintf(level_line, sizeof level_line, "K 0 %d %d %d %d %x", LEVEL, LEVEL, START_X,
                  START_Y, static_cast<unsigned>(level_crc));
    const std::string confirmed =
        "R " + packed(START_X) + " " + packed(START_Y) + " " + packed(LEVEL) + " 0";
    const std::string settings = game / "client.cfg";
    const std::string chat_log = game / "msglog.txt";

    script_login_into_level(peer, level_line)
        .send(confirmed)
        .pause(1500)
        .then(
            [&](PeerConnection&) {
                if (!find_program_window(window, 320, 200, 5000)) {
                    error = "no window";
                    return false;
                }
                return type_line(window, "hello world");
            },
            "typing the chat line")
        .expect("T hello world")
        .send("McHero: hello world")
        .then(
            [&](PeerConnection&) {
                // The line stems from the peer's echo: its kind and channel are gone, and the line
                // feed shows that it was written to its end.
                if (!file_gets(chat_log, "Hero: hello world\n", 5000)) {
                    error = "the echo is not in the chat log: [" + read_all(chat_log) + "]";
                    return false;
                }
                return true;
            },
            "the echo")
        .then(
            [&](PeerConnection&) {
                if (!type_line(window, "#set chatcheck 7")) return false;
                // The program is still running here, so the setting must have been saved by the
                // command itself and not on exit.
                if (!file_gets(settings, "chatcheck=7\n", 5000)) {
                    error = "the setting was not saved";
                    return false;
                }
                return true;
            },
            "a client command")
        .then(
            [&](PeerConnection&) {
                if (!type_line(window, "#res 1024 768")) return false;
                if (!file_gets(settings, "res_x=1024\nres_y=768\n", 5000)) {
                    error = "the new screen size was not saved";
                    return false;
                }
                // The search fills the same variable again, so the close request below goes to the
                // window found last.
                if (!find_program_window(window, 1024, 768, 5000)) {
                    error = "no window of the new size";
                    return false;
                }
                return true;
            },
            "a new screen size")
        .then([&](PeerConnection&) { return send_close_request(window); }, "close button")
        .expect("q")
        .expect_close();

    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the program starts. The echo step relies on log_chat=1.
    std::ofstream(settings) << "patched=1\nserver=127.0.0.1\nport=" << peer.port()
                            << "\nname=Hero\naccount=acct\npasswd=secret\ndont_spawn_server=1\n"
                               "multicore=1\nmusic=0\nlog_chat=1\n";

    // The peer starts first so that the program finds it waiting.
    peer.start();
    const std::string program = game / "tesk";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("-s"), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);

    // The exit is waited for even when the script failed, so the program does not outlive the
    // test.
    const bool script_passed = peer.finish();
    const int status = wait_for_exit(pid, 20000);
    EXPECT_TRUE(script_passed) << peer.failure() << " " << error;
    EXPECT_EQ(status, 0);
}

}  // namespace
