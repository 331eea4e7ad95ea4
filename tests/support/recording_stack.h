#pragma once
// A socket layer that sends nowhere and keeps what the client sent.
#include <string>
#include <vector>

#include "platform/tcp.h"

// Every frame the client sends, kept as the message bodies.
class RecordingStack : public platform::TcpStack {
public:
    ssize_t send(int fd, const void* data, std::size_t size) override;
    void close(int) override {}
    // The messages sent since the last call, unscrambled.
    std::vector<std::string> take();

private:
    std::string wire_;
};
