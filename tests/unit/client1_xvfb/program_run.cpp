/*
 * Builds a folder the program can run from, runs shell commands, and waits for a started program
 * to end, killing it when its time is up.
 */
#include "program_run.h"

#include <allegro.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <thread>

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
    // The pictures are drawn in memory, so Allegro runs without a system driver and needs no
    // display.
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(32);
    const bool drawn = picgen::write_game_pictures(game / "pics", picgen::GameSet{});
    allegro_exit();
    return drawn;
}

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

int wait_for_exit(pid_t pid, int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        // A death by signal gives -1, the same as a timeout.
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // SIGKILL can't be caught, and the blocking waitpid then collects the child so that no zombie
    // stays.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}
