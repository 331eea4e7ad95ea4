// Which cells the minimap shows and where its picture and the world map go.
#include <gtest/gtest.h>

#include "display/minimap.h"
#include "state/cmap.h"

namespace {

// A 100 by 60 level: region 0 everywhere except region 2, a 30 by 10 room,
// and region 3, made of two overlapping rectangles.
CMap make_level() {
    // Region 3 is the union of its two rectangles, which overlap in x 15 to 19 and y 45 to 49. Its
    // outer box is x 10 to 39 and y 40 to 57, so it is wider than either rectangle alone.
    CMap m;
    m.set_size(100, 60, false);
    m.set_region(60, 0, 89, 9, 2);
    m.set_region(10, 40, 19, 49, 3);
    m.set_region(15, 45, 39, 57, 3);
    // The corners are inclusive: 99 and 59 are the last column and row of a 100 by 60 level.
    m.region0_box[0] = 0;
    m.region0_box[1] = 0;
    m.region0_box[2] = 99;
    m.region0_box[3] = 59;
    return m;
}

// The expected x1 and y1 are exclusive. At (50, 30) a span of 48 reaches 24 cells each way, giving
// 26 to 74. Near an edge the window slides instead of shrinking: x 98 would give 74 to 122, so it
// moves back to 52 to 100. A region narrower than the span is shown whole.
TEST(MinimapWindow, StaysInsideThePlayersRegion) {
    const CMap m = make_level();
    struct Case {
        const char* what;
        int px, py;
        int x0, y0, x1, y1;
    } cases[] = {
        {"region 0, middle", 50, 30, 26, 6, 74, 54},
        {"region 0, left edge", 3, 30, 0, 6, 48, 54},
        {"region 0, bottom right corner", 98, 58, 52, 12, 100, 60},
        {"30 by 10 room", 70, 5, 60, 0, 90, 10},
        {"two rectangles of one region", 12, 41, 10, 40, 40, 58},
        {"outside the level", 100, 5, 0, 0, 0, 0},
        {"far outside the level", -2147483647, 5, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const MinimapWindow w = minimap_window(m, c.px, c.py, 48);
        EXPECT_EQ(w.x0, c.x0) << c.what;
        EXPECT_EQ(w.y0, c.y0) << c.what;
        EXPECT_EQ(w.x1, c.x1) << c.what;
        EXPECT_EQ(w.y1, c.y1) << c.what;
    }
}

// The smallest corner lies above the largest, so the box holds no cell although (50, 30) itself is
// inside the level.
TEST(MinimapWindow, RegionZeroWithoutCellsShowsNothing) {
    CMap m = make_level();
    m.region0_box[0] = m.region0_box[1] = 9999;
    m.region0_box[2] = m.region0_box[3] = -1;
    EXPECT_TRUE(minimap_window(m, 50, 30, 48).empty());
}

// The longer side fills 96 pixels: 30 by 10 gives a height of 10 * 96 / 30 = 32, with (96 - 32) /
// 2 = 32 above it. A window 48 cells wide fills the square even when it is 60 high, while 47 by 60
// keeps its shape.
TEST(MinimapPlacement, SmallWindowsKeepTheirProportions) {
    struct Case {
        int w, h;
        MinimapPlacement want;
    } cases[] = {
        {48, 48, {0, 0, 96, 96, false}},
        {48, 60, {0, 0, 96, 96, false}},
        {30, 10, {0, 32, 96, 32, true}},
        {10, 30, {32, 0, 32, 96, true}},
        {47, 60, {10, 0, 75, 96, true}},
        {20, 20, {0, 0, 96, 96, true}},
    };
    for (const auto& c : cases) {
        const MinimapPlacement p = minimap_placement(c.w, c.h);
        EXPECT_EQ(p.dx, c.want.dx) << c.w << "x" << c.h;
        EXPECT_EQ(p.dy, c.want.dy) << c.w << "x" << c.h;
        EXPECT_EQ(p.w, c.want.w) << c.w << "x" << c.h;
        EXPECT_EQ(p.h, c.want.h) << c.w << "x" << c.h;
        EXPECT_EQ(p.letterbox, c.want.letterbox) << c.w << "x" << c.h;
    }
}

// The smaller of the two ratios sets the scale. For 100 by 400 it is 505 / 400 = 1.2625, so the
// width is 126.25, cut to 126. The offset 236 fits centring the uncut width; centring 126 would
// give 237. An empty level yields all zeros.
TEST(WorldMapFit, FillsThePlayAreaAndCentres) {
    struct Case {
        int w, h, area_w, area_h;
        WorldMapFit want;
    } cases[] = {
        {400, 200, 600, 505, {0, 102, 600, 300}},  // wide: full width, moved down
        {100, 400, 600, 505, {236, 0, 126, 505}},  // tall: full height, moved right
        {600, 505, 600, 505, {0, 0, 600, 505}},
        {0, 200, 600, 505, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const WorldMapFit f = world_map_fit(c.w, c.h, c.area_w, c.area_h);
        EXPECT_EQ(f.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(f.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(f.w, c.want.w) << c.w << "x" << c.h;
        EXPECT_EQ(f.h, c.want.h) << c.w << "x" << c.h;
    }
}

// The values fit 159 + 95 * sin(phase): 159 at rest, 254 and 64 at the two peaks.
TEST(WorldMapBlink, SwingsBetween64And254) {
    EXPECT_EQ(world_map_blink(0.0f), 159);
    EXPECT_EQ(world_map_blink(1.5707964f), 254);
    EXPECT_EQ(world_map_blink(-1.5707964f), 64);
}

}  // namespace
