// The menu font: Allegro's own 8 by 8 glyphs, doubled in height and
// emboldened by one column, written as a datafile holding one FONT object
// named "menu".
#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/picgen/picgen.h"

namespace picgen {

namespace {

void put16(std::string& out, int v) {
    out += static_cast<char>((v >> 8) & 0xff);
    out += static_cast<char>(v & 0xff);
}

void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

void put_id(std::string& out, const char* id) { out.append(id, 4); }

// Which pixels of the builtin glyph of character c are set, row by row.
bool builtin_glyph(int c, bool pixels[8][8]) {
    BITMAP* b = create_bitmap_ex(32, 8, 8);
    if (!b) return false;
    clear_to_color(b, 0);
    char text[16];
    usetc(text + usetc(text, c), 0);
    textout_ex(b, font, text, 0, 0, makecol32(255, 255, 255), -1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pixels[y][x] = getpixel(b, x, y) != 0;
    destroy_bitmap(b);
    return true;
}

}  // namespace

int menu_font_source_row(int y) {
    // Three blank rows, then every builtin row twice; the last row (the
    // descenders) once, so that it still fits the 18 rows.
    if (y < 3 || y >= MENU_FONT_HEIGHT) return -1;
    return (y - 3) / 2;
}

std::string menu_font_datafile() {
    // Glyph data: a 9-pixel row takes two bytes, the leftmost pixel in the
    // top bit of the first.
    std::string font_data;
    put16(font_data, 0);  // the font format of Allegro 4
    put16(font_data, 1);  // one range of characters
    font_data += static_cast<char>(1);  // monochrome
    put32(font_data, MENU_FONT_FIRST);
    put32(font_data, MENU_FONT_LAST);
    for (int c = MENU_FONT_FIRST; c <= MENU_FONT_LAST; ++c) {
        bool src[8][8];
        if (!builtin_glyph(c, src)) return "";
        put16(font_data, MENU_FONT_WIDTH);
        put16(font_data, MENU_FONT_HEIGHT);
        for (int y = 0; y < MENU_FONT_HEIGHT; ++y) {
            const int sy = menu_font_source_row(y);
            int bits = 0;
            if (sy >= 0)
                for (int x = 0; x < MENU_FONT_WIDTH; ++x)
                    if ((x < 8 && src[sy][x]) || (x > 0 && src[sy][x - 1])) bits |= 0x8000 >> x;
            put16(font_data, bits);
        }
    }

    std::string out;
    put_id(out, "slh.");  // not packed
    put_id(out, "ALL.");
    put32(out, 1);
    put_id(out, "prop");
    put_id(out, "NAME");
    put32(out, 4);
    out += "menu";
    put_id(out, "FONT");
    put32(out, static_cast<std::uint32_t>(font_data.size()));
    put32(out, static_cast<std::uint32_t>(font_data.size()));
    out += font_data;
    return out;
}

bool write_menu_font(const std::string& path) {
    const std::string bytes = menu_font_datafile();
    if (bytes.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace picgen
