#pragma once
// A scripted game-server stand-in for tests, on real loopback TCP.
//
// The peer listens on 127.0.0.1 (port 0 picks a free port, reported by
// port()), accepts one connection and then runs a script of steps on its own
// thread: it sends messages as scrambled frames, expects the client's
// messages in order, answers with acknowledgements and serves the
// file-transfer dialogue. It frames and scrambles with the same code as the
// client (net/frame.h, net/scramble.h), in the server's role.
//
//     TestPeer peer;
//     peer.send_ack()                       // the server's welcome
//         .expect_if([](const std::string& m) { return m.rfind("C ", 0) == 0; },
//                    "the login line")
//         .send("C0")
//         .serve_file({"dat/tiles.txt", "grass\n"});
//     peer.start();
//     net.skcConnect("127.0.0.1", peer.port());
//     ... drive the client ...
//     EXPECT_TRUE(peer.finish()) << peer.failure();
//
// Every step that waits gives up after step_timeout_ms, so a script that
// does not match never hangs a test. After the last step the connection
// stays open until finish() (or the destructor); a close() step closes it
// earlier. Build the script before start().
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/scramble.h"
#include "tools/serverlink/server_connection.h"

namespace tesk_test {

// A file the peer sends in the transfer dialogue: the header
// "FILE <name> <crc> <size>", then one compressed chunk for each "*" the
// client sends, then "_END_OF_FILE_", and finally it expects "**".
struct ServedFile {
    std::string name;      // the name in the header
    std::string contents;  // the file's bytes
    std::size_t chunk_size = 4096;  // uncompressed bytes per chunk (at least 1)
    // To test broken transfers: the CRC and size the header announces
    // (default: the true ones), or a whole header text of its own.
    std::optional<std::uint32_t> announced_crc;
    std::optional<int> announced_size;
    std::string header;
};

// The connection as the script's steps (and callbacks) see it: the
// server's side of the transport, shared with the local game server.
using PeerConnection = ::ServerConnection;

class TestPeer {
public:
    // Listens at once on 127.0.0.1:`port` (0: a free port).
    explicit TestPeer(int port = 0);
    // Waits for the script (bounded by its time-outs) and closes.
    ~TestPeer();
    TestPeer(const TestPeer&) = delete;
    TestPeer& operator=(const TestPeer&) = delete;

    // The port listened on; 0 when listening failed.
    int port() const { return port_; }
    // The scrambling text (default: tesk::DEFAULT_SCRAMBLE_TEXT).
    void set_scramble_text(const std::string& text) { scramble_text_ = text; }
    // Messages the expect steps skip wherever they come (keep-alives).
    TestPeer& ignore(const std::string& body);

    // Script steps, run in this order after start().
    TestPeer& send(const std::string& body);
    TestPeer& send_ack();
    TestPeer& send_nack();
    TestPeer& send_wire(const std::string& wire_body);
    TestPeer& send_raw(const std::string& bytes, std::size_t piece = 0, int pause_ms = 0);
    // The client's next message must be exactly `body`.
    TestPeer& expect(const std::string& body);
    // The client's next message must satisfy `check` (`what` names it in
    // the failure text).
    TestPeer& expect_if(std::function<bool(const std::string&)> check, const std::string& what);
    // Expects `body` and answers it with an acknowledgement.
    TestPeer& acknowledge(const std::string& body);
    // No message may arrive for `ms` milliseconds.
    TestPeer& expect_quiet(int ms);
    // The client must close the connection.
    TestPeer& expect_close();
    // The whole transfer dialogue for one file.
    TestPeer& serve_file(const ServedFile& file);
    TestPeer& pause(int ms);
    TestPeer& close();
    // A step of the test's own: it fails when `step` returns false.
    TestPeer& then(std::function<bool(PeerConnection&)> step, const std::string& what = "callback");

    // Accepts one connection (waiting up to step_timeout_ms) and runs the
    // script on the peer's thread.
    void start();
    // Waits up to `timeout_ms` until the script has ended (passed or
    // failed); the connection stays open. False on time-out.
    bool wait_until_done(int timeout_ms = 10000);
    // Waits until the script has ended, then closes the connection. True
    // when every step passed.
    bool finish();
    // The first failed step and why ("" while none failed).
    std::string failure() const;
    // Every message the peer received, in order (ignored ones included);
    // filled once the script has ended (after wait_until_done or finish).
    std::vector<std::string> received() const;
    // Steps completed so far (safe while the script runs).
    int steps_done() const { return steps_done_.load(); }

    int step_timeout_ms = 5000;

private:
    using Step = std::function<bool(PeerConnection&, std::string& error)>;
    TestPeer& add(Step step);
    void run();

    int listen_fd_ = -1;
    int port_ = 0;
    std::string scramble_text_;
    std::vector<std::string> ignored_;
    std::vector<Step> steps_;
    std::thread thread_;
    std::atomic<int> steps_done_{0};
    void release();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;      // the script has ended
    bool released_ = false;  // finish() or the destructor let the thread end
    std::string failure_;
    std::vector<std::string> received_;
};

}  // namespace tesk_test
