/*
 * Checks the level grid in memory: tile lookup inside and beyond the edges, passability, sight,
 * regions, overrides, and the layers derived from the tiles. Tests draw a small level with
 * draw_level, or size one with set_size, and then question single cells. In the drawings a
 * character stands for a tile, so expected numbers such as 12 for a wall or 50 for g come from the
 * test tile table. The under tiles, edges and shade are derived data, and a test that changes
 * regions by hand calls build_layers before it reads them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "state/cmap.h"
#include "tests/support/world_fixture.h"

namespace {

class CMapTest : public ::testing::Test {
protected:
    // The map starts without a size; each test gives it one, except the one about questions asked
    // before a level exists.
    void SetUp() override { load_test_tiles(); }
    CMap map;
};

// Outside a corner, the side the cell is further beyond wins, and a tie goes to west or east. So
// (-1, -2) is one cell out to the west and two to the north and shows 202, while (-1, -1) is a tie
// and shows 201.
TEST_F(CMapTest, CellsBeyondTheEdgeShowTheBorderOfTheirSide) {
    ASSERT_EQ(map.set_size(100, 80, false), 0);
    map.set_tile(0, 0, 50);
    map.border_west = 201;
    map.border_north = 202;
    map.border_east = 203;
    map.border_south = 204;
    struct Case {
        int x, y;
        unsigned expected;
    } cases[] = {
        {-1, 10, 201},   {10, -1, 202},  {-3, -1, 201},  {100, 79, 203},
        {-1, -1, 201},   {-1, -2, 202},  {99, -1, 202},  {100, -1, 203},
        {100, 80, 203},  {100, 81, 204}, {50, 80, 204},  {-1, 80, 201},
        {-1, 81, 204},   {5, 5, 32},     {0, 0, 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(map.get_tile(c.x, c.y), c.expected) << "cell " << c.x << "," << c.y;

    // Border 0 means "no border tile", and the cell then shows the tile at (0, 0), which was set
    // to 50 above.
    map.border_west = map.border_north = map.border_east = map.border_south = 0;
    for (const auto& c : cases)
        if (!map.inside(c.x, c.y)) {
            EXPECT_EQ(map.get_tile(c.x, c.y), 50u) << c.x << "," << c.y;
        }
}

TEST_F(CMapTest, BorderThatIsNoMapTileShowsTheOriginTile) {
    ASSERT_EQ(map.set_size(10, 10, false), 0);
    map.set_tile(0, 0, 50);
    // 60000 and -4 lie outside the map tile numbers, so they are treated like a missing border.
    map.border_west = 60000;
    map.border_north = -4;
    EXPECT_EQ(map.get_tile(-1, 5), 50u);
    EXPECT_EQ(map.get_tile(5, -1), 50u);
}

TEST_F(CMapTest, WrappingLevelJoinsItsWestAndEastEdges) {
    draw_level(map,
               {
                   "g........#",
                   "..........",
               },
               MAPTYPE_WRAPPING);
    EXPECT_EQ(map.get_tile(-1, 0), 12u);
    EXPECT_EQ(map.get_tile(10, 0), 50u);
    // 21 is two level widths plus 1, so one addition or subtraction of the width would not be
    // enough; the lookup lands on column 1.
    EXPECT_EQ(map.get_tile(21, 0), 32u);
    EXPECT_EQ(map.get_tile(19, 0), 12u);
    struct Case {
        int in, out;
    } wraps[] = {{-1, 9}, {-10, 0}, {10, 0}, {25, 5}, {3, 3}, {0, 0}};
    for (const auto& c : wraps) {
        int x = c.in;
        // Negative numbers wrap upward: -1 becomes 9 and -10 becomes 0, where a plain C++
        // remainder would leave -1 as it is.
        map.wrap_x(x);
        EXPECT_EQ(x, c.out) << c.in;
    }
    // The under layer wraps the same way.
    EXPECT_EQ(map.get_under_tile(-1, 1), map.get_under_tile(9, 1));
}

// With width 0 there is nothing to wrap by, and a remainder by 0 would be undefined, so x must
// come back unchanged. Setters answer 1, and lookups answer 0, -1 or false.
TEST_F(CMapTest, QuestionsBeforeAnyLevelAnswerTheFallBack) {
    int x = -7;
    map.wrap_x(x);
    EXPECT_EQ(x, -7);
    map.type = MAPTYPE_WRAPPING;
    EXPECT_EQ(map.get_tile(3, 4), 0u);
    EXPECT_EQ(map.get_tile(-3, 4), 0u);
    EXPECT_EQ(map.get_under_tile(3, 4), 0);
    EXPECT_EQ(map.get_region(0, 0), -1);
    EXPECT_FALSE(map.same_region(0, 0, 1, 1));
    EXPECT_FALSE(map.notblocked(0, 0, true));
    EXPECT_FALSE(map.is_wet(0, 0));
    EXPECT_EQ(map.set_tile(0, 0, 50), 1);
    EXPECT_EQ(map.set_override(0, 0, 46), 1);
    EXPECT_EQ(map.set_region(0, 0, 5, 5, 2), 1);
    // The range test needs no cells, just the distance: 3 columns within range 3.
    EXPECT_TRUE(map.in_range(0, 0, 3, 0, 3));
    map.can_see_with_LOS(0, 0, 5, 3, 9, false);  // answers without a grid
    EXPECT_EQ(map.build_layers(), 0);
}

// Sight and passage are separate: a fence blocks but can be seen through, and a curtain is the
// reverse. pass_mountain opens mountains and nothing else in this row.
TEST_F(CMapTest, PassabilityFollowsTheTerrainKind) {
    draw_level(map, {".#M~ws,vfcT"});
    struct Case {
        int x;
        bool walk, climb;  // notblocked without and with pass_mountain
    } cases[] = {
        {0, true, true},    // floor
        {1, false, false},  // wall
        {2, false, true},   // mountain
        {3, false, false},  // water
        {4, false, false},  // deep water
        {5, false, false},  // blocking shore
        {6, true, true},    // shallows
        {7, false, false},  // void
        {8, false, false},  // fence: blocks though it is see-through
        {9, true, true},    // curtain: hides but lets through
        {10, true, true},   // forest
    };
    for (const auto& c : cases) {
        EXPECT_EQ(map.notblocked(c.x, 0, false), c.walk) << "x " << c.x;
        EXPECT_EQ(map.notblocked(c.x, 0, true), c.climb) << "x " << c.x;
    }
    EXPECT_FALSE(map.notblocked(-1, 0, true));
    EXPECT_FALSE(map.notblocked(11, 0, true));
}

// Unlike get_tile, notblocked takes x as it is. On a wrapping level the caller must wrap x first,
// or the step over the seam counts as blocked.
TEST_F(CMapTest, PassabilityDoesNotWrap) {
    draw_level(map, {"....."}, MAPTYPE_WRAPPING);
    EXPECT_FALSE(map.notblocked(-1, 0, false));
    EXPECT_FALSE(map.notblocked(5, 0, false));
}

TEST_F(CMapTest, WaterTestsAndNamedTerrain) {
    draw_level(map, {".~ws,MTLSv"});
    // Shallows are the case that parts the two answers: they are wet, but nobody drowns in them.
    struct Case {
        int x;
        bool wet, drown;
    } cases[] = {{0, false, false}, {1, true, true}, {2, true, true},
                 {3, true, true},   {4, true, false}, {5, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(map.is_wet(c.x, 0), c.wet) << c.x;
        EXPECT_EQ(map.will_drown(c.x, 0), c.drown) << c.x;
    }
    EXPECT_FALSE(map.is_wet(-1, 0));
    EXPECT_TRUE(map.is_deep_water(2, 0));
    EXPECT_TRUE(map.is_mountain(5, 0));
    EXPECT_TRUE(map.is_forest(6, 0));
    EXPECT_TRUE(map.is_lava(7, 0));
    EXPECT_TRUE(map.is_swamp(8, 0));
    EXPECT_TRUE(map.is_void(9, 0));
    EXPECT_FALSE(map.is_void(0, 0));
}

// O marks the observer and X the target. forest_clear is passed on to can_see_with_LOS and lets
// sight through forest, but not through a curtain.
struct SightCase {
    const char* what;
    std::vector<std::string> rows;
    int range;
    bool forest_clear;
    bool expected;
};

TEST_F(CMapTest, LineOfSight) {
    // The end cells do not hide themselves, and adjacent cells are seen even at range 0. A slanted
    // line is lost only when both cells it could pass are walls: with "O." over "#." over ".X" the
    // free cell (1, 1) is enough. The walk ends after 12 cells, so a target 15 away stays unseen
    // at range 20.
    const SightCase cases[] = {
        {"open ground", {"O...X"}, 9, false, true},
        {"wall between", {"O#X"}, 9, false, false},
        {"forest between, not cleared", {"OTX"}, 9, false, false},
        {"forest between, cleared", {"OTX"}, 9, true, true},
        {"curtain hides", {"OcX"}, 9, true, false},
        {"fence is see-through", {"OfX"}, 9, false, true},
        {"wall is seen itself", {"O.#"}, 9, false, true},
        {"hidden cells stay hidden behind", {"O#..X"}, 9, false, false},
        {"wall beside the line", {".#..", "O..X"}, 9, false, true},
        {"diagonal through a wall", {"O..", ".#.", "..X"}, 9, false, false},
        {"diagonal past one corner", {"O#.", "..X"}, 9, false, true},
        {"diagonal past two walls", {"O#.", ".#X"}, 9, false, false},
        {"steep line past one wall", {"O.", "#.", ".X"}, 9, false, true},
        {"steep line past two walls", {"O.", "##", ".X"}, 9, false, false},
        {"adjacent wall never hides", {"O#", "#X"}, 9, false, true},
        {"beyond the range", {"O...X"}, 3, false, false},
        {"range below one", {"O.X"}, 0, false, false},
        {"adjacent at range 0", {"OX"}, 0, false, true},
        {"12 cells at range 12", {"O...........X"}, 12, false, true},
        {"15 cells at range 20 (walk stops at 12)", {"O..............X"}, 20, false, false},
    };
    for (const auto& c : cases) {
        Drawn d = draw_level(map, c.rows);
        EXPECT_EQ(map.can_see_with_LOS(d.ox, d.oy, d.tx, d.ty, c.range, c.forest_clear), c.expected)
            << c.what;
    }
}

TEST_F(CMapTest, LineOfSightIsTheSameWhicheverWayRound) {
    // Symmetric drawings: mirroring observer and target must not change
    // the answer.
    Drawn d = draw_level(map, {"X...", ".#..", "..#.", "...O"});
    EXPECT_FALSE(map.can_see_with_LOS(d.ox, d.oy, d.tx, d.ty, 9, false));
    EXPECT_FALSE(map.can_see_with_LOS(d.tx, d.ty, d.ox, d.oy, 9, false));
}

TEST_F(CMapTest, LineOfSightAcrossTheSeam) {
    std::vector<std::string> rows(3, std::string(100, '.'));
    draw_level(map, rows, MAPTYPE_WRAPPING);
    EXPECT_TRUE(map.can_see_with_LOS(0, 1, 99, 1, 9, false));
    EXPECT_TRUE(map.can_see_with_LOS(99, 1, 0, 2, 9, false));
    // Across the seam, 1 to 98 is three steps: 0, 99, 98.
    EXPECT_TRUE(map.in_range(1, 1, 98, 1, 3));
    EXPECT_TRUE(map.can_see_with_LOS(1, 1, 98, 1, 9, false));
    // Column 99 lies on that path, so a wall there cuts the line from 1 to 98. From column 0 it is
    // the neighbour itself and stays visible.
    map.set_tile(99, 1, 12);
    EXPECT_FALSE(map.can_see_with_LOS(1, 1, 98, 1, 9, false));
    // Adjacent across the seam stays seen whatever stands there.
    EXPECT_TRUE(map.can_see_with_LOS(0, 1, 99, 1, 9, false));

    // The same coordinates on a plain level are 97 and 99 columns apart, so both answers turn
    // false.
    draw_level(map, rows, MAPTYPE_PLAIN);
    EXPECT_FALSE(map.in_range(1, 1, 98, 1, 3));
    EXPECT_FALSE(map.can_see_with_LOS(0, 1, 99, 1, 9, false));
}

TEST_F(CMapTest, SetSizeRefusesBadSizesAndKeepsTilesOnRequest) {
    draw_level(map, {"gr", "#~"});
    map.set_override(1, 1, 46);
    // Sides must be 1 to 250. A refused size must leave the old width and tiles in place.
    for (auto size : {std::pair{0, 5}, {5, 0}, {251, 5}, {5, 251}, {-1, -1}}) {
        EXPECT_EQ(map.set_size(size.first, size.second, true), 1);
        EXPECT_EQ(map.width, 2);
        EXPECT_EQ(map.get_tile(1, 0), 300u);
    }
    // Kept tiles stay at their x and y, and the new cells are floor. The override at (1, 1)
    // survives too, which is why its under tile is still 46.
    ASSERT_EQ(map.set_size(4, 3, true), 0);
    EXPECT_EQ(map.get_tile(0, 0), 50u);
    EXPECT_EQ(map.get_tile(1, 0), 300u);
    EXPECT_EQ(map.get_tile(0, 1), 12u);
    EXPECT_EQ(map.get_tile(1, 1), 100u);
    EXPECT_EQ(map.get_tile(3, 2), 32u);
    EXPECT_EQ(map.get_tile(2, 0), 32u);
    EXPECT_EQ(map.get_under_tile(1, 1), 46);
    EXPECT_EQ(map.get_region(3, 2), 0);

    // With false nothing is carried over: (0, 0) held 50 and is floor again.
    ASSERT_EQ(map.set_size(250, 250, false), 0);
    EXPECT_EQ(map.get_tile(0, 0), 32u);
    EXPECT_EQ(map.get_tile(249, 249), 32u);
}

// The grid takes 0 to 2559, including 5-like small numbers, 9 and 2304, which the level file
// cannot carry; only encode replaces those.
TEST_F(CMapTest, SetTileKeepsEveryMapTileInsideTheLevel) {
    draw_level(map, {"...", "..."});
    struct Case {
        int x, y;
        unsigned tile;
        int result;
    } cases[] = {{0, 0, 0, 0},     {1, 0, 10, 0},   {2, 0, 2303, 0}, {0, 1, 300, 0},
                 {1, 1, 1, 0},     {1, 1, 8, 0},    {1, 1, 9, 0},    {1, 1, 2304, 0},
                 {1, 1, 2559, 0},  {1, 1, 2560, 1}, {1, 1, 65535, 1}, {3, 0, 50, 1},
                 {0, -1, 50, 1}};
    for (const auto& c : cases) {
        // Read before the write, so a refused tile can be shown to leave the cell alone: after
        // 2559 is set at (1, 1), 2560 and 65535 both leave 2559 there.
        unsigned before = map.inside(c.x, c.y) ? map.get_tile(c.x, c.y) : 0;
        EXPECT_EQ(map.set_tile(c.x, c.y, c.tile), c.result) << c.tile;
        if (map.inside(c.x, c.y)) {
            EXPECT_EQ(map.get_tile(c.x, c.y), c.result == 0 ? c.tile : before) << c.tile;
        }
    }
}

TEST_F(CMapTest, RegionsAreClippedToTheLevel) {
    draw_level(map, {"......", "......", "......"});
    // Clipped to x 0 to 2 and y 1 to 2. A box fully outside, or one whose x1 lies above its x2, is
    // refused and adds no entry.
    EXPECT_EQ(map.set_region(-5, 1, 2, 7, 3), 0);
    ASSERT_EQ(map.regions.size(), 1u);
    EXPECT_EQ(map.regions[0].x1, 0);
    EXPECT_EQ(map.regions[0].y2, 2);
    EXPECT_EQ(map.get_region(0, 1), 3);
    EXPECT_EQ(map.get_region(2, 2), 3);
    EXPECT_EQ(map.get_region(3, 1), 0);
    EXPECT_EQ(map.get_region(0, 0), 0);
    EXPECT_EQ(map.set_region(6, 0, 9, 2, 4), 1);
    EXPECT_EQ(map.set_region(2, 2, 1, 2, 4), 1);
    EXPECT_EQ(map.regions.size(), 1u);

    // The order of the cells matters: a second cell outside the level counts as region 0, but a
    // first cell outside never matches.
    EXPECT_TRUE(map.same_region(4, 0, 9, 9));   // region 0 and outside
    EXPECT_FALSE(map.same_region(0, 1, 9, 9));  // region 3 and outside
    EXPECT_FALSE(map.same_region(9, 9, 4, 0));  // the first cell outside
    EXPECT_TRUE(map.same_region(0, 1, 2, 2));
    EXPECT_FALSE(map.same_region(0, 1, 3, 1));
    EXPECT_EQ(map.get_region(6, 0), -1);
}

TEST_F(CMapTest, OverridesReplaceTheirCellsUnderTile) {
    draw_level(map, {"....", "...."});
    EXPECT_EQ(map.set_override(1, 1, 46), 0);
    // A second override on a cell replaces the entry instead of adding one, so the list keeps one
    // entry for (1, 1).
    EXPECT_EQ(map.set_override(1, 1, 50), 0);
    EXPECT_EQ(map.set_override(2, 0, 46), 0);
    ASSERT_EQ(map.overrides.size(), 2u);
    EXPECT_EQ(map.overrides[0].tile, 50);
    EXPECT_EQ(map.get_under_tile(1, 1), 50);
    for (int bad : {-1, 2560, 40000}) EXPECT_EQ(map.set_override(0, 0, bad), 1) << bad;
    EXPECT_EQ(map.set_override(4, 0, 46), 1);
    EXPECT_EQ(map.overrides.size(), 2u);
    // The layers are rebuilt with the overrides on top.
    EXPECT_EQ(map.build_layers(), 2);
    EXPECT_EQ(map.get_under_tile(1, 1), 50);
    EXPECT_EQ(map.get_under_tile(2, 0), 46);
}

// The codes are 1 north, 3 east, 5 south and 7 west, with one code kept per cell. A later
// direction overwrites an earlier one, so south beats north, west and east. A neighbour counts
// when it blocks or when it hides, which is why both fence and curtain give an edge.
TEST_F(CMapTest, EdgesPointAtTheLastWallLikeNeighbour) {
    draw_level(map,
               {
                   ".#...c.",
                   "#.#....",
                   ".#...f.",
               });
    struct Case {
        int x, y, edge;
    } cases[] = {
        {1, 1, 5},  // walls all round: south wins
        {2, 0, 5},  // west and south: south wins
        {0, 2, 3},  // north and east: east wins
        {0, 1, 0},  // walls only on the diagonals
        {5, 1, 5},  // fence (blocking) south beats curtain (opaque) north
        {4, 0, 3},  // curtain east
        {3, 1, 7},  // wall west
        {6, 0, 7},  // curtain west; the edge of the level is no wall
        {4, 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(map.edge[c.x][c.y], c.edge) << c.x << "," << c.y;

    // In a single column the neighbours to the side lie outside the level and add no edge, which
    // leaves north and south to compete.
    draw_level(map, {"#", ".", "#"});
    EXPECT_EQ(map.edge[0][1], 5);
    draw_level(map, {"#", "."});
    EXPECT_EQ(map.edge[0][1], 1);
}

// In the first row both sides offer ground, 46 to the east and 50 to the west, and east wins. The
// other ordering rows wall off the rest, so the one open neighbour has to be found.
TEST_F(CMapTest, UnderTileTakesNeighboursInTheirOrder) {
    // Around the centre: east, west, south, north, then the diagonals.
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int under;
    } cases[] = {
        {"east first", {"###", "grd", "###"}, 46},
        {"west next", {"###", "gr#", "###"}, 50},
        {"south next", {"###", "#r#", "#d#"}, 46},
        {"north next", {"#g#", "#r#", "###"}, 50},
        {"south-east", {"###", "#r#", "##d"}, 46},
        {"south-west", {"###", "#r#", "g##"}, 50},
        {"north-east", {"##d", "#r#", "###"}, 46},
        {"north-west", {"g##", "#r#", "###"}, 50},
        {"shore is no ground", {"###", "#rs", "###"}, 0},
        {"shallows are no ground", {"###", "#r,", "###"}, 0},
        {"curtain is no ground", {"###", "#rc", "###"}, 0},
        {"water is ground", {"###", "#r~", "###"}, 100},
        {"walls only", {"###", "#r#", "###"}, 0},
        {"an underlay tile is no ground", {"###", "#ru", "###"}, 0},
        {"listed for 46", {"###", "#xg", "###"}, 46},
        {"listed for 32", {"###", "#yg", "###"}, 32},
    };
    for (const auto& c : cases) {
        draw_level(map, c.rows);
        EXPECT_EQ(map.get_under_tile(1, 1), c.under) << c.what;
    }
}

// The third argument is the side: 0 north, 1 south, 2 east, 3 west. A wall gets no shade itself.
TEST_F(CMapTest, ShadeMarksHighNeighboursOfTheSameRegion) {
    draw_level(map,
               {
                   ".#.",
                   "#.#",
                   "...",
               });
    EXPECT_TRUE(map.has_shade(1, 1, 0));   // north
    EXPECT_FALSE(map.has_shade(1, 1, 1));  // south is floor
    EXPECT_TRUE(map.has_shade(1, 1, 2));   // east
    EXPECT_TRUE(map.has_shade(1, 1, 3));   // west
    EXPECT_FALSE(map.has_shade(1, 0, 0));  // a wall casts, it is not shaded
    EXPECT_FALSE(map.has_shade(1, 2, 0));
    EXPECT_TRUE(map.has_shade(0, 0, 1));
    map.set_region(2, 0, 2, 2, 5);
    // Shade is stored per cell, so it is rebuilt after the region change before it is read.
    map.build_layers();
    EXPECT_FALSE(map.has_shade(1, 1, 2));  // the eastern wall is in another region
    EXPECT_TRUE(map.has_shade(1, 1, 3));
}

// Near INT_MIN and INT_MAX a plain subtraction of coordinates would overflow, which is undefined
// for int. The four borders are equal, so the tile must be 46 whichever side is chosen.
TEST_F(CMapTest, FarAwayCellsAnswerWithoutOverflow) {
    draw_level(map, {"g...", "...."});
    map.border_west = map.border_north = map.border_east = map.border_south = 46;
    const int far[] = {INT_MIN, INT_MIN + 1, -5000000, 5000000, INT_MAX - 1, INT_MAX};
    for (int a : far) {
        for (int b : far) {
            EXPECT_EQ(map.get_tile(a, b), 46u) << a << "," << b;
            EXPECT_FALSE(map.can_see_with_LOS(a, b, 1, 1, 9, true)) << a << "," << b;
            EXPECT_FALSE(map.can_see_with_LOS(1, 1, a, b, 9, true)) << a << "," << b;
            // Distance 0 is not enough: a cell outside the level does not even see itself.
            EXPECT_FALSE(map.can_see_with_LOS(a, b, a, b, 9, true)) << a << "," << b;
            EXPECT_FALSE(map.in_range(a, b, 1, 1, 12)) << a << "," << b;
        }
    }
    map.type = MAPTYPE_WRAPPING;
    for (int a : far) {
        // Far columns are not folded into the level for the range test: 5000000 would wrap to
        // column 0, next to 1, yet the answer is false.
        EXPECT_FALSE(map.in_range(a, 0, 1, 0, 12)) << a;
        // The answers are not compared; both lookups just have to return for such an x.
        map.get_tile(a, 1);
        map.get_under_tile(a, 1);
    }
}

}  // namespace
