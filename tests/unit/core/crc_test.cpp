/*
 * Checks the table-driven checksum of buffers and files against a slow bitwise version and known
 * values. The bitwise version is first held to the same known values, so it can then judge random
 * buffers, split input and a file longer than one read.
 */
#include "core/crc.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "tests/support/temp_folder.h"
#include "core/numeric.h"
#include "platform/fs.h"

namespace {

// The plain bit-at-a-time definition, to check the table-driven one against.
std::uint32_t reference_crc(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= static_cast<std::uint32_t>(b) << 24;
        // The highest bit goes first: it is shifted out, and when it was set the polynomial is
        // mixed in.
        for (int i = 0; i < 8; ++i) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return ~crc;
}

TEST(BufferCrc, MatchesTheCheckValues) {
    struct Case { std::string bytes; std::uint32_t crc; };
    const Case cases[] = {
        {"123456789", 0xFC891918u},
        {"", 0x00000000u},
        {std::string(1, '\0'), 0xB1F7404Bu},
        {"a", 0x19939B6Bu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(buffer_crc(c.bytes.data(), c.bytes.size()), c.crc) << c.bytes;
        EXPECT_EQ(reference_crc(c.bytes), c.crc) << c.bytes;
    }
}

TEST(BufferCrc, AgreesWithTheBitwiseDefinitionForEveryLengthAndSplit) {
    // The fixed seed gives the same bytes on each run, so a failing length can be repeated.
    std::mt19937 rng(1);
    std::string data(300, '\0');
    for (char& c : data) c = static_cast<char>(rng());
    for (std::size_t len = 0; len <= data.size(); ++len) {
        std::string part = data.substr(0, len);
        std::uint32_t want = reference_crc(part);
        ASSERT_EQ(buffer_crc(part.data(), part.size()), want) << len;
        // Fed in two pieces at an odd place, as a file read in chunks would be.
        std::size_t cut = len / 3;
        // For lengths below 3 the cut is 0 and the first piece is empty, which must leave the
        // state as it was. The state is not yet inverted, hence the ~ in the comparison.
        std::uint32_t state = crc_update(CRC_INITIAL, part.data(), cut);
        state = crc_update(state, part.data() + cut, len - cut);
        ASSERT_EQ(~state, want) << len;
    }
}

TEST(FileCrc, ReadsWholeFilesAndAnswersAllOnesWhenMissing) {
    TempFolder tmp;
    ASSERT_TRUE(platform::write_file_atomic(tmp / "check", "123456789"));
    ASSERT_TRUE(platform::write_file_atomic(tmp / "empty", ""));
    std::string big(200000, '\0');
    // i * 7 alone repeats every 256 bytes; the shifted term changes the pattern every 512, so
    // blocks read twice or out of order are more likely to show.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + (i >> 9));
    ASSERT_TRUE(platform::write_file_atomic(tmp / "big", big));  // more than one read buffer
    EXPECT_EQ(file_crc(tmp / "check"), 0xFC891918u);
    EXPECT_EQ(file_crc(tmp / "empty"), 0u);
    EXPECT_EQ(file_crc(tmp / "big"), reference_crc(big));
    // A missing file gives all ones and an empty one 0, so the two can be told apart.
    EXPECT_EQ(file_crc(tmp / "missing"), 0xFFFFFFFFu);
    EXPECT_TRUE(file_exists(tmp / "empty"));
    EXPECT_FALSE(file_exists(tmp / "missing"));
}

}  // namespace
