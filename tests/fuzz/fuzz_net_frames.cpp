// Feeds arbitrary bytes to the client's frame receivers and to the body
// unscrambler: whatever the server sends, they must neither crash nor grow
// without bound.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "net/scramble.h"
#include "quiet_folder.h"
#include "net/socket.h"
#include "platform/tcp.h"

namespace {

// A connection whose incoming bytes are the fuzzer's input, handed out in
// pieces of a size the input also chooses; at the end it reads as closed.
class FeedStack : public platform::TcpStack {
public:
    FeedStack(const std::string& bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
    ssize_t recv(int, void* buffer, std::size_t size) override {
        if (at_ >= bytes_.size()) return 0;
        std::size_t n = std::min({size, piece_, bytes_.size() - at_});
        std::memcpy(buffer, bytes_.data() + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t send(int, const void*, std::size_t size) override { return static_cast<ssize_t>(size); }
    void close(int) override {}
    int last_error() override { return EAGAIN; }
    void sleep(int) override {}

private:
    const std::string& bytes_;
    std::size_t piece_;
    std::size_t at_ = 0;
};

void receive_all(const std::string& bytes, std::size_t piece, bool waiting) {
    FeedStack feed(bytes, piece);
    platform::set_tcp_stack(&feed);
    {
        Socket s;
        s.max_waits = 0;
        s.sockets[0] = 1000;  // never a real descriptor: the feed answers
        std::string out;
        for (std::size_t i = 0; i <= bytes.size(); ++i) {
            int rc = waiting ? s.sckRecv(out) : s.get_message(0, out);
            if (out.size() > bytes.size()) __builtin_trap();
            if (rc == RECV_CLOSED || rc == RECV_ERROR) break;
        }
    }
    platform::set_tcp_stack(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 70000) return 0;
    // Broken frames write lines to the client log: it goes nowhere.
    static const QuietFolder folder;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    tesk::RecentKeys keys;
    std::string body;
    tesk::unscramble_body(bytes, tesk::DEFAULT_SCRAMBLE_TEXT, keys, body);
    if (body.size() > bytes.size()) __builtin_trap();
    // Any body must survive the trip through scrambling unchanged.
    tesk::MessageKey key;
    key.number = size & 0xFFFF;
    const std::string wire = tesk::scramble_body(bytes, key, tesk::DEFAULT_SCRAMBLE_TEXT);
    tesk::RecentKeys fresh;
    if (tesk::unscramble_body(wire, tesk::DEFAULT_SCRAMBLE_TEXT, fresh, body) ==
            tesk::UnscrambleResult::MESSAGE &&
        body != bytes)
        __builtin_trap();

    if (folder.enter()) {
        const std::size_t piece = size > 0 ? 1 + data[0] % 16 : 1;
        receive_all(bytes, piece, false);
        receive_all(bytes, piece, true);
        folder.leave();
    }
    return 0;
}
