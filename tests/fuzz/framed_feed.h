#pragma once
// A server connection for fuzz targets of the waiting dialogues: the input,
// split at line feeds, arrives as one framed and scrambled message per line;
// what the client sends is counted and dropped; after the last message the
// connection reads as closed. A line that starts with '~' is sent as the
// zlib stream of the rest of it, as the server sends compressed chunks.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "net/compress.h"
#include "net/frame.h"
#include "net/socket.h"
#include "platform/tcp.h"

class FramedFeed : public platform::TcpStack {
public:
    // At most `max_lines` lines of `input` become messages.
    FramedFeed(const std::string& input, std::size_t max_lines) {
        Socket server(1);
        std::size_t start = 0, lines = 0;
        while (start <= input.size() && lines < max_lines) {
            std::size_t end = input.find('\n', start);
            if (end == std::string::npos) end = input.size();
            std::string body = input.substr(start, end - start);
            if (!body.empty() && body[0] == '~') body = tesk::deflate(body.substr(1));
            tesk::append_frame(server.scramble_msg(body), bytes_);
            ++lines;
            start = end + 1;
        }
    }
    ssize_t recv(int, void* buffer, std::size_t size) override {
        if (at_ >= bytes_.size()) return 0;
        const std::size_t n = std::min(size, bytes_.size() - at_);
        std::memcpy(buffer, bytes_.data() + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t send(int, const void*, std::size_t size) override {
        ++sent;
        return static_cast<ssize_t>(size);
    }
    void close(int) override {}
    int last_error() override { return EAGAIN; }
    void sleep(int) override {}

    int sent = 0;

private:
    std::string bytes_;
    std::size_t at_ = 0;
};

// Points the client's connection at `feed` for the life of the object.
class FeedConnection {
public:
    explicit FeedConnection(FramedFeed& feed) {
        platform::set_tcp_stack(&feed);
        net.sockets[0] = 1000;  // never a real descriptor: the feed answers
        net.max_waits = 0;
        net.rx_buffer[0].clear();
        net.rx_expected[0] = 0;
        net.rx_stage[0] = 0;
        net.recent_keys[0] = tesk::RecentKeys();
    }
    ~FeedConnection() {
        net.sockets[0] = -1;
        platform::set_tcp_stack(nullptr);
    }
    FeedConnection(const FeedConnection&) = delete;
    FeedConnection& operator=(const FeedConnection&) = delete;
};
