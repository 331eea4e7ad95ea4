// The client's own commands, typed on the chat line after a '#'.
#include <string>
#include <vector>

#include "client/chat_line.h"
#include "client/game_client.h"
#include "core/config_file.h"
#include "core/text.h"
#include "core/trace.h"
#include "display/display.h"
#include "display/screen.h"
#include "session/session_host.h"

namespace {

// The blank-separated words of a text.
std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        // Skips a run of blanks, so no empty words arise: "1024  768" gives two words. Only the
        // blank separates; a tab stays inside its word.
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

// The number of word n; 0 when there is no such word or it is no number.
int number_arg(const std::vector<std::string>& words, std::size_t n) {
    int value = 0;
    // A failed parse resets the value, so callers see 0 whatever parse_int32 left in it. A typed
    // "0" therefore looks the same as a missing word.
    if (n < words.size() && !parse_int32(words[n], value)) value = 0;
    return value;
}

void command_res(const std::vector<std::string>& args) {
    const int width = number_arg(args, 0);
    const int height = number_arg(args, 1);
    // Zero also stands for a missing or unreadable number, so "#res" alone shows the usage and the
    // present size. A negative size gets past this test and is refused by the minimum below.
    if (width == 0 || height == 0) {
        session_host->print("Usage: #res resx resy");
        session_print("Current resolution: %d x %d, tilesize=%d", res_x, res_y, d.tile_size);
        return;
    }
    if (width < 800 || height < 600) {
        session_host->print("Minimum res 800x600");
        return;
    }
    // The fallback window counts as a change too: the settings then hold the
    // size the screen really has.
    if (chat_host->set_resolution(width, height) < 0) return;
    client_cfg.set_int("res_x", res_x);
    client_cfg.set_int("res_y", res_y);
    client_cfg.save();
}

// Without a number the value is 0, outside the range, so "#mouse" alone shows the usage and leaves
// the setting as it was. The value in force is printed in either case.
void command_mouse(const std::vector<std::string>& args) {
    const int value = number_arg(args, 0);
    if (value < 1 || value > 100) {
        session_host->print("Set mouse sensitivity for 3d FPS mode.");
        session_host->print("Usage: #mouse sensitivity-value  (between 1 and 100)");
    } else {
        mouse_fps_sensitivity = value;
        client_cfg.set_int("mouse_fps_sensitivity", value);
        client_cfg.save();
    }
    session_print("Current value: %d", mouse_fps_sensitivity);
}

// Stores the second word as text under the first and ignores further words: "#set name a b" stores
// "a". With fewer than two words nothing happens and nothing is printed. Only the configuration is
// written here; no running variable is assigned.
void command_set(const std::vector<std::string>& args) {
    if (args.size() < 2) return;
    client_cfg.set_string(args[0], args[1]);
    session_print("set client cfg [%s]=>[%s]", args[0].c_str(), args[1].c_str());
    client_cfg.save();
}

}  // namespace

void do_command(const std::string& line) {
    TraceScope scope("do command");
    TraceScope::log(scope, "line=[%s]", line.c_str());
    // Splits at the first blank: "#res 1024 768" becomes "#res" and "1024 768". Without a blank,
    // substr takes the whole line as the command and the arguments are empty.
    const std::size_t blank = line.find(' ');
    const std::string cmd = line.substr(0, blank);
    const std::string args = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    TraceScope::log(scope, "cmd=[%s] args=[%s]", cmd.c_str(), args.c_str());
    // A '#' followed by a blank also ends here, whatever comes after it.
    if (cmd == "#") return;

    // The '#' is optional at this point, so "res" and "#res" run the same command. Names are
    // compared exactly, capitals included.
    const std::string name = !cmd.empty() && cmd[0] == '#' ? cmd.substr(1) : cmd;
    const std::vector<std::string> words = words_of(args);
    if (name == "res") {
        command_res(words);
    } else if (name == "resetmm") {
        chat_host->clear_map_memory();
    } else if (name == "rg" || name == "rt") {
        chat_host->reload_tiles();
        session_host->print("tiles reloaded");
    } else if (name == "mouse") {
        command_mouse(words);
    } else if (name == "set") {
        command_set(words);
    } else {
        session_host->print("Unknown client command: " + name);
    }
}
