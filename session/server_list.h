#pragma once
// The servers offered at the login screen: "dat/serverlist.txt" plus the
// machine itself, always last.
#include <string>
#include <vector>

struct ServerEntry {
    std::string host;          // host name or dotted address
    int port = 0;              // TCP port, 1 to 65535
    std::string display_name;  // the name the login screen shows
};

constexpr const char* SERVER_LIST_FILE = "dat/serverlist.txt";
constexpr const char* LOCAL_SERVER_NAME = "Local Host";
constexpr const char* LOCAL_SERVER_HOST = "localhost";
constexpr int LOCAL_SERVER_PORT = 28889;

// Longest line of the list file that is read; the rest of a longer line is
// skipped with it.
constexpr std::size_t SERVER_LINE_LIMIT = 4096;

extern std::vector<ServerEntry> server_list;

// One line "display name:host:port". False for a line that does not split
// into exactly three pieces at ':', or whose port (decimal digits up to the
// first other byte) is not 1 to 65535.
bool parse_server_line(const std::string& line, ServerEntry& entry);

// Rebuilds server_list from SERVER_LIST_FILE (or `path`) and the built-in
// local entry. A missing file leaves only the local entry.
void load_server_list();
void load_server_list_from(const std::string& path);

// `index` when it is a valid position of server_list, else 0.
int valid_server_index(int index);
