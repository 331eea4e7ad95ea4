/*
 * Carries the dialogue with one client over a socket, turning message bodies into scrambled frames
 * and back. Going out, a body gets a fresh key, is scrambled, framed and written in full; coming
 * in, the header and then the rest are read by exact byte count, unscrambled and logged. The
 * waiting calls stack up: expect() loops over receive(), which loops over receive_within(). They
 * share fd_, which is -1 once closed and makes later sends and reads fail early.
 */
#include "tools/serverlink/server_connection.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "net/frame.h"
#include "platform/tcp.h"

// The limit is tested after each append, so the result can pass it: with limit 200, 200 plain
// characters and a newline give 204, then 207 with the dots.
std::string printable_message(const std::string& message, std::size_t limit) {
    std::string out;
    for (unsigned char c : message) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
        if (out.size() > limit) {
            out += "...";
            break;
        }
    }
    return out;
}

// Owns fd from here on. A zero xorshift state would stay zero; the constant's top bit is set and
// no non-negative fd can clear it.
ServerConnection::ServerConnection(int fd, std::string scramble_text, int timeout)
    : timeout_ms(timeout),
      fd_(fd),
      scramble_text_(std::move(scramble_text)),
      random_state_(0x9E3779B9u ^ static_cast<std::uint32_t>(fd)) {
    if (fd_ >= 0) platform::tcp_set_no_delay(fd_);
}

ServerConnection::~ServerConnection() { close(); }

void ServerConnection::close() {
    platform::tcp_close(fd_);
    fd_ = -1;
}

// Ten bytes with piece 4 go out as 4, 4 and 2, with a pause after the first two pieces only. Empty
// input succeeds without a send.
bool ServerConnection::send_raw(const std::string& bytes, std::size_t piece, int pause_ms) {
    if (fd_ < 0) return false;
    if (piece == 0) piece = bytes.size();
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t end = std::min(bytes.size(), done + piece);
        // tcp_send may take fewer bytes than offered, so a piece is finished here before any
        // pause.
        while (done < end) {
            ssize_t n = platform::tcp_send(fd_, bytes.data() + done, end - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        if (done < bytes.size()) platform::sleep_ms(pause_ms);
    }
    return true;
}

bool ServerConnection::send_wire(const std::string& wire_body) {
    std::string frame;
    return tesk::append_frame(wire_body, frame) && send_raw(frame);
}

bool ServerConnection::send(const std::string& body) {
    // xorshift32: the keys need only differ from message to message (the
    // client's replay guard drops a repeated key), not be unpredictable.
    auto next = [this] {
        random_state_ ^= random_state_ << 13;
        random_state_ ^= random_state_ >> 17;
        random_state_ ^= random_state_ << 5;
        return random_state_;
    };
    tesk::MessageKey key;
    std::uint32_t r = next();
    // The fields use separate bits of r: 0x12345678 gives number 0x5678, r1 4, r2 3 and r3 2.
    key.number = r & 0xFFFF;
    key.r1 = (r >> 16) & 15;
    key.r2 = (r >> 20) & 15;
    key.r3 = (r >> 24) & 15;
    return send_wire(tesk::scramble_body(body, key, scramble_text_));
}

bool ServerConnection::read_exact(std::size_t count, std::string& out, int wait_ms,
                                  std::string& error) {
    out.clear();
    // One deadline covers all the reads below, so bytes trickling in cannot stretch the wait.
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
        // Asking for no more than is missing leaves the next frame's bytes in the socket.
        ssize_t n = platform::tcp_recv(fd_, buffer, std::min(sizeof buffer, count - out.size()));
        if (n <= 0) {
            error = "the client closed the connection";
            closed_by_peer_ = true;
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

bool ServerConnection::receive_within(int wait_ms, std::string& body, std::string& error) {
    body.clear();
    std::string head;
    if (!read_exact(tesk::FRAME_HEADER_SIZE, head, wait_ms, error)) return false;
    tesk::FrameHeader header = tesk::read_frame_header(head);
    if (!header.good()) {
        error = "bad frame header [" + printable_message(head) + "]";
        return false;
    }
    std::string rest;
    // wait_ms covered the header alone; the rest gets a timeout_ms of its own. The extra byte is
    // the EOT, so rest has a last byte even for length 0.
    if (!read_exact(header.length + 1, rest, timeout_ms, error)) return false;
    if (rest.back() != tesk::EOT) {
        error = "frame without EOT";
        return false;
    }
    rest.pop_back();
    tesk::UnscrambleResult r = tesk::unscramble_body(rest, scramble_text_, recent_, body);
    if (r != tesk::UnscrambleResult::MESSAGE && r != tesk::UnscrambleResult::CLEAR) {
        error = "unreadable body [" + printable_message(rest) + "]";
        return false;
    }
    // Logged before receive() filters, so ignored messages are recorded too.
    if (keep_received) received.push_back(body);
    return true;
}

// The time-out starts afresh after each skipped message.
bool ServerConnection::receive(std::string& body, std::string& error) {
    for (;;) {
        if (!receive_within(timeout_ms, body, error)) return false;
        if (std::find(ignored.begin(), ignored.end(), body) == ignored.end()) return true;
    }
}

bool ServerConnection::expect(const std::string& want, std::string& error) {
    std::string got;
    for (;;) {
        if (!receive(got, error)) return false;
        if (got == want) return true;
        if (!defer_others) {
            error = "got [" + printable_message(got) + "]";
            return false;
        }
        // With 256 messages put aside, the next mismatch fails and is not stored.
        if (deferred.size() >= DEFERRED_LIMIT) {
            error = "too many messages while waiting for [" + printable_message(want) + "]";
            return false;
        }
        deferred.push_back(got);
    }
}

bool ServerConnection::readable(int wait_ms) const {
    return fd_ >= 0 && platform::tcp_wait_readable(fd_, wait_ms) == 1;
}

// Discards whatever the client still sends until its end closes; a silent timeout_ms or an already
// closed fd_ gives false.
bool ServerConnection::wait_for_close() {
    char c;
    while (fd_ >= 0) {
        if (platform::tcp_wait_readable(fd_, timeout_ms) != 1) return false;
        ssize_t n = platform::tcp_recv(fd_, &c, 1);
        if (n <= 0) return true;  // closed, or reset by the client: closed as well
    }
    return false;
}
