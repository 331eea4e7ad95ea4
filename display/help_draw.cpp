// The help viewer: the lines of "dat/help.txt" drawn into the view, one
// character at a time so that the codes can change colour and column.
#include <allegro.h>

#include "display/display.h"
#include "display/help_text.h"
#include "display/screen.h"

void Display::draw_help() {
    if (help_lines.empty()) read_help_file("dat/help.txt", help_lines);
    if (!view_bmp) return;
    clear_bitmap(view_bmp);
    const int white = makecol(255, 255, 255);
    if (!main_font) return;
    if (help_lines.empty()) {
        textout_ex(view_bmp, main_font, "Help file not found!", 4, 4, white, -1);
        return;
    }
    const int count = static_cast<int>(help_lines.size());
    help_offset = clamp_help_offset(help_offset, count);
    const int rows = help_rows(view_h, tile_size, base_tile);
    if (rows < 1) return;

    const int colours[] = {white, col_green, col_red, col_teal, col_gold, col_sky_blue};
    int colour = HELP_WHITE;
    for (int r = 0; r < rows && help_offset + r < count; ++r) {
        const int y = 4 + 10 * r;
        for (const HelpGlyph& g : help_line_glyphs(help_lines[static_cast<std::size_t>(help_offset + r)], colour)) {
            textprintf_ex(view_bmp, main_font, 8 * g.column + 4, y, colours[g.colour], -1, "%c", g.ch);
        }
    }
}
