/*
 * Decodes one base-222 field of a server message into an int, dealing with the two marker bytes
 * before it reads digits.
 */
#include "core/packed_number.h"

#include <cstdint>

int unpack_number(std::string_view field) {
    if (field.empty()) return 0;
    if (field.size() == 1 && static_cast<unsigned char>(field[0]) == PACKED_MINUS_ONE) return -1;
    bool negative = static_cast<unsigned char>(field[0]) == PACKED_NEGATIVE;
    std::string_view digits = negative ? field.substr(1) : field;
    if (digits.size() > static_cast<std::size_t>(PACKED_MAX_DIGITS)) return -1;
    std::int64_t value = 0;
    for (char c : digits) {
        int digit = static_cast<unsigned char>(c) - PACKED_DIGIT_BASE;
        if (digit < 0 || digit >= PACKED_RADIX) return -1;
        // Bytes 34 and 35 are the digits 1 and 2, giving 1 * 222 + 2 = 224.
        value = value * PACKED_RADIX + digit;
    }
    if (negative) value = -value;
    // Four top digits make 2428912655, which wraps to -1866054641.
    return static_cast<int>(static_cast<std::uint32_t>(value));
}
