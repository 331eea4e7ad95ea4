#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/item.h"
#include "state/grid.h"

class TraceScope;

// Map type values of the level file ("type").
constexpr int MAPTYPE_WRAPPING = 0;  // wraps around in x: a world map
constexpr int MAPTYPE_PLAIN = 1;

// Largest width and height of a level, in cells.
constexpr int CMAP_MAX_SIZE = 250;

struct MapRegion {
    std::int32_t x1, y1, x2, y2, id;
};

struct MapObject {
    Item item;
    std::int32_t x, y;
};

struct TileOverride {
    std::int32_t x, y;
    std::int16_t tile;
};

// The map level the player is on: terrain tiles, regions, level-file objects,
// under-layer overrides and the layers the view draws from.
class CMap {
public:
    CMap();
    virtual ~CMap();

    int width = 0, height = 0;
    int level = -1;
    int vis = 0;
    std::string name = "unnamed level";
    int type = MAPTYPE_PLAIN;
    int music = 1;
    ColumnGrid<std::uint16_t> tiles;
    ColumnGrid<std::uint16_t> under;
    ColumnGrid<int> edge;
    std::uint32_t file_crc = 0;
    ColumnGrid<std::uint16_t> region;
    int exitlvl = 0;
    ColumnGrid<std::uint8_t> shade;  // [x][4y + k]: k 0 north, 1 south, 2 east, 3 west
    std::vector<MapRegion> regions;
    int region0_box[4] = {9999, 9999, -1, -1};
    int border_north = 0, border_south = 0, border_east = 0, border_west = 0;
    std::vector<MapObject> objects;
    std::vector<TileOverride> overrides;

    int set_size(int new_width, int new_height, bool keep);
    int set_tile(int x, int y, unsigned tile);
    unsigned get_tile(int x, int y) const;
    int get_under_tile(int x, int y) const;
    void wrap_x(int& x) const;
    int get_region(int x, int y) const;
    bool same_region(int x1, int y1, int x2, int y2) const;
    int set_region(int x1, int y1, int x2, int y2, int id);
    int set_override(int x, int y, int tile);
    bool notblocked(int x, int y, bool pass_mountain) const;
    static bool tile_is_opaque(unsigned tile);
    bool in_range(int x1, int y1, int x2, int y2, int range) const;
    bool can_see_with_LOS(int x1, int y1, int x2, int y2, int range, bool forest_clear) const;
    bool is_wet(int x, int y) const;
    bool will_drown(int x, int y) const;
    bool is_mountain(int x, int y) const;
    bool is_forest(int x, int y) const;
    bool is_lava(int x, int y) const;
    bool is_swamp(int x, int y) const;
    bool is_deep_water(int x, int y) const;
    bool is_void(int x, int y) const;
    int get_terrain_draw_code(int x, int y, int code) const;
    int build_layers();
    std::string get_name() const { return name; }

    // The level file "cmaps/lvl%03d.map" of `level`.
    int load(int level_number);
    int save_map();
    // The reading of load() over the bytes of a level file already in memory;
    // `crc` is what becomes file_crc.
    int load_bytes(const std::string& bytes, std::uint32_t crc);
    // The bytes save_map() writes for the level as it stands now.
    std::string encode() const;
    std::string file_path() const;

    // True when the level file can carry the tile: its coding holds the
    // tiles 0 and 10..2303 only. The grid itself keeps every map tile; the
    // writer puts plain ground in place of the others.
    static bool is_storable_tile(unsigned tile);
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool has_shade(int x, int y, int side) const;

private:
    int read_level(const std::string& bytes, std::uint32_t crc, TraceScope& scope);
    void compute_region0_box();
    // Clamps the rectangle to the level and appends it to `regions`; false
    // (nothing appended) when none of it lies on the level.
    bool record_region(int x1, int y1, int x2, int y2, int id);
    // Paints `region` from `regions`, the later of two overlapping ones winning.
    void paint_regions();
    unsigned tile_at_origin() const;
    bool wrapping() const { return type == MAPTYPE_WRAPPING && width > 0; }
};

extern CMap cmap;
