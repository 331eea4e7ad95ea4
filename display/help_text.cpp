/*
 * Turns the help file into lines, and each line into glyphs placed by column and colour. The
 * caller carries the colour from line to line, while the column starts again at 0. The rest works
 * out which lines fit the view.
 */
#include "display/help_text.h"

#include <cstdio>

#include "core/text.h"

bool read_help_file(const std::string& path, std::vector<std::string>& lines) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return false;
    std::vector<std::string> read;
    std::string line;
    while (read.size() < HELP_MAX_LINES && read_line(f, line) == 1) {
        if (line.size() > HELP_MAX_LINE) line.resize(HELP_MAX_LINE);
        read.push_back(line);
        line.clear();
    }
    std::fclose(f);
    // Swapped in only after reading, so a failed open leaves the old lines alone.
    lines.swap(read);
    return true;
}

std::vector<HelpGlyph> help_line_glyphs(const std::string& line, int& colour) {
    std::vector<HelpGlyph> glyphs;
    int column = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        // A backslash at the very end has no code after it and is drawn as itself.
        if (ch != '\\' || i + 1 == line.size()) {
            glyphs.push_back({ch, column++, colour});
            continue;
        }
        const char code = line[++i];
        switch (code) {
        case '1': colour = HELP_GREEN; break;
        case '2': colour = HELP_RED; break;
        case '3': colour = HELP_TEAL; break;
        case '4': colour = HELP_GOLD; break;
        case '5': colour = HELP_SKY_BLUE; break;
        case 'T': column = 22; break;
        case 't': column = 12; break;
        case '\\': glyphs.push_back({'\\', column++, colour}); break;
        default: colour = HELP_WHITE; break;
        }
    }
    return glyphs;
}

// An offset equal to line_count is allowed and shows no lines.
int clamp_help_offset(int offset, int line_count) {
    if (offset > line_count) offset = line_count;
    if (offset < 0) offset = 0;
    return offset;
}

int help_rows(int view_h, int tile_size, int base_tile) {
    if (base_tile <= 0) return 0;
    // A view 480 high at tile 64 over base 32 scales to 960, which is 96 rows. The product is
    // 64-bit so it cannot overflow.
    const long long scaled = static_cast<long long>(view_h) * tile_size / base_tile;
    const long long rows = scaled / 10;
    if (rows < 0) return 0;
    return rows > 100000 ? 100000 : static_cast<int>(rows);
}
