/*
 * Formats, reads, trims, splits, converts and parses byte strings. Most functions leave their
 * input alone and return a new string, while trim_in_place and rm_us_inplace write into the
 * caller's buffer. The short forms rest on the fuller ones: string_printf on string_vprintf,
 * trim_in_place on trim2, and string_to_int and hex_to_int on the bounded parsers. Those last two
 * ignore the parser's success flag, so a text without a number gives 0, just like a real zero.
 */
#include "core/text.h"

#include <cctype>
#include <climits>
#include <cstring>

std::string string_vprintf(const char* format, va_list args) {
    char small[512];
    va_list copy;
    // A va_list cannot be read twice, so the first attempt uses a copy and args stays fresh for
    // the second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return "";
    // vsnprintf returns the full length without the NUL, even when it had to cut: 511 bytes still
    // fit here, 512 need the second pass.
    if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
    // One byte extra for the NUL that vsnprintf writes; the resize takes it off again.
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(&out[0], out.size(), format, args);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string string_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = string_vprintf(format, args);
    va_end(args);
    return out;
}

int read_line(std::FILE* file, std::string& line) {
    int c = std::fgetc(file);
    // Only an EOF before the first byte ends the reading. An empty line gives 1 and an empty text,
    // and a last line without a line feed is still returned.
    if (c == EOF) return 0;
    std::string text;
    while (c != EOF && c != '\n') {
        text.push_back(static_cast<char>(c));
        c = std::fgetc(file);
    }
    line.swap(text);
    return 1;
}

namespace {

bool is_front_space(unsigned char c, bool strip_quotes) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' ||
           (strip_quotes && (c == '\'' || c == '"'));
}

}  // namespace

// Moves two positions inwards and copies once. At the front, blanks and quotes go in any mixture;
// at the back, white space goes first and quotes after it, so with strip_quotes a text of ab,
// blank, quote keeps its blank. Because end stops at begin, a text of blanks alone gives "".
std::string trim2(const std::string& text, bool strip_quotes) {
    std::size_t begin = 0;
    while (begin < text.size() && is_front_space(static_cast<unsigned char>(text[begin]), strip_quotes))
        ++begin;
    std::size_t end = text.size();
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    if (strip_quotes) {
        while (end > begin && (text[end - 1] == '"' || text[end - 1] == '\'')) --end;
    }
    return text.substr(begin, end - begin);
}

void trim_in_place(char* buffer) {
    std::string trimmed = trim2(buffer, false);
    // The trimmed text is never longer than the original.
    std::memcpy(buffer, trimmed.c_str(), trimmed.size() + 1);
}

// The list always has one entry more than the number returned: "a,b," split at "," gives "a", "b"
// and "", and returns 2.
int split(const std::string& text, const std::string& separator, std::vector<std::string>& out) {
    out.clear();
    if (separator.empty()) {
        out.push_back(text);
        return 0;
    }
    int found = 0;
    std::size_t start = 0;
    for (;;) {
        // After a separator at the very end, start equals the text's size; find accepts that and
        // reports no match, which ends the loop.
        std::size_t at = text.find(separator, start);
        if (at == std::string::npos) break;
        out.push_back(text.substr(start, at - start));
        start = at + separator.size();
        ++found;
    }
    out.push_back(start < text.size() ? text.substr(start) : std::string());
    return found;
}

std::string replace_words(const std::string& text, const std::string& find,
                          const std::string& replacement) {
    if (find.empty()) return text;
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(find, start);
        if (at == std::string::npos) break;
        out.append(text, start, at - start);
        out += replacement;
        // The search goes on behind the match in the source text and never looks at inserted text,
        // so replacing "a" with "aa" ends too.
        start = at + find.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

namespace {

std::string replace_byte(std::string text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
    return text;
}

}  // namespace

std::string add_us2(const std::string& text) { return replace_byte(text, ' ', '_'); }
std::string rm_us2(const std::string& text) { return replace_byte(text, '_', ' '); }

void rm_us_inplace(char* buffer) {
    for (char* p = buffer; *p; ++p)
        if (*p == '_') *p = ' ';
}

std::string to_lower(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string to_upper(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x61 && u <= 0x7F) c = static_cast<char>(u - 32);
    }
    return out;
}

std::string capitalise_first_letter(const std::string& text) {
    std::string out = text;
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 32);
    return out;
}

// Without a '[' find returns npos, and substr then takes the whole text.
std::string strip_clan_tag(const std::string& text) { return text.substr(0, text.find('[')); }

bool is_alphanumeric(const std::string& text) {
    for (char c : text) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!ok) return false;
    }
    return true;
}

char first_char(const std::string& text) { return text.empty() ? '\0' : text[0]; }

namespace {

// Skips white space and an optional sign; returns the position after them.
std::size_t skip_space_and_sign(std::string_view text, bool& negative) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    negative = false;
    // Takes one sign at most: in "--5" the digit loops meet the second '-' at once and the parse
    // fails.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return i;
}

}  // namespace

bool parse_hex32(std::string_view text, std::uint32_t& value, std::size_t* consumed) {
    value = 0;
    if (consumed) *consumed = 0;
    bool negative = false;
    std::size_t i = skip_space_and_sign(text, negative);
    // "0x" counts as a prefix only when a hexadecimal digit follows it.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        hex_digit_value(text[i + 2]) >= 0)
        i += 2;
    std::uint64_t acc = 0;
    std::size_t digits = 0;
    for (; i < text.size(); ++i) {
        int d = hex_digit_value(text[i]);
        if (d < 0) break;
        // acc is at most 0x100000000 before this step, so the product always fits 64 bits. Once
        // past 32 bits it stays at that mark, while i runs on so that consumed covers the whole
        // number.
        acc = acc * 16 + static_cast<unsigned>(d);
        if (acc > 0xFFFFFFFFu) acc = 0x100000000u;  // saturate, but keep reading digits
        ++digits;
    }
    if (digits == 0) return false;
    std::uint32_t v = acc > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(acc);
    // Unsigned subtraction wraps, so "-1" gives 0xFFFFFFFF.
    value = negative ? static_cast<std::uint32_t>(0u - v) : v;
    if (consumed) *consumed = i;
    return true;
}

bool parse_int32(std::string_view text, int& value, std::size_t* consumed) {
    value = 0;
    if (consumed) *consumed = 0;
    bool negative = false;
    std::size_t i = skip_space_and_sign(text, negative);
    std::int64_t acc = 0;
    std::size_t digits = 0;
    // The magnitude of INT_MIN, one more than INT_MAX, so that "-2147483648" is read exactly.
    // "3000000000" stops at this limit and is then cut to INT_MAX.
    const std::int64_t limit = static_cast<std::int64_t>(INT_MAX) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        acc = acc * 10 + (text[i] - '0');
        if (acc > limit) acc = limit;
        ++digits;
    }
    if (digits == 0) return false;
    if (negative)
        value = static_cast<int>(-acc);  // -2^31 at most
    else
        value = acc > INT_MAX ? INT_MAX : static_cast<int>(acc);
    if (consumed) *consumed = i;
    return true;
}

int hex_to_int(const std::string& text) {
    if (text.empty()) return 0;
    if (to_lower(text) == "ffffffff") return -1;
    std::uint32_t v = 0;
    parse_hex32(text, v);
    // The cast makes values from 0x80000000 up negative. A number of more than 32 bits was
    // saturated to 0xFFFFFFFF and so comes out as -1 as well.
    return static_cast<int>(v);
}

int string_to_int(const std::string& text) {
    int v = 0;
    parse_int32(text, v);
    return v;
}

std::string int_to_str(int value) { return std::to_string(value); }

bool int_vector_contains(const std::vector<int>& values, int value) {
    for (int v : values)
        if (v == value) return true;
    return false;
}
