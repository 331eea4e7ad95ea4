/*
 * Reads fields from left to right along one line, moving a shared position past what matched. Each
 * read returns the scanner, so a whole line can be chained and ok tested once at the end, since
 * nothing sets ok_ back to true. The scanner holds a reference, so the string must outlive it and
 * stay unchanged.
 */
#include "data/field_scanner.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/text.h"

namespace data {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

void FieldScanner::skip_space() {
    while (pos_ < s_.size() && is_space(s_[pos_])) ++pos_;
}

FieldScanner& FieldScanner::hex(int& out) {
    skip_space();
    std::uint32_t v = 0;
    std::size_t used = 0;
    if (ok_ && parse_hex32(rest(), v, &used)) {
        // Values from 80000000 up come out negative with the same bits, so "ffffffff" gives -1.
        out = static_cast<int>(v);
        pos_ += used;
    } else {
        ok_ = false;
    }
    return *this;
}

FieldScanner& FieldScanner::dec(int& out) {
    skip_space();
    int v = 0;
    std::size_t used = 0;
    if (ok_ && parse_int32(rest(), v, &used)) {
        out = v;
        pos_ += used;
    } else {
        ok_ = false;
    }
    return *this;
}

FieldScanner& FieldScanner::real(float& out) {
    skip_space();
    if (!ok_ || pos_ >= s_.size()) {
        ok_ = false;
        return *this;
    }
    // strtof needs a terminated string, which the view from rest does not promise.
    const char* start = s_.c_str() + pos_;
    char* end = nullptr;
    float v = std::strtof(start, &end);
    // strtof also accepts "inf" and "nan" and returns infinity on overflow; the finite test turns
    // these into misses.
    if (end == start || !std::isfinite(v)) {
        ok_ = false;
        return *this;
    }
    out = v;
    pos_ += static_cast<std::size_t>(end - start);
    return *this;
}

FieldScanner& FieldScanner::letter(char& out) {
    skip_space();
    if (ok_ && pos_ < s_.size())
        out = s_[pos_++];
    else
        ok_ = false;
    return *this;
}

FieldScanner& FieldScanner::word(std::string& out) {
    std::string w = optional_word();
    if (ok_ && !w.empty())
        out = std::move(w);
    else
        ok_ = false;
    return *this;
}

// No white space is skipped first, so a blank before the expected character is a miss.
FieldScanner& FieldScanner::lit(char c) {
    if (ok_ && pos_ < s_.size() && s_[pos_] == c)
        ++pos_;
    else
        ok_ = false;
    return *this;
}

// This does not look at ok_, so after a miss it still reads from where the position stands.
std::string FieldScanner::optional_word() {
    skip_space();
    const std::size_t start = pos_;
    while (pos_ < s_.size() && !is_space(s_[pos_])) ++pos_;
    return s_.substr(start, pos_ - start);
}

}  // namespace data
