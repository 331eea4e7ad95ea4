// The per-map-tile tables: which tile-sheet cell shows each map tile and
// which tiles are drawn over an underlay.
#include <algorithm>

#include "data/tiles.h"
#include "display/display.h"

void Display::init_tile_tables() {
    map_tile_base.assign(MAP_TILE_COUNT, -1);
    map_tile_underlay.assign(MAP_TILE_COUNT, false);
    const auto& under = tiledata.underlay_tiles;
    for (int i = 0; i < MAP_TILE_COUNT; ++i) {
        const int base = tiledata.get_map_tile(i).picture;
        map_tile_base[static_cast<size_t>(i)] = base;
        map_tile_underlay[static_cast<size_t>(i)] =
            base != -1 && std::find(under.begin(), under.end(), i) != under.end();
    }
    water_base = water_frame = map_tile_base[126];
}
