// The title pictures of the game look: the game's name in large gold letters
// on a starry plate, and a dark panel below it for the forms.
#include <allegro.h>

#include <cstring>

#include "tools/picgen/picgen.h"

namespace picgen {

namespace {

int mix(int a, int b, int i, int n) { return n <= 0 ? a : a + (b - a) * i / n; }

void vertical_gradient(BITMAP* b, int x0, int y0, int x1, int y1, Rgb top, Rgb bottom) {
    const int n = y1 - y0;
    for (int y = y0; y <= y1; ++y) {
        const int i = y - y0;
        hline(b, x0, y, x1, makecol32(mix(top.r, bottom.r, i, n), mix(top.g, bottom.g, i, n),
                                      mix(top.b, bottom.b, i, n)));
    }
}

void frame(BITMAP* b, int x0, int y0, int x1, int y1, int width, Rgb c) {
    for (int k = 0; k < width; ++k) rect(b, x0 + k, y0 + k, x1 - k, y1 - k, makecol32(c.r, c.g, c.b));
}

// Faint stars, always at the same places.
void stars(BITMAP* b, int x0, int y0, int x1, int y1, int count) {
    unsigned v = 2024;
    for (int k = 0; k < count; ++k) {
        v = v * 1103515245u + 12345u;
        const int x = x0 + static_cast<int>((v >> 8) % static_cast<unsigned>(x1 - x0 + 1));
        v = v * 1103515245u + 12345u;
        const int y = y0 + static_cast<int>((v >> 8) % static_cast<unsigned>(y1 - y0 + 1));
        const int light = 120 + static_cast<int>((v >> 4) % 100);
        putpixel(b, x, y, makecol32(light, light, light + 35 > 255 ? 255 : light + 35));
    }
}

// One builtin glyph, each of its pixels a scale by scale square, the rows
// shaded from light gold at the top to deep gold at the bottom.
void big_glyph(BITMAP* b, char c, int x, int y, int scale, bool shadow) {
    BITMAP* g = create_bitmap_ex(32, 8, 8);
    if (!g) return;
    clear_to_color(g, 0);
    const char text[2] = {c, 0};
    textout_ex(g, font, text, 0, 0, makecol32(255, 255, 255), -1);
    for (int gy = 0; gy < 8; ++gy)
        for (int gx = 0; gx < 8; ++gx) {
            if (getpixel(g, gx, gy) == 0) continue;
            const int px = x + gx * scale, py = y + gy * scale;
            if (shadow) {
                rectfill(b, px, py, px + scale - 1, py + scale - 1, makecol32(12, 6, 20));
                continue;
            }
            for (int k = 0; k < scale; ++k) {
                const int row = gy * scale + k;
                const int col = makecol32(mix(TITLE_NAME_TOP.r, TITLE_NAME_BOTTOM.r, row, 8 * scale),
                                          mix(TITLE_NAME_TOP.g, TITLE_NAME_BOTTOM.g, row, 8 * scale),
                                          mix(TITLE_NAME_TOP.b, TITLE_NAME_BOTTOM.b, row, 8 * scale));
                hline(b, px, py + k, px + scale - 1, col);
            }
        }
    destroy_bitmap(g);
}

}  // namespace

int title_name_glyph_x(int i) {
    const int width = 4 * 8 * TITLE_NAME_SCALE + 3 * TITLE_NAME_GAP;
    return 400 - width / 2 + i * (8 * TITLE_NAME_SCALE + TITLE_NAME_GAP);
}

BITMAP* make_game_title() {
    BITMAP* b = create_bitmap_ex(32, 800, 602);
    if (!b) return nullptr;
    clear_to_color(b, bitmap_mask_color(b));
    // The plate behind the name.
    vertical_gradient(b, 100, 40, 699, 329, {28, 18, 66}, {86, 28, 44});
    stars(b, 106, 46, 693, 323, 260);
    frame(b, 100, 40, 699, 329, 3, {200, 160, 60});
    frame(b, 104, 44, 695, 325, 1, {110, 80, 30});
    const char* name = TITLE_NAME;
    for (int i = 0; i < 4; ++i) big_glyph(b, name[i], title_name_glyph_x(i) + 6, TITLE_NAME_Y + 6,
                                          TITLE_NAME_SCALE, true);
    for (int i = 0; i < 4; ++i)
        big_glyph(b, name[i], title_name_glyph_x(i), TITLE_NAME_Y, TITLE_NAME_SCALE, false);
    // The panel the forms restore their background from.
    vertical_gradient(b, 95, 352, 95 + 610 - 1, 352 + 170 - 1, {22, 22, 34}, {12, 12, 20});
    frame(b, 95, 352, 95 + 610 - 1, 352 + 170 - 1, 2, {120, 96, 44});
    return b;
}

BITMAP* make_game_title_background(int w, int h) {
    BITMAP* b = create_bitmap_ex(32, w, h);
    if (!b) return nullptr;
    vertical_gradient(b, 0, 0, w - 1, h - 1, {8, 8, 26}, {40, 14, 24});
    stars(b, 0, 0, w - 1, h - 1, w * h / 150);
    return b;
}

}  // namespace picgen
