// The tesk program's login form in a virtual X server: a character name, an
// account and a password typed with xdotool, and Enter through the form,
// make the client connect to the scripted peer and log in with those fields.
#include <allegro.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/x_window.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "tests/peer/test_peer.h"
#include "tools/picgen/picgen.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST(LoginForm, TypedFieldsReachTheServer) {
    TempFolder game;
    ASSERT_TRUE(make_game_folder(game, TESK_PROGRAM));

    tesk_test::TestPeer peer;
    peer.step_timeout_ms = 30000;
    std::string login_line;
    peer.send_ack()
        .expect_if(
            [&login_line](const std::string& m) {
                login_line = m;
                return m.rfind("C ", 0) == 0;
            },
            "the login line")
        .close();

    // The peer is the first server of the list, the one the login form
    // starts on.
    std::ofstream(game / "dat/serverlist.txt") << "Peer:127.0.0.1:" << peer.port() << "\n";
    std::ofstream(game / "client.cfg") << "patched=1\nserver=127.0.0.1\nport=" << peer.port()
                                       << "\nserver_idx=0\nsavepasswd=1\ndont_spawn_server=1\n"
                                          "multicore=1\nmusic=0\n";

    peer.start();
    const std::string program = game / "tesk";
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);

    XWindowInfo window;
    ASSERT_TRUE(find_program_window(window, 320, 200, 10000));
    // Focus follows the pointer without a window manager. The screens read
    // one key a pass, so the keys come slowly.
    const std::string centre =
        std::to_string(window.x + window.w / 2) + " " + std::to_string(window.y + window.h / 2);
    EXPECT_TRUE(run("xdotool mousemove " + centre + " sleep 0.5"));
    EXPECT_TRUE(run("xdotool type --delay 150 jhero"));
    EXPECT_TRUE(run("xdotool key --delay 150 Return"));
    EXPECT_TRUE(run("xdotool type --delay 150 acct"));
    EXPECT_TRUE(run("xdotool key --delay 150 Return"));
    EXPECT_TRUE(run("xdotool type --delay 150 secret"));
    EXPECT_TRUE(run("xdotool key --delay 150 Return Return Return"));

    const bool script_passed = peer.finish();
    EXPECT_TRUE(script_passed) << peer.failure();
    // "C <crc> <account> <password> <name> ..."
    const std::vector<std::string> w = words(login_line);
    ASSERT_GE(w.size(), 5u) << login_line;
    EXPECT_EQ(w[2], "acct");
    EXPECT_EQ(w[3], "secret");
    EXPECT_EQ(w[4], "hero");

    // The refused login waits for a key, then the menu comes back, and Esc
    // there ends the program.
    EXPECT_TRUE(run("xdotool sleep 0.5 key x sleep 0.5 key Escape"));
    EXPECT_EQ(wait_for_exit(pid, 10000), 0);

    // The name and account are stored; the password only in its own store.
    std::ifstream settings(game / "client.cfg");
    std::stringstream text;
    text << settings.rdbuf();
    EXPECT_NE(text.str().find("name=hero\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("account=acct\n"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("secret"), std::string::npos) << text.str();
    std::ifstream store(game / "client.pwd");
    std::string stored;
    std::getline(store, stored);
    EXPECT_EQ(stored, "secret");
}

}  // namespace
