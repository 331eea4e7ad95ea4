// The tesk program in a virtual X server walks with the arrow keys: each
// step sends its move with the target cell, the cell it left and the move
// token, the token stays the same until the server echoes it, and the
// server's "blocked" answer puts the character back where it was.
#include <allegro.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/x_window.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "core/crc.h"
#include "tests/peer/test_peer.h"
#include "tools/picgen/picgen.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using tesk_test::PeerConnection;
using tesk_test::TestPeer;

// Where the level puts the character: open ground in the fixture level,
// with open ground to the east.
constexpr int START_X = 4;
constexpr int START_Y = 0;
constexpr int LEVEL = 1;

// A small number packed as the view messages carry it (one base-222 digit).
std::string packed(int value) { return std::string(1, static_cast<char>(33 + value)); }

// A step's move message: target cell, level, the cell left, token.
struct Move {
    int tx = 0, ty = 0, level = 0, fx = 0, fy = 0, token = 0;
};

bool read_move(const std::string& m, Move& out) {
    char tail = 0;
    return std::sscanf(m.c_str(), "m %d %d %d %d %d %d%c", &out.tx, &out.ty, &out.level, &out.fx,
                       &out.fy, &out.token, &tail) == 6;
}

// Taps the Right arrow in the window: held long enough for a main-loop pass
// to see it down even when frames are slow; it may make more than one step.
bool tap_right(const XWindowInfo& window) {
    const std::string centre =
        std::to_string(window.x + window.w / 2) + " " + std::to_string(window.y + window.h / 2);
    return run("xdotool mousemove " + centre) && run("xdotool keydown Right sleep 0.35 keyup Right");
}

// What the walk saw, filled in by the peer's thread.
struct Walk {
    XWindowInfo window;
    std::vector<Move> first_press, second_press;
    std::string error;
};

// Reads the moves of one tap until the client has been quiet for a while:
// the first leaves (from_x, START_Y) eastward, every further one continues
// from where the last went, all with the same token.
bool collect_moves(PeerConnection& c, int from_x, std::vector<Move>& moves, std::string& error) {
    std::string body;
    std::string why;
    while (c.receive_within(700, body, why)) {
        if (body == "+") continue;
        Move m;
        if (!read_move(body, m)) {
            error = "not a predicted step: " + body;
            return false;
        }
        const int fx = moves.empty() ? from_x : moves.back().tx;
        if (m.fx != fx || m.fy != START_Y || m.tx != fx + 1 || m.ty != START_Y || m.level != LEVEL ||
            m.token < 1 || m.token > 98 || (!moves.empty() && m.token != moves.front().token)) {
            error = "unexpected step: " + body;
            return false;
        }
        moves.push_back(m);
    }
    if (moves.empty()) error = "no step was sent";
    return !moves.empty();
}

TEST(Walk, ArrowKeysStepAndABlockedStepSnapsBack) {
    TempFolder game;
    ASSERT_TRUE(make_game_folder(game, TESK_PROGRAM));
    const std::uint32_t level_crc = file_crc(game / "cmaps/lvl001.map");
    ASSERT_NE(level_crc, 0xffffffffu);

    TestPeer peer;
    peer.step_timeout_ms = 20000;
    peer.ignore("+");
    Walk walk;
    char level_line[80];
    std::snprintf(level_line, sizeof level_line, "K 0 %d %d %d %d %x", LEVEL, LEVEL, START_X,
                  START_Y, static_cast<unsigned>(level_crc));
    const std::string confirmed =
        "R " + packed(START_X) + " " + packed(START_Y) + " " + packed(LEVEL) + " 0";
    char blocked[40];
    std::snprintf(blocked, sizeof blocked, "m 0 %d %d %d 3 0", START_X, START_Y, LEVEL);

    script_login_into_level(peer, level_line)
        .send(confirmed)
        .pause(1500)
        .then(
            [&walk](PeerConnection& c) {
                if (!find_program_window(walk.window, 320, 200, 5000)) {
                    walk.error = "no window";
                    return false;
                }
                return tap_right(walk.window) &&
                       collect_moves(c, START_X, walk.first_press, walk.error);
            },
            "the first tap")
        // The server refuses the step: the character goes back.
        .send(blocked)
        .pause(300)
        .then(
            [&walk](PeerConnection& c) {
                return tap_right(walk.window) &&
                       collect_moves(c, START_X, walk.second_press, walk.error);
            },
            "the tap after the refusal")
        .then([&walk](PeerConnection&) { return send_close_request(walk.window); },
              "close button")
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
    EXPECT_TRUE(script_passed) << peer.failure() << " " << walk.error;
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(walk.first_press.empty());
    ASSERT_FALSE(walk.second_press.empty());
    // The token was never echoed, so the step after the refusal carries the
    // same one, and it starts again from the cell the server put us back on.
    EXPECT_EQ(walk.second_press.front().token, walk.first_press.front().token);
    EXPECT_EQ(walk.second_press.front().fx, START_X);
}

}  // namespace
