#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// What the data files say about the two kinds of numbered pictures: object
// codes (0 to 4095, the base code of an item) and map tiles (the terrain
// numbers 0 to 2559 of a map level), from "dat/tiles.txt", "dat/mtiles.txt"
// and "dat/underneath.txt".

struct TileInfo {
    std::int32_t sprite = 511;  // tile-sheet cell; negative: not drawn
    std::int32_t frames = 0;    // animation frames
    char frame_mode = 0;        // 'r' random frames, else frames in turn
    bool held_overlay = false;  // held objects are drawn over the figure
    bool mirrored = false;      // mirrored left to right when facing 1 to 4

    // Only more than one frame animates; 0, 1 and negative counts (from a
    // broken file) stand still, so nobody takes a frame modulo them.
    bool is_animated() const { return frames > 1; }
};

struct MapTileInfo {
    std::int32_t picture = -1;  // tile-sheet cell; -1: the tile is not defined
    std::int32_t kind = 0;      // 1 blocking, 2 water, 3 blocking shore, 4 void, -1 shore
    std::int32_t opaque = 0;    // non-zero: blocks line of sight
    std::int32_t height = 0;    // > 0 casts a shadow, < 0 marked terrain
    std::string description;
    std::string details;
};

class Tiles {
public:
    static constexpr int NUM_TILES = 4096;
    static constexpr int NUM_MAP_TILES = 2560;

    bool negative_heights = false;  // some map tile had a negative height; never cleared
    std::array<TileInfo, NUM_TILES> tiles;
    std::array<MapTileInfo, NUM_MAP_TILES> map_tiles;
    std::vector<std::int32_t> underlay_tiles;  // all numbers of "dat/underneath.txt"
    std::vector<std::int32_t> under_46_tiles;  // its second line: map tile 46 goes under them
    std::vector<std::int32_t> under_32_tiles;  // its third line: map tile 32 goes under them

    // Reads the three files under base (the working folder when empty).
    // True only when "dat/mtiles.txt" cannot be opened.
    bool load(const std::string& base = "");

    // The record of an object code or a map tile; a number outside the table
    // gives a fixed record (picture 511 not animated; an undefined map tile).
    const TileInfo& get_tile(int code) const;
    const MapTileInfo& get_map_tile(int t) const;

    // Terrain tests of a map tile; false (or "") outside 0..2559.
    bool is_blocking(int t) const { return get_map_tile(t).kind == 1; }
    bool is_water(int t) const { return get_map_tile(t).kind == 2; }
    bool is_shore(int t) const;
    bool is_blocking_shore(int t) const { return get_map_tile(t).kind == 3; }
    bool is_void(int t) const { return get_map_tile(t).kind == 4; }
    bool has_shadow(int t) const { return get_map_tile(t).height > 0; }
    bool is_opaque(int t) const { return get_map_tile(t).opaque != 0; }
    std::string get_desc(int t) const { return get_map_tile(t).description; }
    std::string get_desc_details(int t) const { return get_map_tile(t).details; }
    bool is_known_tile(unsigned t) const;
    bool is_marked_terrain(int t) const;

    // The object `to` looks and animates like `from` (sprite, frames, frame
    // mode); its own held-overlay and mirror flags stay. Nothing happens when
    // either code is outside 0..4095.
    void copy_tile_info(int from, int to);

private:
    void read_tiles(std::FILE* f, int& stored);
    void read_map_tiles(std::FILE* f, int& stored);
    void read_underneath(std::FILE* f);
};

extern Tiles tiledata;
