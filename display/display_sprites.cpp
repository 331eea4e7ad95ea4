// Tile sheets and the sprite routine through which every tile is drawn into
// the view picture.
#include <allegro.h>
#include <loadpng.h>

#include <cstdint>
#include <cstdio>

#include "core/config_file.h"
#include "core/trace.h"
#include "display/blend.h"
#include "display/display.h"
#include "display/play_effects.h"
#include "display/layout_math.h"

namespace {

// Wide enough for 16 cells at a pitch of up to 34 pixels, as 16 * 34 = 544.
constexpr int SCRATCH_W = 544;
constexpr int SCRATCH_H = 9000;

void free_bitmap(BITMAP*& b) {
    if (b) destroy_bitmap(b);
    b = nullptr;
}

BITMAP* load_picture(const char* path) {
    // Without gamma correction the mask pixels keep their exact value and are still recognised as
    // transparent.
    _png_screen_gamma = 0.0;
    return load_png(path, nullptr);
}

// Every pixel but the mask colour becomes the mean of its channels.
BITMAP* grey_copy(BITMAP* src) {
    // A missing sheet gives a missing grey sheet, which blit_sprite and draw_tile then pass over.
    if (!src) return nullptr;
    const int depth = bitmap_color_depth(src);
    BITMAP* g = create_bitmap_ex(depth, src->w, src->h);
    if (!g) return nullptr;
    const int mask = bitmap_mask_color(src);
    if (depth == 32) {
        // Straight over the rows: the sheets are large and loaded at start-up.
        const auto m32 = static_cast<std::uint32_t>(mask);
        for (int y = 0; y < src->h; ++y) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(src->line[y]);
            auto* out = reinterpret_cast<std::uint32_t*>(g->line[y]);
            for (int x = 0; x < src->w; ++x) {
                const std::uint32_t p = in[x];
                // Mask pixels are copied unchanged, so the grey sheet is transparent in the same
                // places.
                if (p == m32) {
                    out[x] = p;
                    continue;
                }
                // For example 200, 100, 0 gives 300 / 3 = 100 in all three channels. The order of
                // the channels does not matter to a mean.
                const std::uint32_t v = (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3;
                out[x] = (v << 16) | (v << 8) | v;
            }
        }
        return g;
    }
    for (int y = 0; y < src->h; ++y)
        for (int x = 0; x < src->w; ++x) {
            const int p = getpixel(src, x, y);
            if (p == mask) {
                putpixel(g, x, y, p);
                continue;
            }
            const int m = (getr_depth(depth, p) + getg_depth(depth, p) + getb_depth(depth, p)) / 3;
            putpixel(g, x, y, makecol_depth(depth, m, m, m));
        }
    return g;
}

// Whether the w by h rectangle at (x, y) lies inside the picture. Allegro's
// stretching copies do not check their source rectangle.
bool inside(const BITMAP* b, int x, int y, int w, int h) {
    // The sums are taken in long long so that a large x or y cannot overflow. A null picture or an
    // empty rectangle counts as not inside.
    return b && x >= 0 && y >= 0 && w > 0 && h > 0 && static_cast<long long>(x) + w <= b->w &&
           static_cast<long long>(y) + h <= b->h;
}

}  // namespace

// Stacks up to nine sheets in one tall scratch picture, all at the first sheet's cell size, then
// copies the used rows into tile_sheet. That lets draw_tile find any cell from a single running
// number. Returns 2 when the first sheet is missing or has an unknown width, or the scratch
// picture cannot be made. The old sheets are freed first, so tile_sheet is then null and draw_tile
// draws nothing.
int Display::load_tiles() {
    TraceScope scope("load tiles", true);
    free_bitmap(tile_sheet);
    free_bitmap(grey_tile_sheet);
    free_bitmap(overlay_sheet);
    free_bitmap(grey_overlay_sheet);
    const bool tiles32 = client_cfg.get_bool("tiles32");

    BITMAP* scratch = nullptr;
    int filled = 0;  // pixel rows of the scratch picture in use
    int pitch = 0;
    for (int i = 0; i < 9; ++i) {
        char name[64];
        BITMAP* sheet = nullptr;
        if (tiles32) {
            std::snprintf(name, sizeof name, "pics/btiles2%d.32.png", i);
            sheet = load_picture(name);
        }
        // Tried for each sheet on its own, so a set of 32-pixel sheets may be incomplete.
        if (!sheet) {
            std::snprintf(name, sizeof name, "pics/btiles2%d.png", i);
            sheet = load_picture(name);
        }
        if (!sheet) {
            // Only the first sheet is required, because its width sets the cell size for all; a
            // later one may be absent.
            if (i == 0) return 2;
            continue;
        }
        if (i == 0) {
            SheetGeometry g{};
            if (!sheet_geometry_for_width(sheet->w, g)) {
                destroy_bitmap(sheet);
                return 2;
            }
            sheet_cell = g.cell;
            sheet_border = g.border;
            pitch = g.cell + g.border;
            scratch = create_bitmap(SCRATCH_W, SCRATCH_H);
            if (!scratch) {
                destroy_bitmap(sheet);
                return 2;
            }
            // Whatever no sheet covers stays transparent.
            clear_to_color(scratch, bitmap_mask_color(scratch));
        }
        // The sheet's own cells are its width / 16 pixels; it is rescaled to
        // the first sheet's cells. What does not fit the scratch rows is left out.
        const int own = sheet->w / 16;
        int rows = own > 0 ? sheet->h / own : 0;
        // With a pitch of 34 and 8840 rows filled, a sheet of 10 cell rows would end at 9180, so
        // only (9000 - 8840) / 34 = 4 of them are taken.
        if (filled + rows * pitch > SCRATCH_H) rows = (SCRATCH_H - filled) / pitch;
        if (rows > 0)
            stretch_blit(sheet, scratch, 0, 0, 16 * own, rows * own, 0, filled, 16 * pitch,
                         rows * pitch);
        filled += rows > 0 ? rows * pitch : 0;
        destroy_bitmap(sheet);
    }
    // The height is at least 1, even if no row was filled.
    tile_sheet = create_bitmap(16 * pitch, filled > 0 ? filled : 1);
    if (tile_sheet) {
        clear_to_color(tile_sheet, bitmap_mask_color(tile_sheet));
        blit(scratch, tile_sheet, 0, 0, 0, 0, 16 * pitch, filled);
    }
    destroy_bitmap(scratch);

    BITMAP* overlay = load_picture("pics/overlay.png");
    // The overlay is drawn for 16-pixel cells and is doubled for larger ones. If the doubled
    // picture cannot be made, overlay becomes null and draw_overlay does nothing.
    if (overlay && sheet_cell != 16) {
        BITMAP* big = create_bitmap(overlay->w * 2, overlay->h * 2);
        if (big) stretch_blit(overlay, big, 0, 0, overlay->w, overlay->h, 0, 0, big->w, big->h);
        destroy_bitmap(overlay);
        overlay = big;
    }
    overlay_sheet = overlay;
    // Made from the finished sheets, so one cell position serves both the coloured and the grey
    // picture.
    grey_tile_sheet = grey_copy(tile_sheet);
    grey_overlay_sheet = grey_copy(overlay_sheet);
    return 0;
}

// Draws one sheet cell into view_bmp at cell (cx, cy), applying flip, tint or glow, the lit look
// and ghosting in that order. A mode of 1 takes the grey sheet and 2 reddens the sprite. A half of
// 1 draws the upper half of the cell, 2 the lower half and 0 the whole.
void Display::blit_sprite(int cx, int cy, BITMAP* sheet, BITMAP* grey_sheet, int sx, int sy,
                          int mode, bool ghost, bool large, int tint, GlowColour glow, bool flip,
                          int x_offset, int half) {
    BITMAP* source = mode == 1 ? grey_sheet : sheet;
    const int C = sheet_cell;
    const int h = half ? C / 2 : C;
    const int top = half == 2 ? sy + C / 2 : sy;
    if (!view_bmp || !inside(source, sx, top, C, h)) return;

    // A sub-bitmap shares its pixels with the sheet, so it must not be written to. Effects go into
    // work, a private copy.
    BITMAP* area = create_sub_bitmap(source, sx, top, C, h);
    if (!area) return;
    BITMAP* work = nullptr;
    auto make_work = [&](bool copy) {
        // A second effect works on the result of the first. If the copy cannot be made, work stays
        // null and the sprite is drawn without the effect.
        if (work) return;
        work = create_bitmap_ex(bitmap_color_depth(source), C, h);
        if (work && copy) blit(area, work, 0, 0, 0, 0, C, h);
    };

    if (flip) {
        make_work(false);
        if (work) {
            // The flipped drawing skips mask pixels, so the copy must be transparent beforehand.
            clear_to_color(work, bitmap_mask_color(work));
            draw_sprite_h_flip(work, area, 0, 0);
        }
    }

    // Four bits each for red, green and blue: 0xF80 gives 15, 8 and 0, which turns a grey pixel of
    // 120 into 120, 64, 0.
    tint &= 0xFFF;
    if (mode != 1 && (tint != 0 || glow != glow_none)) {
        make_work(true);
        if (work) {
            const int depth = bitmap_color_depth(work);
            const int R = (tint >> 8) & 15, G = (tint >> 4) & 15, B = tint & 15;
            int px = 0, py = 0, level = 0;
            if (glow == glow_fire || glow == glow_sparkle)
                display_world->player_cell(px, py, level);
            // The direct 32-bit access does no clipping; the loops below stay within the C by h
            // copy.
            const bool fast = depth == 32;
            auto get = [&](int x, int y) { return fast ? _getpixel32(work, x, y) : getpixel(work, x, y); };
            auto put = [&](int x, int y, int c) {
                if (fast)
                    _putpixel32(work, x, y, c);
                else
                    putpixel(work, x, y, c);
            };
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < C; ++x) {
                    const int p = get(x, y);
                    const int r = getr_depth(depth, p), g = getg_depth(depth, p),
                              b = getb_depth(depth, p);
                    // Only grey pixels other than black take the tint, so coloured parts and the
                    // magenta mask keep their look. Black pixels are left to the glow.
                    if (tint > 0 && r == g && g == b && r != 0) {
                        put(x, y, makecol_depth(depth, r * R / 15, g * G / 15, b * B / 15));
                    } else if (r == 0 && g == 0 && b == 0) {
                        // The column cx equal to view_radius is the player's own, so this turns a
                        // view cell into a map cell.
                        const int mx = px - view_radius + cx + x / C;
                        const int my = py - view_radius + cy + y / C;
                        if (glow == glow_fire) {
                            // Fire and sparkle leave the pixel black. Each black pixel has a
                            // chance of 1 in 10 here, or 1 in 2000 for sparkle, to start a
                            // particle at every drawing.
                            if (random_below(10) == 0)
                                display_world->add_particle(3, mx, my, level, 20 + random_below(220), 0);
                        } else if (glow == glow_sparkle) {
                            if (random_below(2000) == 0)
                                display_world->add_particle(5, mx, my, level, 600, pack_rgb(255, 255, 255));
                        } else if (glow != glow_none) {
                            auto channel = [&](int c) {
                                // A channel of 240 becomes 60 + 80 = 140 for kind 'x' and 80 for
                                // the others.
                                return glow.kind == 'x' ? 3 * c / 12 + c / 3 : c / 3;
                            };
                            put(x, y,
                                makecol_depth(depth, channel(glow.red), channel(glow.green),
                                              channel(glow.blue)));
                        }
                    }
                }
        }
    }

    if (mode == 2 && side_bmp) {
        make_work(true);
        if (work) {
            // The corner of side_bmp serves as scratch space, so its contents are lost. It is
            // filled with the mask colour because the lit drawing skips mask pixels.
            rectfill(side_bmp, 0, 0, base_tile - 1, h - 1, bitmap_mask_color(side_bmp));
            set_trans_blender(255, 9, 9, 255);
            draw_lit_sprite(side_bmp, work, 0, 0, 150);
            blit(side_bmp, work, 0, 0, 0, 0, C, h);
        }
    }

    BITMAP* picture = work ? work : area;
    // A large sprite covers two by two cells, growing right and down from its own cell.
    const int S = large ? 2 * base_tile : base_tile;
    const int x = base_tile * cx + sprite_dx + x_offset;
    const int y0 = base_tile * cy + sprite_dy;
    // The lower half lands half a sprite down: with a base_tile of 32, a large one starts 32
    // pixels below y0 and is 32 high.
    const int y = half == 2 ? y0 + S / 2 : y0;
    const int drawn_h = half ? S / 2 : S;

    if (ghost && side_bmp) {
        // The copy reads from the view as well, so a ghost reaching past its edge is not drawn at
        // all, while a plain sprite is clipped.
        if (!inside(view_bmp, x, y, S, drawn_h)) {
            if (work) destroy_bitmap(work);
            destroy_bitmap(area);
            return;
        }
        // The view under the sprite, at the sheet's cell size, with the
        // sprite blended over it and put back opaque.
        stretch_blit(view_bmp, side_bmp, x, y, S, drawn_h, 0, 0, C, h);
        trans_blit(picture, side_bmp, 0, 0, 120);
        stretch_blit(side_bmp, view_bmp, 0, 0, C, h, x, y, S, drawn_h);
    } else if (!ghost) {
        stretch_sprite(view_bmp, picture, x, y, S, drawn_h);
    }
    if (work) destroy_bitmap(work);
    destroy_bitmap(area);
}

// Cells are numbered along rows of 16. At a pitch of 34, number 35 is column 3 of row 2, at 102,
// 68. A scale of 1 goes through blit_sprite with all effects; a larger one shrinks the cell by
// that factor.
void Display::draw_tile(int cx, int cy, int n, int grey, int scale, bool ghost, bool large,
                        int tint, GlowColour glow, bool flip, int half) {
    const int pitch = sheet_cell + sheet_border;
    // Cell numbers come from data files and server codes: only cells the
    // sheet really has are drawn.
    if (n < 0 || scale <= 0 || !tile_sheet || n >= 16 * (tile_sheet->h / pitch)) return;
    const int sx = (n % 16) * pitch, sy = (n / 16) * pitch;
    if (scale == 1) {
        blit_sprite(cx, cy, tile_sheet, grey_tile_sheet, sx, sy, grey, ghost, large, tint, glow, flip,
                    0, half);
        return;
    }
    // The far view: a plain masked stretch, without the sprite's effects.
    BITMAP* source = grey ? grey_tile_sheet : tile_sheet;
    const int C = sheet_cell;
    const int h = half ? C / 2 : C;
    const int top = half == 2 ? sy + C / 2 : sy;
    if (!view_bmp || !inside(source, sx, top, C, h)) return;
    // With a base_tile of 32 and a scale of 4 a tile is 8 pixels wide, or 16 if large. The lower
    // half of a normal tile in row 3 starts at (96 + 16) / 4 = 28.
    const int size = (large ? 2 : 1) * base_tile / scale;
    const int shift = half == 2 ? (large ? 2 : 1) * base_tile / 2 : 0;
    masked_stretch_blit(source, view_bmp, sx, top, C, h, base_tile * cx / scale,
                        (base_tile * cy + shift) / scale, size, half ? size / 2 : size);
}

// Rows count from 1 and columns from -4, so row 2, column 0 at a pitch of 34 is at 136, 34. A row
// beyond the picture's height is turned away by blit_sprite.
void Display::draw_overlay(int cx, int cy, int row, int column, bool grey, bool ghost, bool large) {
    const int pitch = sheet_cell + sheet_border;
    if (row < 1 || row > 7 || column < -4 || !overlay_sheet || column + 4 >= overlay_sheet->w / pitch)
        return;
    blit_sprite(cx, cy, overlay_sheet, grey_overlay_sheet, (column + 4) * pitch, (row - 1) * pitch,
                grey ? 1 : 0, ghost, large, 0, glow_none, false, 0, 0);
}

void Display::fill_cell_black(int cx, int cy) {
    if (!view_bmp) return;
    // rectfill includes both corners, hence the - 1.
    rectfill(view_bmp, base_tile * cx, base_tile * cy, base_tile * cx + base_tile - 1,
             base_tile * cy + base_tile - 1, col_black);
}

// Copies at the original size, leaving out mask pixels; a rectangle not wholly inside special_pic
// draws nothing.
void Display::draw_special_icon(int cx, int cy, int sx, int sy) {
    if (!view_bmp || !inside(special_pic, sx, sy, base_tile, base_tile)) return;
    masked_blit(special_pic, view_bmp, sx, sy, base_tile * cx, base_tile * cy, base_tile, base_tile);
}

void Display::draw_effect_icon(int cx, int cy, int n) {
    // A rough limit that keeps the products below small; the exact test is made in
    // draw_special_icon.
    if (n < 0 || !special_pic || n / 8 > special_pic->h / base_tile) return;
    // The icons begin at y 238, right below the last row of pointers (206 + 32). Eight stand in a
    // row, so with a base_tile of 32 number 10 is at 64, 270.
    draw_special_icon(cx, cy, base_tile * (n % 8), base_tile * (n / 8) + 238);
}

// Finds the icon as draw_effect_icon does, but places it by view pixels instead of cells, cutting
// off fractions.
void Display::draw_effect_icon_at(double x, double y, int n) {
    if (n < 0 || !view_bmp || !special_pic || n / 8 > special_pic->h / base_tile) return;
    const int sx = base_tile * (n % 8), sy = base_tile * (n / 8) + 238;
    if (!inside(special_pic, sx, sy, base_tile, base_tile)) return;
    masked_blit(special_pic, view_bmp, sx, sy, static_cast<int>(x), static_cast<int>(y), base_tile,
                base_tile);
}

// Averages the cell at (x, y), leaving out mask pixels and those beyond the picture. With half set
// the mean is halved, 200 becoming 100. The colour is packed for the picture's own depth; a null
// picture or a cell without counted pixels gives black.
int Display::mean_tile_colour(BITMAP* picture, int x, int y, bool half) const {
    if (!picture) return col_black;
    const int depth = bitmap_color_depth(picture);
    const int mask = bitmap_mask_color(picture);
    long r = 0, g = 0, b = 0, n = 0;
    for (int j = y; j < y + sheet_cell; ++j)
        for (int i = x; i < x + sheet_cell; ++i) {
            if (i < 0 || j < 0 || i >= picture->w || j >= picture->h) continue;
            const int p = getpixel(picture, i, j);
            if (p == mask) continue;
            r += getr_depth(depth, p);
            g += getg_depth(depth, p);
            b += getb_depth(depth, p);
            ++n;
        }
    if (n == 0) return col_black;
    const int div = half ? 2 : 1;
    return makecol_depth(depth, static_cast<int>(r / n / div), static_cast<int>(g / n / div),
                         static_cast<int>(b / n / div));
}

void Display::draw_dot(BITMAP* picture, int x, int y, int colour) {
    // Both corners count, so the dot is 4 by 4 pixels.
    if (picture) rectfill(picture, x, y, x + 3, y + 3, colour);
}
