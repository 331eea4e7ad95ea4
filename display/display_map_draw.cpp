// Map tiles drawn into the view, with the tile beneath the see-through ones.
#include "data/tiles.h"
#include "display/display.h"
#include "state/cmap.h"

namespace {

// Keeps -1 as no picture, instead of letting the step turn it into a real cell.
int water_cell(int water_frame, int step) { return water_frame < 0 ? -1 : water_frame + step; }

}  // namespace

void Display::draw_map_tile(int cx, int cy, int t, bool grey, int scale) {
    draw_map_tile_layer(cx, cy, t, grey, scale, 0);
}

// Draws what lies beneath first, then the tile over it. An unknown tile becomes 126, which also
// keeps the table lookups in range.
void Display::draw_map_tile_layer(int cx, int cy, int t, bool grey, int scale, int depth) {
    if (!tiledata.is_known_tile(static_cast<unsigned>(t))) t = 126;
    const int kind = tiledata.get_map_tile(t).kind;
    if (kind == 3 || kind == -1) {
        draw_tile(cx, cy, water_frame, grey ? 1 : 0, scale);
    } else if (map_tile_underlay[static_cast<size_t>(t)]) {
        int u = 0;
        if (display_world->play_ready()) {
            int px = 0, py = 0, level = 0;
            display_world->player_cell(px, py, level);
            // Turns a view cell into a map position around the player: at x 100 with radius 5 and
            // scale 1, cell 5 is 100 and cell 0 is 95.
            u = cmap.get_under_tile(px - view_radius * scale + cx, py - view_radius * scale + cy);
        }
        // Without a connection tile 16 is used, whatever the lookup gave.
        if (!display_world->connected()) u = 16;
        // An under tile is drawn once: beneath it only black.
        if (u == 0 || u == t || depth > 0)
            fill_cell_black(cx, cy);
        else
            draw_map_tile_layer(cx, cy, u, grey, scale, depth + 1);
    }
    // The three water tiles share one counter, four cells apart.
    int n;
    if (t == 126)
        n = water_cell(water_frame, 0);
    else if (t == 249)
        n = water_cell(water_frame, 4);
    else if (t == 220)
        n = water_cell(water_frame, 8);
    else
        n = map_tile_base[static_cast<size_t>(t)];
    draw_tile(cx, cy, n, grey ? 1 : 0, scale);
}
