#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Reading helpers shared by the game-data loaders. The data files come from
// the server (it replaces them at every login), so every column read here is
// bounded: a column past the end of a line reads as absent, numbers are
// clamped to 32 bits and nothing reads past the end of a text.

namespace data {

// Path of a game file relative to the base folder of the game files; an
// empty base is the working folder.
std::string game_path(const std::string& base, const std::string& relative);

// Opens a game file for reading; nullptr when it cannot be opened.
std::FILE* open_game_file(const std::string& base, const std::string& relative);

// Closes a game file when it goes out of scope.
struct FileCloser {
    std::FILE* f;
    ~FileCloser()
    {
        if (f)
            std::fclose(f);
    }
};

// Reads the next line (LF dropped, CR kept) of at most `max` bytes. A longer
// line is consumed to its end, cut to `max` bytes and reported through
// `too_long`. False at the end of the file.
bool read_bounded_line(std::FILE* f, std::string& line, std::size_t max, bool& too_long);

// Reads the next record line of a TAB-separated table: each line is trimmed
// (leading blanks, tabs, CR and LF, trailing white space), empty lines and
// lines whose first character is '#' are skipped, and the rest is split at
// every TAB (empty fields count). False at the end of the file.
bool next_record(std::FILE* f, std::vector<std::string>& fields);

// The column, or "" when the line has no such column.
const std::string& column(const std::vector<std::string>& fields, std::size_t i);

// First character of the column; 0 when absent or empty.
char column_char(const std::vector<std::string>& fields, std::size_t i);

// Decimal value by the rules of atoi (leading white space, a sign, digits;
// whatever follows is ignored), clamped to the 32-bit range; 0 when absent.
std::int32_t column_int(const std::vector<std::string>& fields, std::size_t i);

// Hexadecimal value as the data files write codes ("" is 0, "ffffffff" is
// -1); 0 when absent.
std::int32_t column_hex(const std::vector<std::string>& fields, std::size_t i);

}  // namespace data
