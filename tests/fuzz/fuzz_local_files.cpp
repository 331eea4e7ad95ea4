// The files of the game folder the client reads at start-up or on the way,
// each replaced by the input: the server list, a map memory file, the help
// file, the password store beside the settings and the game rules
// "dat/common.cfg" with the values the client takes from it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "core/config_file.h"
#include "display/help_text.h"
#include "session/map_memory.h"
#include "session/server_list.h"
#include "quiet_folder.h"
#include "session/session_host.h"

namespace {

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void read_server_list(const std::string& input) {
    write("servers.txt", input);
    load_server_list_from("servers.txt");
    // The local server is always the last entry; every port is a port.
    if (server_list.empty() || server_list.back().host != LOCAL_SERVER_HOST) __builtin_trap();
    for (const ServerEntry& e : server_list)
        if (e.port < 1 || e.port > 65535) __builtin_trap();
    if (valid_server_index(static_cast<int>(input.size())) >= static_cast<int>(server_list.size()))
        __builtin_trap();
}

void read_map_memory(const std::string& input) {
    const std::string grid = decode_map_memory(input);
    if (grid.size() > SessionHost::AUTOMAP_CELLS) __builtin_trap();
    for (char c : grid)
        if (static_cast<unsigned char>(c) > MAX_AUTOMAP_CODE) __builtin_trap();
}

void read_help(const std::string& input) {
    write("help.txt", input);
    std::vector<std::string> lines;
    if (!read_help_file("help.txt", lines)) return;
    if (lines.size() > HELP_MAX_LINES) __builtin_trap();
    int colour = HELP_WHITE;
    for (const std::string& line : lines) {
        if (line.size() > HELP_MAX_LINE) __builtin_trap();
        help_line_glyphs(line, colour);
    }
    clamp_help_offset(static_cast<int>(input.size()) - 100, static_cast<int>(lines.size()));
}

// The settings and the password store beside them; the settings are the
// first half of the input, the store the second.
void read_settings_and_store(const std::string& input) {
    write("fuzz.cfg", input.substr(0, input.size() / 2));
    write("fuzz.pwd", input.substr(input.size() / 2));
    ConfigFile cfg("fuzz.cfg");
    cfg.load();
    cfg.get_string(PASSWORD_KEY);
}

// "dat/common.cfg": every value is read in each of the forms the client asks
// for.
void read_rules(const std::string& input) {
    write("common.cfg", input);
    ConfigFile rules("common.cfg");
    rules.load();
    for (const auto& [key, value] : rules.values) {
        rules.get_int(key);
        rules.get_hex(key);
        rules.get_bool(key);
        rules.get_float(key);
        rules.get_string(key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScratchFolder folder;
    if (size > 300000 || !folder.enter()) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    read_server_list(input);
    read_map_memory(input);
    read_help(input);
    read_settings_and_store(input);
    read_rules(input);
    folder.leave();
    return 0;
}
