// The automap: which cells of the level the player has seen, each with the
// code the minimap colours it by.
#include <algorithm>

#include "data/tiles.h"
#include "display/display.h"
#include "display/mouse_zones.h"
#include "state/cmap.h"

namespace {

constexpr int GRID = 250;

}  // namespace

void Display::clear_automap() { automap_seen.assign(static_cast<std::size_t>(GRID) * GRID, 0); }

void Display::mark_automap(int x, int y, int tile) {
    if (x < 0 || y < 0 || x >= GRID || y >= GRID) return;
    if (automap_seen.size() != static_cast<std::size_t>(GRID) * GRID) clear_automap();
    const int code = automap_code_of(static_cast<unsigned>(tile), tiledata.is_blocking(tile),
                                     cmap.is_wet(x, y), tiledata.is_marked_terrain(tile));
    automap_seen[static_cast<std::size_t>(x) * GRID + static_cast<std::size_t>(y)] =
        static_cast<unsigned char>(code);
}

void Display::reveal_automap() {
    const int w = std::min(cmap.width, GRID), h = std::min(cmap.height, GRID);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) mark_automap(x, y, static_cast<int>(cmap.get_tile(x, y)));
}
