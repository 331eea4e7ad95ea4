/*
 * Turns a test's script into a list of closures and plays them against one client connection. The
 * builder methods only append to steps_; nothing touches the network until start() launches the
 * thread that executes run(). That thread stops at the first failing step, publishes the outcome
 * under mutex_ and then sleeps, holding the connection open until release() wakes it. The step
 * list is read without a lock, which is why it must be complete before start().
 */
#include "tests/peer/test_peer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/socket.h>
#include <zlib.h>

#include "core/crc.h"
#include "net/frame.h"
#include "platform/tcp.h"
#include "tools/serverlink/file_serving.h"

namespace tesk_test {

namespace {

// The same zlib stream the server makes of a chunk (level 9). zlib is called
// directly: the peer runs on its own thread and must not touch the client's
// log and trace state.
std::string compress_chunk(const std::string& bytes) {
    // compressBound gives the largest size the result can need. compress2 takes size as the room
    // available and changes it to the length written, so the string is cut to that afterwards. A
    // failure gives an empty string.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&out[0]), &size,
                  reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                  9) != Z_OK)
        return std::string();
    out.resize(size);
    return out;
}

std::string printable(const std::string& message) { return printable_message(message); }

}  // namespace

// --- TestPeer ---------------------------------------------------------------

TestPeer::TestPeer(int port) : scramble_text_(tesk::DEFAULT_SCRAMBLE_TEXT) {
    listen_fd_ = platform::tcp_listen_loopback(port, port_);
    // With no listener the thread can still be started; run() then reports that no client
    // connected.
    if (listen_fd_ < 0) port_ = 0;
}

// release() must come before the join, or a thread that has finished its script would wait for
// ever. The listening socket is closed last because the thread may still be accepting on it.
TestPeer::~TestPeer() {
    release();
    if (thread_.joinable()) thread_.join();
    platform::tcp_close(listen_fd_);
}

TestPeer& TestPeer::add(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

TestPeer& TestPeer::ignore(const std::string& body) {
    ignored_.push_back(body);
    return *this;
}

TestPeer& TestPeer::send(const std::string& body) {
    // The body is copied into the closure, as the step runs later on the peer's thread, when the
    // caller's string may be gone.
    return add([body](PeerConnection& c, std::string& error) {
        if (c.send(body)) return true;
        error = "could not send [" + printable(body) + "]";
        return false;
    });
}

TestPeer& TestPeer::send_ack() { return send(std::string(1, tesk::ACK)); }
TestPeer& TestPeer::send_nack() { return send(std::string(1, tesk::NAK)); }

TestPeer& TestPeer::send_wire(const std::string& wire_body) {
    return add([wire_body](PeerConnection& c, std::string& error) {
        if (c.send_wire(wire_body)) return true;
        error = "could not send a wire body";
        return false;
    });
}

TestPeer& TestPeer::send_raw(const std::string& bytes, std::size_t piece, int pause_ms) {
    return add([bytes, piece, pause_ms](PeerConnection& c, std::string& error) {
        if (c.send_raw(bytes, piece, pause_ms)) return true;
        error = "could not send raw bytes";
        return false;
    });
}

TestPeer& TestPeer::expect(const std::string& body) {
    return add([body](PeerConnection& c, std::string& error) {
        std::string got;
        if (!c.receive(got, error)) {
            error = "expected [" + printable(body) + "]: " + error;
            return false;
        }
        if (got == body) return true;
        error = "expected [" + printable(body) + "], got [" + printable(got) + "]";
        return false;
    });
}

TestPeer& TestPeer::expect_if(std::function<bool(const std::string&)> check,
                              const std::string& what) {
    return add([check, what](PeerConnection& c, std::string& error) {
        std::string got;
        if (!c.receive(got, error)) {
            error = "expected " + what + ": " + error;
            return false;
        }
        if (check(got)) return true;
        error = "expected " + what + ", got [" + printable(got) + "]";
        return false;
    });
}

// Appends two steps, so it counts twice in steps_done() and in the step numbers of failure texts.
TestPeer& TestPeer::acknowledge(const std::string& body) {
    expect(body);
    return send_ack();
}

TestPeer& TestPeer::expect_quiet(int ms) {
    return add([ms](PeerConnection& c, std::string& error) {
        // The end is fixed once, so an ignored message does not restart the quiet time: with 200
        // ms, one that arrives after 150 ms leaves 50 ms to wait.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  end - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) return true;
            std::string got, why;
            if (!c.receive_within(static_cast<int>(left), got, why)) return true;
            if (std::find(c.ignored.begin(), c.ignored.end(), got) != c.ignored.end()) continue;
            error = "expected no message, got [" + printable(got) + "]";
            return false;
        }
    });
}

TestPeer& TestPeer::expect_close() {
    return add([](PeerConnection& c, std::string& error) {
        if (c.wait_for_close()) return true;
        error = "expected the client to close the connection";
        return false;
    });
}

TestPeer& TestPeer::serve_file(const ServedFile& file) {
    return add([file](PeerConnection& c, std::string& error) {
        // The announced CRC and size are optional so that even 0 can be announced on purpose. The
        // contents are sent unchanged whatever the header claims.
        const std::uint32_t crc =
            file.announced_crc ? *file.announced_crc
                               : buffer_crc(file.contents.data(), file.contents.size());
        FileOffer offer;
        offer.name = file.name;
        offer.contents = file.contents;
        offer.chunk_size = file.chunk_size;
        offer.announced_size = file.announced_size ? *file.announced_size
                                                   : static_cast<int>(file.contents.size());
        offer.header = file.header;
        if (offer.header.empty()) {
            // Built here rather than by file_header: tests announce odd names too.
            char text[1100];
            // The CRC is written in hexadecimal without leading zeros and the size in decimal: CRC
            // 0x1f and 6 bytes of a.txt give "FILE a.txt 1f 6".
            std::snprintf(text, sizeof text, "FILE %s %x %d", file.name.c_str(),
                          static_cast<unsigned>(crc), offer.announced_size);
            offer.header = text;
        }
        // The leading :: picks the free function; without it the name would mean this method.
        return ::serve_file(c, offer, compress_chunk, error);
    });
}

TestPeer& TestPeer::pause(int ms) {
    return add([ms](PeerConnection&, std::string&) {
        platform::sleep_ms(ms);
        return true;
    });
}

TestPeer& TestPeer::close() {
    return add([](PeerConnection& c, std::string&) {
        c.close();
        return true;
    });
}

TestPeer& TestPeer::then(std::function<bool(PeerConnection&)> step, const std::string& what) {
    return add([step, what](PeerConnection& c, std::string& error) {
        if (step(c)) return true;
        error = what + " failed";
        return false;
    });
}

void TestPeer::start() {
    // A second call while the thread exists does nothing; assigning over a joinable std::thread
    // would end the program.
    if (thread_.joinable()) return;
    thread_ = std::thread([this] { run(); });
}

void TestPeer::run() {
    int fd = listen_fd_ < 0 ? -1 : platform::tcp_accept(listen_fd_, step_timeout_ms);
    // There is no connection to keep open here, so the thread ends without waiting for release().
    if (fd < 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        failure_ = "no client connected";
        done_ = true;
        changed_.notify_all();
        return;
    }
    PeerConnection connection(fd, scramble_text_, step_timeout_ms);
    connection.ignored = ignored_;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        std::string error;
        const bool ok = steps_[i](connection, error);
        if (!ok) {
            std::lock_guard<std::mutex> lock(mutex_);
            // Steps are numbered from 1 in the text, while steps_done_ keeps the count of those
            // that passed: a failure in step 3 leaves it at 2.
            failure_ = "step " + std::to_string(i + 1) + ": " + error;
            break;
        }
        steps_done_.store(static_cast<int>(i + 1));
    }
    // The messages are stored before done_ is set, under the same lock, so whoever sees done_ also
    // sees them. The wait below gives up the mutex while it sleeps, which lets the test read the
    // results.
    std::unique_lock<std::mutex> lock(mutex_);
    received_ = connection.received;
    done_ = true;
    changed_.notify_all();
    // The connection stays open until finish(), so the client can still read
    // what was sent (unless the script closed it).
    changed_.wait(lock, [this] { return released_; });
}

bool TestPeer::wait_until_done(int timeout_ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is tested before sleeping, so a script that ended before this call is still
    // noticed.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return done_; });
}

void TestPeer::release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

bool TestPeer::finish() {
    // Releasing early does not cut the script short: released_ is only looked at after the last
    // step, and the join waits for that.
    release();
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    // The count is compared as well because a script that was never started has no failure text.
    return failure_.empty() && steps_done_.load() == static_cast<int>(steps_.size());
}

std::string TestPeer::failure() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
}

std::vector<std::string> TestPeer::received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

}  // namespace tesk_test
