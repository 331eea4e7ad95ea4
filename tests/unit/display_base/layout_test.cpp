/*
 * Checks the arithmetic that places the parts of the screen, with no display or picture loaded.
 * Worked examples fix exact numbers for chosen window sizes, and a sweep over the resolution table
 * then tests rules that have to hold whatever the numbers are. Smaller tables cover the offered
 * modes, the clean-up of sizes from settings, tile sheet widths and the widget hit test, which
 * reads the globals res_x and res_y.
 */
#include "display/layout_math.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(OfferedModes, FollowTheDesktop) {
    struct Case {
        bool known;
        int w, h;
        std::vector<int> want;
    } cases[] = {
        {true, 1366, 768, {0, 2, 9}},  // 1024x768 is not lower than 768
        {true, 1920, 1080, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}},  // not 1366
        {true, 1024, 768, {0, 1}},
        {true, 800, 600, {0}},
        {true, 640, 480, {}},
        {false, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    for (const auto& c : cases) EXPECT_EQ(offered_modes_for(c.known, c.w, c.h), c.want) << c.w << "x" << c.h;
}

TEST(Layout, WorkedExamples) {
    struct Case {
        int w, h;
        bool large;
        int tile, radius;
    } cases[] = {
        {800, 600, false, 32, 10},   {1024, 768, false, 48, 10}, {1280, 1024, false, 64, 10},
        {1366, 768, false, 48, 13},  {1920, 1080, false, 64, 15}, {1200, 650, false, 48, 12},
        {1100, 680, true, 48, 8},    {1700, 600, false, 64, 13},  {4000, 3000, false, 64, 15},
        {800, 600, true, 32, 7},     {1160, 650, false, 32, 15},
    };
    for (const auto& c : cases) {
        LayoutInput in;
        in.res_x = c.w;
        in.res_y = c.h;
        in.large_statbox = c.large;
        const LayoutResult r = compute_layout(in);
        EXPECT_EQ(r.tile_size, c.tile) << c.w << "x" << c.h;
        EXPECT_EQ(r.view_radius, c.radius) << c.w << "x" << c.h;
        // The view is measured at 32 pixels a tile whatever tile_size is: radius 10 gives 19
        // tiles, or 608 pixels. Scaling to tile_size comes afterwards.
        EXPECT_EQ(r.view_w, (2 * c.radius - 1) * 32);
    }
}

// The size is left at the LayoutInput default, so this test also pins that default. The 608-pixel
// view is centred on the play area, (568 - 608) / 2 = -20, and so is the skin, (568 - 200) / 2 =
// 184.
TEST(Layout, EightHundredBySixHundred) {
    LayoutInput in;
    in.skin_w = 200;
    in.skin_h = 40;
    LayoutResult r = compute_layout(in);
    EXPECT_EQ(r.play_w, 568);
    EXPECT_EQ(r.msgbox_w, 470);
    EXPECT_EQ(r.play_h, 505);
    EXPECT_EQ(r.msg_line_chars, 58);
    EXPECT_EQ(r.view_dst_x, -20);
    EXPECT_EQ(r.view_dst_y, -47);
    EXPECT_EQ(r.minimap_x, 472);
    EXPECT_EQ(r.minimap_y, 505);
    EXPECT_EQ(r.skin_x, 184);
    EXPECT_EQ(r.hotbar_shown, 8);
    // Eight buttons 34 wide, 10 apart, centred over the 568-pixel play area.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(r.hotbar_y[i], 461);
        // Eight buttons span 44 * 8 - 10 = 342 pixels, since the last has no gap after it; half of
        // that is 171, so the first x is 113.
        EXPECT_EQ(r.hotbar_x[i], 284 + 44 * i - 171);
    }
    in.large_message_font = true;
    in.large_message_font_option = true;
    r = compute_layout(in);
    EXPECT_EQ(r.msg_line_chars, 51);
    EXPECT_EQ(r.hotbar_y[0], 461 - 75);
    in.hotbar_top = true;
    in.command_hotbar = true;
    r = compute_layout(in);
    EXPECT_EQ(r.hotbar_shown, 16);
    EXPECT_EQ(r.hotbar_y[15], 47);
    EXPECT_EQ(r.hotbar_x[0], 284 - (44 * 16 - 10) / 2);
}

// Every size the resolution menu can offer, with either side panel: the
// parts of the screen fit, nothing has a negative size, the view reaches
// the side panel.
TEST(Layout, EveryOfferedSizeFits) {
    std::vector<ScreenSize> sizes(resolution_table, resolution_table + RESOLUTION_COUNT);
    // The smallest sizes a settings file may ask for.
    sizes.push_back({MIN_SCREEN_W, MIN_SCREEN_H});
    sizes.push_back({700, 520});
    for (const ScreenSize& size : sizes)
        for (bool large : {false, true})
            for (bool big_font : {false, true}) {
                LayoutInput in;
                in.res_x = size.w;
                in.res_y = size.h;
                in.large_statbox = large;
                in.large_message_font = big_font;
                const LayoutResult r = compute_layout(in);
                SCOPED_TRACE(std::to_string(in.res_x) + "x" + std::to_string(in.res_y) +
                             (large ? " large" : "") + (big_font ? " font" : ""));
                EXPECT_GT(r.msgbox_w, 0);
                EXPECT_GE(r.msg_line_chars, 3);
                EXPECT_LE(r.view_radius, 15);
                EXPECT_GE(r.view_radius, 2);
                EXPECT_LE(r.view_dst_x, 0);
                // The scaled view covers the play area's width.
                EXPECT_GE(r.view_dst_x + r.view_w * r.tile_size / 32, r.play_w);
                EXPECT_EQ(r.play_w + r.statbox_w, in.res_x);
                EXPECT_EQ(r.minimap_x + 96, r.play_w);
            }
}

// A zero height falls back to 600 alone, so 1024x0 keeps its width. Other unusable values replace
// the whole pair: 639x480 and 640x479 miss the minimum by one, and 1024x8193 is too tall.
TEST(Layout, ResolutionFromSettingsIsSanitised) {
    struct Case {
        int w, h, want_w, want_h;
    } cases[] = {{0, 0, 800, 600},       {1024, 0, 1024, 600},   {320, 200, 800, 600},
                 {1024, 500, 1024, 500}, {640, 480, 640, 480},   {700, 520, 700, 520},
                 {639, 480, 800, 600},   {640, 479, 800, 600},   {-5, 700, 800, 600},
                 {100000, 768, 800, 600}, {1024, 8193, 800, 600}, {1920, 1080, 1920, 1080}};
    for (const auto& c : cases) {
        const ScreenSize s = sanitize_resolution(c.w, c.h);
        EXPECT_EQ(s.w, c.want_w) << c.w << "x" << c.h;
        EXPECT_EQ(s.h, c.want_h) << c.w << "x" << c.h;
    }
    EXPECT_EQ(usable_depth(24), 32);
    EXPECT_EQ(usable_depth(16), 16);
}

// A sheet holds 16 cells across, each followed by its border, so the width is 16 * (cell +
// border): 528 = 16 * (32 + 1). When a width is refused, the geometry is not checked.
TEST(SheetGeometry, ByWidth) {
    struct Case {
        int width;
        bool ok;
        int cell, border;
    } cases[] = {{256, true, 16, 0}, {272, true, 16, 1}, {512, true, 32, 0}, {528, true, 32, 1},
                 {544, true, 32, 2}, {600, false, 0, 0}, {0, false, 0, 0},   {-256, false, 0, 0}};
    for (const auto& c : cases) {
        SheetGeometry g{0, 0};
        EXPECT_EQ(sheet_geometry_for_width(c.width, g), c.ok) << c.width;
        if (c.ok) {
            EXPECT_EQ(g.cell, c.cell);
            EXPECT_EQ(g.border, c.border);
        }
    }
}

}  // namespace

#include "display/screen.h"
#include "display/widget.h"

namespace {

// The far edges are exclusive: a 34-pixel widget at 100 covers 100 to 133, and 134 is outside. A
// disabled widget contains no point, even one within its rectangle.
TEST(Widget, PointTestCountsNegativePositionsFromTheFarEdges) {
    res_x = 800;
    res_y = 600;
    Widget w;
    w.w = 34;
    w.h = 34;
    struct Case {
        int x, y, px, py;
        bool disabled, want;
    } cases[] = {
        {100, 461, 100, 461, false, true},  {100, 461, 133, 494, false, true},
        {100, 461, 134, 461, false, false}, {100, 461, 100, 495, false, false},
        {100, 461, 99, 470, false, false},  {100, 461, 110, 470, true, false},
        {-40, -40, 759, 559, false, true},  // -40 + 800 - 1
        {-40, -40, 758, 559, false, false},
    };
    for (const auto& c : cases) {
        w.x = c.x;
        w.y = c.y;
        w.disabled = c.disabled;
        EXPECT_EQ(w.contains_point(c.px, c.py), c.want) << c.x << "," << c.y << " " << c.px << "," << c.py;
    }
}

}  // namespace
