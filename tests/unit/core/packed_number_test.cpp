#include "core/packed_number.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(UnpackNumber, ReadsBase222Fields) {
    struct Case { std::string field; int value; };
    const Case cases[] = {
        {"", 0},
        {"\x1f", -1},
        {"!", 0},
        {"\"", 1},
        {"\"!", 222},
        {"\x1d\"", -1},
        {"\x1d!", 0},
        {"\x1d", 0},
        {"\xfe", 221},
        {"\"!!!", 222 * 222 * 222},
        {"\x1d\"!!!", -(222 * 222 * 222)},
        // Four digits reach past 2^31 and wrap to 32 bits, as item codes need.
        {"\xfe\xfe\xfe\xfe", static_cast<int>(222u * 222u * 222u * 222u - 1u)},
        {"\x1d\xfe\xfe\xfe\xfe", static_cast<int>(0u - (222u * 222u * 222u * 222u - 1u))},
        // Not packed numbers: bytes outside 33..254, or more than four digits.
        {"\xff", -1},
        {" ", -1},
        {"!\x1f", -1},
        {"!\x1d", -1},
        {"\x1f\x1f", -1},
        {"!!!!!", -1},
        {"\x1d!!!!!", -1},
        {std::string("!\0", 2), -1},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (unsigned char b : c.field) shown += std::to_string(b) + ' ';
        EXPECT_EQ(unpack_number(c.field), c.value) << shown;
    }
}

}  // namespace
