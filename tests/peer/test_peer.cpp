#include "tests/peer/test_peer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/socket.h>
#include <zlib.h>

#include "core/crc.h"
#include "net/frame.h"
#include "platform/tcp.h"

namespace tesk_test {

namespace {

// The same zlib stream the server makes of a chunk (level 9). zlib is called
// directly: the peer runs on its own thread and must not touch the client's
// log and trace state.
std::string compress_chunk(const std::string& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&out[0]), &size,
                  reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                  9) != Z_OK)
        return std::string();
    out.resize(size);
    return out;
}

std::string printable(const std::string& message) {
    std::string out;
    for (unsigned char c : message) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
        if (out.size() > 200) {
            out += "...";
            break;
        }
    }
    return out;
}

}  // namespace

// --- PeerConnection ---------------------------------------------------------

PeerConnection::PeerConnection(int fd, std::string scramble_text, int timeout)
    : timeout_ms(timeout),
      fd_(fd),
      scramble_text_(std::move(scramble_text)),
      random_state_(0x9E3779B9u ^ static_cast<std::uint32_t>(fd)) {
    if (fd_ >= 0) platform::tcp_set_no_delay(fd_);
}

PeerConnection::~PeerConnection() { close(); }

void PeerConnection::close() {
    platform::tcp_close(fd_);
    fd_ = -1;
}

bool PeerConnection::send_raw(const std::string& bytes, std::size_t piece, int pause_ms) {
    if (fd_ < 0) return false;
    if (piece == 0) piece = bytes.size();
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t end = std::min(bytes.size(), done + piece);
        while (done < end) {
            ssize_t n = platform::tcp_send(fd_, bytes.data() + done, end - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        if (done < bytes.size()) platform::sleep_ms(pause_ms);
    }
    return true;
}

bool PeerConnection::send_wire(const std::string& wire_body) {
    std::string frame;
    return tesk::append_frame(wire_body, frame) && send_raw(frame);
}

bool PeerConnection::send(const std::string& body) {
    // xorshift32: the peer's keys need only differ, not be unpredictable.
    auto next = [this] {
        random_state_ ^= random_state_ << 13;
        random_state_ ^= random_state_ >> 17;
        random_state_ ^= random_state_ << 5;
        return random_state_;
    };
    tesk::MessageKey key;
    std::uint32_t r = next();
    key.number = r & 0xFFFF;
    key.r1 = (r >> 16) & 15;
    key.r2 = (r >> 20) & 15;
    key.r3 = (r >> 24) & 15;
    return send_wire(tesk::scramble_body(body, key, scramble_text_));
}

bool PeerConnection::read_exact(std::size_t count, std::string& out, int wait_ms,
                                std::string& error) {
    out.clear();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    char buffer[65536];
    while (out.size() < count) {
        if (fd_ < 0) {
            error = "connection closed by the peer";
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0 || platform::tcp_wait_readable(fd_, static_cast<int>(left)) != 1) {
            error = "timed out";
            return false;
        }
        ssize_t n = platform::tcp_recv(fd_, buffer, std::min(sizeof buffer, count - out.size()));
        if (n <= 0) {
            error = "the client closed the connection";
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

bool PeerConnection::receive_within(int wait_ms, std::string& body, std::string& error) {
    body.clear();
    std::string head;
    if (!read_exact(tesk::FRAME_HEADER_SIZE, head, wait_ms, error)) return false;
    tesk::FrameHeader header = tesk::read_frame_header(head);
    if (!header.good()) {
        error = "bad frame header [" + printable(head) + "]";
        return false;
    }
    std::string rest;
    if (!read_exact(header.length + 1, rest, timeout_ms, error)) return false;
    if (rest.back() != tesk::EOT) {
        error = "frame without EOT";
        return false;
    }
    rest.pop_back();
    tesk::UnscrambleResult r = tesk::unscramble_body(rest, scramble_text_, recent_, body);
    if (r != tesk::UnscrambleResult::MESSAGE && r != tesk::UnscrambleResult::CLEAR) {
        error = "unreadable body [" + printable(rest) + "]";
        return false;
    }
    received.push_back(body);
    return true;
}

bool PeerConnection::receive(std::string& body, std::string& error) {
    for (;;) {
        if (!receive_within(timeout_ms, body, error)) return false;
        if (std::find(ignored.begin(), ignored.end(), body) == ignored.end()) return true;
    }
}

bool PeerConnection::wait_for_close() {
    char c;
    while (fd_ >= 0) {
        if (platform::tcp_wait_readable(fd_, timeout_ms) != 1) return false;
        ssize_t n = platform::tcp_recv(fd_, &c, 1);
        if (n == 0) return true;
        if (n < 0) return true;  // reset by the client: closed as well
    }
    return false;
}

// --- TestPeer ---------------------------------------------------------------

TestPeer::TestPeer(int port) : scramble_text_(tesk::DEFAULT_SCRAMBLE_TEXT) {
    listen_fd_ = platform::tcp_listen_loopback(port, port_);
    if (listen_fd_ < 0) port_ = 0;
}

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

TestPeer& TestPeer::acknowledge(const std::string& body) {
    expect(body);
    return send_ack();
}

TestPeer& TestPeer::expect_quiet(int ms) {
    return add([ms](PeerConnection& c, std::string& error) {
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
        const std::uint32_t crc =
            file.announced_crc ? *file.announced_crc
                               : buffer_crc(file.contents.data(), file.contents.size());
        const int size = file.announced_size ? *file.announced_size
                                             : static_cast<int>(file.contents.size());
        std::string header = file.header;
        if (header.empty()) {
            char text[1100];
            std::snprintf(text, sizeof text, "FILE %s %x %d", file.name.c_str(),
                          static_cast<unsigned>(crc), size);
            header = text;
        }
        if (!c.send(header)) {
            error = "could not send the file header";
            return false;
        }
        if (size == 0) return true;  // the client asks for nothing
        const std::size_t piece = std::max<std::size_t>(1, file.chunk_size);
        std::size_t at = 0;
        std::string got;
        for (;;) {
            if (!c.receive(got, error) || got != "*") {
                error = "expected [*] in the transfer of " + file.name + ": " +
                        (error.empty() ? "got [" + printable(got) + "]" : error);
                return false;
            }
            if (at >= file.contents.size()) break;
            std::string chunk = file.contents.substr(at, piece);
            at += chunk.size();
            if (!c.send(compress_chunk(chunk))) {
                error = "could not send a chunk";
                return false;
            }
        }
        if (!c.send("_END_OF_FILE_")) {
            error = "could not send the end mark";
            return false;
        }
        if (!c.receive(got, error) || got != "**") {
            error = "expected [**] after the transfer of " + file.name + ": " +
                    (error.empty() ? "got [" + printable(got) + "]" : error);
            return false;
        }
        return true;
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
    if (thread_.joinable()) return;
    thread_ = std::thread([this] { run(); });
}

void TestPeer::run() {
    int fd = listen_fd_ < 0 ? -1 : platform::tcp_accept(listen_fd_, step_timeout_ms);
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
            failure_ = "step " + std::to_string(i + 1) + ": " + error;
            break;
        }
        steps_done_.store(static_cast<int>(i + 1));
    }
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
    return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return done_; });
}

void TestPeer::release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

bool TestPeer::finish() {
    release();
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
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
