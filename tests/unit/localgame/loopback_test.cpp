// The real server program against a client-role Socket on loopback TCP:
// the login, the start of the session with a stale data file and a missing
// level file, a step, a chat line and the quit message.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/temp_folder.h"
#include "server_process.h"
#include "core/crc.h"
#include "core/text.h"
#include "net/compress.h"
#include "net/file_target.h"
#include "net/socket.h"
#include "tools/localserver/data_sync.h"

namespace {

// Both streams close on return, so the copy is complete for the caller. A source that cannot be
// opened leaves an empty target and reports nothing.
void copy_file(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
}

// Wraps the client's Socket for the tests. next() is for places where the order of messages is
// fixed, wait_for() for places where the server may slip in messages of its own.
class Client {
public:
    Socket s;
    std::string next() {
        std::string m;
        // A receive that fails or finds the connection closed becomes a marker text, so a
        // comparison fails readably and wait_for knows when to stop.
        return s.sckRecv(m) > 0 ? m : std::string("<nothing>");
    }
    // The next message that begins with `prefix`, skipping the view and time
    // updates the server sends on its own; "" when none comes.
    std::string wait_for(const std::string& prefix) {
        // The bound keeps a steady flow of updates from holding the test forever. Skipped messages
        // are gone, so waits must follow the order in which the server sends.
        for (int i = 0; i < 50; ++i) {
            std::string m = next();
            if (m.rfind(prefix, 0) == 0) return m;
            if (m == "<nothing>") break;
        }
        return std::string();
    }
};

// Walks through a session in the order the protocol needs: login, data files, pack, level, bank,
// level file, then play. Each step reads the replies of the one before, so a step cannot be moved
// or dropped on its own.
TEST(LocalServer, PlaysTheStartOfASessionWithARealClientSocket) {
    TempFolder server_folder;
    ASSERT_EQ(mkdir((server_folder / "dat").c_str(), 0755), 0);
    // From here on relative paths belong to the client, while the server's files are reached
    // through server_folder.
    InTempFolder client_folder;
    ASSERT_EQ(mkdir("dat", 0755), 0);
    ASSERT_EQ(mkdir("cmaps", 0755), 0);
    for (const char* name : DATA_FILES) {
        const std::string fixture = std::string(TESK_TEST_DATA_DIR) + "/" + name;
        // A fixture that is not there is left out on both sides, so it is never due for sending.
        if (access(fixture.c_str(), R_OK) != 0) continue;
        copy_file(fixture, server_folder / name);
        copy_file(fixture, name);
    }
    // The client's tile file is out of date: it must travel.
    std::ofstream("dat/tiles.txt", std::ios::app) << "# stale\n";
    const std::uint32_t server_tiles = file_crc(server_folder / "dat/tiles.txt");
    ASSERT_NE(file_crc("dat/tiles.txt"), server_tiles);

    ServerProcess server(server_folder.path());
    // The port stays 0 when the program did not start or did not print its listening line.
    ASSERT_GT(server.port(), 0);
    Client c;
    ASSERT_EQ(c.s.skcConnect("127.0.0.1", server.port()), 0);
    ASSERT_EQ(c.s.getAck(), 0);
    ASSERT_EQ(c.s.sckSend("C 1f2e acct pw Mira x tesk 7A x x x 1 e 2 F 0 0 0 1"), 0);
    EXPECT_EQ(c.next(), "C0");
    EXPECT_EQ(c.next().rfind("INIT 1 0 ", 0), 0u);
    EXPECT_EQ(c.next().rfind("H 20 20 10 ", 0), 0u);
    // With the three messages read above this makes 11, the length the login reply has in its own
    // test.
    for (int i = 0; i < 8; ++i) EXPECT_NE(c.next(), "<nothing>") << "start-up message " << i;

    // Builds the checksum line from the client's files: hex CRCs joined by ':', with none before
    // the first.
    std::string crcs = "Y ";
    for (int i = 0; i < DATA_FILE_COUNT; ++i)
        crcs += string_printf(i ? ":%x" : "%x", file_crc(DATA_FILES[i]));
    ASSERT_EQ(c.s.sckSend(crcs), 0);
    // The number is the index of the file that follows; 0 is dat/tiles.txt, the one made stale
    // above.
    EXPECT_EQ(c.next(), "Y 0");
    ASSERT_EQ(c.s.recv_file(FileTarget::exactly("dat/tiles.txt")), 0);
    EXPECT_EQ(file_crc("dat/tiles.txt"), server_tiles);
    ASSERT_EQ(c.s.sckSend("Z"), 0);
    // No other file differs, so the answer to "Z" is "Z" and not another "Y".
    EXPECT_EQ(c.next(), "Z");

    ASSERT_EQ(c.s.sckSend("i"), 0);
    EXPECT_EQ(c.next(), "h 0");
    ASSERT_EQ(c.s.sckSend("*"), 0);
    // The pack arrives compressed, and its counts are in hex: 32 is 50.
    EXPECT_NE(tesk::inflate(c.next()).find("100@32"), std::string::npos) << "50 gold coins";
    ASSERT_EQ(c.s.sckSend("*"), 0);
    EXPECT_EQ(c.next(), "EI");
    ASSERT_EQ(c.s.sckSend("**"), 0);

    ASSERT_EQ(c.s.sckSend("^ i"), 0);
    const std::string level = c.next();
    unsigned crc = 0;
    // The text before %x must match exactly for the CRC to be read, so a result of 1 also confirms
    // the level and the start cell.
    ASSERT_EQ(std::sscanf(level.c_str(), "K 0 10 10 20 20 %x 0 0", &crc), 1) << level;
    EXPECT_FALSE(c.wait_for("Ms").empty()) << "the welcome";
    // Then the bank vault, in its own transfer.
    EXPECT_EQ(c.wait_for("h 1"), "h 1");
    ASSERT_EQ(c.s.sckSend("*"), 0);
    // Items in the vault carry the code with 40000000 added, and hex c8 is 200.
    EXPECT_NE(tesk::inflate(c.next()).find("40000100@c8"), std::string::npos) << "200 banked gold coins";
    ASSERT_EQ(c.s.sckSend("*"), 0);
    EXPECT_EQ(c.next(), "EI");
    ASSERT_EQ(c.s.sckSend("**"), 0);
    // No level file yet: the client asks for it.
    ASSERT_EQ(c.s.sckSend("L 10"), 0);
    EXPECT_FALSE(c.wait_for("K 1 10 10").empty());
    ASSERT_EQ(c.s.recv_file(FileTarget::inside("cmaps")), 0);
    // The file received must be the one whose CRC the first "K" message announced.
    EXPECT_EQ(file_crc("cmaps/lvl010.map"), crc);

    ASSERT_EQ(c.s.sckSend("m 21 20 10 20 20 42"), 0);
    bool echoed = false;
    for (int i = 0; i < 50 && !echoed; ++i) {
        const std::string view = c.wait_for("F");
        ASSERT_FALSE(view.empty());
        // Views sent before the step was handled lack the token and are passed over. The size test
        // keeps size() - 3 from wrapping around, and the blank in " 42" rules out a token such as
        // 142.
        echoed = view.size() > 2 && view.compare(view.size() - 3, 3, " 42") == 0;
    }
    EXPECT_TRUE(echoed) << "the view that confirms the step echoes its token";
    ASSERT_EQ(c.s.sckSend("T hello"), 0);
    EXPECT_EQ(c.wait_for("Mc"), "McMira: hello");

    ASSERT_EQ(c.s.sckSend("q"), 0);
    // Waiting for the exit first means the log is read after its last line has been written.
    EXPECT_EQ(server.wait_exit(), 0);
    std::ifstream log(server_folder / "sv_log.txt");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    for (const char* line : {"login of a new character", "sent dat/tiles.txt", "inventory sent", "bank sent",
                             "level 10 sent with its file", "move to 21,20 confirmed",
                             "chat: Mira: hello", "the client quit"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST(LocalServer, RefusesWhatIsNotALoginLine) {
    TempFolder server_folder;
    ServerProcess server(server_folder.path());
    ASSERT_GT(server.port(), 0);
    InTempFolder client_folder;
    Client c;
    ASSERT_EQ(c.s.skcConnect("127.0.0.1", server.port()), 0);
    ASSERT_EQ(c.s.getAck(), 0);
    ASSERT_EQ(c.s.sckSend("hello"), 0);
    EXPECT_EQ(c.next(), "C3");
    EXPECT_EQ(server.wait_exit(), 1);
}

// A client that goes away or talks nonsense at any point never leaves the
// server running.
TEST(LocalServer, EndsWhenItsClientBreaksOff) {
    const std::string login = "C 1f2e acct pw Mira x tesk 7A x x x 0 0 0 x 0 0 0 0";
    // The expected status depends on when the client leaves: 0 once it is logged in with nothing
    // under way, 1 before the login, during a transfer or after a broken frame. The zero CRCs make
    // the server start sending its tile file. The raw bytes are split after \x02 because "abc"
    // would be read as part of the escape, and the explicit length is 1 + 4 + 1 + 3 + 1 = 10.
    struct Case {
        const char* what;
        std::vector<std::string> sent;  // then the client closes
        std::string raw;                // bytes sent after the messages
        int status;
    } cases[] = {
        {"closes after the welcome", {}, "", 1},
        {"closes after the login", {login}, "", 0},
        {"closes in the middle of a file transfer", {login, "Y 0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0"}, "", 1},
        {"closes in the middle of the pack", {login, "i", "*"}, "", 1},
        {"sends a broken frame", {login}, std::string("\x01zzzz\x02" "abc\x04", 10), 1},
    };
    for (const Case& c : cases) {
        // Each case gets a new server, as the previous one has ended with its client.
        TempFolder server_folder;
        ASSERT_EQ(mkdir((server_folder / "dat").c_str(), 0755), 0);
        copy_file(std::string(TESK_TEST_DATA_DIR) + "/dat/tiles.txt", server_folder / "dat/tiles.txt");
        ServerProcess server(server_folder.path());
        ASSERT_GT(server.port(), 0) << c.what;
        InTempFolder client_folder;
        {
            Client client;
            ASSERT_EQ(client.s.skcConnect("127.0.0.1", server.port()), 0) << c.what;
            for (const std::string& m : c.sent) ASSERT_EQ(client.s.sckSend(m), 0) << c.what;
            if (!c.raw.empty()) {
                // This writes to the descriptor directly, past the framing of sckSend.
                // MSG_NOSIGNAL turns a closed connection into an error return, where SIGPIPE would
                // end the test program.
                ASSERT_EQ(::send(client.s.sockets[0], c.raw.data(), c.raw.size(), MSG_NOSIGNAL),
                          static_cast<ssize_t>(c.raw.size()));
            }
            // The pause gives the server time to reach the point the case is about before the
            // connection closes.
            usleep(100000);
        }  // the client's socket closes here
        EXPECT_EQ(server.wait_exit(), c.status) << c.what;
    }
}

}  // namespace
