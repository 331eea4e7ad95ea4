#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace data {

// Reads the fields of one line of a data file in the manner of a scanf format
// made of %x %c %s %d %f directives, blanks and literal characters, but with
// every value bounded: texts go into std::string, numbers through the 32-bit
// readers, reals must be finite. Each read reports whether it matched; the
// first miss makes every later read miss too, and a missed field keeps the
// value it had.
class FieldScanner {
public:
    explicit FieldScanner(const std::string& s) : s_(s) {}

    bool ok() const { return ok_; }

    FieldScanner& hex(int& out);
    FieldScanner& dec(int& out);
    FieldScanner& real(float& out);
    // %c after a blank in the format: the next character that is not white
    // space.
    FieldScanner& letter(char& out);
    FieldScanner& word(std::string& out);
    // A literal character that must follow at once.
    FieldScanner& lit(char c);

    // The next word, or "" when the line has none left (never a miss).
    std::string optional_word();

private:
    void skip_space();
    std::string_view rest() const { return std::string_view(s_).substr(pos_); }

    const std::string& s_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace data
