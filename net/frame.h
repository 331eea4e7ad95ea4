#pragma once
// The frame around every wire body: SOH, four lowercase hexadecimal digits
// of the body's length, STX, the body, EOT.
#include <cstddef>
#include <string>

namespace tesk {

constexpr char SOH = 0x01;
constexpr char STX = 0x02;
constexpr char EOT = 0x04;

constexpr std::size_t FRAME_HEADER_SIZE = 6;
// Four hexadecimal digits are all the header has for the length.
constexpr std::size_t MAX_WIRE_BODY = 0xFFFF;
// Header, body and end mark.
constexpr std::size_t frame_size(std::size_t body_size) { return body_size + FRAME_HEADER_SIZE + 1; }

// Appends the frame of `wire_body` to `out`. False (out unchanged) when the
// body is longer than MAX_WIRE_BODY.
bool append_frame(const std::string& wire_body, std::string& out);

// What the six header bytes say.
struct FrameHeader {
    bool soh_ok = false;     // byte 0 is SOH
    bool stx_ok = false;     // byte 5 is STX
    bool length_ok = false;  // bytes 1 to 4 are hexadecimal digits
    std::size_t length = 0;  // the body length they give (0 unless length_ok)
    bool good() const { return soh_ok && stx_ok && length_ok; }
};

// Reads a header from exactly FRAME_HEADER_SIZE bytes (a shorter text reads
// as bad throughout).
FrameHeader read_frame_header(const std::string& header);

}  // namespace tesk
