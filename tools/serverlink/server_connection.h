#pragma once
// One client connection seen from the server's side. Messages go out as
// scrambled frames and come in through the same frame and scramble code the
// client uses, so both ends always agree on the wire format.
//
// Every wait is bounded: receive() gives up after timeout_ms, so a silent or
// vanished client never hangs the server (or a test).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "net/scramble.h"

class ServerConnection {
public:
    ServerConnection(int fd, std::string scramble_text, int timeout_ms);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // One message as a scrambled frame (clear bodies go as they are).
    bool send(const std::string& body);
    // A ready wire body in a frame.
    bool send_wire(const std::string& wire_body);
    // Bytes exactly as given; in pieces of `piece` bytes (0: all at once)
    // with `pause_ms` between them.
    bool send_raw(const std::string& bytes, std::size_t piece = 0, int pause_ms = 0);

    // The next message from the client, skipping the ignored ones. False on
    // time-out, a closed connection or a frame that cannot be read (`error`
    // tells which).
    bool receive(std::string& body, std::string& error);
    // The next message without skipping, waiting at most `wait_ms`.
    bool receive_within(int wait_ms, std::string& body, std::string& error);
    // Waits for exactly `want` (ignored messages skipped). Any other message
    // is kept in `deferred` when defer_others is set (the caller handles it
    // later), else it is a mismatch.
    bool expect(const std::string& want, std::string& error);
    // True when data (or the end of the connection) waits within `wait_ms`.
    bool readable(int wait_ms) const;

    void close();
    bool is_open() const { return fd_ >= 0; }
    // True when the client closed its end (waits up to the time-out).
    bool wait_for_close();
    // True once a read found the connection closed by the client (rather
    // than timed out or broken).
    bool closed_by_peer() const { return closed_by_peer_; }

    int timeout_ms;
    std::vector<std::string> ignored;   // messages receive() skips (e.g. "+")
    bool keep_received = true;          // record every message in `received`
    std::vector<std::string> received;  // every message read, in order
    bool defer_others = false;
    std::deque<std::string> deferred;   // messages expect() put aside
    // More deferred messages than this end the dialogue with an error.
    static constexpr std::size_t DEFERRED_LIMIT = 256;

private:
    bool read_exact(std::size_t count, std::string& out, int wait_ms, std::string& error);

    int fd_;
    std::string scramble_text_;
    tesk::RecentKeys recent_;
    std::uint32_t random_state_;
    bool closed_by_peer_ = false;
};

// A message shown safely in a log or a failure text: bytes outside printable
// ASCII as \xNN, cut after about `limit` characters.
std::string printable_message(const std::string& message, std::size_t limit = 200);
