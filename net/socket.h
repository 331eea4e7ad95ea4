#pragma once
// The client's TCP connection to the game server. Every message travels as
// one scrambled frame (net/scramble.h, net/frame.h). The main loop reads
// without waiting (get_message); the login dialogue and file transfers wait
// for whole messages (sckRecv, getAck, recv_file).
//
// State is kept per connection slot; the client uses slot 0 only.
#include <string>
#include <vector>

#include "net/file_target.h"
#include "net/scramble.h"

class ConfigFile;

// Traffic counters: whole frames handed to the socket and bytes returned by
// every receive call. The main loop turns them into figures per second.
extern int bytes_sent;
extern int bytes_received;

// The client setting that holds the scrambling text shared with the server
// (45 printable characters); tesk::DEFAULT_SCRAMBLE_TEXT when absent.
constexpr const char* SCRAMBLE_TEXT_KEY = "scramble_text";

// Longest message sckSendf formats (bytes, terminator included).
constexpr int SEND_FORMAT_LIMIT = 100000;
// Bytes read by one receive call at most.
constexpr int RECV_BUFFER_SIZE = 100009;
// A waiting receive gives up after this many pauses without data.
constexpr int RECV_MAX_WAITS = 5000;
// After a broken frame, at most this many waiting bytes are thrown away;
// whatever comes after is read as frames again.
constexpr int DRAIN_LIMIT = 1000000;

// Results of the send operations besides 0 (sent) and 1 (nothing sent).
constexpr int SEND_ERROR = -1;     // invalid slot or socket error
constexpr int SEND_TOO_LONG = -6;  // the message does not fit one frame

// Results of the receive operations.
constexpr int RECV_NOTHING = -1;    // nothing there (not waiting)
constexpr int RECV_ERROR = -2;      // socket error
constexpr int RECV_CLOSED = -3;     // the peer closed the connection
constexpr int RECV_BAD_SLOT = -4;   // no such slot
constexpr int RECV_TIMED_OUT = -5;  // gave up waiting
constexpr int RECV_ENDED = -6;      // gave up waiting: the program is asked to end

class Socket {
public:
    explicit Socket(int is_server = 0);
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Connects slot 0 to `host` (dotted address or name) and `port`: 0
    // connected; 1 no socket could be created; -4 the connection failed.
    // Every receive state of the slot starts afresh.
    int skcConnect(const std::string& host, int port);
    // Closes the slot's socket (nothing when it is closed already).
    void sckClose(int slot);

    // Sends a ready message on slot 0: 0 sent, 1 nothing sent, negative on
    // an error (see the SEND_ constants).
    int sckSend(const std::string& message);
    // Formats a message (at most SEND_FORMAT_LIMIT - 1 bytes, else it is
    // refused with a log line) and sends it as sckSend does. The format is
    // always a literal of the program, never text from outside.
    int sckSendf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Scrambles, frames and sends the whole frame on `slot`.
    int sckActuallySend(int slot, const std::string& message);

    // Main-loop receive, never waiting: 1 a message (possibly empty, when it
    // was dropped) is in `out`; -1 nothing complete yet; 0 a broken frame
    // was cleaned up; -2 socket error; -3 closed by the peer. A partly
    // received frame is kept for the next call.
    int get_message(int slot, std::string& out);
    // Waits for one message on slot 0: its length when not empty; 0 for an
    // empty or dropped message or a broken frame; a negative result of
    // raw_recv (-5 when the server stays silent).
    int sckRecv(std::string& out);
    // Waits for one message on slot 0: 0 ACK, 1 NAK, 2 anything else, -1
    // when nothing could be received.
    int getAck();
    // Reads exactly `count` bytes from `slot` into `out`: 0 done; -1 nothing
    // there and not waiting; -2 socket error; -3 closed by the peer; -4 no
    // such slot; -5 gave up after max_waits pauses; -6 gave up because the
    // program is asked to end (platform::end_requested).
    int raw_recv(int slot, int count, std::string& out, bool wait);

    // Receives one file the server sends (the "FILE" header, then chunks on
    // request). Only a name that `allowed` permits is written, through a
    // temporary file that replaces the old one only when size and CRC
    // match. 0 received (or an empty file announced); 1 bad header, size or
    // CRC mismatch; -1 receive error; -2 refused name or the file could not
    // be written.
    int recv_file(const FileTarget& allowed);

    // The wire body of one message, with a fresh random key.
    std::string scramble_msg(const std::string& body);
    // The message of a wire body received on `slot`; "" when it was dropped.
    std::string unscramble_msg(const std::string& wire, int slot);

    // Sets the scrambling text; false (text unchanged) when it is not 45
    // printable characters.
    bool set_scramble_text(const std::string& text);
    // Takes the scrambling text from the setting SCRAMBLE_TEXT_KEY; an
    // absent setting gives the built-in text, an invalid one too, with a
    // line in the client log.
    void load_scramble_text(const ConfigFile& settings);
    const std::string& scramble_text() const { return scramble_text_; }

    std::vector<int> sockets;                   // handle of each slot; -1 when none
    std::vector<std::string> rx_buffer;         // the frame part being received
    std::vector<int> rx_expected;               // bytes missing from it; 0 reads as 6
    std::vector<int> rx_stage;                  // 0 header awaited, 1 body awaited
    std::vector<tesk::RecentKeys> recent_keys;  // the replay guard's keys
    int port = 0;                               // port of the last connection attempt
    int is_server = 0;

    // Pauses a waiting receive makes before giving up, and their length in
    // milliseconds (tests shorten the wait).
    int max_waits = RECV_MAX_WAITS;
    int wait_ms = 1;

private:
    bool valid_slot(int slot) const;
    void reset_receive_state(int slot);
    // Throws away up to DRAIN_LIMIT waiting bytes, `piece` bytes a read.
    void drain(int slot, int piece);

    std::string scramble_text_;
    std::vector<char> recv_buffer_;
};

// Connects `fd` to `host` and `port`: 0 connected; -4 failed.
int open_sock(int fd, const std::string& host, int port);

// The client's one connection to the game server.
extern Socket net;
