// The pointer's arithmetic over the play area and the side panel, the day
// clock's sun and moon, and the automap codes.
#include <gtest/gtest.h>

#include <cmath>

#include "display/mouse_zones.h"

namespace {

// The 800 by 600 screen with the normal side panel: a play area of 568 by
// 505 cells of 32 pixels.
PointerFrame screen_800() {
    PointerFrame f;
    f.play_w = 568;
    f.play_h = 505;
    f.res_x = 800;
    f.tile_size = 32;
    return f;
}

TEST(PointerGeometry, ColumnOffsetAroundTheCentre) {
    const PointerFrame f = screen_800();
    struct Case {
        int x, dx;
    } cases[] = {{284, 0}, {291, 0}, {292, 1}, {283, 0}, {261, 0}, {260, -1}, {0, -9}, {567, 9}};
    for (const Case& c : cases) EXPECT_EQ(pointer_cell_dx(f, c.x), c.dx) << "x " << c.x;
}

TEST(PointerGeometry, RowOffsetUsesTheRealHalfOfTheHeight) {
    // 252.5 is the middle: 252 lies above it, 253 below.
    const PointerFrame f = screen_800();
    struct Case {
        int y, dy;
    } cases[] = {{252, 0}, {253, 0}, {260, 0}, {261, 1}, {229, 0}, {228, -1}, {0, -8}};
    for (const Case& c : cases) EXPECT_EQ(pointer_cell_dy(f, c.y), c.dy) << "y " << c.y;
}

TEST(PointerGeometry, AngleIsCountedFromEastAntiClockwise) {
    const PointerFrame f = screen_800();
    EXPECT_NEAR(pointer_angle(f, 400, 252), 0.0, 0.5);         // right of the centre
    EXPECT_NEAR(pointer_angle(f, 284, 100), 90.0, 0.5);        // above
    EXPECT_NEAR(pointer_angle(f, 284, 400), -90.0, 0.5);       // below
    EXPECT_NEAR(std::abs(pointer_angle(f, 100, 252.5)), 180.0, 0.5);  // left
    EXPECT_NEAR(pointer_angle(f, 384, 152), 45.0, 0.5);
}

TEST(PointerGeometry, MoveZoneKeepsSixtyPixelsFromEveryEdge) {
    const PointerFrame f = screen_800();
    struct Case {
        int x, y;
        bool in;
    } cases[] = {{60, 60, true}, {59, 200, false}, {200, 59, false}, {507, 200, true},
                 {508, 200, false}, {200, 444, true}, {200, 445, false}};
    for (const Case& c : cases) EXPECT_EQ(pointer_in_move_zone(f, c.x, c.y), c.in) << c.x << "," << c.y;
    PointerFrame large = f;
    large.large_statbox = true;
    EXPECT_FALSE(pointer_in_move_zone(large, 300, 200));  // 800 - 464 - 60 = 276
    EXPECT_TRUE(pointer_in_move_zone(large, 275, 200));
}

TEST(PointerGeometry, OverTheSidePanelInBothSizes) {
    PointerFrame f = screen_800();
    EXPECT_TRUE(pointer_over_statbox(f, 568, 0));
    EXPECT_TRUE(pointer_over_statbox(f, 799, 448));
    EXPECT_FALSE(pointer_over_statbox(f, 567, 10));
    EXPECT_FALSE(pointer_over_statbox(f, 600, 449));
    f.large_statbox = true;
    EXPECT_TRUE(pointer_over_statbox(f, 568 + 463, 10));
    EXPECT_FALSE(pointer_over_statbox(f, 568 + 464, 10));
}

TEST(PointerGeometry, StatboxRowOnlyAmongTheRowsInUse) {
    PointerFrame f = screen_800();
    struct Case {
        bool large;
        int y, row;
    } cases[] = {
        {false, 19, 0}, {false, 28, 0}, {false, 29, 1}, {false, 12, 0},  // a few pixels above row 0 count
        {false, 9, -1}, {false, 0, -1},                                   // the panel's top is no row
        {false, 19 + 10 * 9, 9}, {false, 19 + 10 * 10, -1},               // ten rows in use
        {true, 38, 0}, {true, 58, 1}, {true, 18, -1}, {true, 38 + 20 * 10, -1},
    };
    for (const Case& c : cases) {
        f.large_statbox = c.large;
        EXPECT_EQ(statbox_row_at(f, c.y, 10), c.row) << (c.large ? "large " : "") << "y " << c.y;
    }
    f.large_statbox = false;
    f.statbox_y = 100;
    EXPECT_EQ(statbox_row_at(f, 139, 10), 2);
    EXPECT_EQ(statbox_row_at(f, 139, 0), -1);  // no list: no row at all
}

TEST(PointerPictures, KindsMapToTheirPicturesInSheetOrder) {
    // The sheet holds the arrows for 3, 2, 1, 8, 7, 6, 5, 4, then the same
    // attack arrows.
    const int order[8] = {3, 2, 1, 8, 7, 6, 5, 4};
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(direction_pointer_slot(order[slot]), slot);
        EXPECT_EQ(direction_pointer_slot(order[slot] + 10), slot + 8);
    }
    for (int kind : {0, 9, 10, 19, -1, -2, -3, -4}) EXPECT_EQ(direction_pointer_slot(kind), -1) << kind;
    EXPECT_EQ(plain_pointer_slot(-2), 0);
    EXPECT_EQ(plain_pointer_slot(-3), 1);
    EXPECT_EQ(plain_pointer_slot(-4), 2);
    for (int kind : {0, 1, -1, -5}) EXPECT_EQ(plain_pointer_slot(kind), -1) << kind;
}

TEST(DayClock, SunByDayAndMoonByNight) {
    struct Case {
        int hour;
        bool sun;
        int x;
    } cases[] = {{6, true, 188}, {13, true, 105}, {20, true, 22}, {21, false, 188}, {23, false, 149},
                 {0, false, 129}, {5, false, 30}};
    for (const Case& c : cases) {
        EXPECT_EQ(sun_is_up(c.hour), c.sun) << "hour " << c.hour;
        EXPECT_EQ(c.sun ? sun_x(c.hour) : moon_x(c.hour), c.x) << "hour " << c.hour;
    }
}

TEST(AutomapCodes, TestedInOrderFromBlocking) {
    struct Case {
        unsigned tile;
        bool blocking, wet, marked;
        int code;
    } cases[] = {
        {10, true, true, false, 2},    // a blocking tile in water is still a wall
        {220, false, true, false, 3},  // wet before tile 220
        {220, false, false, false, 4},
        {64, false, false, true, 5},   // marked terrain before tile 64
        {64, false, false, false, 6},
        {221, false, false, false, 7}, {225, false, false, false, 7}, {240, false, false, false, 7},
        {32, false, false, false, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(automap_code_of(c.tile, c.blocking, c.wet, c.marked), c.code) << "tile " << c.tile;
}

}  // namespace
