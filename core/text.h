#pragma once
// Byte-string helpers shared by the whole client. Letters are ASCII letters;
// no multi-byte encodings.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// printf into a new string of any length.
std::string string_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string string_vprintf(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Reads bytes up to a line feed (dropped; a carriage return is kept). 1 when
// a line was read, 0 at end of file before any byte (`line` then unchanged).
int read_line(std::FILE* file, std::string& line);

// Removes leading blanks, tabs, CR and LF (and quotes when `strip_quotes`),
// trailing white space, then trailing quotes when `strip_quotes`.
std::string trim2(const std::string& text, bool strip_quotes);
// trim2 without quote stripping, written back into a NUL-terminated buffer.
void trim_in_place(char* buffer);

// Splits at every (non-overlapping) `separator`; returns the number found.
// No separator found, or an empty separator: `out` holds the whole text.
int split(const std::string& text, const std::string& separator, std::vector<std::string>& out);

// Every occurrence of `find` replaced; an empty `find` changes nothing.
std::string replace_words(const std::string& text, const std::string& find,
                          const std::string& replacement);

std::string add_us2(const std::string& text);   // ' ' -> '_'
std::string rm_us2(const std::string& text);    // '_' -> ' '
void rm_us_inplace(char* buffer);               // '_' -> ' ' in place
std::string to_lower(const std::string& text);  // C tolower on every byte
// Subtracts 32 from every byte from 'a' up to 0x7F ('{' becomes '[').
std::string to_upper(const std::string& text);
std::string capitalise_first_letter(const std::string& text);
std::string strip_clan_tag(const std::string& text);  // the text before the first '['
bool is_alphanumeric(const std::string& text);          // true for ""
char first_char(const std::string& text);               // 0 for ""

// The lowercase hexadecimal digits, indexed by value.
inline constexpr char HEX_DIGITS[] = "0123456789abcdef";
// The value of one hexadecimal digit of either case, or -1.
constexpr int hex_digit_value(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

// "" -> 0, "ffffffff" (any case) -> -1, otherwise the hexadecimal number at
// the start of the text as a signed 32-bit value; 0 when there is none.
int hex_to_int(const std::string& text);
int string_to_int(const std::string& text);  // like atoi, saturating
std::string int_to_str(int value);
bool int_vector_contains(const std::vector<int>& values, int value);

// Bounded number readers for text that comes from outside. Like scanf's
// "%x" and "%d" on one field: leading white space is skipped, then an
// optional sign ('+' or '-'), for hexadecimal an optional "0x"/"0X", then
// digits. Values too large for 32 bits saturate (hexadecimal to 0xFFFFFFFF,
// decimal to INT_MAX / INT_MIN); a '-' on a hexadecimal number negates it
// modulo 2^32. False when no digit follows; `value` is then 0. `consumed`,
// when given, receives the number of bytes read (0 on failure), so that
// several fields can be read in turn.
bool parse_hex32(std::string_view text, std::uint32_t& value, std::size_t* consumed = nullptr);
bool parse_int32(std::string_view text, int& value, std::size_t* consumed = nullptr);
