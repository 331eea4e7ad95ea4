/*
 * Collects the bytes the client sends and cuts them back into frames, whose bodies take() returns
 * unscrambled and in order.
 */
#include "tests/support/recording_stack.h"

#include <gtest/gtest.h>

#include "net/frame.h"
#include "net/scramble.h"
#include "net/socket.h"

ssize_t RecordingStack::send(int, const void* data, std::size_t size) {
    wire_.append(static_cast<const char*>(data), size);
    // Reports the whole size as sent, so the sender has no remainder to retry.
    return static_cast<ssize_t>(size);
}

std::vector<std::string> RecordingStack::take() {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (wire_.size() - at >= tesk::FRAME_HEADER_SIZE) {
        const tesk::FrameHeader header =
            tesk::read_frame_header(wire_.substr(at, tesk::FRAME_HEADER_SIZE));
        if (!header.good() || wire_.size() - at < tesk::frame_size(header.length)) {
            ADD_FAILURE() << "a broken frame was sent";
            break;
        }
        const std::string wire = wire_.substr(at + tesk::FRAME_HEADER_SIZE, header.length);
        at += tesk::frame_size(header.length);
        // Fresh for each frame, so no key history carries over from one message to the next.
        tesk::RecentKeys recent;
        std::string body;
        tesk::unscramble_body(wire, net.scramble_text(), recent, body);
        out.push_back(body);
    }
    // After a broken frame this also discards the bytes behind it.
    wire_.clear();
    return out;
}
