// Tile sheets and sprites drawn into memory pictures, probed pixel by pixel.
// The fixture pictures come from the picture generator: every cell carries
// its number in its body colour, a yellow marker on its left, a grey strip
// and a black strip (see tools/picgen/picgen.h).
#include <gtest/gtest.h>

#include <vector>

#include "core/config_file.h"
#include "display/display.h"
#include "tests/support/headless.h"
#include "tests/support/pics_folder.h"
#include "tests/support/test_display_world.h"

using headless::Rgb;
using headless::rgb_at;

namespace {

// The view is cleared to this colour before drawing, so a pixel that still has it was not drawn
// on. It is also what the ghost effect blends with.
const Rgb BACKGROUND{0, 0, 90};

// The picture generator has its own colour type; converting it lets expected colours be compared
// with probed ones.
Rgb rgb(picgen::Rgb c) { return {c.r, c.g, c.b}; }

// Each test sets up a pics folder, calls load() and draws into dsp.view_bmp, then probes single
// pixels through at(). Settings and screen size are globals, so SetUp puts them into a known state
// before load() reads them.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        client_cfg.values.clear();
        res_x = 800;
        res_y = 600;
    }
    void TearDown() override {
        dsp.release_pictures();
        client_cfg.values.clear();
    }

    // Loads the sheets of the current pics folder and lays the screen out.
    int load() {
        dsp.make_palette();
        // The result is kept while the other steps run, so a failed load, reported as 2, still
        // goes through the layout and the clearing of the view.
        const int r = dsp.load_tiles();
        dsp.load_special_pictures();
        dsp.layout();
        clear_to_color(dsp.view_bmp, makecol(BACKGROUND.r, BACKGROUND.g, BACKGROUND.b));
        return r;
    }

    // The view pixel of cell picture unit (ux, uy) (sixteenths of a cell) in
    // view cell (cx, cy), drawn at size 32 (or 64 when large).
    Rgb at(int cx, int cy, int ux, int uy, int size = 32) const {
        const int k = size / 16;
        // The added k / 2 aims inside the unit rather than at its edge. At size 32, unit (10, 8)
        // of cell (3, 2) is pixel (96 + 20 + 1, 64 + 16 + 1) = (117, 81). A size of 64 changes
        // only k: the large sprite still starts at its 32-pixel cell and reaches over the next
        // ones.
        return rgb_at(dsp.view_bmp, 32 * cx + k * ux + k / 2, 32 * cy + k * uy + k / 2);
    }

    Display dsp;
};

TEST_F(SpriteTest, SheetGeometryComesFromTheFirstSheet) {
    // A sheet is 16 cells wide, each followed by its border, so want_w is 16 * (cell + border): 16
    // * 34 = 544 for the first case.
    struct Case {
        int cell, border, rows;
        int want_w;
    } cases[] = {{32, 2, 3, 544}, {32, 1, 2, 528}, {32, 0, 2, 512}, {16, 1, 4, 272}, {16, 0, 2, 256}};
    for (const auto& c : cases) {
        picgen::GameSet set;
        set.cell = c.cell;
        set.border = c.border;
        set.sheets = 1;
        set.rows_per_sheet = c.rows;
        PicsFolder folder(set);
        ASSERT_EQ(load(), 0);
        EXPECT_EQ(dsp.sheet_cell, c.cell);
        EXPECT_EQ(dsp.sheet_border, c.border);
        ASSERT_NE(dsp.tile_sheet, nullptr);
        EXPECT_EQ(dsp.tile_sheet->w, c.want_w);
        EXPECT_EQ(dsp.tile_sheet->h, c.rows * (c.cell + c.border));
        // The overlay is doubled for 32-pixel cells.
        ASSERT_NE(dsp.overlay_sheet, nullptr);
        // For 32-pixel cells the overlay's border is halved before doubling, and the division
        // rounds down. Border 2 gives 16 * 17 * 2 = 544, the same as the tile sheet, but border 1
        // gives 16 * 16 * 2 = 512 against the sheet's 528.
        EXPECT_EQ(dsp.overlay_sheet->w, 16 * (c.cell == 16 ? 16 + c.border : 16 + c.border / 2) *
                                            (c.cell == 16 ? 1 : 2));
        // Cell 17 lands at column 1, row 1, whatever the geometry.
        dsp.draw_tile(3, 2, 17, 0, 1);
        EXPECT_EQ(picgen::cell_from_colour(at(3, 2, 10, 8).r, at(3, 2, 10, 8).g, at(3, 2, 10, 8).b), 17)
            << c.cell << "/" << c.border;
    }
}

TEST_F(SpriteTest, LaterSheetsAreRescaledAndContinueTheNumbering) {
    picgen::GameSet set;
    set.sheets = 1;
    set.rows_per_sheet = 2;  // cells 0..31 at 32 + 2
    PicsFolder folder(set);
    folder.put("btiles21.png", picgen::make_tile_sheet(16, 0, 3, 32));  // 256 wide: cells 32..79
    ASSERT_EQ(load(), 0);
    EXPECT_EQ(dsp.tile_sheet->h, 5 * 34);
    // The first, a middle and the last cell of the second sheet, whose 3 rows of 16 follow the 32
    // cells of the first.
    for (int n : {32, 50, 79}) {
        dsp.draw_tile(1, 1, n, 0, 1);
        const Rgb body = at(1, 1, 10, 8);
        EXPECT_EQ(picgen::cell_from_colour(body.r, body.g, body.b), n);
    }
}

TEST_F(SpriteTest, MissingOrOddFirstSheetFails) {
    {
        PicsFolder folder({}, false);
        EXPECT_EQ(load(), 2);
    }
    {
        PicsFolder folder;
        // A width of 600 matches none of the cell and border combinations, which give 544, 528,
        // 512, 272 or 256.
        BITMAP* odd = create_bitmap_ex(32, 600, 64);
        clear_to_color(odd, makecol32(10, 10, 10));
        folder.put("btiles20.png", odd);
        EXPECT_EQ(load(), 2);
    }
}

TEST_F(SpriteTest, Tiles32FallsBackPerSheet) {
    picgen::GameSet set;
    set.cell = 16;
    set.border = 0;
    set.sheets = 2;
    set.rows_per_sheet = 2;
    set.tiles32 = true;
    PicsFolder folder(set);
    folder.put("btiles21.32.png", nullptr);
    client_cfg.set_int("tiles32", 1);
    ASSERT_EQ(load(), 0);
    EXPECT_EQ(dsp.sheet_cell, 32);
    EXPECT_EQ(dsp.tile_sheet->h, 4 * 32);  // sheet 1 from its 16-pixel file, scaled up
    // Cell 40 is the ninth cell of sheet 1 (40 - 32 = 8), so its colour shows that the scaled
    // fallback sheet keeps its numbering.
    dsp.draw_tile(0, 0, 40, 0, 1);
    const Rgb body = at(0, 0, 10, 8);
    EXPECT_EQ(picgen::cell_from_colour(body.r, body.g, body.b), 40);
    // Loading again on the same Display must follow the changed setting, not keep the 32-pixel
    // sheet.
    client_cfg.set_int("tiles32", 0);
    ASSERT_EQ(load(), 0);
    EXPECT_EQ(dsp.sheet_cell, 16);
}

TEST_F(SpriteTest, GreyCopyKeepsTheMask) {
    PicsFolder folder;
    ASSERT_EQ(load(), 0);
    const picgen::Rgb body = picgen::cell_colour(5);
    const int m = (body.r + body.g + body.b) / 3;
    // Cells are 34 pixels apart with their border, so this is 20 pixels into cell 5, in its body
    // colour.
    const int x = 5 * 34 + 20, y = 16;
    EXPECT_EQ(rgb_at(dsp.grey_tile_sheet, x, y), (Rgb{m, m, m}));
    // The corner is see-through. Averaging the mask colour like any other would give an ordinary
    // grey, and the corner would be drawn as a solid pixel.
    EXPECT_EQ(getpixel(dsp.grey_tile_sheet, 5 * 34, 0), bitmap_mask_color(dsp.grey_tile_sheet));
}

// One sprite drawn with each of its effects; the cell's parts probed.
TEST_F(SpriteTest, SpriteEffects) {
    PicsFolder folder;
    ASSERT_EQ(load(), 0);
    // Cell 37 is column 5 of row 2, since 37 = 2 * 16 + 5.
    const int n = 37;
    const Rgb body = rgb(picgen::cell_colour(n));
    const Rgb yellow{255, 255, 0}, grey{128, 128, 128}, black{0, 0, 0};
    const int bm = (body.r + body.g + body.b) / 3;
    auto ghost_of = [](const Rgb& s, const Rgb& d) {
        // The sprite weighs 120 of 256. The shift rounds down for negative differences too: black
        // over the background's blue of 90 is -10800 >> 8 = -43, which leaves 47.
        auto ch = [](int sv, int dv) { return dv + ((sv - dv) * 120 >> 8); };
        return Rgb{ch(s.r, d.r), ch(s.g, d.g), ch(s.b, d.b)};
    };
    struct Probe {
        int ux, uy;
        Rgb want;
    };
    // The probes show which pixels each effect may touch. A tint holds one hex digit per channel
    // and colours just the grey strip: digit 8 turns 128 into 128 * 8 / 15 = 68. A glow replaces
    // just the black strip. Mode 1 averages the channels and ignores both tint and glow. A flip
    // mirrors unit 2 to unit 13.
    struct Case {
        const char* what;
        int mode, tint;
        GlowColour glow;
        bool flip, ghost;
        std::vector<Probe> probes;
    } cases[] = {
        {"plain", 0, 0, glow_none, false, false,
         {{10, 8, body}, {2, 8, yellow}, {8, 11, grey}, {8, 13, black}, {0, 0, BACKGROUND}}},
        {"flipped", 0, 0, glow_none, true, false,
         {{13, 8, yellow}, {2, 8, body}, {15, 0, BACKGROUND}}},
        {"red tint", 0, 0xF00, glow_none, false, false,
         {{8, 11, {128, 0, 0}}, {10, 8, body}, {8, 13, black}, {2, 8, yellow}}},
        {"half green tint", 0, 0x080, glow_none, false, false, {{8, 11, {0, 128 * 8 / 15, 0}}}},
        {"blue glow", 0, 0, glow_blue, false, false,
         {{8, 13, {10, 26, 80}}, {8, 11, grey}, {10, 8, body}}},
        {"material glow", 0, 0, GlowColour{90, 60, 30, 'x'}, false, false, {{8, 13, {52, 35, 17}}}},
        {"grey", 1, 0xF00, glow_blue, false, false,
         {{10, 8, {bm, bm, bm}}, {8, 11, grey}, {8, 13, black}}},
        {"ghost", 0, 0, glow_none, false, true,
         {{10, 8, ghost_of(body, BACKGROUND)}, {8, 13, ghost_of(black, BACKGROUND)},
          {0, 0, BACKGROUND}}},
    };
    for (const auto& c : cases) {
        // Without a fresh background the see-through probes would show the previous sprite, and
        // the ghost would blend with it.
        clear_to_color(dsp.view_bmp, makecol(BACKGROUND.r, BACKGROUND.g, BACKGROUND.b));
        // The 1 selects the near view. After it come ghost, large, tint, glow, flip and the half
        // to draw, where 0 means the whole sprite.
        dsp.draw_tile(2, 1, n, c.mode, 1, c.ghost, false, c.tint, c.glow, c.flip, 0);
        for (const auto& p : c.probes)
            EXPECT_EQ(at(2, 1, p.ux, p.uy), p.want) << c.what << " at unit " << p.ux << "," << p.uy;
    }
}

TEST_F(SpriteTest, RedFlashLightsTowardRed) {
    PicsFolder folder;
    ASSERT_EQ(load(), 0);
    dsp.draw_tile(2, 1, 37, 2, 1);
    const Rgb body = rgb(picgen::cell_colour(37));
    const Rgb lit = at(2, 1, 10, 8);
    // Mode 2 is checked by direction alone: red rises and green falls, while the see-through
    // corner stays untouched.
    EXPECT_GT(lit.r, body.r);
    EXPECT_LT(lit.g, body.g);
    EXPECT_EQ(at(2, 1, 0, 0), BACKGROUND);
}

TEST_F(SpriteTest, SizeHalvesAndOffsets) {
    PicsFolder folder;
    ASSERT_EQ(load(), 0);
    const Rgb body = rgb(picgen::cell_colour(9));
    // Large: 64 pixels square.
    dsp.draw_tile(1, 1, 9, 0, 1, false, true);
    EXPECT_EQ(at(1, 1, 10, 8, 64), body);
    EXPECT_EQ(at(1, 1, 8, 13, 64), (Rgb{0, 0, 0}));
    // Lower half only, in the lower half of the cell; the upper half stays.
    clear_to_color(dsp.view_bmp, makecol(BACKGROUND.r, BACKGROUND.g, BACKGROUND.b));
    dsp.draw_tile(1, 1, 9, 0, 1, false, false, 0, glow_none, false, 2);
    // The half keeps its usual place: unit row 13 appears where the whole sprite would have it,
    // and is not moved up to the cell's top.
    EXPECT_EQ(at(1, 1, 8, 13), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(1, 1, 10, 3), BACKGROUND);
    // Upper half only, in the upper half.
    clear_to_color(dsp.view_bmp, makecol(BACKGROUND.r, BACKGROUND.g, BACKGROUND.b));
    dsp.draw_tile(1, 1, 9, 0, 1, false, false, 0, glow_none, false, 1);
    // Unit row 7 is the last one of the upper half, so this probes right above the cut.
    EXPECT_EQ(at(1, 1, 10, 7), body);
    EXPECT_EQ(at(1, 1, 8, 13), BACKGROUND);
    // The sprite offsets move every sprite.
    clear_to_color(dsp.view_bmp, makecol(BACKGROUND.r, BACKGROUND.g, BACKGROUND.b));
    // The offsets are in pixels: 32 right and 32 up moves the sprite from cell (1, 1) to cell (2,
    // 0).
    dsp.sprite_dx = 32;
    dsp.sprite_dy = -32;
    dsp.draw_tile(1, 1, 9, 0, 1);
    dsp.sprite_dx = dsp.sprite_dy = 0;
    EXPECT_EQ(at(2, 0, 10, 8), body);
    EXPECT_EQ(at(1, 1, 10, 8), BACKGROUND);
}

TEST_F(SpriteTest, FarViewIgnoresEffects) {
    PicsFolder folder;
    ASSERT_EQ(load(), 0);
    // The 2 selects the far view, where cells are 16 pixels apart, so cell (4, 2) starts at (64,
    // 32). Ghost, tint, glow and flip are all passed to show that they have no effect here.
    dsp.draw_tile(4, 2, 9, 0, 2, true, false, 0xF00, glow_blue, true, 0);
    // A 16-pixel picture at (64, 32): unflipped, untinted, no glow, not ghosted.
    EXPECT_EQ(rgb_at(dsp.view_bmp, 64 + 10, 32 + 8), rgb(picgen::cell_colour(9)));
    EXPECT_EQ(rgb_at(dsp.view_bmp, 64 + 2, 32 + 8), (Rgb{255, 255, 0}));
    EXPECT_EQ(rgb_at(dsp.view_bmp, 64 + 8, 32 + 11), (Rgb{128, 128, 128}));
    EXPECT_EQ(rgb_at(dsp.view_bmp, 64 + 8, 32 + 13), (Rgb{0, 0, 0}));
    // 20 pixels in is past the 16-pixel picture, so nothing may be drawn there.
    EXPECT_EQ(rgb_at(dsp.view_bmp, 64 + 20, 32 + 8), BACKGROUND);
}

TEST_F(SpriteTest, CellsOutsideTheSheetDrawNothing) {
    PicsFolder folder;
    ASSERT_EQ(load(), 0);
    const int cells = 16 * (dsp.tile_sheet->h / 34);
    // These are the first cell past the end, the last one of that missing row, and far larger
    // numbers. The largest int matters because multiplying it up to a pixel position before a
    // range check would overflow.
    for (int n : {cells, cells + 15, 100000, 0x7fffffff}) {
        dsp.draw_tile(1, 1, n, 0, 1);
        dsp.draw_tile(1, 1, n, 0, 4);
    }
    dsp.draw_overlay(1, 1, 7, 1000, false, false, false);
    dsp.draw_overlay(1, 1, 7, -1000, false, false, false);
    dsp.draw_overlay(1, 1, 8, 0, false, false, false);
    dsp.draw_special_icon(1, 1, 250, 0);
    dsp.draw_effect_icon(1, 1, 1000);
    // The area covers the 3 by 3 cells around the target, so a drawing that strays into a
    // neighbouring cell is caught too.
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) ASSERT_EQ(rgb_at(dsp.view_bmp, x, y), BACKGROUND) << x << "," << y;
}

TEST_F(SpriteTest, FireAndSparkleGlowsSpawnParticles) {
    PicsFolder folder;
    ASSERT_EQ(load(), 0);
    struct Spawn {
        int kind, x, y, level, life, colour;
    };
    std::vector<Spawn> spawned;
    test_world().player_cell = [](int& x, int& y, int& level) {
        x = 50;
        y = 60;
        level = 3;
    };
    // Always drawing 0 makes the result repeatable: every black pixel spawns a particle, and lives
    // and positions have fixed values.
    test_world().random_below = [](int) { return 0; };
    test_world().add_particle = [&](int kind, int x, int y, int level, int life, int colour) {
        spawned.push_back({kind, x, y, level, life, colour});
    };
    dsp.draw_tile(2, 1, 37, 0, 1, false, false, 0, glow_fire);
    // Every black pixel of the cell: the 2 by 12 unit strip, 4 by 24 pixels.
    ASSERT_EQ(spawned.size(), 96u);
    EXPECT_EQ(spawned[0].kind, 3);
    // View cells count from the view's corner, which lies view_radius cells before the player.
    // View cell (2, 1) with the player at (50, 60) is therefore map cell (50 - view_radius + 2, 60
    // - view_radius + 1).
    EXPECT_EQ(spawned[0].x, 50 - view_radius + 2);
    EXPECT_EQ(spawned[0].y, 60 - view_radius + 1);
    EXPECT_EQ(spawned[0].level, 3);
    EXPECT_EQ(spawned[0].life, 20);
    EXPECT_EQ(at(2, 1, 8, 13), (Rgb{0, 0, 0}));  // the pixel stays black
    // The sparkle's colour is 0xRRGGBB white whatever depth the screen has.
    for (int depth : {32, 16, 15}) {
        // The 96 spawns must come from this depth alone.
        spawned.clear();
        set_color_depth(depth);
        dsp.draw_tile(2, 1, 37, 0, 1, false, false, 0, glow_sparkle);
        // The depth is global and is restored before the assertion, because a failing ASSERT
        // leaves the test at once and later tests would run at the wrong depth.
        set_color_depth(32);
        ASSERT_EQ(spawned.size(), 96u) << depth;
        EXPECT_EQ(spawned[0].kind, 5);
        EXPECT_EQ(spawned[0].life, 600);
        EXPECT_EQ(spawned[0].colour, 0xffffff) << depth;
    }
}

TEST_F(SpriteTest, SpecialPictureIconsAndPointers) {
    PicsFolder folder;
    ASSERT_EQ(load(), 0);
    dsp.draw_effect_icon(1, 1, 10);
    EXPECT_EQ(rgb_at(dsp.view_bmp, 32 + 20, 32 + 25), rgb(picgen::icon_colour(10)));
    dsp.draw_effect_icon_at(100.7, 200.2, 3);
    EXPECT_EQ(rgb_at(dsp.view_bmp, 100 + 20, 200 + 25), rgb(picgen::icon_colour(3)));
    // Pointers are stored in another order than the picture's kinds. In the probed entries the
    // kind is 3 - i, wrapped into 0 to 7, so index 0 is kind 3, 2 is kind 1 and 7 is kind 4. The
    // second eight add 10: index 8 is kind 13 and 15 is kind 14.
    struct Case {
        BITMAP* pointer;
        int kind;
    } cases[] = {{dsp.direction_pointers[0], 3},  {dsp.direction_pointers[2], 1},
                 {dsp.direction_pointers[7], 4},  {dsp.direction_pointers[8], 13},
                 {dsp.direction_pointers[15], 14}, {dsp.plain_pointers[0], -2},
                 {dsp.plain_pointers[1], -3},      {dsp.plain_pointers[2], -4}};
    for (const auto& c : cases) {
        ASSERT_NE(c.pointer, nullptr);
        EXPECT_EQ(rgb_at(c.pointer, 8, 8), rgb(picgen::pointer_colour(c.kind))) << c.kind;
    }
    EXPECT_EQ(dsp.mouse_sprite, dsp.plain_pointers[1]);
}

TEST_F(SpriteTest, MissingSpecialPictureLeavesSeeThroughPointers) {
    PicsFolder folder;
    folder.put("special.png", nullptr);
    ASSERT_EQ(load(), 0);
    EXPECT_EQ(dsp.special_pic, nullptr);
    // The pointers exist even without their picture, filled with the mask colour, so code that
    // draws one needs no null check.
    for (BITMAP* p : dsp.direction_pointers) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(getpixel(p, 8, 8), bitmap_mask_color(p));
    }
    ASSERT_NE(dsp.mouse_sprite, nullptr);
    dsp.draw_effect_icon(1, 1, 2);
    EXPECT_EQ(rgb_at(dsp.view_bmp, 32 + 20, 32 + 25), BACKGROUND);
}

TEST_F(SpriteTest, CrosshairBrackets) {
    PicsFolder folder;
    for (bool large : {false, true}) {
        // The setting takes effect when the pictures are loaded, so each pass loads again.
        client_cfg.set_int("large_crosshair", large ? 1 : 0);
        ASSERT_EQ(load(), 0);
        BITMAP* c = dsp.crosshair[2];
        ASSERT_NE(c, nullptr);
        const int mask = bitmap_mask_color(c);
        EXPECT_EQ(rgb_at(c, 0, 0), (Rgb{255, 222, 0}));
        // The bracket's arm is 5 pixels long: pixels 0 to 4 are coloured and pixel 5 is
        // see-through.
        EXPECT_EQ(rgb_at(c, 4, 0), (Rgb{255, 222, 0}));
        EXPECT_EQ(getpixel(c, 5, 0), mask);
        EXPECT_EQ(getpixel(c, 31, 10), mask);
        EXPECT_EQ(getpixel(c, 15, 15), mask);
        // Pixel (1, 1) is set just for the large crosshair, whose lines are thicker than one
        // pixel.
        EXPECT_EQ(getpixel(c, 1, 1) == mask, !large);
        EXPECT_EQ(rgb_at(dsp.crosshair[0], 31, 31), (Rgb{255, 255, 255}));
        EXPECT_EQ(rgb_at(dsp.crosshair[1], 0, 31), (Rgb{51, 153, 255}));
    }
}

TEST_F(SpriteTest, MeanTileColourLeavesMaskOut) {
    PicsFolder folder;
    ASSERT_EQ(load(), 0);
    // The picture starts out entirely in the mask colour. The left tile is then painted over in
    // two equal halves, while the right one stays fully see-through.
    auto pic = headless::make(32, 64, 32, makecol32(255, 0, 255));
    rectfill(pic.get(), 0, 0, 31, 15, makecol32(100, 50, 20));
    rectfill(pic.get(), 0, 16, 31, 31, makecol32(50, 150, 40));
    const int plain = dsp.mean_tile_colour(pic.get(), 0, 0, false);
    // Equal halves give the plain mean: (100 + 50) / 2 = 75, (50 + 150) / 2 = 100 and (20 + 40) /
    // 2 = 30.
    EXPECT_EQ((Rgb{getr32(plain), getg32(plain), getb32(plain)}), (Rgb{75, 100, 30}));
    const int halved = dsp.mean_tile_colour(pic.get(), 0, 0, true);
    // Halving rounds down, so 75 becomes 37.
    EXPECT_EQ((Rgb{getr32(halved), getg32(halved), getb32(halved)}), (Rgb{37, 50, 15}));
    // A tile with no visible pixel has nothing to average and gives black, as does a position
    // outside the picture.
    EXPECT_EQ(dsp.mean_tile_colour(pic.get(), 32, 0, false), dsp.col_black);
    EXPECT_EQ(dsp.mean_tile_colour(pic.get(), 100, 100, false), dsp.col_black);
}

}  // namespace
