#pragma once

// Bounded questions about map tile numbers for the level code. A number that
// is no map tile (above 2559) answers open, clear, flat ground, so a tile
// number from the server never reads past the tile table.

constexpr unsigned MAP_TILE_COUNT = 2560;

constexpr unsigned TILE_DEEP_WATER = 249;
constexpr unsigned TILE_MOUNTAIN = 94;
constexpr unsigned TILE_FOREST = 64;
constexpr unsigned TILE_LAVA = 220;
constexpr unsigned TILE_SWAMP = 43;
constexpr unsigned TILE_VOID = 225;
constexpr unsigned TILE_FLOOR = 32;  // what a fresh level and an unknown tile become

// Terrain kinds of the tile table.
constexpr int KIND_BLOCKING = 1;
constexpr int KIND_WATER = 2;
constexpr int KIND_BLOCKING_SHORE = 3;
constexpr int KIND_VOID = 4;
constexpr int KIND_SHORE = -1;

int terrain_kind(unsigned tile);
bool terrain_opaque(unsigned tile);
int terrain_height(unsigned tile);
bool terrain_known(unsigned tile);
