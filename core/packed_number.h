#pragma once
// Numbers packed in base 222 in server messages (view updates, status bits).
#include <string_view>

constexpr unsigned char PACKED_NEGATIVE = 0x1D;  // first byte: the number is negative
constexpr unsigned char PACKED_MINUS_ONE = 0x1F; // the whole field: -1
constexpr int PACKED_DIGIT_BASE = 33;            // byte value of the digit 0
constexpr int PACKED_RADIX = 222;
constexpr int PACKED_MAX_DIGITS = 4;

// The field's number: each byte minus 33 is one base-222 digit, most
// significant first; a leading 0x1D negates; the field of the single byte
// 0x1F gives -1; the empty field gives 0. A field that holds a byte outside
// the digit range (33 to 254) or more than four digits is not a packed
// number and gives -1 too. Four digits reach past 2^31: such values wrap to
// 32 bits as item codes expect.
int unpack_number(std::string_view field);
