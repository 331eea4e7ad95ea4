#pragma once
// Helpers shared by the transport tests.
#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <sys/ioctl.h>

#include "net/frame.h"
#include "net/scramble.h"
#include "net/socket.h"
#include "platform/tcp.h"

namespace net_test {

inline tesk::MessageKey key_of(unsigned number, unsigned r1 = 1, unsigned r2 = 2,
                               unsigned r3 = 3) {
    tesk::MessageKey k;
    k.number = number;
    k.r1 = r1;
    k.r2 = r2;
    k.r3 = r3;
    return k;
}

// The wire body of `body` under the built-in scrambling text.
inline std::string wire_of(const std::string& body, unsigned number = 0x1234) {
    return tesk::scramble_body(body, key_of(number), tesk::DEFAULT_SCRAMBLE_TEXT);
}

inline std::string frame_of_wire(const std::string& wire) {
    std::string frame;
    tesk::append_frame(wire, frame);
    return frame;
}

inline std::string frame_of(const std::string& body, unsigned number = 0x1234) {
    return frame_of_wire(wire_of(body, number));
}

// Calls get_message as the main loop does, once a millisecond, until it
// gives something other than "nothing yet" or `timeout_ms` passes. `passes`
// counts the calls.
inline int poll_message(Socket& s, std::string& out, int timeout_ms = 3000, int* passes = nullptr) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    int count = 0;
    int rc = RECV_NOTHING;
    while (std::chrono::steady_clock::now() < end) {
        ++count;
        rc = s.get_message(0, out);
        if (rc != RECV_NOTHING) break;
        platform::sleep_ms(1);
    }
    if (passes) *passes = count;
    return rc;
}

// Waits until at least `bytes` bytes are waiting on `fd`.
inline bool wait_for_bytes(int fd, int bytes, int timeout_ms = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
        int waiting = 0;
        if (ioctl(fd, FIONREAD, &waiting) == 0 && waiting >= bytes) return true;
        platform::sleep_ms(1);
    }
    return false;
}

// Lets a peer step wait until the test has done its part.
class Gate {
public:
    void open() { promise_.set_value(); }
    bool wait(int timeout_ms = 3000) {
        return future_.wait_for(std::chrono::milliseconds(timeout_ms)) == std::future_status::ready;
    }

private:
    std::promise<void> promise_;
    std::shared_future<void> future_ = promise_.get_future().share();
};

inline std::string file_text(const std::string& path) {
    std::string out;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

}  // namespace net_test
