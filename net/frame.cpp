/*
 * Builds the frame around a wire body and decodes its header; checking the body and EOT is left to
 * the caller.
 */
#include "net/frame.h"

#include "core/text.h"

namespace tesk {

bool append_frame(const std::string& wire_body, std::string& out) {
    const std::size_t n = wire_body.size();
    if (n > MAX_WIRE_BODY) return false;
    out.reserve(out.size() + frame_size(n));
    out += SOH;
    // Highest digit first: a body of 300 bytes is 0x012c and gives "012c".
    out += HEX_DIGITS[(n >> 12) & 15];
    out += HEX_DIGITS[(n >> 8) & 15];
    out += HEX_DIGITS[(n >> 4) & 15];
    out += HEX_DIGITS[n & 15];
    out += STX;
    out += wire_body;
    out += EOT;
    return true;
}

FrameHeader read_frame_header(const std::string& header) {
    FrameHeader h;
    if (header.size() != FRAME_HEADER_SIZE) return h;
    h.soh_ok = header[0] == SOH;
    h.stx_ok = header[5] == STX;
    std::size_t length = 0;
    for (std::size_t i = 1; i <= 4; ++i) {
        int v = hex_digit_value(header[i]);
        // h.length is still 0 here, since the partial sum stays in the local length.
        if (v < 0) return h;
        length = length * 16 + static_cast<std::size_t>(v);
    }
    h.length_ok = true;
    h.length = length;
    return h;
}

}  // namespace tesk
