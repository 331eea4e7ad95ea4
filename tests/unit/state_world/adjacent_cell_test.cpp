/*
 * Checks the step from the player's cell to a neighbour, using the shared cmap and me. Directions
 * 1 to 8 run clockwise from north; other numbers give the player's own cell and result 0. A plain
 * level lets x leave the grid, while a wrapping one joins column 9 to column 0.
 */
#include <gtest/gtest.h>

#include "state/adjacent_cell.h"
#include "state/cmap.h"
#include "state/player.h"
#include "tests/support/world_fixture.h"

namespace {

TEST(AdjacentCellTest, StepsByCompassDirection) {
    load_test_tiles();
    draw_level(cmap, {"..........", "..........", ".........."});
    struct Case {
        int type, from_x, direction;
        int x, y, result;
    } cases[] = {
        {MAPTYPE_PLAIN, 5, 1, 5, 0, 1},    {MAPTYPE_PLAIN, 5, 2, 6, 0, 2},
        {MAPTYPE_PLAIN, 5, 3, 6, 1, 3},    {MAPTYPE_PLAIN, 5, 4, 6, 2, 4},
        {MAPTYPE_PLAIN, 5, 5, 5, 2, 5},    {MAPTYPE_PLAIN, 5, 6, 4, 2, 6},
        {MAPTYPE_PLAIN, 5, 7, 4, 1, 7},    {MAPTYPE_PLAIN, 5, 8, 4, 0, 8},
        {MAPTYPE_PLAIN, 5, 0, 5, 1, 0},    {MAPTYPE_PLAIN, 5, 9, 5, 1, 0},
        {MAPTYPE_PLAIN, 5, -3, 5, 1, 0},   {MAPTYPE_PLAIN, 9, 3, 10, 1, 3},
        {MAPTYPE_PLAIN, 0, 7, -1, 1, 7},   {MAPTYPE_WRAPPING, 9, 3, 0, 1, 3},
        {MAPTYPE_WRAPPING, 9, 2, 0, 0, 2}, {MAPTYPE_WRAPPING, 0, 7, 9, 1, 7},
        {MAPTYPE_WRAPPING, 0, 6, 9, 2, 6}, {MAPTYPE_WRAPPING, 0, 5, 0, 2, 5},
    };
    for (const auto& c : cases) {
        cmap.type = c.type;
        me.x = static_cast<std::int16_t>(c.from_x);
        me.y = 1;
        // Impossible start values show that both outputs are written, even for a bad direction.
        int x = -99, y = -99;
        EXPECT_EQ(adjacent_cell(c.direction, x, y), c.result) << c.from_x << " dir " << c.direction;
        EXPECT_EQ(x, c.x) << c.from_x << " dir " << c.direction;
        EXPECT_EQ(y, c.y) << c.from_x << " dir " << c.direction;
    }
    // cmap is global, so the type is put back for later tests.
    cmap.type = MAPTYPE_PLAIN;
}

}  // namespace
