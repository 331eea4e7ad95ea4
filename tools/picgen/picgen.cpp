/*
 * Draws the picture set of a game folder on 32-bit Allegro bitmaps and saves it as PNG files.
 * write_game_pictures drives it: it settles on the numbered or the game look once, gets each
 * bitmap from a make_ function and passes it to save_and_free, which writes and releases it. A
 * null bitmap from a failed allocation takes the same path and ends as a false result. The tile
 * and overlay colours each have an inverse function that reads the number back, so the two sides
 * of a pair must change together.
 */
#include "tools/picgen/picgen.h"

#include <allegro.h>
#include <loadpng.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "tools/picgen/game_look.h"

namespace picgen {

namespace {

// 3 by 5 digits, one row a byte, bit 2 the left column.
constexpr unsigned char DIGITS[10][GLYPH_ROWS] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

int colour(Rgb c) { return makecol32(c.r, c.g, c.b); }

void draw_number(BITMAP* bmp, int x, int y, int unit, int n, int c) {
    char text[16];
    // Four digits at most, as 4 digits 4 units apart end 15 units on, at the cell's right edge:
    // 12345 shows as 2345. Negative numbers show as 0, so no minus sign is ever used as an index
    // into DIGITS.
    std::snprintf(text, sizeof text, "%d", n < 0 ? 0 : n % 10000);
    for (int i = 0; text[i]; ++i) {
        const int d = text[i] - '0';
        for (int row = 0; row < GLYPH_ROWS; ++row)
            for (int col = 0; col < 3; ++col)
                if (DIGITS[d][row] & (4 >> col)) {
                    const int px = x + (4 * i + col) * unit, py = y + row * unit;
                    rectfill(bmp, px, py, px + unit - 1, py + unit - 1, c);
                }
    }
}

BITMAP* make_masked(int w, int h) {
    BITMAP* b = create_bitmap_ex(32, w, h);
    // A new bitmap holds arbitrary pixels, so anything the callers leave undrawn is see-through
    // only because of this fill.
    if (b) clear_to_color(b, bitmap_mask_color(b));
    return b;
}

}  // namespace

// Red counts 220 values and green takes the carry: cell 500 is 2 * 220 + 60, which gives (80, 102,
// 60).
Rgb cell_colour(int n) { return {20 + n % 220, 100 + n / 220, 60}; }

int cell_from_colour(int r, int g, int b) {
    // Red must stay within the 220 values used, or two colours would share a number: red 240 with
    // green 100 would give 220, as red 20 with green 101 does.
    if (b != 60 || r < 20 || r >= 240 || g < 100) return -1;
    return (g - 100) * 220 + (r - 20);
}

Rgb overlay_colour(int column, int row) { return {230, 20 + column * 12, 100 + row * 8}; }

bool overlay_from_colour(int r, int g, int b, int& column, int& row) {
    // The remainder tests alone would accept green 8, since -12 % 12 is 0 too; the lower bounds
    // stop that. On false, column and row are left unchanged.
    if (r != 230 || (g - 20) % 12 || (b - 100) % 8 || g < 20 || b < 100) return false;
    column = (g - 20) / 12;
    row = (b - 100) / 8;
    return true;
}

// Adding 4 lifts the lowest kind, -4, to green 40; kind 18 reaches 238, still within a byte.
Rgb pointer_colour(int kind) { return {40, 40 + (kind + 4) * 9, 220}; }
Rgb icon_colour(int n) { return {220, 40 + n * 8, 40}; }

void draw_cell(BITMAP* bmp, int x, int y, int cell, Rgb body, int label) {
    const int u = cell / 16 > 0 ? cell / 16 : 1;
    // Row and column 0 are not painted, so the bitmap must be mask-coloured beforehand. The body
    // comes first because the marks and digits go over it.
    rectfill(bmp, x + u, y + u, x + cell - 1, y + cell - 1, colour(body));
    rectfill(bmp, x + u, y + 6 * u, x + 4 * u - 1, y + 10 * u - 1, colour(YELLOW));
    rectfill(bmp, x + 4 * u, y + 11 * u, x + cell - 1, y + 13 * u - 1, colour(GREY));
    rectfill(bmp, x + 4 * u, y + 13 * u, x + cell - 1, y + 15 * u - 1, makecol32(0, 0, 0));
    draw_number(bmp, x + u, y + u, u, label, makecol32(255, 255, 255));
}

BITMAP* make_tile_sheet(int cell, int border, int rows, int first_cell) {
    const int pitch = cell + border;
    BITMAP* b = make_masked(16 * pitch, rows * pitch);
    if (!b) return nullptr;
    for (int i = 0; i < 16 * rows; ++i)
        draw_cell(b, (i % 16) * pitch, (i / 16) * pitch, cell, cell_colour(first_cell + i), first_cell + i);
    return b;
}

// Cells stay 16 pixels whatever the pitch. The label packs the place: row 3, column 12 reads 312.
BITMAP* make_overlay(int pitch, int rows) {
    BITMAP* b = make_masked(16 * pitch, rows * pitch);
    if (!b) return nullptr;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < 16; ++col)
            draw_cell(b, col * pitch, row * pitch, 16, overlay_colour(col, row), row * 100 + col);
    return b;
}

BITMAP* make_skin(int w, int h) {
    BITMAP* b = create_bitmap_ex(32, w, h);
    if (!b) return nullptr;
    for (int y = 0; y < h; ++y) hline(b, 0, y, w - 1, makecol32(60 + y % 40, 50, 90 + y % 60));
    // The frame precedes the cut-out, which breaks its lower edge: at 400 by 60 the gap is x 100
    // to 300, y 45 to 59.
    rect(b, 0, 0, w - 1, h - 1, makecol32(200, 180, 90));
    // The middle of the lower edge is see-through, as a skin's cut-outs are.
    rectfill(b, w / 4, h - h / 4, w - w / 4, h - 1, bitmap_mask_color(b));
    return b;
}

BITMAP* make_special() {
    BITMAP* b = make_masked(256, 238 + 3 * 32);
    if (!b) return nullptr;
    auto pointer = [&](int x, int y, int kind) {
        const int c = colour(pointer_colour(kind));
        triangle(b, x + 1, y + 1, x + 24, y + 10, x + 10, y + 24, c);
        // The label drops the sign, so kinds 2 and -2 both read 2 and differ only in colour, green
        // 94 against 58.
        draw_number(b, x + 14, y + 20, 1, kind < 0 ? -kind : kind, makecol32(255, 255, 255));
    };
    const int row1[8] = {3, 2, 1, 8, 7, 6, 5, 4};
    for (int i = 0; i < 8; ++i) {
        pointer(32 * i, 128, row1[i]);
        pointer(32 * i, 206, row1[i] + 10);
    }
    pointer(64, 160, -2);
    pointer(128, 160, -3);
    pointer(160, 160, -4);
    // The day clock's sun at (34, 0) and the moon's eight phases from
    // (68, 0), 16 apart, 14 pixels square: a pale disc under a dark one that
    // slides off to the left until the full moon (4) and comes back from
    // the right after it.
    circlefill(b, 34 + 6, 6, 6, makecol32(255, 220, 40));
    for (int p = 0; p < 8; ++p) {
        const int x = 68 + 16 * p;
        circlefill(b, x + 6, 6, 6, makecol32(230, 230, 210));
        // The shift is 0, -3, -6, -9 for phases 0 to 3 and 9, 6, 3 for phases 5 to 7; at 0 the
        // dark disc covers the pale one entirely.
        const int shift = p < 4 ? -3 * p : 3 * (8 - p);
        // The clip keeps the dark disc off the neighbouring phases: in phase 3 it spans x - 9 to x
        // + 3. It stays in force until reset, so the full area is restored for the later drawing.
        set_clip_rect(b, x, 0, x + 13, 13);
        if (p != 4) circlefill(b, x + 6 + shift, 6, 6, makecol32(40, 40, 60));
        set_clip_rect(b, 0, 0, b->w - 1, b->h - 1);
    }
    // The 8 by 8 markers of the worn slots in the lists and the equipment
    // page: a coloured square with a white spot, one colour per square.
    for (int sy = 0; sy < 32; sy += 8)
        for (int sx = 0; sx < 32; sx += 8) {
            if (sy == 24 && sx > 0) break;  // only (0, 24), the ammunition's
            // Red and blue follow the column and green the row: the square at (8, 16) is (160,
            // 184, 88).
            rectfill(b, sx + 1, sy + 1, sx + 6, sy + 6, makecol32(200 - 5 * sx, 120 + 4 * sy, 40 + 6 * sx));
            rectfill(b, sx + 3, sy + 3, sx + 4, sy + 4, makecol32(255, 255, 255));
        }
    // The idle prompt glyph's four frames at (68 + 9 k, 17): a chevron that
    // steps to the right.
    for (int k = 0; k < 4; ++k) {
        // Frames are 9 apart and the extra k is the step within the frame: frame 3 starts at 95,
        // its chevron covers 98 to 102.
        const int x = 68 + 9 * k + k, y = 17, c = makecol32(255, 255, 0);
        line(b, x, y + 1, x + 3, y + 4, c);
        line(b, x + 3, y + 4, x, y + 7, c);
        line(b, x + 1, y + 1, x + 4, y + 4, c);
        line(b, x + 4, y + 4, x + 1, y + 7, c);
    }
    // The arrow in flight at (32 d, 32), d the direction sector: 0 east,
    // then a quarter of a right angle further each (south is 2).
    for (int d = 0; d < 8; ++d) {
        // Sectors are 45 degrees apart. Rows grow downwards, so a positive sine points south.
        const double a = d * 3.14159265358979 / 4;
        const int cx = 32 * d + 16, cy = 48;
        // The casts cut towards zero, which keeps head and tail the same distance from the centre:
        // sector 1 runs from (41, 41) to (55, 55).
        const int hx = cx + static_cast<int>(11 * std::cos(a)), hy = cy + static_cast<int>(11 * std::sin(a));
        const int tx = cx - static_cast<int>(11 * std::cos(a)), ty = cy - static_cast<int>(11 * std::sin(a));
        line(b, tx, ty, hx, hy, makecol32(230, 210, 160));
        for (int side : {-1, 1}) {
            // The barbs point back from the head, half a radian either side of the shaft.
            const double f = a + 3.14159265358979 + side * 0.5;
            line(b, hx, hy, hx + static_cast<int>(5 * std::cos(f)), hy + static_cast<int>(5 * std::sin(f)),
                 makecol32(255, 255, 255));
        }
    }
    for (int n = 0; n < 24; ++n) {
        const int x = 32 * (n % 8), y = 238 + 32 * (n / 8);
        rectfill(b, x + 2, y + 2, x + 29, y + 29, colour(icon_colour(n)));
        draw_number(b, x + 4, y + 4, 2, n, makecol32(255, 255, 255));
    }
    return b;
}

bool save_picture(BITMAP* bmp, const std::string& path) {
    if (!bmp) return false;
    BITMAP* copy = create_bitmap_ex(24, bmp->w, bmp->h);
    if (!copy) return false;
    // The blit converts the pixels to 24 bits, which leaves no alpha channel to save.
    blit(bmp, copy, 0, 0, 0, 0, bmp->w, bmp->h);
    const bool ok = save_png(path.c_str(), copy, nullptr) == 0;
    destroy_bitmap(copy);
    return ok;
}

namespace {
// Takes ownership: the bitmap is gone afterwards even when the save failed.
bool save_and_free(BITMAP* bmp, const std::string& path) {
    const bool ok = save_picture(bmp, path);
    if (bmp) destroy_bitmap(bmp);
    return ok;
}
}  // namespace

BITMAP* make_title() {
    BITMAP* b = make_masked(800, 602);
    if (!b) return nullptr;
    rectfill(b, 100, 40, 699, 329, colour(TITLE_LOGO));
    // rectfill includes both corners, hence the - 1: the panel ends at x 704, y 521.
    rectfill(b, 95, 352, 95 + 610 - 1, 352 + 170 - 1, colour(TITLE_PANEL));
    return b;
}

BITMAP* make_title_background(int w, int h) {
    BITMAP* b = create_bitmap_ex(32, w, h);
    if (!b) return nullptr;
    rectfill(b, 0, 0, w / 2 - 1, h - 1, colour(TITLE_BG_LEFT));
    rectfill(b, w / 2, 0, w - 1, h - 1, colour(TITLE_BG_RIGHT));
    return b;
}

bool write_game_pictures(const std::string& folder, const GameSet& set) {
    const bool game_look = !set.game_dat.empty();
    std::vector<CellLook> looks;
    // One table serves all sheets, 256 cells with the defaults. It is read before anything is
    // written, so a failure here leaves the folder untouched.
    if (game_look && !read_cell_looks(set.game_dat, 16 * set.rows_per_sheet * set.sheets, looks))
        return false;
    auto sheet = [&](int cell, int border, int first) {
        return game_look ? make_game_tile_sheet(cell, border, set.rows_per_sheet, first, looks)
                         : make_tile_sheet(cell, border, set.rows_per_sheet, first);
    };
    // The &= below still evaluates its right side after a failure, so the remaining pictures are
    // attempted and one false result sticks.
    bool ok = true;
    int first = 0;
    for (int i = 0; i < set.sheets; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/btiles2%d.png", i);
        ok &= save_and_free(sheet(set.cell, set.border, first), folder + name);
        if (set.tiles32) {
            std::snprintf(name, sizeof name, "/btiles2%d.32.png", i);
            // Same first cell as the sheet above, so both sizes number their cells alike; the
            // border is kept only if that sheet has 32-pixel cells too.
            ok &= save_and_free(sheet(32, set.cell == 32 ? set.border : 0, first), folder + name);
        }
        first += 16 * set.rows_per_sheet;
    }
    // The overlay is drawn at 16-pixel cells and doubled for 32-pixel sheets,
    // so its pitch follows the sheet's at half size.
    const int pitch = set.cell == 16 ? 16 + set.border : 16 + set.border / 2;
    // Default sheets have a pitch of 34, so the overlay gets 17. Its 8 rows do not depend on
    // rows_per_sheet.
    ok &= save_and_free(make_overlay(pitch, 8), folder + "/overlay.png");
    ok &= save_and_free(make_skin(set.skin_w, set.skin_h), folder + "/bg_t2.png");
    ok &= save_and_free(game_look ? make_game_special() : make_special(), folder + "/special.png");
    if (game_look) {
        ok &= save_and_free(make_game_title(), folder + "/title.png");
        ok &= save_and_free(make_game_title_background(200, 150), folder + "/titlebg.png");
        ok &= write_menu_font(folder + "/menu.dat");
    } else {
        ok &= save_and_free(make_title(), folder + "/title.png");
        ok &= save_and_free(make_title_background(200, 150), folder + "/titlebg.png");
    }
    return ok;
}

}  // namespace picgen
