/*
 * Holds a level's tile grid and answers what lies on a cell, what blocks, what can be seen and
 * which region a cell belongs to. Tiles and regions are the source; build_layers() derives the
 * under, edge and shade layers from them, so it has to run again after either changes. The lists
 * of regions and overrides outlive the grids painted from them, which lets paint_regions() and
 * build_layers() lay them down anew. Grids are indexed by x first, and inside() guards the direct
 * reads of a caller's cell.
 */
#include "state/cmap.h"

#include <algorithm>
#include <cstdlib>

#include "core/trace.h"
#include "data/tiles.h"
#include "state/ring_walk.h"
#include "state/terrain.h"

namespace {

// Scratch marks of the line-of-sight walk: 25 x 25 cells around the observer
// (range at most 12). Shared by every call; each call writes a cell before
// reading it.
constexpr int LOS_MAX_RANGE = 12;
// Offsets run from -12 to 12, so 12 is added to each to index the marks.
constexpr int LOS_SIDE = 2 * LOS_MAX_RANGE + 1;
unsigned char g_los_marks[LOS_SIDE][LOS_SIDE];
constexpr int LOS_COORD_LIMIT = 1 << 20;

}  // namespace

CMap::CMap() = default;
CMap::~CMap() = default;

bool CMap::is_storable_tile(unsigned tile) { return tile == 0 || (tile >= 10 && tile < 2304); }

// With width 50, -3 becomes 47, 50 becomes 0 and 120 becomes 20. Only one width is added to a
// negative x, so one below -width stays negative and callers still test inside().
void CMap::wrap_x(int& x) const {
    if (width <= 0) return;
    if (x < 0) x += width;
    if (x >= width) x %= width;
}

unsigned CMap::tile_at_origin() const {
    if (width <= 0 || height <= 0 || tiles.empty()) return 0;
    return tiles[0][0];
}

// Inside the level this is the stored tile. Outside, the four borders are tried in turn, and where
// none applies the tile at (0, 0) answers.
unsigned CMap::get_tile(int x, int y) const {
    if (wrapping()) wrap_x(x);
    if (inside(x, y)) return tiles[x][y];
    // Borders only answer real map tile numbers, whatever the file held.
    auto border = [](int b) { return b > 0 && static_cast<unsigned>(b) < MAP_TILE_COUNT; };
    // In 64 bits: a far-away cell must not overflow the diagonal tests.
    const long long lx = x, ly = y, w = width, h = height;
    // The corners are split along diagonals: on a 50 by 50 level (-5, -2) belongs to the west
    // border and (-2, -5) to the north one.
    if (border(border_west) && lx < 0 && lx <= ly && ly < h - lx) return border_west;
    if (border(border_north) && ly < 0 && lx < w - 1 - ly) return border_north;
    if (border(border_east) && lx >= w && ly <= lx - w + h) return border_east;
    if (border(border_south) && ly >= h) return border_south;
    return tile_at_origin();
}

int CMap::get_under_tile(int x, int y) const {
    if (wrapping()) wrap_x(x);
    if (under.empty()) return 0;
    if (!inside(x, y)) return under[0][0];
    return under[x][y];
}

// Answers 1 and changes nothing for a cell outside or a number that is too large. The under, edge
// and shade layers keep their old values until build_layers() runs.
int CMap::set_tile(int x, int y, unsigned tile) {
    if (!inside(x, y) || tile >= MAP_TILE_COUNT) return 1;
    tiles[x][y] = static_cast<std::uint16_t>(tile);
    return 0;
}

int CMap::get_region(int x, int y) const {
    if (!inside(x, y)) return -1;
    return region[x][y];
}

bool CMap::same_region(int x1, int y1, int x2, int y2) const {
    if (!inside(x1, y1)) return false;
    // The outside counts as region 0. The test is not symmetric: a first cell outside is refused
    // above whatever the second one is.
    if (!inside(x2, y2)) return region[x1][y1] == 0;
    return region[x1][y1] == region[x2][y2];
}

int CMap::set_region(int x1, int y1, int x2, int y2, int id) {
    TraceScope scope("cmap::set_region", true);
    TraceScope::log(scope, "%d %d %d %d %d", x1, y1, x2, y2, id);
    if (!record_region(x1, y1, x2, y2, id)) return 1;
    // The stored copy is used because record_region() has clipped it, which keeps the loops inside
    // the grid.
    const MapRegion& r = regions.back();
    for (int x = r.x1; x <= r.x2; ++x)
        for (int y = r.y1; y <= r.y2; ++y) region[x][y] = static_cast<std::uint16_t>(id);
    return 0;
}

// Only lists the region, leaving the cells to set_region() or paint_regions(). On a level 50 wide,
// columns -4 to 60 are cut to 0 to 49; a rectangle with nothing left is not listed.
bool CMap::record_region(int x1, int y1, int x2, int y2, int id) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width - 1);
    y2 = std::min(y2, height - 1);
    if (x2 < x1 || y2 < y1) return false;
    regions.push_back(MapRegion{x1, y1, x2, y2, id});
    return true;
}

void CMap::paint_regions() {
    // A later region wins where regions overlap. Painted from the last to the
    // first, skipping the cells already painted, every cell is painted once
    // however many regions a level file lists. next[] holds, per row, a link
    // towards the first cell at or after x not yet painted.
    const std::size_t stride = static_cast<std::size_t>(width) + 1;
    // Each row has one slot more than there are columns. The last one links to itself and is not
    // painted, so a search starting past the last column still ends. This relies on the regions
    // being clipped to the present size.
    std::vector<int> next(stride * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < next.size(); ++i) next[i] = static_cast<int>(i % stride);
    auto first_free = [](int* row, int x) {
        int root = x;
        while (row[root] != root) root = row[root];
        // Points every link passed on the way straight at the result. With 3 to 5 painted one by
        // one, 3 leads to 4, 5 and then 6; afterwards all three lead to 6 at once.
        while (row[x] != root) {
            const int up = row[x];
            row[x] = root;
            x = up;
        }
        return root;
    };
    // Lets the loop stop as soon as the grid is full, since the earlier regions left could no
    // longer show.
    long long unpainted = static_cast<long long>(width) * height;
    for (auto r = regions.rbegin(); r != regions.rend() && unpainted > 0; ++r) {
        for (int y = r->y1; y <= r->y2; ++y) {
            int* row = next.data() + static_cast<std::size_t>(y) * stride;
            for (int x = first_free(row, r->x1); x <= r->x2; x = first_free(row, x + 1)) {
                region[x][y] = static_cast<std::uint16_t>(r->id);
                row[x] = x + 1;
                --unpainted;
            }
        }
    }
}

// Keeps one override per cell, replacing an earlier one. It goes into the list as well as the grid
// because build_layers() recomputes the under layer and then puts the listed overrides back.
int CMap::set_override(int x, int y, int tile) {
    // The under layer feeds the tile tables of the view: only map tile numbers.
    if (!inside(x, y) || tile < 0 || static_cast<unsigned>(tile) >= MAP_TILE_COUNT) return 1;
    auto found = std::find_if(overrides.begin(), overrides.end(),
                              [&](const TileOverride& o) { return o.x == x && o.y == y; });
    if (found != overrides.end())
        found->tile = static_cast<std::int16_t>(tile);
    else
        overrides.push_back(TileOverride{x, y, static_cast<std::int16_t>(tile)});
    under[x][y] = static_cast<std::uint16_t>(tile);
    return 0;
}

// x is not wrapped here, so a cell across the seam must be wrapped by the caller or it counts as
// blocked. Terrain kinds not named below let the walker pass.
bool CMap::notblocked(int x, int y, bool pass_mountain) const {
    if (!inside(x, y)) return false;
    unsigned tile = tiles[x][y];
    int kind = terrain_kind(tile);
    bool blocked = false;
    if (kind == KIND_BLOCKING)
        blocked = !(tile == TILE_MOUNTAIN && pass_mountain);
    else if (kind == KIND_WATER || kind == KIND_BLOCKING_SHORE || kind == KIND_VOID)
        blocked = true;
    if (blocked) {
        TraceScope scope("mapobj::notblocked", true);
        TraceScope::log(scope, "blocked");
    }
    return !blocked;
}

bool CMap::tile_is_opaque(unsigned tile) { return terrain_opaque(tile); }

bool CMap::in_range(int x1, int y1, int x2, int y2, int range) const {
    const long long dx = std::llabs(static_cast<long long>(x1) - x2);
    const long long dy = std::llabs(static_cast<long long>(y1) - y2);
    if (dx <= range && dy <= range) return true;
    // With width 100, x 2 and x 97 are 95 apart directly and 5 apart across the seam.
    if (type == MAPTYPE_WRAPPING) return std::llabs(dx - width) <= range && dy <= range;
    return false;
}

// Walks outwards ring by ring and marks the cells that stop sight. A cell is hidden when both
// cells that shading_cells() names for it are marked, and it is then marked itself, so shadows
// spread outwards. The rings must go from near to far, because each reads marks set before it.
bool CMap::can_see_with_LOS(int x1, int y1, int x2, int y2, int range, bool forest_clear) const {
    // No map reaches that far; the walk below adds offsets to the observer.
    for (int v : {x1, y1, x2, y2})
        if (v < -LOS_COORD_LIMIT || v > LOS_COORD_LIMIT) return false;
    // Neighbouring cells, also across the seam, are seen whatever the terrain and even with a
    // range of 0.
    if (std::abs(y1 - y2) <= 1) {
        if (std::abs(x1 - x2) <= 1) return true;
        if (type == MAPTYPE_WRAPPING && width > 0 &&
            ((x1 == 0 && x2 == width - 1) || (x2 == 0 && x1 == width - 1)))
            return true;
    }
    if (!in_range(x1, y1, x2, y2, range)) return false;
    range = std::min(range, LOS_MAX_RANGE);
    if (range < 1) return false;

    auto mark = [](int dx, int dy) -> unsigned char& {
        return g_los_marks[dx + LOS_MAX_RANGE][dy + LOS_MAX_RANGE];
    };
    // The marks still hold the last call's walk, so the observer's own cell has to be cleared
    // before the first ring reads it.
    mark(0, 0) = 0;
    const bool wrap = wrapping();
    for (int k = 1; k <= range; ++k) {
        for (int step = 0; step < ring_length(k); ++step) {
            int dx, dy, ax, ay, bx, by;
            ring_offset(k, step, dx, dy);
            shading_cells(dx, dy, ax, ay, bx, by);
            const int p1 = mark(ax, ay), p2 = mark(bx, by);
            const int x = x1 + dx, y = y1 + dy;
            int wx = x;
            if (wrap) wrap_x(wx);
            // Both forms of x are compared so that a target beyond the seam is found: with width
            // 100, an observer at 98 and an offset of 4 reach 102, which is also 2.
            const bool is_target = (x == x2 || wx == x2) && y == y2;
            if (p1 + p2 >= 2) {
                if (is_target) return false;
                mark(dx, dy) = 1;
                continue;
            }
            // Tested before the cell's own tile, so a wall or a forest cell can itself be seen
            // although it hides what lies behind.
            if (is_target) return true;
            unsigned tile = get_tile(wx, y);
            if (tile == TILE_FOREST)
                mark(dx, dy) = forest_clear ? 0 : 1;
            else
                mark(dx, dy) = tile_is_opaque(tile) ? 1 : 0;
        }
    }
    // Reached when the target lies beyond the capped range, such as 15 cells away with a range of
    // 20.
    return false;
}

bool CMap::is_wet(int x, int y) const {
    if (!inside(x, y)) return false;
    unsigned tile = tiles[x][y];
    int kind = terrain_kind(tile);
    return tile == TILE_DEEP_WATER || kind == KIND_WATER || kind == KIND_BLOCKING_SHORE ||
           kind == KIND_SHORE;
}

bool CMap::will_drown(int x, int y) const {
    // Shore is wet but does not drown. is_wet() has to come first, as it checks that the cell is
    // inside before the grid is read.
    return is_wet(x, y) && terrain_kind(tiles[x][y]) != KIND_SHORE;
}

// These tests go through get_tile(), so they wrap x and outside the level answer for the border
// tile, unlike is_wet(), which is false there.
bool CMap::is_mountain(int x, int y) const { return get_tile(x, y) == TILE_MOUNTAIN; }
bool CMap::is_forest(int x, int y) const { return get_tile(x, y) == TILE_FOREST; }
bool CMap::is_lava(int x, int y) const { return get_tile(x, y) == TILE_LAVA; }
bool CMap::is_swamp(int x, int y) const { return get_tile(x, y) == TILE_SWAMP; }
bool CMap::is_deep_water(int x, int y) const { return get_tile(x, y) == TILE_DEEP_WATER; }
bool CMap::is_void(int x, int y) const { return get_tile(x, y) == TILE_VOID; }

int CMap::get_terrain_draw_code(int x, int y, int code) const {
    switch (get_tile(x, y)) {
        case 156: return 1292;
        case 157: return 1289;
        case 158: return 1290;
        case 159:
        case 265:
        case 266: return 1291;
        case 160: return 1311;
        default: return code;
    }
}

bool CMap::has_shade(int x, int y, int side) const {
    if (!inside(x, y) || side < 0 || side > 3) return false;
    // Four bytes per cell lie next to each other in a column, in the order north, south, east,
    // west: side 2 of row 3 is at index 14.
    return shade[x][4 * y + side] != 0;
}

// Rebuilds the under, edge and shade layers for the whole level and answers the number of
// overrides. The shade depends on the regions, so they must be painted before.
int CMap::build_layers() {
    if (tiles.empty()) return static_cast<int>(overrides.size());
    // What each tile number means to the layers, worked out once per pass so
    // the cell loop does no list searches. The grid holds only tiles below
    // 2304, all inside the table.
    enum : std::uint8_t { OPEN = 1, WALL = 2, UNDER_46 = 4, UNDER_32 = 8, HIGH = 16 };
    std::uint8_t traits[MAP_TILE_COUNT];
    for (unsigned t = 0; t < MAP_TILE_COUNT; ++t) {
        const int kind = terrain_kind(t);
        const bool opaque = terrain_opaque(t);
        traits[t] = 0;
        if (kind != KIND_BLOCKING && kind != KIND_BLOCKING_SHORE && kind != KIND_SHORE && !opaque)
            traits[t] |= OPEN;
        if (kind == KIND_BLOCKING || opaque) traits[t] |= WALL;
        if (terrain_height(t) > 0) traits[t] |= HIGH;
    }
    // Tiles listed here lose OPEN even when their terrain would allow it, so they are not lent to
    // a neighbour as its under tile.
    for (std::int32_t t : tiledata.underlay_tiles)
        if (t >= 0 && static_cast<unsigned>(t) < MAP_TILE_COUNT) traits[t] &= ~OPEN;
    for (std::int32_t t : tiledata.under_32_tiles)
        if (t >= 0 && static_cast<unsigned>(t) < MAP_TILE_COUNT) traits[t] |= UNDER_32;
    for (std::int32_t t : tiledata.under_46_tiles)
        if (t >= 0 && static_cast<unsigned>(t) < MAP_TILE_COUNT) traits[t] |= UNDER_46;
    auto has = [&traits](unsigned t, std::uint8_t trait) {
        return t < MAP_TILE_COUNT ? (traits[t] & trait) != 0 : trait == OPEN;
    };
    auto open_ground = [&](unsigned t) { return has(t, OPEN); };
    auto wall_like = [&](unsigned t) { return has(t, WALL); };
    // Straight neighbours come before diagonal ones, and the first open one wins.
    static const int under_order[8][2] = {{1, 0},  {-1, 0}, {0, 1},  {0, -1},
                                          {1, 1},  {-1, 1}, {1, -1}, {-1, -1}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned t = tiles[x][y];
            std::uint16_t u = 0;
            // The fixed under tiles take precedence over the neighbours, 46 before 32. A cell with
            // neither and no open neighbour keeps 0.
            if (has(t, UNDER_46)) {
                u = 46;
            } else if (has(t, UNDER_32)) {
                u = 32;
            } else {
                for (const auto& d : under_order) {
                    int nx = x + d[0], ny = y + d[1];
                    if (inside(nx, ny) && open_ground(tiles[nx][ny])) {
                        u = tiles[nx][ny];
                        break;
                    }
                }
            }
            under[x][y] = u;

            int e = 0;
            // Later tests overwrite earlier ones, so south wins over west, west over east and east
            // over north: walls to the north and east give 3.
            if (inside(x, y - 1) && wall_like(tiles[x][y - 1])) e = 1;
            if (inside(x + 1, y) && wall_like(tiles[x + 1][y])) e = 3;
            if (inside(x - 1, y) && wall_like(tiles[x - 1][y])) e = 7;
            if (inside(x, y + 1) && wall_like(tiles[x][y + 1])) e = 5;
            edge[x][y] = e;

            std::uint8_t* s = &shade[x][4 * y];
            s[0] = s[1] = s[2] = s[3] = 0;
            // A high cell receives no shade, and a high neighbour in another region casts none.
            if (!has(t, HIGH)) {
                static const int sides[4][2] = {{0, -1}, {0, 1}, {1, 0}, {-1, 0}};
                for (int k = 0; k < 4; ++k) {
                    int nx = x + sides[k][0], ny = y + sides[k][1];
                    if (inside(nx, ny) && has(tiles[nx][ny], HIGH) &&
                        same_region(x, y, nx, ny))
                        s[k] = 1;
                }
            }
        }
    }
    // Comes after the cell loop, which has just overwritten the whole under layer.
    for (const auto& o : overrides)
        if (inside(o.x, o.y)) under[o.x][o.y] = static_cast<std::uint16_t>(o.tile);
    return static_cast<int>(overrides.size());
}

// Resizes every grid and clears all but the tiles. With `keep`, the tiles both sizes share
// survive: going from 50 by 50 to 30 by 80 keeps 30 by 50, and the rest becomes floor. The lists
// of regions and overrides stay as they were, while the region, edge and shade grids are zero
// until they are painted and built again.
int CMap::set_size(int new_width, int new_height, bool keep) {
    if (new_width < 1 || new_width > CMAP_MAX_SIZE || new_height < 1 || new_height > CMAP_MAX_SIZE)
        return 1;
    TraceScope scope("cmap::set_size", true);
    TraceScope::log(scope, "set size %d %d %d", new_width, new_height, level);

    // The old grid is moved aside before assign() overwrites the member, or there would be nothing
    // to copy from.
    ColumnGrid<std::uint16_t> old_tiles = std::move(tiles);
    const int old_width = width, old_height = height;
    under.assign(new_width, new_height, 0);
    edge.assign(new_width, new_height, 0);
    shade.assign(new_width, 4 * new_height, 0);
    region.assign(new_width, new_height, 0);
    tiles.assign(new_width, new_height, TILE_FLOOR);
    // Set before the overrides are put back, because inside() tests against the new size.
    width = new_width;
    height = new_height;
    if (!old_tiles.empty() && keep) {
        const int w = std::min(old_width, new_width), h = std::min(old_height, new_height);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) tiles[x][y] = old_tiles[x][y];
        for (const auto& o : overrides)
            if (inside(o.x, o.y)) under[o.x][o.y] = static_cast<std::uint16_t>(o.tile);
    }
    return 0;
}

void CMap::compute_region0_box() {
    // The box holds the smallest x and y, then the largest. It starts inside out, so the first
    // cell found sets all four; a level without region 0 cells keeps 9999, 9999, -1, -1.
    region0_box[0] = region0_box[1] = 9999;
    region0_box[2] = region0_box[3] = -1;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (region[x][y] != 0) continue;
            region0_box[0] = std::min(region0_box[0], x);
            region0_box[1] = std::min(region0_box[1], y);
            region0_box[2] = std::max(region0_box[2], x);
            region0_box[3] = std::max(region0_box[3], y);
        }
    }
}
