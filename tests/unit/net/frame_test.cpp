/*
 * Builds and reads the envelope around a wire body: byte 1, four hex digits of length, byte 2, the
 * body and byte 4, seven extra bytes in all. append_frame adds a frame behind what the string
 * already holds, and read_frame_header checks the six bytes in front of a body.
 */
#include "net/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tesk;

TEST(Frame, GoldenFramesOfTheClearBodies) {
    struct Case {
        std::string body, frame;
    };
    // The literals are split because a hex escape swallows the hex digits that follow it. A body
    // of ten bytes gives "000a", in lower case, and a frame of 17 bytes.
    const std::vector<Case> cases = {
        {"\x06", std::string("\x01" "0001" "\x02" "\x06" "\x04")},
        {"\x15", std::string("\x01" "0001" "\x02" "\x15" "\x04")},
        {"C1", std::string("\x01" "0002" "\x02" "C1" "\x04")},
        {"", std::string("\x01" "0000" "\x02" "\x04")},
        {"0123456789", std::string("\x01" "000a" "\x02" "0123456789" "\x04")},
    };
    for (const Case& c : cases) {
        std::string frame;
        ASSERT_TRUE(append_frame(c.body, frame));
        EXPECT_EQ(frame, c.frame);
        EXPECT_EQ(frame.size(), frame_size(c.body.size()));
    }
}

// Four hex digits end at ffff, so 65535 bytes is the longest body. One more returns false and
// leaves the output untouched.
TEST(Frame, LengthLimitOfTheHeader) {
    std::string frame = "kept";
    ASSERT_TRUE(append_frame(std::string(MAX_WIRE_BODY, 'a'), frame));
    EXPECT_EQ(frame.substr(0, 11), std::string("kept\x01" "ffff\x02" "a"));
    EXPECT_EQ(frame.size(), 4 + MAX_WIRE_BODY + 7);
    std::string refused = "kept";
    EXPECT_FALSE(append_frame(std::string(MAX_WIRE_BODY + 1, 'a'), refused));
    EXPECT_EQ(refused, "kept");
}

TEST(Frame, ReadingHeaders) {
    struct Case {
        std::string header;
        bool soh, stx, length_ok;
        std::size_t length;
    };
    // Parsers such as strtoul accept a leading space or minus sign, so " 001" and "-001" pin down
    // that all four must be hex digits. A bad length reads as 0; the last header, one byte short,
    // fails all three checks.
    const std::vector<Case> cases = {
        {std::string("\x01" "000a" "\x02"), true, true, true, 10},
        {std::string("\x01" "FFFF" "\x02"), true, true, true, 0xFFFF},
        {std::string("\x01" "0000" "\x02"), true, true, true, 0},
        {std::string("\x02" "0001" "\x02"), false, true, true, 1},
        {std::string("\x01" "0001" "\x03"), true, false, true, 1},
        {std::string("\x01" "00g1" "\x02"), true, true, false, 0},
        {std::string("\x01" " 001" "\x02"), true, true, false, 0},
        {std::string("\x01" "-001" "\x02"), true, true, false, 0},
        {std::string("\x01" "0001"), false, false, false, 0},
    };
    for (const Case& c : cases) {
        FrameHeader h = read_frame_header(c.header);
        EXPECT_EQ(h.soh_ok, c.soh) << c.header;
        EXPECT_EQ(h.stx_ok, c.stx) << c.header;
        EXPECT_EQ(h.length_ok, c.length_ok) << c.header;
        EXPECT_EQ(h.length, c.length) << c.header;
        EXPECT_EQ(h.good(), c.soh && c.stx && c.length_ok);
    }
}
