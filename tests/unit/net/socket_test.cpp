/*
 * Drives a client Socket against a scripted peer over real local connections. Outgoing text is
 * scrambled, framed and written by sckSend or sckSendf; incoming frames are read either by
 * get_message, which reports RECV_NOTHING when no full message is there, or by sckRecv, which
 * waits up to max_waits. get_message returns 1 for a message and sckRecv returns its length, while
 * a dropped body reaches both as empty text. A connection carries its half-read frame and its
 * recently seen keys, which a reconnect must clear. The byte counters and the trace settings are
 * global, so tests set them before use and put back what could disturb others.
 */
#include "net/socket.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "core/config_file.h"
#include "core/trace.h"
#include "platform/fs.h"
#include "net_support.h"
#include "tests/peer/test_peer.h"
#include "tests/support/temp_folder.h"

using namespace net_test;
using tesk_test::PeerConnection;
using tesk_test::TestPeer;

namespace {

// A client socket that waits at most two seconds for a message (tests of a
// silent peer shorten that further).
struct Client {
    Socket s;
    Client() {
        // 2000 waits of 1 ms make the two seconds.
        s.max_waits = 2000;
        s.wait_ms = 1;
    }
    bool connect(const TestPeer& peer) { return s.skcConnect("127.0.0.1", peer.port()) == 0; }
};

// Every test runs in a fresh folder of its own, where the client log goes.
class SocketTest : public ::testing::Test {
protected:
    // As a member it exists before the test body runs, so a log read by its bare name holds
    // nothing from earlier tests.
    InTempFolder here;
};

}  // namespace

TEST_F(SocketTest, ConnectByAddressAndByName) {
    for (const char* host : {"127.0.0.1", "localhost"}) {
        TestPeer peer;
        peer.send("hello");
        peer.start();
        Client c;
        ASSERT_EQ(c.s.skcConnect(host, peer.port()), 0) << host;
        EXPECT_EQ(c.s.port, peer.port());
        std::string out;
        EXPECT_EQ(c.s.sckRecv(out), 5);
        EXPECT_EQ(out, "hello");
        EXPECT_TRUE(peer.finish()) << peer.failure();
    }
}

TEST_F(SocketTest, ConnectFailures) {
    int port = 0;
    {
        // Leaving the block destroys the peer, and with it the listener, so that the port refuses
        // connections below.
        TestPeer gone;  // a port that was free a moment ago and is closed now
        port = gone.port();
    }
    Client c;
    // A refused connection and an empty host name give the same code, and after both the slot must
    // read -1, the mark of a socket that isn't open.
    EXPECT_EQ(c.s.skcConnect("127.0.0.1", port), -4);
    EXPECT_EQ(c.s.sockets[0], -1);
    EXPECT_EQ(c.s.skcConnect("", port), -4);
    EXPECT_EQ(c.s.sockets[0], -1);
}

TEST_F(SocketTest, SendsBothFormsAsScrambledFrames) {
    TestPeer peer;
    // "x0xx" looks like the pairs used to escape bytes on the wire, so it shows that a body
    // containing them comes out unchanged.
    peer.expect("+").expect("m 3 -1").expect("say hello world").expect("x0xx");
    peer.start();
    Client c;
    ASSERT_TRUE(c.connect(peer));
    // The counter is global and may hold traffic from earlier tests.
    bytes_sent = 0;
    EXPECT_EQ(c.s.sckSend("+"), 0);
    EXPECT_EQ(c.s.sckSendf("m %d %d", 3, -1), 0);
    // The temporary string lives until the end of the full expression, so its c_str() stays valid
    // during the call.
    EXPECT_EQ(c.s.sckSendf("say %s", std::string(1, 'h').append("ello world").c_str()), 0);
    EXPECT_EQ(c.s.sckSend("x0xx"), 0);
    EXPECT_TRUE(peer.finish()) << peer.failure();
    // Four frames carry at least 7 bytes of envelope apiece, so the total must exceed 28 once any
    // body is counted.
    EXPECT_GT(bytes_sent, 4 * 7);
}

TEST_F(SocketTest, LongMessagesAreRefused) {
    TestPeer peer;
    // The peer expects "after" directly behind the first message, so a refused message that leaked
    // even part of a frame would fail the script.
    peer.expect(std::string(30000, 'A')).expect("after");  // nothing in between
    peer.start();
    Client c;
    ASSERT_TRUE(c.connect(peer));
    EXPECT_EQ(c.s.sckSend(std::string(30000, 'A')), 0);
    // 70,000 bytes cannot fit a frame; a formatted text of 100,000 bytes is
    // refused before it is framed.
    EXPECT_EQ(c.s.sckSend(std::string(70000, 'B')), SEND_TOO_LONG);
    EXPECT_EQ(c.s.sckSendf("%s", std::string(100000, 'C').c_str()), SEND_TOO_LONG);
    EXPECT_EQ(c.s.sckSend("after"), 0);
    EXPECT_TRUE(peer.finish()) << peer.failure();
    std::string log = file_text("cl_log.txt");
    EXPECT_NE(log.find("too long"), std::string::npos) << log;
}

namespace {

// Takes at most one byte per send and makes every other send wait.
class TrickleStack : public platform::TcpStack {
public:
    // Even-numbered calls, starting with call 0, pass one byte on; odd ones fail with EAGAIN, as a
    // full send buffer does on a non-blocking socket. The sender has to treat that as a reason to
    // retry, and go on from the byte it had reached.
    ssize_t send(int fd, const void* data, std::size_t size) override {
        if ((calls++ % 2) == 1) {
            errno = EAGAIN;
            return -1;
        }
        return platform::TcpStack::send(fd, data, size > 0 ? 1 : 0);
    }
    int calls = 0;
};

// The stack is a process-wide pointer, and passing nullptr puts the default back. Declare the
// guard after the stack it installs: locals are destroyed in reverse order, so the pointer is
// reset before the stack object goes away.
struct StackGuard {
    explicit StackGuard(platform::TcpStack* s) { platform::set_tcp_stack(s); }
    ~StackGuard() { platform::set_tcp_stack(nullptr); }
};

}  // namespace

TEST_F(SocketTest, PartialSendsAreContinued) {
    TestPeer peer;
    peer.expect("a message sent in many pieces");
    peer.start();
    Client c;
    ASSERT_TRUE(c.connect(peer));
    TrickleStack trickle;
    StackGuard guard(&trickle);
    EXPECT_EQ(c.s.sckSend("a message sent in many pieces"), 0);
    // The message has 29 bytes. With 7 key digits, 2 check digits and 7 bytes of envelope that
    // makes at least 45 single-byte sends, before counting the refused calls.
    EXPECT_GT(trickle.calls, 40);
    EXPECT_TRUE(peer.finish()) << peer.failure();
}

TEST_F(SocketTest, SendOnAClosedSocketFails) {
    Client c;
    EXPECT_EQ(c.s.sckSend("+"), SEND_ERROR);
    // Slot 1 was not opened and -1 is no slot at all; both must give the same error as the
    // unconnected slot 0.
    EXPECT_EQ(c.s.sckActuallySend(1, "+"), SEND_ERROR);
    EXPECT_EQ(c.s.sckActuallySend(-1, "+"), SEND_ERROR);
    EXPECT_NE(file_text("cl_log.txt").find("SOCKET: error"), std::string::npos);
}

TEST_F(SocketTest, FrameArrivingOneByteAtATime) {
    TestPeer peer;
    peer.send_raw(frame_of("one byte at a time"), 1, 2);
    peer.start();
    Client c;
    ASSERT_TRUE(c.connect(peer));
    std::string out;
    int passes = 0;
    EXPECT_EQ(poll_message(c.s, out, 5000, &passes), 1);
    EXPECT_EQ(out, "one byte at a time");
    // The frame has at least 34 bytes (7 + 18 + 2 on the wire plus 7 around them), so a partly
    // read frame has to survive from one call to the next.
    EXPECT_GT(passes, 10);  // assembled over many passes
    EXPECT_TRUE(peer.finish()) << peer.failure();
}

TEST_F(SocketTest, SeveralFramesInOneRead) {
    // A header and its body arriving together come out in the same call;
    // frames that arrive together come out one per call.
    const std::string ten = wire_of("Q", 0x0102);
    // Key 7, body 1 and check digits 2 add up to 10 as long as no enciphered byte had to be
    // doubled. The assert makes sure that this key number meets the condition.
    ASSERT_EQ(ten.size(), 10u);
    // The key numbers 1, 0x0102 and 3 must differ, or the replay guard would empty the later
    // messages.
    const std::string frames = frame_of("first", 1) + frame_of_wire(ten) + frame_of("third", 3) +
                               frame_of_wire("");
    ASSERT_EQ(frame_of_wire(ten).substr(1, 4), "000a");
    TestPeer peer;
    peer.send_raw(frames);
    peer.start();
    Client c;
    ASSERT_TRUE(c.connect(peer));
    // With all the bytes already waiting, a single get_message call per frame has to be enough,
    // with no polling in between.
    ASSERT_TRUE(wait_for_bytes(c.s.sockets[0], static_cast<int>(frames.size())));
    bytes_received = 0;
    std::string out;
    EXPECT_EQ(c.s.get_message(0, out), 1);
    EXPECT_EQ(out, "first");
    EXPECT_EQ(c.s.get_message(0, out), 1);
    EXPECT_EQ(out, "Q");
    EXPECT_EQ(c.s.get_message(0, out), 1);
    EXPECT_EQ(out, "third");
    // A frame of length 0 carries no key: an empty (dropped) message.
    EXPECT_EQ(c.s.get_message(0, out), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(c.s.get_message(0, out), RECV_NOTHING);
    // The sum includes the 7 bytes of the empty frame, so envelopes are counted as well as bodies.
    EXPECT_EQ(bytes_received, static_cast<int>(frames.size()));
    EXPECT_TRUE(peer.finish()) << peer.failure();
}

TEST_F(SocketTest, TrafficCountersStopAtTheLargestInt) {
    TestPeer peer;
    peer.expect("+").send("hello");
    peer.start();
    Client c;
    ASSERT_TRUE(c.connect(peer));
    // The frame of "+" has at least 17 bytes, so plain addition would run past INT_MAX, which is
    // undefined for a signed int. The counters must stay at the limit instead.
    bytes_sent = INT_MAX - 2;
    bytes_received = INT_MAX - 1;
    EXPECT_EQ(c.s.sckSend("+"), 0);
    std::string out;
    EXPECT_EQ(c.s.sckRecv(out), 5);
    EXPECT_EQ(bytes_sent, INT_MAX);
    EXPECT_EQ(bytes_received, INT_MAX);
    EXPECT_TRUE(peer.finish()) << peer.failure();
    // Later tests would otherwise start with counters already at their limit.
    bytes_sent = bytes_received = 0;
}

TEST_F(SocketTest, WaitingReceiveOfFramesOfLengthZeroAndTen) {
    const std::string ten = wire_of("Q", 0x0102);
    TestPeer peer;
    peer.send_wire(ten).send_wire("");
    peer.start();
    Client c;
    ASSERT_TRUE(c.connect(peer));
    std::string out;
    // The result is the length of the clear text, so a frame of 10 wire bytes returns 1. An empty
    // frame returns 0, which a caller must not take for a lost connection.
    EXPECT_EQ(c.s.sckRecv(out), 1);
    EXPECT_EQ(out, "Q");
    EXPECT_EQ(c.s.sckRecv(out), 0);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(peer.finish()) << peer.failure();
}

TEST_F(SocketTest, DroppedBodiesArriveEmpty) {
    std::string bad_sum = wire_of("hello", 0x0505);
    // Positions 0 to 6 hold the key digits, so position 8 falls in the enciphered part and the
    // changed bit breaks the checksum.
    bad_sum[8] ^= 0x01;
    const std::string replay = wire_of("again", 0x0606);
    TestPeer peer;
    peer.send_wire("0123456")  // a key alone: too short
        .send_wire(bad_sum)
        .send_wire(replay)
        .send_wire(replay)
        .send("still here");
    peer.start();
    Client c;
    ASSERT_TRUE(c.connect(peer));
    const std::vector<std::string> expected = {"", "", "again", "", "still here"};
    for (const std::string& want : expected) {
        // The old text shows that a dropped message clears the output; get_message returns 1 for
        // it too, so a caller can tell it just by the empty text.
        std::string out = "stale";
        ASSERT_EQ(poll_message(c.s, out), 1);
        EXPECT_EQ(out, want);
    }
    EXPECT_TRUE(peer.finish()) << peer.failure();
    EXPECT_NE(file_text("cl_log.txt").find("impossibly short packet"), std::string::npos);
}

TEST_F(SocketTest, ReplayAfterFiveAndAfterSixMessages) {
    struct Case {
        int others;
        std::string repeat_reads_as;
    };
    // The guard keeps five keys. After 4 others the first key is still among them and the repeat
    // is dropped; after 5 others it has been pushed out and the repeat is read again.
    const std::vector<Case> cases = {{4, ""}, {5, "first"}};
    for (const Case& k : cases) {
        const std::string first = wire_of("first", 0x7000);
        TestPeer peer;
        peer.send_wire(first);
        for (int i = 0; i < k.others; ++i) peer.send_wire(wire_of("other", 0x7100 + i));
        peer.send_wire(first);
        peer.start();
        Client c;
        ASSERT_TRUE(c.connect(peer));
        std::string out;
        // "first" and "other" both have five letters, so one expected length fits all the messages
        // before the repeat.
        for (int i = 0; i < k.others + 1; ++i) ASSERT_EQ(c.s.sckRecv(out), 5);
        c.s.sckRecv(out);
        EXPECT_EQ(out, k.repeat_reads_as) << k.others;
        EXPECT_TRUE(peer.finish()) << peer.failure();
    }
}

TEST_F(SocketTest, BrokenFramesAreCleanedUp) {
    const std::string good = frame_of("fine");
    std::string bad_soh = good, bad_stx = good, bad_eot = good, bad_len = good;
    // Positions in a frame: 0 is the start byte, 1 to 4 the length digits, 5 the byte before the
    // body, and the last one closes the frame. These four copies spoil one part each.
    bad_soh[0] = 'S';
    bad_stx[5] = 'T';
    bad_eot.back() = 'E';
    bad_len[2] = 'z';
    for (const std::string& broken : {bad_soh, bad_stx, bad_eot, bad_len}) {
        for (bool waiting : {false, true}) {
                    Gate cleaned;
            TestPeer peer;
            // The broken frame and some garbage behind it, then (once the
            // client has cleaned up) a good frame.
            peer.send_raw(broken + "garbage")
                .then([&](PeerConnection&) { return cleaned.wait(); }, "cleaned")
                .send("next");
            peer.start();
            Client c;
            ASSERT_TRUE(c.connect(peer));
            // The 7 is the length of "garbage". If part of it arrived after the clean-up, it would
            // be taken for the start of the next frame.
            ASSERT_TRUE(wait_for_bytes(c.s.sockets[0], static_cast<int>(broken.size()) + 7));
            std::string out;
            if (waiting) {
                EXPECT_EQ(c.s.sckRecv(out), 0);
            } else {
                EXPECT_EQ(c.s.get_message(0, out), 0);
            }
            EXPECT_EQ(out, "");
            EXPECT_NE(file_text("cl_log.txt").find("message packing error on skt 0"),
                      std::string::npos);
            // The peer holds "next" back until here, because clean-up discards what is waiting and
            // a good frame among it would be lost too.
            cleaned.open();
            if (waiting) {
                EXPECT_EQ(c.s.sckRecv(out), 4);
            } else {
                EXPECT_EQ(poll_message(c.s, out), 1);
            }
            EXPECT_EQ(out, "next");
            EXPECT_TRUE(peer.finish()) << peer.failure();
        }
    }
}

TEST_F(SocketTest, PeerClosing) {
    struct Case {
        std::string before_close;
        std::vector<int> results;  // get_message results until the close shows
    };
    const std::string frame = frame_of("bye");
    // A complete frame is delivered before the close is reported, and an unfinished one is given
    // up without a message. The header takes 6 bytes, so a cut at 3 falls inside it, and cuts at 9
    // and 8 leave 3 and 2 bytes of the body.
    const std::vector<Case> cases = {
        {frame, {1, RECV_CLOSED}},                   // between two frames
        {frame.substr(0, 3), {RECV_CLOSED}},         // inside the header
        {frame.substr(0, 9), {RECV_CLOSED}},         // inside the body
        {frame + frame.substr(0, 8), {1, RECV_CLOSED}},
    };
    for (const Case& k : cases) {
        TestPeer peer;
        peer.send_raw(k.before_close).close();
        peer.start();
        Client c;
        ASSERT_TRUE(c.connect(peer));
        // With the peer's script finished, the data and the close have both been issued before the
        // first read.
        ASSERT_TRUE(peer.wait_until_done());
        for (int want : k.results) {
            std::string out;
            EXPECT_EQ(poll_message(c.s, out), want);
        }
        EXPECT_TRUE(peer.finish()) << peer.failure();
    }
}

TEST_F(SocketTest, WaitingReceiveWhenThePeerCloses) {
    TestPeer peer;
    peer.send_raw(frame_of("half").substr(0, 8)).close();
    peer.start();
    Client c;
    ASSERT_TRUE(c.connect(peer));
    std::string out;
    EXPECT_EQ(c.s.sckRecv(out), RECV_CLOSED);
    // getAck folds a closed connection and a timeout, shown in SilentPeer, into the same -1, so
    // its caller can't tell them apart.
    EXPECT_EQ(c.s.getAck(), -1);
    EXPECT_TRUE(peer.finish()) << peer.failure();
}

TEST_F(SocketTest, SilentPeer) {
    TestPeer peer;
    Gate done;
    // The peer stays connected but says nothing, so the waiting calls must end through their 30
    // waits and not through a close.
    peer.then([&](PeerConnection&) { return done.wait(); }, "client done");
    peer.start();
    Client c;
    c.s.max_waits = 30;
    ASSERT_TRUE(c.connect(peer));
    std::string out;
    EXPECT_EQ(c.s.sckRecv(out), RECV_TIMED_OUT);
    EXPECT_EQ(c.s.getAck(), -1);
    // Six bytes is the size of a frame header. Here and in get_message silence is no error, just
    // nothing yet, whereas sckRecv reports it as a timeout.
    EXPECT_EQ(c.s.raw_recv(0, 6, out, false), RECV_NOTHING);
    EXPECT_EQ(c.s.get_message(0, out), RECV_NOTHING);
    done.open();
    EXPECT_TRUE(peer.finish()) << peer.failure();
}

TEST_F(SocketTest, Acknowledgements) {
    struct Case {
        std::string body;
        int result;
    };
    // Any message other than the two acknowledgement bytes gives 2, whether its body travels clear
    // like "C1" or scrambled like "ok".
    const std::vector<Case> cases = {
        {std::string(1, tesk::ACK), 0}, {std::string(1, tesk::NAK), 1}, {"C1", 2}, {"ok", 2}};
    TestPeer peer;
    for (const Case& k : cases) peer.send(k.body);
    peer.start();
    Client c;
    ASSERT_TRUE(c.connect(peer));
    for (const Case& k : cases) EXPECT_EQ(c.s.getAck(), k.result) << k.body;
    EXPECT_TRUE(peer.finish()) << peer.failure();
}

TEST_F(SocketTest, ReconnectStartsAfresh) {
    // The first server leaves half a frame behind and has used a key that
    // the second one uses again: neither may spoil the new session.
    const std::string first = wire_of("hello", 0x4242);
    TestPeer old_server;
    // Twelve bytes are the 6 of the header and the first 6 of the body, so the client knows the
    // length but can't finish the message.
    old_server.send_wire(first).send_raw(frame_of("lost message").substr(0, 12));
    old_server.start();
    Client c;
    ASSERT_TRUE(c.connect(old_server));
    std::string out;
    ASSERT_EQ(poll_message(c.s, out), 1);
    ASSERT_TRUE(old_server.wait_until_done());
    ASSERT_TRUE(wait_for_bytes(c.s.sockets[0], 12));
    EXPECT_EQ(c.s.get_message(0, out), RECV_NOTHING);  // half a frame held
    // Stage 1 means that the header has been read and the body is awaited.
    EXPECT_EQ(c.s.rx_stage[0], 1);

    TestPeer new_server;
    new_server.send_wire(first).send("second");
    new_server.start();
    // The same Socket connects again with no sckClose before it. Had the stage survived, the new
    // server's first bytes would be taken as the rest of the lost body; had the keys survived,
    // "hello" would be dropped as a repeat.
    ASSERT_TRUE(c.connect(new_server));
    EXPECT_EQ(poll_message(c.s, out), 1);
    EXPECT_EQ(out, "hello");
    EXPECT_EQ(poll_message(c.s, out), 1);
    EXPECT_EQ(out, "second");
    EXPECT_TRUE(new_server.finish()) << new_server.failure();
    EXPECT_TRUE(old_server.finish()) << old_server.failure();
}

namespace {

class CountingStack : public platform::TcpStack {
public:
    void close(int fd) override {
        ++closes;
        platform::TcpStack::close(fd);
    }
    int closes = 0;
};

}  // namespace

TEST_F(SocketTest, CloseTwiceDoesNothingMore) {
    TestPeer peer;
    peer.expect_close();
    peer.start();
    Client c;
    ASSERT_TRUE(c.connect(peer));
    CountingStack counting;
    // Installed after connecting, so that the count covers just the closes below.
    StackGuard guard(&counting);
    c.s.sckClose(0);
    c.s.sckClose(0);
    // An index with no open connection is ignored, like the second close of slot 0, and the
    // system's close is reached once in total. A repeated close matters because the descriptor
    // number may already belong to another connection.
    c.s.sckClose(5);
    EXPECT_EQ(counting.closes, 1);
    EXPECT_EQ(c.s.sockets[0], -1);
    EXPECT_TRUE(peer.finish()) << peer.failure();
}

TEST_F(SocketTest, LoginLineNeverReachesTheTrace) {
    ASSERT_TRUE(platform::create_folder("trace"));
    trace_enabled = true;
    trace_file_name = "trace/tesk.txt";
    TestPeer peer;
    peer.expect("C 1f account s3cretpw name").expect("+");
    peer.start();
    Client c;
    ASSERT_TRUE(c.connect(peer));
    {
        // The scope ends before tracing is switched off, so whatever it writes on leaving still
        // goes to the trace.
        TraceScope outer("outer", true);
        EXPECT_EQ(c.s.sckSendf("C %x %s %s %s", 31u, "account", "s3cretpw", "name"), 0);
        EXPECT_EQ(c.s.sckSend("+"), 0);
    }
    trace_enabled = false;
    trace_file_name.clear();
    EXPECT_TRUE(peer.finish()) << peer.failure();
    const std::string trace = file_text("trace/tesk.txt");
    EXPECT_EQ(trace.find("s3cretpw"), std::string::npos) << trace;
    // "C 1f account s3cretpw name" has 26 characters (31 prints as 1f), so the trace records the
    // length in place of the text. The "+" traced in full proves that tracing was on, without
    // which the missing password would mean nothing.
    EXPECT_NE(trace.find("len=26"), std::string::npos) << trace;
    EXPECT_NE(trace.find("string=[+]"), std::string::npos) << trace;
}

TEST_F(SocketTest, ScrambleTextSetting) {
    const std::string mine = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHI";
    struct Case {
        const char* value;  // nullptr: the setting is absent
        std::string text;
    };
    // A usable text has 45 printable characters, which "mine" has (10 digits, 26 small letters and
    // 9 capitals).
    const std::vector<Case> cases = {
        {nullptr, tesk::DEFAULT_SCRAMBLE_TEXT},
        {mine.c_str(), mine},
        {"too short", tesk::DEFAULT_SCRAMBLE_TEXT},
    };
    for (const Case& k : cases) {
        ConfigFile settings("client.cfg");
        if (k.value) settings.set_string(SCRAMBLE_TEXT_KEY, k.value);
        Socket s;
        // Starting from another text shows that an absent or unusable setting brings the default
        // back and doesn't just leave the current text alone.
        s.set_scramble_text(mine);
        s.load_scramble_text(settings);
        EXPECT_EQ(s.scramble_text(), k.text);
    }
    EXPECT_NE(file_text("cl_log.txt").find(SCRAMBLE_TEXT_KEY), std::string::npos);

    // Both ends must hold the same text.
    TestPeer peer;
    peer.set_scramble_text(mine);
    peer.send("shared").expect("back");
    peer.start();
    Client c;
    // Set before connecting, and the exchange below shows that connecting keeps it. With different
    // texts the checksums would fail and the messages would arrive empty.
    ASSERT_TRUE(c.s.set_scramble_text(mine));
    ASSERT_TRUE(c.connect(peer));
    std::string out;
    EXPECT_EQ(c.s.sckRecv(out), 6);
    EXPECT_EQ(out, "shared");
    EXPECT_EQ(c.s.sckSend("back"), 0);
    EXPECT_TRUE(peer.finish()) << peer.failure();
}
