/*
 * Gives the data loaders a common path from file to typed values: open_game_file opens,
 * next_record yields split fields, and the column functions pick or convert one field each,
 * treating a missing one as empty text.
 */
#include "data/table_text.h"

#include "core/text.h"

namespace data {

std::string game_path(const std::string& base, const std::string& relative)
{
    if (base.empty())
        return relative;
    if (base.back() == '/')
        return base + relative;
    return base + "/" + relative;
}

std::FILE* open_game_file(const std::string& base, const std::string& relative)
{
    return std::fopen(game_path(base, relative).c_str(), "r");
}

bool read_bounded_line(std::FILE* f, std::string& line, std::size_t max, bool& too_long)
{
    line.clear();
    too_long = false;
    // Kept as int so that the byte 0xFF stays distinct from EOF. End of file on this first read
    // means no line; a last line without LF is still returned.
    int c = std::fgetc(f);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n') {
        if (line.size() < max)
            line += static_cast<char>(c);
        else
            too_long = true;
        c = std::fgetc(f);
    }
    return true;
}

bool next_record(std::FILE* f, std::vector<std::string>& fields)
{
    std::string line;
    while (read_line(f, line)) {
        std::string text = trim2(line, false);
        if (text.empty() || text[0] == '#')
            continue;
        split(text, "\t", fields);
        return true;
    }
    return false;
}

const std::string& column(const std::vector<std::string>& fields, std::size_t i)
{
    // Static because the result is a reference, which has to outlive the call.
    static const std::string absent;
    return i < fields.size() ? fields[i] : absent;
}

char column_char(const std::vector<std::string>& fields, std::size_t i)
{
    const std::string& c = column(fields, i);
    return c.empty() ? 0 : c[0];
}

std::int32_t column_int(const std::vector<std::string>& fields, std::size_t i)
{
    return string_to_int(column(fields, i));
}

std::int32_t column_hex(const std::vector<std::string>& fields, std::size_t i)
{
    return hex_to_int(column(fields, i));
}

}  // namespace data
