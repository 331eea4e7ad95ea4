/*
 * Runs Socket::recv_file against a scripted peer and checks three things: the result code, the
 * messages the client sent and what is left on disk. A transfer starts with a "FILE name crc size"
 * header; the client then asks with "*" for a chunk at a time and confirms the end with "**". The
 * results seen here are 0 for success, -2 for a refused name, 1 for a bad header or contents that
 * don't match it, and -1 for a transfer that breaks off. In the failing cases the old file must
 * survive and no partial file may stay behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/crc.h"
#include "net/compress.h"
#include "net/socket.h"
#include "net_support.h"
#include "platform/fs.h"
#include "platform/tcp.h"
#include "tests/peer/test_peer.h"
#include "tests/support/temp_folder.h"

using net_test::file_text;
using tesk_test::PeerConnection;
using tesk_test::ServedFile;
using tesk_test::TestPeer;

namespace {

// A game folder with "dat/tiles.txt" holding an old copy, an empty
// "cmaps" folder and a file outside the game folder that a hostile name
// might aim at.
class FileTransferTest : public ::testing::Test {
protected:
    // The working folder becomes "game" inside the temporary folder, so the relative names a peer
    // sends resolve there and "../outside.txt" lies one level above. The asserts stop a test
    // early, since later checks compare against these exact files.
    void SetUp() override {
        ASSERT_TRUE(platform::create_folder("game"));
        ASSERT_TRUE(platform::change_folder("game"));
        ASSERT_TRUE(platform::create_folder("dat"));
        ASSERT_TRUE(platform::create_folder("cmaps"));
        ASSERT_TRUE(platform::write_file_atomic("dat/tiles.txt", "old tiles\n"));
        ASSERT_TRUE(platform::write_file_atomic("../outside.txt", "outside\n"));
        client.max_waits = 2000;
    }

    int connect(const TestPeer& peer) { return client.skcConnect("127.0.0.1", peer.port()); }

    std::vector<std::string> folder(const std::string& path) {
        std::vector<std::string> names;
        platform::list_folder(path, names);
        return names;
    }

    InTempFolder here;
    Socket client;
    // Two kinds of name are acceptable: the exact path "dat/tiles.txt", and files lying directly
    // in "cmaps". "dat/other.txt" is therefore refused although its folder exists.
    const FileTarget target = [] {
        FileTarget t = FileTarget::exactly("dat/tiles.txt");
        t.folders.push_back("cmaps");
        return t;
    }();
};

// A fixed seed gives the same bytes on every run, so a failure can be repeated. The top byte of v
// is used because the low bits of such a generator repeat after short periods; the varied output
// also keeps the chunks from collapsing to almost nothing when deflated.
std::string some_bytes(std::size_t n) {
    std::string out(n, '\0');
    unsigned v = 12345;
    for (char& c : out) {
        v = v * 1103515245u + 12345u;
        c = static_cast<char>(v >> 24);
    }
    return out;
}

}  // namespace

TEST_F(FileTransferTest, FilesAreReceivedChunkByChunk) {
    struct Case {
        std::string name, contents;
        std::size_t chunk;
        int asks;  // "*" the client sends: one per chunk and one for the end mark
    };
    // The asks follow from the sizes: 10 bytes in chunks of 5 take 2 asks plus 1 for the end mark,
    // and 100000 bytes in chunks of 4096 take 25 (24 full chunks and a rest) plus 1.
    const std::vector<Case> cases = {
        {"dat/tiles.txt", "new tiles!", 5, 3},  // replaces the old copy
        {"cmaps/lvl007.map", some_bytes(100000), 4096, 26},
        {"cmaps/lvl001.map", "x", 1, 2},
        {"cmaps\\lvl002.map", "y", 1, 2},  // a backslash parts names as '/' does
    };
    for (const Case& c : cases) {
        TestPeer peer;
        ServedFile file;
        file.name = c.name;
        file.contents = c.contents;
        file.chunk_size = c.chunk;
        peer.serve_file(file);
        peer.start();
        ASSERT_EQ(connect(peer), 0);
        EXPECT_EQ(client.recv_file(target), 0) << c.name;
        EXPECT_TRUE(peer.finish()) << peer.failure();
        std::string written = c.name;
        std::replace(written.begin(), written.end(), '\\', '/');
        EXPECT_EQ(file_text(written), c.contents) << c.name;
        std::vector<std::string> sent = peer.received();
        // The final "**" accounts for the extra message. This has to be an assert, because the
        // lines below index into the list.
        ASSERT_EQ(static_cast<int>(sent.size()), c.asks + 1);
        for (int i = 0; i < c.asks; ++i) EXPECT_EQ(sent[i], "*");
        EXPECT_EQ(sent.back(), "**");
    }
    // Exact listings also prove that no temporary file remains. The maps were written in the order
    // 007, 001, 002, so the expected list relies on list_folder returning sorted names.
    EXPECT_EQ(folder("dat"), std::vector<std::string>{"tiles.txt"});
    EXPECT_EQ(folder("cmaps"), (std::vector<std::string>{"lvl001.map", "lvl002.map", "lvl007.map"}));
}

TEST_F(FileTransferTest, AnnouncedEmptyFileEndsAtOnce) {
    TestPeer peer;
    // With size 0 the client must not ask for anything, which the quiet period checks. The old
    // contents stay in place, and "next" must still be readable as an ordinary message, so
    // recv_file may not consume it.
    peer.send("FILE dat/tiles.txt 0 0").expect_quiet(100).send("next");
    peer.start();
    ASSERT_EQ(connect(peer), 0);
    EXPECT_EQ(client.recv_file(target), 0);
    EXPECT_EQ(file_text("dat/tiles.txt"), "old tiles\n");
    std::string out;
    EXPECT_EQ(client.sckRecv(out), 4);
    EXPECT_TRUE(peer.finish()) << peer.failure();
}

TEST_F(FileTransferTest, RefusedNamesTouchNothing) {
    // A link's target is resolved from the folder that holds the link, so "../../outside.txt"
    // climbs from game/cmaps to the folder above game. The three links cover a file outside, a
    // folder outside and a folder inside the game that is reached by a detour.
    ASSERT_EQ(symlink("../../outside.txt", "cmaps/link.map"), 0);
    ASSERT_EQ(symlink("../..", "cmaps/up"), 0);
    ASSERT_EQ(symlink("../dat", "cmaps/datlink"), 0);
    ASSERT_TRUE(platform::create_folder("cmaps/sub"));
    // Some of these would resolve to an allowed file, such as "dat/../dat/tiles.txt" and
    // "./dat/tiles.txt", and are refused for their form alone. "cmapsx/lvl001.map" catches a
    // comparison that matches the folder name as a mere prefix, and "cmaps/sub" is an existing
    // folder where a file is wanted.
    const std::vector<std::string> names = {
        "/tmp/tesk-outside.txt", "../outside.txt",        "dat/../dat/tiles.txt",
        "cmaps/../../outside.txt", "./dat/tiles.txt",
        "cmaps\\..\\..\\outside.txt", "C:tiles.txt",      "c:/outside.txt",
        "cmaps/a:b",             "dat/other.txt",         "tiles.txt",
        "cmapsx/lvl001.map",     "cmaps",                 "cmaps/",
        "cmaps//lvl001.map",     "cmaps/link.map",        "cmaps/up/outside.txt",
        "cmaps/datlink/tiles.txt", "cmaps/sub",           "cmaps/lvl\x01.map",
    };
    for (const std::string& name : names) {
        TestPeer peer;
        // The rest of the header is well formed, so the name alone causes the -2. The quiet period
        // shows that the client refuses before sending its first "*".
        peer.send("FILE " + name + " 1234 5").expect_quiet(60);
        peer.start();
        ASSERT_EQ(connect(peer), 0);
        EXPECT_EQ(client.recv_file(target), -2) << name;
        EXPECT_TRUE(peer.finish()) << name << ": " << peer.failure();
    }
    EXPECT_EQ(file_text("../outside.txt"), "outside\n");
    EXPECT_EQ(file_text("dat/tiles.txt"), "old tiles\n");
    EXPECT_EQ(folder("dat"), std::vector<std::string>{"tiles.txt"});
    EXPECT_EQ(folder(".."), (std::vector<std::string>{"game", "outside.txt"}));
    EXPECT_EQ(folder("cmaps"), (std::vector<std::string>{"datlink", "link.map", "sub", "up"}));
}

TEST_F(FileTransferTest, BadHeaders) {
    // The crc is read as hex, so "1f" is good and "zz" is not, and the size must be a decimal
    // number within limits. The keyword is matched with its case. The overlong name in a permitted
    // folder counts as a bad header (1), not as a refused name (-2).
    const std::vector<std::string> headers = {
        "FILE",
        "FILE dat/tiles.txt",
        "FILE dat/tiles.txt 1f",
        "FILE dat/tiles.txt zz 5",
        "FILE dat/tiles.txt 1f five",
        "FILE dat/tiles.txt 1f -3",
        "FILE dat/tiles.txt 1f 999999999",
        "FIL dat/tiles.txt 1f 5",
        "file dat/tiles.txt 1f 5",
        "FILE cmaps/" + std::string(1000, 'a') + " 1f 5",
    };
    for (const std::string& header : headers) {
        TestPeer peer;
        peer.send(header).expect_quiet(60);
        peer.start();
        ASSERT_EQ(connect(peer), 0);
        EXPECT_EQ(client.recv_file(target), 1) << header;
        EXPECT_TRUE(peer.finish()) << peer.failure();
    }
    EXPECT_EQ(file_text("dat/tiles.txt"), "old tiles\n");
    EXPECT_EQ(folder("cmaps"), std::vector<std::string>{});
}

TEST_F(FileTransferTest, MismatchKeepsTheOldFile) {
    struct Case {
        const char* what;
        std::optional<std::uint32_t> crc;
        std::optional<int> size;
        int result;
    };
    const std::string contents = "new tiles, longer than the old ones\n";
    const std::uint32_t good = buffer_crc(contents.data(), contents.size());
    // Flipping the lowest bit guarantees a crc different from the true one. The contents have 36
    // bytes: announcing 37 is noticed at the end mark and gives 1, while announcing 35 is exceeded
    // during the transfer and gives -1.
    const std::vector<Case> cases = {
        {"wrong crc", good ^ 1u, std::nullopt, 1},
        {"announced larger", std::nullopt, static_cast<int>(contents.size()) + 1, 1},
        // More bytes than announced end the transfer at once.
        {"announced smaller", std::nullopt, static_cast<int>(contents.size()) - 1, -1},
    };
    for (const Case& c : cases) {
        TestPeer peer;
        ServedFile file;
        file.name = "dat/tiles.txt";
        file.contents = contents;
        file.announced_crc = c.crc;
        file.announced_size = c.size;
        peer.serve_file(file);
        peer.start();
        ASSERT_EQ(connect(peer), 0);
        EXPECT_EQ(client.recv_file(target), c.result) << c.what;
        // The client may stop asking half-way: closing ends the peer's wait.
        client.sckClose(0);
        // The outcome is deliberately not asserted, as the script may have been cut off by the
        // close.
        peer.finish();
        EXPECT_EQ(file_text("dat/tiles.txt"), "old tiles\n") << c.what;
        EXPECT_EQ(folder("dat"), std::vector<std::string>{"tiles.txt"}) << c.what;
    }
}

TEST_F(FileTransferTest, BrokenTransfersKeepTheOldFile) {
    const std::string contents = "0123456789";
    char text[100];
    std::snprintf(text, sizeof text, "FILE dat/tiles.txt %x %d",
                  static_cast<unsigned>(buffer_crc(contents.data(), contents.size())),
                  static_cast<int>(contents.size()));
    const std::string good_header = text;
    struct Case {
        const char* what;
        std::function<void(TestPeer&)> script;
        int result;
        int waits = 2000;  // the client's patience
        // Steps the peer has done before the client starts: a short
        // patience then meets data already waiting, never a slow peer.
        int ready_steps = 0;
    };
    const std::vector<Case> cases = {
        {"closed mid transfer",
         [&](TestPeer& p) {
             p.send(good_header).expect("*").send(tesk::deflate("01234")).expect("*").close();
         },
         -1},
        {"silent mid transfer",
         [&](TestPeer& p) {
             // Header and chunk are sent before any ask, which makes the two ready steps. The
             // client then finds both waiting, sends its second "*" and runs out of its 50 waits.
             p.send(good_header).send(tesk::deflate("01234")).expect("*").expect("*");
         },
         -1, 50, 2},
        {"chunk that does not decompress",
         [&](TestPeer& p) {
             // A bad chunk doesn't stop the dialogue: the client keeps asking up to the end mark
             // and still answers "**", then reports 1.
             p.send(good_header)
                 .expect("*")
                 .send("not a zlib stream")
                 .expect("*")
                 .send("_END_OF_FILE_")
                 .expect("**");
         },
         1},
        {"broken messages only",
         [&](TestPeer& p) {
             // The client gives up after 100 useless messages in a row.
             p.send(good_header).expect("*");
             // "0123456" is as long as a key with nothing behind it, so it arrives as an empty
             // message. The header earns the first "*", these 100 messages earn one more apiece,
             // and the 101st gets no answer.
             for (int i = 0; i < 100; ++i) p.send_wire("0123456").expect("*");
             p.send_wire("0123456").expect_quiet(50);
         },
         -1},
    };
    for (const Case& c : cases) {
        TestPeer peer;
        c.script(peer);
        peer.start();
        ASSERT_EQ(connect(peer), 0);
        for (int i = 0; i < 10000 && peer.steps_done() < c.ready_steps; ++i) platform::sleep_ms(1);
        // The client is shared by all cases, so the patience of 50 from the silent case would
        // otherwise carry over to the next ones.
        client.max_waits = c.waits;
        EXPECT_EQ(client.recv_file(target), c.result) << c.what;
        EXPECT_TRUE(peer.finish()) << c.what << ": " << peer.failure();
        EXPECT_EQ(file_text("dat/tiles.txt"), "old tiles\n") << c.what;
        EXPECT_EQ(folder("dat"), std::vector<std::string>{"tiles.txt"}) << c.what;
    }
}

TEST_F(FileTransferTest, NoHeaderAtAll) {
    TestPeer peer;
    net_test::Gate done;
    // Holding the connection open until the gate opens means that the -1 comes from the client's
    // 20 waits and not from a close. The gate must be opened before finish(), or the peer's step
    // would wait for its own timeout.
    peer.then([&](PeerConnection&) { return done.wait(); });
    peer.start();
    ASSERT_EQ(connect(peer), 0);
    client.max_waits = 20;
    EXPECT_EQ(client.recv_file(target), -1);
    done.open();
    EXPECT_TRUE(peer.finish()) << peer.failure();
}
