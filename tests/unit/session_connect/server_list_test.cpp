/*
 * Checks how the server list is read, first line by line into name, host and port, then from whole
 * files loaded into the global server_list. The file tests write their input to a temporary folder
 * and share that global, so they rely on a load replacing what an earlier one left there. A
 * built-in Local Host entry is expected after the file's entries, and on its own when the file
 * does not exist.
 */
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "tests/support/temp_folder.h"
#include "session/server_list.h"

namespace {

struct LineCase {
    const char* line;
    bool taken;
    const char* name;
    const char* host;
    int port;
};

TEST(ServerLine, TakesOnlyThreePiecesWithAUsablePort) {
    const LineCase cases[] = {
        {"Main:play.example.org:4000", true, "Main", "play.example.org", 4000},
        {"Main:10.0.0.1:4000\r", true, "Main", "10.0.0.1", 4000},
        {"Odd:h:123abc", true, "Odd", "h", 123},
        {"A:b:c:4000", false, "", "", 0},
        {"A:4000", false, "", "", 0},
        {"", false, "", "", 0},
        {"A:h:", false, "", "", 0},
        {"A:h:0", false, "", "", 0},
        {"A:h:65535", true, "A", "h", 65535},
        {"A:h:65536", false, "", "", 0},
        {"A:h:99999999999999999999", false, "", "", 0},
        {"A:h:-5", false, "", "", 0},
    };
    for (const LineCase& c : cases) {
        ServerEntry e;
        EXPECT_EQ(parse_server_line(c.line, e), c.taken) << c.line;
        // After a refusal the fields of e are not looked at, so callers cannot count on what it
        // holds then.
        if (!c.taken) continue;
        EXPECT_EQ(e.display_name, c.name) << c.line;
        EXPECT_EQ(e.host, c.host) << c.line;
        EXPECT_EQ(e.port, c.port) << c.line;
    }
}

TEST(ServerList, FileEntriesThenLocalHostLast) {
    TempFolder tmp;
    const std::string path = tmp / "serverlist.txt";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    // The text mixes a CRLF ending, an empty line, a line of five pieces and a last line with no
    // newline. Two lines yield entries, and Local Host makes 3.
    std::fputs("First:one.example:4000\r\n\nskip:me:1:2\nSecond:two.example:5000", f);
    std::fclose(f);

    load_server_list_from(path);
    ASSERT_EQ(server_list.size(), 3u);
    EXPECT_EQ(server_list[0].host, "one.example");
    EXPECT_EQ(server_list[0].port, 4000);
    EXPECT_EQ(server_list[1].display_name, "Second");
    EXPECT_EQ(server_list[1].port, 5000);
    EXPECT_EQ(server_list[2].display_name, "Local Host");
    EXPECT_EQ(server_list[2].host, "localhost");
    EXPECT_EQ(server_list[2].port, 28889);

    // A saved index beyond the list, or below it, starts at the first entry.
    EXPECT_EQ(valid_server_index(7), 0);
    EXPECT_EQ(valid_server_index(-1), 0);
    EXPECT_EQ(valid_server_index(2), 2);

    // Loading again rebuilds the list rather than adding to it.
    load_server_list_from(path);
    EXPECT_EQ(server_list.size(), 3u);
}

TEST(ServerList, MissingFileOffersOnlyLocalHost) {
    TempFolder tmp;
    load_server_list_from(tmp / "none.txt");
    ASSERT_EQ(server_list.size(), 1u);
    EXPECT_EQ(server_list[0].display_name, "Local Host");
}

TEST(ServerList, OverlongLineIsDroppedWhole) {
    TempFolder tmp;
    const std::string path = tmp / "serverlist.txt";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    // The run of h's alone fills SERVER_LINE_LIMIT, so name and port push the line past it. The
    // tail must not be read as a fresh line, or a third entry could appear.
    std::fputs(("Long:" + std::string(SERVER_LINE_LIMIT, 'h') + ":4000\nOk:h:1\n").c_str(), f);
    std::fclose(f);
    load_server_list_from(path);
    ASSERT_EQ(server_list.size(), 2u);
    EXPECT_EQ(server_list[0].display_name, "Ok");
}

}  // namespace
