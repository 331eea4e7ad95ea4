#include "session/server_list.h"

#include <cstdio>

#include "core/text.h"

bool parse_server_line(const std::string& line, ServerEntry& entry) {
    std::vector<std::string> pieces;
    split(line, ":", pieces);
    if (pieces.size() != 3) return false;
    // The port piece is read up to its first non-digit, so a carriage return
    // left by an editor does no harm; no digit at all gives no port.
    long port = 0;
    std::size_t digits = 0;
    for (char c : pieces[2]) {
        if (c < '0' || c > '9') break;
        if (port <= 65535) port = port * 10 + (c - '0');
        ++digits;
    }
    if (digits == 0 || port < 1 || port > 65535) return false;
    entry.display_name = pieces[0];
    entry.host = pieces[1];
    entry.port = static_cast<int>(port);
    return true;
}

void load_server_list_from(const std::string& path) {
    server_list.clear();
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::string line;
        bool overlong = false;
        int c;
        // Bytes of a line beyond SERVER_LINE_LIMIT make the line unusable;
        // it is dropped whole.
        while ((c = std::fgetc(file)) != EOF) {
            if (c == '\n') {
                ServerEntry entry;
                if (!overlong && parse_server_line(line, entry)) server_list.push_back(entry);
                line.clear();
                overlong = false;
            } else if (line.size() < SERVER_LINE_LIMIT) {
                line.push_back(static_cast<char>(c));
            } else {
                overlong = true;
            }
        }
        ServerEntry entry;
        if (!overlong && !line.empty() && parse_server_line(line, entry)) server_list.push_back(entry);
        std::fclose(file);
    }
    server_list.push_back(ServerEntry{LOCAL_SERVER_HOST, LOCAL_SERVER_PORT, LOCAL_SERVER_NAME});
}

void load_server_list() { load_server_list_from(SERVER_LIST_FILE); }

int valid_server_index(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= server_list.size()) return 0;
    return index;
}
