/*
 * Carries messages over TCP, with separate receive state for each slot. sckActuallySend scrambles
 * and frames a message and writes it whole. get_message reads without waiting and keeps a partial
 * frame in rx_buffer, rx_expected and rx_stage between calls, whereas sckRecv collects header and
 * body through raw_recv and does not look at that state, so it has to start at a frame boundary.
 * Both paths pass the body to unscramble_msg, share the slot's recent keys, and throw away waiting
 * input after a broken frame.
 */
#include "net/socket.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>

#include "core/config_file.h"
#include "core/log.h"
#include "core/numeric.h"
#include "core/trace.h"
#include "net/frame.h"
#include "platform/end_request.h"
#include "platform/tcp.h"

namespace {

// Pieces in which the main-loop receive throws away data after a broken frame.
constexpr int DRAIN_PIECE = 100000;

// Adds `n` bytes to a traffic counter. The main loop empties the counters
// every second, but before it runs (login, data-file transfers) they only
// grow: they stop at the largest int rather than overflow.
void count_bytes(int& counter, std::size_t n) {
    // A negative counter is taken as 0 here so that the subtraction cannot overflow. Comparing n
    // with the room before the cast keeps the sum in range: at INT_MAX - 10, adding 25 finds room
    // for 10 and stops at INT_MAX.
    const std::size_t room = static_cast<std::size_t>(INT_MAX - std::max(counter, 0));
    counter = n >= room ? INT_MAX : counter + static_cast<int>(n);
}

// The login line carries the account password: its text never reaches the
// trace or the log.
bool is_login_message(const std::string& message) { return message.compare(0, 2, "C ") == 0; }

// The result may point into `message`, so it is valid only while that string lives unchanged.
const char* traceable(const std::string& message) {
    return is_login_message(message) ? "(login line)" : message.c_str();
}

}  // namespace

// Starts with one slot and no connection; the handle -1 makes sckClose pass over it. The receive
// buffer is allocated once and shared by all receive methods, so each read must be copied out
// before the next one.
Socket::Socket(int server)
    : sockets(1, -1),
      rx_buffer(1),
      rx_expected(1, 0),
      rx_stage(1, 0),
      recent_keys(1),
      is_server(server),
      scramble_text_(tesk::DEFAULT_SCRAMBLE_TEXT),
      recv_buffer_(RECV_BUFFER_SIZE) {}

Socket::~Socket() {
    for (std::size_t i = 0; i < sockets.size(); ++i) sckClose(static_cast<int>(i));
}

bool Socket::valid_slot(int slot) const {
    return slot >= 0 && static_cast<std::size_t>(slot) < sockets.size();
}

// Does not check the slot; the caller must pass one that exists. The recent keys go too, so keys
// of an earlier connection do not count as repeats in the new one.
void Socket::reset_receive_state(int slot) {
    rx_buffer[slot].clear();
    rx_expected[slot] = 0;
    rx_stage[slot] = 0;
    recent_keys[slot].clear();
}

bool Socket::set_scramble_text(const std::string& text) {
    if (!tesk::is_valid_scramble_text(text)) return false;
    scramble_text_ = text;
    return true;
}

void Socket::load_scramble_text(const ConfigFile& settings) {
    // Set first, because set_scramble_text leaves the text unchanged when it refuses one. An
    // absent or invalid setting thus ends with the built-in text even if another was in use
    // before.
    scramble_text_ = tesk::DEFAULT_SCRAMBLE_TEXT;
    if (!settings.has(SCRAMBLE_TEXT_KEY)) return;
    if (!set_scramble_text(settings.get_string(SCRAMBLE_TEXT_KEY)))
        writelog("setting %s is not %d printable characters: using the built-in text",
                 SCRAMBLE_TEXT_KEY, static_cast<int>(tesk::SCRAMBLE_TEXT_LENGTH));
}

// On failure `fd` stays open and remains the caller's to close.
int open_sock(int fd, const std::string& host, int port) {
    if (platform::tcp_stack().connect(fd, host, port) != 0) {
        std::perror("open_sock::connect()");
        return -4;
    }
    return 0;
}

int Socket::skcConnect(const std::string& host, int new_port) {
    TraceScope scope("skcConnect");
    platform::TcpStack& stack = platform::tcp_stack();
    sckClose(0);
    // Whatever an earlier connection left half received must not be read as
    // the start of this one.
    reset_receive_state(0);
    port = new_port;
    int fd = stack.create();
    if (fd < 0) {
        std::perror("socketerror");
        TraceScope::log(scope, "couln't create socket");
        return 1;
    }
    int rc = open_sock(fd, host, new_port);
    TraceScope::log(scope, "open_sock returned %d", rc);
    if (rc != 0) {
        // The slot does not own the handle yet, so it must be closed here or it would leak.
        // sockets[0] stays -1 from the sckClose above.
        stack.close(fd);
        return rc;
    }
    // The send and receive loops count on calls that return at once with a would-block error; on a
    // blocking socket get_message could stall the main loop.
    stack.set_non_blocking(fd);
    sockets[0] = fd;
    return 0;
}

void Socket::sckClose(int slot) {
    // The handle is set to -1 after closing, so a second call does nothing instead of closing a
    // number the system may have given out again.
    if (!valid_slot(slot) || sockets[slot] == -1) return;
    platform::tcp_stack().close(sockets[slot]);
    sockets[slot] = -1;
}

int Socket::sckSend(const std::string& message) { return sckActuallySend(0, message); }

int Socket::sckSendf(const char* format, ...) {
    char small[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) {
        writelog("SOCKET: could not format a message");
        return SEND_ERROR;
    }
    // vsnprintf returns the length the whole text needs, without the terminator: 1023 bytes still
    // fit in `small`, while 1024 need the second pass.
    if (n < static_cast<int>(sizeof small)) return sckActuallySend(0, std::string(small, n));
    if (n >= SEND_FORMAT_LIMIT) {
        writelog("SOCKET: message of %d bytes is too long to send", n);
        return SEND_TOO_LONG;
    }
    // One byte more than the text, for the terminator vsnprintf writes; the resize below takes it
    // off again.
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    // The first pass used up the argument list, so it has to be started anew.
    va_start(args, format);
    std::vsnprintf(&text[0], text.size(), format, args);
    va_end(args);
    text.resize(static_cast<std::size_t>(n));
    return sckActuallySend(0, text);
}

// Every call draws a new key, because the receiver drops a message whose key is among its recent
// ones. The number is put together from two bytes: 0x1A and 0x2B give 0x1A2B. For a clear body the
// key is drawn but not used.
std::string Socket::scramble_msg(const std::string& body) {
    tesk::MessageKey key;
    const unsigned high = static_cast<unsigned>(rand_below(256));
    key.number = high * 256 + static_cast<unsigned>(rand_below(256));
    key.r3 = static_cast<unsigned>(rand_below(16));
    key.r2 = static_cast<unsigned>(rand_below(16));
    key.r1 = static_cast<unsigned>(rand_below(16));
    return tesk::scramble_body(body, key, scramble_text_);
}

std::string Socket::unscramble_msg(const std::string& wire, int slot) {
    std::string body;
    if (!valid_slot(slot)) return body;
    // Only a message that is too short is logged here. A bad checksum or a repeated key also
    // leaves `body` empty, which the caller cannot tell from a message that was empty when sent.
    if (tesk::unscramble_body(wire, scramble_text_, recent_keys[slot], body) ==
        tesk::UnscrambleResult::TOO_SHORT)
        writelog("impossibly short packet");
    return body;
}

int Socket::sckActuallySend(int slot, const std::string& message) {
    TraceScope scope("Socket::sckActuallySend WIN32", true);
    if (!valid_slot(slot)) return SEND_ERROR;
    TraceScope::log(scope, "id=%d string=[%s] len=%d groupsenddepth=%d", slot, traceable(message),
                    static_cast<int>(message.size()), 0);
    std::string frame;
    // The frame is built completely before the first byte goes out, so a message refused for its
    // length leaves the stream untouched.
    if (!tesk::append_frame(scramble_msg(message), frame)) {
        writelog("SOCKET: message of %d bytes is too long for one frame, not sent",
                 static_cast<int>(message.size()));
        return SEND_TOO_LONG;
    }
    platform::TcpStack& stack = platform::tcp_stack();
    // A send may take only part of the frame; the rest follows until the
    // whole frame is out, since a half frame would break the stream.
    std::size_t done = 0;
    // Counts the pauses of the whole frame and is not reset when some bytes get through. With 5000
    // waits of 1 ms the pauses add up to about five seconds.
    int waits = 0;
    while (done < frame.size()) {
        ssize_t n = stack.send(sockets[slot], frame.data() + done, frame.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0) {
            TraceScope::log(scope, "connection closed");
            count_bytes(bytes_sent, done);
            return 1;
        }
        int error = stack.last_error();
        if (platform::tcp_would_block(error) && waits < max_waits) {
            ++waits;
            stack.sleep(wait_ms);
            continue;
        }
        TraceScope::log(scope, "   error %d sending message!", static_cast<int>(n));
        TraceScope::log(scope, "msgw was :%s", traceable(message));
        writelog("SOCKET: error %d sending message", error);
        // Bytes already handed over are counted even though the frame as a whole failed.
        count_bytes(bytes_sent, done);
        return SEND_ERROR;
    }
    count_bytes(bytes_sent, frame.size());
    return 0;
}

// Reads until nothing is waiting, the peer has closed, an error occurs or DRAIN_LIMIT is reached.
// It does not report which; the caller goes on as after any broken frame.
void Socket::drain(int slot, int piece) {
    platform::TcpStack& stack = platform::tcp_stack();
    piece = std::min(piece, static_cast<int>(recv_buffer_.size()));
    int thrown = 0;
    while (thrown < DRAIN_LIMIT) {
        // The last read is cut to what is left of the limit, so the total never passes it: full
        // pieces of 100000 bytes end after ten reads.
        ssize_t n = stack.recv(sockets[slot], recv_buffer_.data(),
                               static_cast<std::size_t>(std::min(piece, DRAIN_LIMIT - thrown)));
        if (n <= 0) break;
        count_bytes(bytes_received, static_cast<std::size_t>(n));
        thrown += static_cast<int>(n);
    }
}

// Works as a two-stage machine: stage 0 gathers the header, stage 1 the body with its EOT. One
// call may go through both stages, but it returns after at most one message, so a caller that
// wants all waiting messages has to call again until the result is no longer 1.
int Socket::get_message(int slot, std::string& out) {
    TraceScope scope("get_message");
    if (!valid_slot(slot)) return RECV_ERROR;
    platform::TcpStack& stack = platform::tcp_stack();
    std::string& buffer = rx_buffer[slot];
    for (;;) {
        if (rx_expected[slot] <= 0) rx_expected[slot] = static_cast<int>(tesk::FRAME_HEADER_SIZE);
        // Never asks for more than the current part still lacks, so no byte of the next frame is
        // taken. A part larger than the buffer simply arrives over several calls.
        const std::size_t want =
            std::min(static_cast<std::size_t>(rx_expected[slot]), recv_buffer_.size());
        ssize_t n = stack.recv(sockets[slot], recv_buffer_.data(), want);
        if (n == 0) return RECV_CLOSED;
        if (n < 0) return platform::tcp_would_block(stack.last_error()) ? RECV_NOTHING : RECV_ERROR;
        count_bytes(bytes_received, static_cast<std::size_t>(n));
        buffer.append(recv_buffer_.data(), static_cast<std::size_t>(n));
        rx_expected[slot] -= static_cast<int>(n);
        // The progress stays in the slot: after 4 of the 6 header bytes rx_expected is 2, and the
        // next call asks for just those two.
        if (rx_expected[slot] > 0) return RECV_NOTHING;

        bool broken = false;
        if (rx_stage[slot] == 0) {
            // Set before the header is checked; the broken branch below puts it back to 0.
            rx_stage[slot] = 1;
            TraceScope::log(scope, "raw msg header [%s]", buffer.c_str());
            tesk::FrameHeader header = tesk::read_frame_header(buffer);
            if (!header.soh_ok) TraceScope::log(scope, "bad SOH");
            if (!header.stx_ok) TraceScope::log(scope, "bad STX");
            if (!header.length_ok) {
                writelog("error reading header of message - packet is screwed");
                broken = true;
            } else if (header.soh_ok && header.stx_ok) {
                // One byte more than the announced length, for the EOT that closes the body: a
                // length of 20 waits for 21 bytes.
                rx_expected[slot] = static_cast<int>(header.length) + 1;
                buffer.clear();
                continue;  // the body may be waiting already
            } else {
                broken = true;
            }
        } else {
            rx_stage[slot] = 0;
            if (!buffer.empty() && buffer.back() == tesk::EOT) {
                buffer.pop_back();
                // The frame was sound, so the result is 1 even if unscrambling dropped the message
                // and `out` is empty.
                out = unscramble_msg(buffer, slot);
                TraceScope::log(scope, "got message body [%s]", out.c_str());
                buffer.clear();
                rx_expected[slot] = static_cast<int>(tesk::FRAME_HEADER_SIZE);
                return 1;
            }
            TraceScope::log(scope, "bad EOT: %c", buffer.empty() ? ' ' : buffer.back());
            TraceScope::log(scope, "got [%s] len=%d", buffer.c_str(), static_cast<int>(buffer.size()));
            out.clear();
            broken = true;
        }
        if (broken) {
            writelog("message packing error on skt %d, entire msg was [%s]", slot, buffer.c_str());
            TraceScope::log(scope, "message packing error on skt %d, entire msg was [%s]", slot,
                            buffer.c_str());
            buffer.clear();
            rx_stage[slot] = 0;
            rx_expected[slot] = static_cast<int>(tesk::FRAME_HEADER_SIZE);
            // The place where the next frame starts is no longer known, so whatever is waiting
            // goes, good frames included. The slot's state is already back to awaiting a header.
            drain(slot, DRAIN_PIECE);
            return 0;
        }
    }
}

int Socket::raw_recv(int slot, int count, std::string& out, bool wait) {
    TraceScope scope("raw_recv");
    out.clear();
    if (count <= 0) return 0;
    if (!valid_slot(slot)) return RECV_BAD_SLOT;
    platform::TcpStack& stack = platform::tcp_stack();
    const std::size_t total = static_cast<std::size_t>(count);
    // Counts the pauses of the whole call; arriving data does not reset it.
    int waits = 0;
    while (out.size() < total) {
        const std::size_t want = std::min(total - out.size(), recv_buffer_.size());
        ssize_t n = stack.recv(sockets[slot], recv_buffer_.data(), want);
        if (n == 0) return RECV_CLOSED;
        if (n > 0) {
            count_bytes(bytes_received, static_cast<std::size_t>(n));
            out.append(recv_buffer_.data(), static_cast<std::size_t>(n));
            TraceScope::log(scope, "got [%s]", out.c_str());
            continue;
        }
        if (!platform::tcp_would_block(stack.last_error())) return RECV_ERROR;
        // Without `wait` the call gives up only while nothing has arrived. Once it holds some
        // bytes it waits for the rest, since the next call clears `out` and the part would be lost
        // to the stream.
        if (!wait && out.empty()) return RECV_NOTHING;
        if (waits >= max_waits) return RECV_TIMED_OUT;
        // Looked at only when no data is ready, so bytes that have already arrived are still read
        // after the program is asked to end.
        if (platform::end_requested) return RECV_ENDED;
        stack.sleep(wait_ms);
        ++waits;
    }
    return 0;
}

int Socket::sckRecv(std::string& out) {
    TraceScope scope("Socket::sckRecv", true);
    out.clear();
    const int slot = 0;
    if (!valid_slot(slot)) return RECV_BAD_SLOT;
    std::string head;
    int rc = raw_recv(slot, static_cast<int>(tesk::FRAME_HEADER_SIZE), head, true);
    if (rc != 0) {
        TraceScope::log(scope, "getting header: raw_recv returned %d", rc);
        return rc;
    }
    TraceScope::log(scope, "received msg header [%s]", head.c_str());
    tesk::FrameHeader header = tesk::read_frame_header(head);
    if (!header.soh_ok) TraceScope::log(scope, "bad SOH");
    if (!header.stx_ok) TraceScope::log(scope, "bad STX");
    std::string line;
    // With a bad header its length means nothing: waiting for that many
    // bytes would only swallow the frames that follow.
    bool broken = !header.good();
    if (!broken) {
        TraceScope::log(scope, "mesg len=%d", static_cast<int>(header.length));
        // Because of the EOT the count is at least 1, so even a frame of length 0 reads its
        // closing byte.
        rc = raw_recv(slot, static_cast<int>(header.length) + 1, line, true);
        TraceScope::log(scope, "rc=%d msglen=%d linesize=%d line=[%s]", rc,
                        static_cast<int>(header.length), static_cast<int>(line.size()),
                        line.c_str());
        if (rc != 0) {
            TraceScope::log(scope, "getting body: raw_recv returned %d", rc);
            return rc;
        }
        if (line.empty() || line.back() != tesk::EOT) {
            TraceScope::log(scope, "bad EOT");
            broken = true;
        }
    }
    if (broken) {
        writelog("message packing error on skt %d", slot);
        TraceScope::log(scope, "message packing error on skt %d", slot);
        // The same total limit as in get_message, only in smaller reads.
        drain(slot, 100);
        return 0;
    }
    line.pop_back();
    out = unscramble_msg(line, slot);
    TraceScope::log(scope, "received msg [%s] EOT error=%d", out.c_str(), 0);
    // Empty and dropped messages share the result 0 with broken frames, so a positive result
    // guarantees at least one character in `out`.
    if (out.empty()) {
        TraceScope::log(scope, "empty string!");
        return 0;
    }
    return static_cast<int>(out.size());
}

int Socket::getAck() {
    TraceScope scope("tcpObj::getAck - 1 parm", true);
    std::string message;
    // Any result below 1 may leave the message empty; stopping here is what makes message[0] below
    // valid.
    if (sckRecv(message) < 1) return -1;
    // Only the first character decides, so a longer message that begins with NAK or ACK counts as
    // one too.
    if (message[0] == tesk::NAK) {
        TraceScope::log(scope, "got nack!");
        return 1;
    }
    if (message[0] == tesk::ACK) {
        TraceScope::log(scope, "got Ack");
        return 0;
    }
    TraceScope::log(scope, "got something other than nack or ack ! BAD");
    TraceScope::log(scope, "I got %c (%d)", message[0], static_cast<unsigned char>(message[0]));
    return 2;
}
