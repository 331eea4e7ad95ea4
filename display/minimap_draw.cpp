// The minimap beside the message box and the world map that replaces the
// play view, both drawn from the automap.
#include <allegro.h>

#include <vector>

#include "core/text.h"
#include "data/tiles.h"
#include "display/display.h"
#include "display/minimap.h"
#include "state/cmap.h"
#include "state/fov_list.h"
#include "state/player.h"

namespace {

// Cells along each side of the automap's square grid, whatever the level's own size.
constexpr int GRID = 250;

// The automap code of a cell; 0 for a cell off the grid.
int automap_code(const std::vector<unsigned char>& seen, int x, int y) {
    // An array of any size but 250 by 250 reads as 0 at every cell, so an automap that isn't
    // filled yet draws nothing.
    if (x < 0 || y < 0 || x >= GRID || y >= GRID || seen.size() != static_cast<std::size_t>(GRID) * GRID)
        return 0;
    // Cells are stored column by column: x picks the run of 250 and y the place in it, so cell (2,
    // 5) is at index 505.
    return seen[static_cast<std::size_t>(x) * GRID + static_cast<std::size_t>(y)];
}

}  // namespace

// Turns the abstract ink of minimap_code_colour into a colour of the current display. 0 means not
// drawn, and draw_minimap skips it.
int Display::minimap_colour(int code) const {
    const MinimapColour c = minimap_code_colour(code);
    switch (c.ink) {
    case MinimapInk::RGB: return makecol(c.r, c.g, c.b);
    case MinimapInk::RED: return col_red;
    case MinimapInk::GOLD: return col_gold;
    case MinimapInk::BLACK: return col_black;
    case MinimapInk::NONE: break;
    }
    return 0;
}

// A span of 48 cells shows two pixels a cell in the 96-pixel square, a span of 96 shows one. Any
// value other than 48 becomes 48.
void Display::toggle_minimap_size() { minimap_span = minimap_span == 48 ? 96 : 48; }

// Paints the window at level coordinates, one pixel a cell, into minimap_bmp, then marks the
// figures and stretches just that window onto the screen.
void Display::draw_minimap(BITMAP* bitmap) {
    if (!bitmap || !minimap_bmp) return;
    const int px = me.x, py = me.y;
    const MinimapWindow win = minimap_window(cmap, px, py, minimap_span);
    if (win.empty()) return;
    const int w = win.w(), h = win.h();

    // Wipes what earlier frames left in the window. The window's right and bottom are exclusive
    // and rectfill's are inclusive, hence the -1.
    rectfill(minimap_bmp, win.x0, win.y0, win.x1 - 1, win.y1 - 1, makecol(17, 17, 17));
    // The eight colours are looked up once a frame instead of once a cell.
    int ink[8];
    for (int code = 0; code < 8; ++code) ink[code] = minimap_colour(code);
    for (int y = win.y0; y < win.y1; ++y)
        for (int x = win.x0; x < win.x1; ++x) {
            const int code = automap_code(automap_seen, x, y);
            // The range test must come before ink is indexed.
            if (code <= 0 || code >= 8 || ink[code] == 0) continue;
            // The window is a rectangle, so it can take in cells of neighbouring regions; those
            // stay grey.
            if (cmap.same_region(px, py, x, y)) putpixel(minimap_bmp, x, y, ink[code]);
        }

    // Windows above 20 cells in either direction show few pixels a cell, so marks grow from one
    // pixel to a five-pixel cross.
    const bool plus = w > 20 || h > 20;
    auto mark = [&](int x, int y, int colour) {
        // Only the centre is tested; an arm beyond the window is not part of the area stretched
        // below.
        if (!cmap.inside(x, y)) return;
        putpixel(minimap_bmp, x, y, colour);
        if (!plus) return;
        putpixel(minimap_bmp, x - 1, y, colour);
        putpixel(minimap_bmp, x + 1, y, colour);
        putpixel(minimap_bmp, x, y - 1, colour);
        putpixel(minimap_bmp, x, y + 1, colour);
    };
    // The player is marked first, so a figure standing close by can cover part of the red cross.
    mark(px, py, col_red);
    for (const FovEntry& e : g_fov)
        if (e.map_level == me.map_level && cmap.same_region(px, py, e.x, e.y)) mark(e.x, e.y, col_brick);

    const MinimapPlacement p = minimap_placement(w, h);
    // The picture fills only part of the square here, so the rest is blacked out first.
    if (p.letterbox)
        rectfill(bitmap, minimap_x, minimap_y, minimap_x + MINIMAP_SIZE, minimap_y + MINIMAP_SIZE, col_black);
    masked_stretch_blit(minimap_bmp, bitmap, win.x0, win.y0, w, h, minimap_x + p.dx, minimap_y + p.dy, p.w,
                        p.h);

    if (names_font)
        textout_right_ex(bitmap, names_font, rm_us2(cmap.get_name()).c_str(), minimap_x + MINIMAP_SIZE,
                         minimap_y - 11, makecol(255, 255, 255), -1);
}

// Works in two modes. With rebuild set it only makes the picture and returns; without it, it adds
// the dots and shows the picture made before. A change in the automap or in the player's region
// appears after the next rebuild.
void Display::draw_world_map(bool rebuild) {
    world_map_phase += 0.2f;
    if (rebuild) {
        if (world_map_bmp) destroy_bitmap(world_map_bmp);
        // Cleared at once, so that the early returns below don't leave a pointer to the destroyed
        // bitmap.
        world_map_bmp = nullptr;
        const int mw = std::min(cmap.width, GRID), mh = std::min(cmap.height, GRID);
        if (mw <= 0 || mh <= 0) return;
        world_map_bmp = create_bitmap(mw * 4, mh * 4);
        if (!world_map_bmp) return;
        clear_to_color(world_map_bmp, col_black);

        // A cell's mean colour costs a pass over its pixels: each sheet cell
        // is measured once per rebuild, bright and halved.
        const int step = sheet_cell + sheet_border;
        // -1 marks a colour not measured yet. Both tables go by sheet cell, so tiles sharing a
        // base share the measurement.
        std::vector<int> bright(MAP_TILE_COUNT, -1), dim(MAP_TILE_COUNT, -1);
        auto mean = [&](int tile, bool half) {
            if (tile < 0 || static_cast<std::size_t>(tile) >= map_tile_base.size()) return col_black;
            const int n = map_tile_base[static_cast<std::size_t>(tile)];
            if (n < 0 || n >= MAP_TILE_COUNT) return col_black;
            int& cached = half ? dim[static_cast<std::size_t>(n)] : bright[static_cast<std::size_t>(n)];
            // The sheet has 16 cells a row: n = 35 is column 3 of row 2.
            if (cached < 0) cached = mean_tile_colour(tile_sheet, (n % 16) * step, (n / 16) * step, half);
            return cached;
        };
        // Tile 126's colour stands for all of tiles 132 to 143, undimmed in every region.
        const int water = mean(126, false);
        const int dim_gold = makecol(127, 111, 0);
        for (int x = 0; x < mw; ++x)
            for (int y = 0; y < mh; ++y) {
                // Unseen cells keep the black of the cleared picture.
                if (automap_code(automap_seen, x, y) == 0) continue;
                const int t = static_cast<int>(cmap.get_tile(x, y));
                const bool here = cmap.same_region(me.x, me.y, x, y);
                int colour;
                // Tested first, so marked terrain keeps its gold even within 132 to 143.
                if (tiledata.is_marked_terrain(t))
                    colour = here ? col_gold : dim_gold;
                else if (t >= 132 && t <= 143)
                    colour = water;
                else
                    colour = mean(t, !here);
                draw_dot(world_map_bmp, 4 * x, 4 * y, colour);
            }
        return;
    }

    if (!world_map_bmp || !view_bmp) return;
    const int blink = world_map_blink(world_map_phase);
    // The dots go into the kept picture itself, not into a copy.
    if (cmap.inside(me.x, me.y)) draw_dot(world_map_bmp, 4 * me.x, 4 * me.y, makecol(blink, 0, 0));
    for (const FovEntry& e : g_fov)
        if (e.map_level == me.map_level && cmap.inside(e.x, e.y) && cmap.same_region(me.x, me.y, e.x, e.y))
            draw_dot(world_map_bmp, 4 * e.x, 4 * e.y, makecol(0, blink, 0));

    const WorldMapFit fit = world_map_fit(world_map_bmp->w, world_map_bmp->h, play_w, play_h);
    // The fitted picture can leave bars at two sides, so the whole area is cleared first.
    rectfill(view_bmp, 0, 0, play_w - 1, play_h - 1, col_black);
    if (fit.w > 0 && fit.h > 0)
        stretch_blit(world_map_bmp, view_bmp, 0, 0, world_map_bmp->w, world_map_bmp->h, fit.x, fit.y, fit.w,
                     fit.h);
    if (main_font)
        textout_centre_ex(view_bmp, main_font, rm_us2(cmap.get_name()).c_str(), play_w / 2, 10, col_gold,
                          _textmode);
}
