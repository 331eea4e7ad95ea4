// The minimap and the world map drawn into memory pictures.
#include <gtest/gtest.h>

#include "tests/support/view_entries.h"
#include "tests/support/headless.h"
#include "display/display.h"
#include "display/minimap.h"
#include "state/cmap.h"
#include "state/fov_list.h"
#include "state/player.h"

namespace {

using headless::Rgb;
using headless::rgb_at;

const Rgb BACKGROUND{17, 17, 17};
const Rgb BLACK{0, 0, 0};
const Rgb RED{254, 0, 0};
const Rgb BRICK{229, 101, 59};
const Rgb GOLD{255, 222, 0};

// A 60 by 60 level of region 0 with a small room of region 1 in it and a
// 30 by 10 room of region 2 below; the player on level 4.
class MapPictures : public ::testing::Test {
protected:
    void SetUp() override {
        headless::start();
        d.make_palette();
        d.minimap_bmp = create_bitmap(250, 250);
        clear_to_color(d.minimap_bmp, makecol(255, 0, 255));
        d.minimap_x = 400;
        d.minimap_y = 100;
        d.names_font = font;
        d.main_font = font;
        screen_pic = headless::make(32, 640, 300, makecol(90, 90, 90));
        d.automap_seen.assign(250u * 250u, 0);
        cmap.set_size(60, 60, false);
        cmap.regions.clear();
        cmap.set_region(40, 40, 47, 47, 1);
        cmap.set_region(0, 50, 29, 59, 2);
        cmap.region0_box[0] = cmap.region0_box[1] = 0;
        cmap.region0_box[2] = 59;
        cmap.region0_box[3] = 49;
        cmap.name = "Deep_Woods";
        g_fov.clear();
        me.x = 24;
        me.y = 24;
        me.map_level = 4;
    }
    void TearDown() override {
        destroy_bitmap(d.minimap_bmp);
        d.minimap_bmp = nullptr;
        if (world_map_bmp) destroy_bitmap(world_map_bmp);
        world_map_bmp = nullptr;
        if (d.tile_sheet) destroy_bitmap(d.tile_sheet);
        d.tile_sheet = nullptr;
        if (d.view_bmp) destroy_bitmap(d.view_bmp);
        d.view_bmp = nullptr;
        d.names_font = d.main_font = nullptr;
        d.automap_seen.clear();
        g_fov.clear();
        cmap.regions.clear();
    }
    void seen(int x, int y, int code) { d.automap_seen[static_cast<std::size_t>(x) * 250u + y] = static_cast<unsigned char>(code); }
    void creature(int x, int y, int level) {
        FovEntry e;
        e.id = 100 + static_cast<int>(g_fov.size());
        e.x = x;
        e.y = y;
        e.map_level = level;
        add_view_entry(g_fov, e);
    }
    // The screen pixel in the middle of a cell of a 48 by 48 window that
    // starts at cell (0, 0): two pixels a cell.
    Rgb cell(int x, int y) { return rgb_at(screen_pic.get(), 400 + 2 * x, 100 + 2 * y); }

    headless::Bitmap screen_pic;
};

TEST_F(MapPictures, MinimapColoursCellsByTheirAutomapCode) {
    struct Case {
        int x, y, code;
        Rgb want;
    } cases[] = {
        {1, 1, 0, BACKGROUND},       {2, 1, 1, {58, 42, 36}},  {3, 1, 2, {129, 119, 102}},
        {4, 1, 3, {19, 29, 109}},    {5, 1, 4, RED},           {6, 1, 5, GOLD},
        {7, 1, 6, {0, 123, 0}},      {8, 1, 7, BACKGROUND},    {9, 1, 200, BACKGROUND},
        {41, 41, 1, BACKGROUND},  // seen, but in another region
    };
    for (const auto& c : cases) seen(c.x, c.y, c.code);
    d.draw_minimap(screen_pic.get());
    for (const auto& c : cases) EXPECT_EQ(cell(c.x, c.y), c.want) << "code " << c.code << " at " << c.x;
}

TEST_F(MapPictures, MinimapMarksThePlayerAndTheCreaturesOfHisLevelAndRegion) {
    creature(10, 10, 4);
    creature(14, 10, 3);   // another level
    creature(44, 44, 4);   // another region
    creature(2147483647, 10, 4);  // off the level: nothing, and no overflow
    d.draw_minimap(screen_pic.get());
    EXPECT_EQ(cell(24, 24), RED);
    EXPECT_EQ(cell(25, 24), RED);  // a plus sign in a large window
    EXPECT_EQ(cell(24, 23), RED);
    EXPECT_EQ(cell(25, 25), BACKGROUND);
    EXPECT_EQ(cell(10, 10), BRICK);
    EXPECT_EQ(cell(10, 11), BRICK);
    EXPECT_EQ(cell(14, 10), BACKGROUND);
    EXPECT_EQ(cell(44, 44), BACKGROUND);
}

TEST_F(MapPictures, SmallRoomIsLetterboxedOnBlack) {
    me.x = 5;
    me.y = 55;
    seen(7, 55, 1);
    d.draw_minimap(screen_pic.get());
    BITMAP* s = screen_pic.get();
    // 30 by 10 cells: 96 by 32 pixels, 32 down, on black.
    EXPECT_EQ(rgb_at(s, 400 + 50, 100 + 10), BLACK);
    EXPECT_EQ(rgb_at(s, 400 + 50, 100 + 31), BLACK);
    EXPECT_EQ(rgb_at(s, 400 + 50, 100 + 32), BACKGROUND);
    EXPECT_EQ(rgb_at(s, 400 + 50, 100 + 63), BACKGROUND);
    EXPECT_EQ(rgb_at(s, 400 + 50, 100 + 64), BLACK);
    // 3.2 pixels a cell: cell (5, 5) of the room covers x 16..19, y 48..51;
    // 30 cells wide is more than 20, so the player is a plus sign.
    EXPECT_EQ(rgb_at(s, 400 + 17, 100 + 49), RED);
    EXPECT_EQ(rgb_at(s, 400 + 17, 100 + 46), RED);
    EXPECT_EQ(rgb_at(s, 400 + 24, 100 + 49), Rgb({58, 42, 36}));
}

TEST_F(MapPictures, WindowOf20CellsShowsThePlayerAsOnePixel) {
    cmap.set_region(40, 52, 59, 59, 3);  // 20 by 8
    me.x = 45;
    me.y = 55;
    d.draw_minimap(screen_pic.get());
    BITMAP* s = screen_pic.get();
    // 4.8 pixels a cell, 38 high and 29 down: cell (5, 3) of the room.
    EXPECT_EQ(rgb_at(s, 400 + 26, 100 + 29 + 16), RED);
    EXPECT_EQ(rgb_at(s, 400 + 31, 100 + 29 + 16), BACKGROUND);
    EXPECT_EQ(rgb_at(s, 400 + 26, 100 + 29 + 11), BACKGROUND);
}

TEST_F(MapPictures, MinimapCaptionIsTheLevelNameAboveTheSquare) {
    d.draw_minimap(screen_pic.get());
    BITMAP* s = screen_pic.get();
    int white = 0, left = 9999;
    for (int y = 89; y < 97; ++y)
        for (int x = 300; x < 500; ++x)
            if (rgb_at(s, x, y) == Rgb({255, 255, 255})) {
                ++white;
                left = std::min(left, x);
            }
    EXPECT_GT(white, 0);
    EXPECT_GE(left, 496 - 10 * 8);  // "Deep Woods", right-aligned to the square's edge
}

// A tile sheet of 32-pixel cells, cell n filled with (n * 10, 100, 200).
void make_sheet(int cells) {
    d.sheet_cell = 32;
    d.sheet_border = 0;
    d.tile_sheet = create_bitmap(16 * 32, (cells / 16 + 1) * 32);
    for (int n = 0; n < cells; ++n)
        rectfill(d.tile_sheet, (n % 16) * 32, (n / 16) * 32, (n % 16) * 32 + 31, (n / 16) * 32 + 31,
                 makecol(n * 10, 100, 200));
    d.map_tile_base.assign(MAP_TILE_COUNT, -1);
}

TEST_F(MapPictures, WorldMapShowsSeenCellsByTheirTiles) {
    make_sheet(20);
    d.map_tile_base[300] = 3;
    d.map_tile_base[126] = 12;  // the water tile
    struct Case {
        int x, y;
        unsigned tile;
        int code;
        Rgb want;
    } cases[] = {
        {2, 2, 300, 1, {30, 100, 200}},
        {3, 2, 300, 0, BLACK},                  // not seen
        {42, 42, 300, 1, {15, 50, 100}},        // another region: half
        {4, 2, 60, 5, GOLD},                    // marked terrain
        {43, 42, 60, 5, {127, 111, 0}},
        {5, 2, 132, 3, {120, 100, 200}},        // water shows the water tile
        {44, 42, 143, 3, {120, 100, 200}},      // not halved
    };
    for (const auto& c : cases) {
        cmap.set_tile(c.x, c.y, c.tile);
        seen(c.x, c.y, c.code);
    }
    d.draw_world_map(true);
    ASSERT_NE(world_map_bmp, nullptr);
    EXPECT_EQ(world_map_bmp->w, 240);
    EXPECT_EQ(world_map_bmp->h, 240);
    for (const auto& c : cases) {
        EXPECT_EQ(rgb_at(world_map_bmp, 4 * c.x, 4 * c.y), c.want) << c.x << "," << c.y;
        EXPECT_EQ(rgb_at(world_map_bmp, 4 * c.x + 3, 4 * c.y + 3), c.want) << c.x << "," << c.y;
    }
}

TEST_F(MapPictures, WorldMapFillsThePlayAreaWithBlinkingDots) {
    cmap.set_size(100, 50, false);
    cmap.regions.clear();
    make_sheet(4);
    d.view_bmp = create_bitmap(640, 520);
    clear_to_color(d.view_bmp, makecol(255, 0, 255));
    d.play_w = 600;
    d.play_h = 505;
    creature(30, 20, 4);
    creature(60, 20, 3);
    creature(-2147483647, 20, 4);
    d.draw_world_map(true);
    world_map_phase = 1.5707964f - 0.2f;  // the next drawing blinks at its brightest
    d.draw_world_map(false);
    BITMAP* v = d.view_bmp;
    EXPECT_EQ(rgb_at(v, 300, 101), BLACK);
    EXPECT_EQ(rgb_at(v, 599, 504), BLACK);
    EXPECT_EQ(rgb_at(v, 600, 504), Rgb({255, 0, 255}));  // outside the play area
    // 400 by 200 stretched by 1.5, 102 down: cell (24, 24) at (144, 246).
    EXPECT_EQ(rgb_at(v, 146, 102 + 146), Rgb({254, 0, 0}));
    EXPECT_EQ(rgb_at(v, 182, 102 + 122), Rgb({0, 254, 0}));
    EXPECT_EQ(rgb_at(v, 362, 102 + 122), BLACK);
}

TEST_F(MapPictures, WorldMapOfNoLevelIsEmpty) {
    cmap.width = cmap.height = 0;
    d.draw_world_map(true);
    EXPECT_EQ(world_map_bmp, nullptr);
    d.draw_world_map(false);  // nothing to show, nothing drawn
}

}  // namespace
