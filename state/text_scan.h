#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A cursor over one line of server text that reads numbers the way the C
// scanf family and C++ streams do (white space skipped before each number,
// the number ends at the first byte that cannot continue it), but never past
// the end of the text and never into a variable of the wrong width. Values
// that do not fit are reported to the caller instead of overflowing.
class TextScan {
public:
    explicit TextScan(const std::string& text) : text_(text) {}

    // The byte c stands at the cursor (nothing skipped before it).
    bool literal(char c);
    void skip_space();
    bool at_end() const { return pos_ >= text_.size(); }

    // Decimal integer with optional sign. A value beyond the 64-bit range is
    // saturated; `overflow` tells whether that happened.
    bool read_decimal(long long& value, bool* overflow = nullptr);
    // Hexadecimal integer with optional sign and "0x"; values beyond 32 bits
    // saturate to 0xffffffff, negative ones wrap as the C library does.
    bool read_hex32(std::uint32_t& value);
    // Decimal or hexadecimal floating point as strtof reads it. A value that
    // is not finite (nan, inf, or out of range) reads as 0; `finite`, when
    // given, tells whether the value was finite.
    bool read_float(float& value, bool* finite = nullptr);
    // One byte after white space.
    bool read_char(char& c);
    // A run of non-blank bytes after white space.
    bool read_word(std::string& word);

private:
    const std::string& text_;
    std::size_t pos_ = 0;
};

// The low 16 bits of a value, as a signed number (what a C conversion into a
// short keeps).
std::int16_t low16(long long value);
