// The ways the program is ended from outside: SIGINT, SIGTERM and SIGHUP end
// a game as the close button does (the server hears "q", the settings are
// written, status 0); an X server that goes away ends the program within a
// few seconds instead of hanging in the graphics library.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <vector>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "core/crc.h"
#include "tests/peer/test_peer.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x_window.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using tesk_test::PeerConnection;
using tesk_test::TestPeer;

void write_settings(const TempFolder& game, int port) {
    std::ofstream(game / "client.cfg")
        << "patched=1\nserver=127.0.0.1\nport=" << port
        << "\nname=Hero\naccount=acct\npasswd=secret\ndont_spawn_server=1\nmulticore=1\nmusic=0\n";
}

std::string level_line(const TempFolder& game) {
    char line[80];
    std::snprintf(line, sizeof line, "K 0 1 0 5 5 %x",
                  static_cast<unsigned>(file_crc(game / "cmaps/lvl001.map")));
    return line;
}

pid_t start_program(const TempFolder& game, char** env) {
    const std::string program = game / "tesk";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("-s"), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, env) != 0) return 0;
    return pid;
}

TEST(ProgramEnd, EachEndSignalSaysGoodbyeSavesTheSettingsAndEndsWithStatusZero) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        TempFolder game;
        ASSERT_TRUE(make_game_folder(game, TESK_PROGRAM));
        std::atomic<pid_t> pid{0};
        TestPeer peer;
        peer.step_timeout_ms = 20000;
        peer.ignore("+");
        script_login_into_level(peer, level_line(game))
            .pause(500)
            .then(
                [&](PeerConnection&) {
                    // The settings file comes back only if the ending writes it.
                    fs::remove(game / "client.cfg");
                    return kill(pid, sig) == 0;
                },
                "the signal")
            .expect("q")
            .expect_close();
        write_settings(game, peer.port());
        peer.start();
        pid = start_program(game, environ);
        ASSERT_NE(pid, 0);
        const bool script_passed = peer.finish();
        EXPECT_EQ(wait_for_exit(pid, 20000), 0);
        EXPECT_TRUE(script_passed) << peer.failure();
        std::ifstream saved(game / "client.cfg");
        std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("name=Hero"), std::string::npos);
    }
}

// A virtual X server of the test's own, so that it can be taken away.
class OwnXServer {
public:
    OwnXServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                              "-nolisten", "tcp", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        // The server writes its display number and a newline once it takes
        // connections.
        std::string number;
        char c = 0;
        while (pid_ && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~OwnXServer() { stop(); }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

TEST(ProgramEnd, LosingTheXServerEndsTheProgramWithinSeconds) {
    TempFolder game;
    ASSERT_TRUE(make_game_folder(game, TESK_PROGRAM));
    OwnXServer x;
    ASSERT_FALSE(x.display().empty());
    ASSERT_TRUE(x_display_answers(x.display(), 10000));
    // The program's environment with the display replaced.
    std::string display = "DISPLAY=" + x.display();
    std::vector<char*> env{display.data()};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.push_back(*e);
    env.push_back(nullptr);

    TestPeer peer;
    peer.step_timeout_ms = 20000;
    peer.ignore("+");
    script_login_into_level(peer, level_line(game))
        .pause(500)
        .then([&x](PeerConnection&) { x.stop(); return true; }, "the X server goes")
        .expect_close();
    write_settings(game, peer.port());
    peer.start();
    const pid_t pid = start_program(game, env.data());
    ASSERT_NE(pid, 0);
    const bool script_passed = peer.finish();
    int status = 0;
    bool ended = false;
    // Within a few seconds of the server going, and not by a signal.
    for (int i = 0; i < 250 && !ended; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) ended = true;
        else std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    EXPECT_TRUE(script_passed) << peer.failure();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(status));
    std::ifstream log(game / "cl_log.txt");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Lost the connection to the X server"), std::string::npos);
}

}  // namespace
