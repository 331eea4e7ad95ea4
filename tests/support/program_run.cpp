/*
 * Prepares a game folder for the client program, waits for a process to end within a time limit,
 * and writes the server's half of a login. The folder must be filled before the program is started
 * in it. The login is one chain of sends and expectations on a test peer, which the caller may
 * extend.
 */
#include "tests/support/program_run.h"

#include <allegro.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <thread>

#include "net/server_messages.h"
#include "tests/peer/test_peer.h"
#include "tools/picgen/picgen.h"

namespace fs = std::filesystem;

bool make_game_folder(const TempFolder& game, const std::string& program) {
    std::error_code ec;
    fs::copy(TESK_TEST_DATA_DIR, game.path(), fs::copy_options::recursive, ec);
    if (ec) return false;
    fs::copy_file(program, game / "tesk", ec);
    if (ec) return false;
    fs::permissions(game / "tesk", fs::perms::owner_all, ec);
    fs::create_directory(game / "pics", ec);
    // Drawing the pictures needs Allegro, though no screen; it is shut down again before
    // returning, so the caller finds it not running.
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(32);
    const bool drawn = picgen::write_game_pictures(game / "pics", picgen::GameSet{});
    allegro_exit();
    return drawn;
}

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

// Polls every 20 ms instead of blocking, so that a hung program cannot hang the test. The steady
// clock keeps the limit right when the system time is changed.
int wait_for_exit(pid_t pid, int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child still runs. The child is reaped here, so
        // its pid must not be waited for again.
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    // SIGKILL cannot be ignored, so this blocking wait ends, and it collects the child so that no
    // zombie is left.
    waitpid(pid, nullptr, 0);
    return -1;
}

namespace {
// The space goes before every word but the first: ("9", 3) gives "9 9 9", and a count of 0 gives
// an empty string.
std::string repeat_words(const std::string& word, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i ? " " : "") + word;
    return out;
}

// With position 0, rfind can match at the start only and does not search the rest of the text.
bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
}  // namespace

// The order of the steps is the login itself: each expectation holds a place where the client must
// speak before the server goes on. The level line comes last, after the client's "^ i".
tesk_test::TestPeer& script_login_into_level(tesk_test::TestPeer& peer,
                                             const std::string& level_line) {
    return peer.send_ack()
        .expect_if([](const std::string& m) { return starts_with(m, "C "); }, "the login line")
        .send("C0")
        .send("INIT 77 1 1 0 40 5 1 300 Hero F 2 3")
        .send("H")
        .send("7")
        .send("p 1 0 1 1.5 0.0 50 3 1 10 1 0")
        .send("#")
        .send("0")
        .send("0")
        .send(repeat_words("2a", 60))
        .send(repeat_words("9", 60))
        .send("3 5")
        .expect_if([](const std::string& m) { return starts_with(m, "Y "); }, "the CRC line")
        // The data files are in step, the inventory is empty, the level is
        // the one the client has.
        .send(std::string(1, server_msg::DATA_IN_STEP))
        .expect("i")
        .send(std::string(1, server_msg::INVENTORY_SYNC) + " 0")
        .expect("*")
        .send("EI")
        .expect("**")
        .expect("^ i")
        .send(level_line);
}
