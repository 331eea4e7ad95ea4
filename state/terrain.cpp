#include "state/terrain.h"

#include <algorithm>

#include "data/tiles.h"

namespace {

const MapTileInfo* record(unsigned tile) {
    if (tile >= MAP_TILE_COUNT) return nullptr;
    return &tiledata.map_tiles[tile];
}

bool listed(const std::vector<std::int32_t>& list, unsigned tile) {
    return std::find(list.begin(), list.end(), static_cast<std::int32_t>(tile)) != list.end();
}

}  // namespace

int terrain_kind(unsigned tile) {
    const MapTileInfo* r = record(tile);
    return r ? r->kind : 0;
}

bool terrain_opaque(unsigned tile) {
    const MapTileInfo* r = record(tile);
    return r && r->opaque != 0;
}

int terrain_height(unsigned tile) {
    const MapTileInfo* r = record(tile);
    return r ? r->height : 0;
}

bool terrain_known(unsigned tile) {
    const MapTileInfo* r = record(tile);
    return r && r->picture != -1;
}

bool terrain_is_underlay(unsigned tile) { return listed(tiledata.underlay_tiles, tile); }
bool terrain_under_46(unsigned tile) { return listed(tiledata.under_46_tiles, tile); }
bool terrain_under_32(unsigned tile) { return listed(tiledata.under_32_tiles, tile); }
