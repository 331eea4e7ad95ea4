/*
 * Answers tile questions through one bounds check; numbers from 2560 up give kind 0, not opaque,
 * height 0 and not known.
 */
#include "state/terrain.h"

#include "data/tiles.h"

namespace {

const MapTileInfo* record(unsigned tile) {
    if (tile >= MAP_TILE_COUNT) return nullptr;
    return &tiledata.map_tiles[tile];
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
    // A number inside the table is still unknown when its picture is -1.
    return r && r->picture != -1;
}
