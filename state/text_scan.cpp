/*
 * Reads values from a line by moving pos_ forward past what each reader consumed. A reader that
 * finds nothing returns false and leaves its output untouched, though white space it skipped stays
 * consumed. The scan holds a reference to the text, so the string must outlive it.
 */
#include "state/text_scan.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "core/text.h"

namespace {

// A fixed set of bytes keeps the result independent of the locale.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

bool TextScan::literal(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
        ++pos_;
        return true;
    }
    return false;
}

void TextScan::skip_space() {
    while (pos_ < text_.size() && is_space(text_[pos_])) ++pos_;
}

bool TextScan::read_decimal(long long& value, bool* overflow) {
    skip_space();
    // Works on a copy of the cursor, so a lone sign as in "-x" fails with the cursor still on the
    // sign.
    std::size_t p = pos_;
    bool negative = false;
    if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) {
        negative = text_[p] == '-';
        ++p;
    }
    if (p >= text_.size() || text_[p] < '0' || text_[p] > '9') return false;
    // Accumulate as a negative number: its range is one larger.
    constexpr long long lowest = std::numeric_limits<long long>::min();
    long long acc = 0;
    bool over = false;
    for (; p < text_.size() && text_[p] >= '0' && text_[p] <= '9'; ++p) {
        int digit = text_[p] - '0';
        // Both tests run before the multiplication result is stored. After -922337203685477580 a
        // digit 8 lands exactly on the lowest value and is accepted, while a 9 sets over. The loop
        // still consumes the remaining digits, so the cursor ends after the whole number.
        if (!over && (acc < lowest / 10 || acc * 10 < lowest + digit)) over = true;
        if (!over) acc = acc * 10 - digit;
    }
    pos_ = p;
    if (over) {
        value = negative ? lowest : std::numeric_limits<long long>::max();
    } else if (negative) {
        value = acc;
    } else if (acc == lowest) {
        // The lowest value has no positive counterpart, so 9223372036854775808 without a minus
        // saturates here; negating it would overflow.
        over = true;
        value = std::numeric_limits<long long>::max();
    } else {
        value = -acc;
    }
    if (overflow) *overflow = over;
    return true;
}

bool TextScan::read_hex32(std::uint32_t& value) {
    if (pos_ >= text_.size()) return false;
    std::size_t used = 0;
    std::uint32_t v = 0;
    if (!parse_hex32(std::string_view(text_).substr(pos_), v, &used)) return false;
    pos_ += used;
    value = v;
    return true;
}

bool TextScan::read_float(float& value, bool* finite) {
    skip_space();
    if (pos_ >= text_.size()) return false;
    // The string's own terminator bounds strtof.
    const char* start = text_.c_str() + pos_;
    char* end = nullptr;
    float v = std::strtof(start, &end);
    if (end == start) return false;
    std::size_t used = static_cast<std::size_t>(end - start);
    if (used > text_.size() - pos_) used = text_.size() - pos_;
    pos_ += used;
    // Text such as "1e999" is consumed and counts as read, with value 0 and finite false.
    value = std::isfinite(v) ? v : 0.0f;
    if (finite) *finite = std::isfinite(v);
    return true;
}

bool TextScan::read_char(char& c) {
    skip_space();
    if (pos_ >= text_.size()) return false;
    c = text_[pos_++];
    return true;
}

bool TextScan::read_word(std::string& word) {
    skip_space();
    if (pos_ >= text_.size()) return false;
    std::size_t start = pos_;
    while (pos_ < text_.size() && !is_space(text_[pos_])) ++pos_;
    word.assign(text_, start, pos_ - start);
    return true;
}

std::int16_t low16(long long value) {
    // Masking in unsigned arithmetic keeps the bit pattern: 65535 becomes -1 and 40000 becomes
    // -25536.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned long long>(value) & 0xffffu));
}
