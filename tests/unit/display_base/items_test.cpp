// Items, map tiles, icons and held objects drawn from generated sheets and
// small hand-made item and tile tables.
#include <allegro.h>
#include <gtest/gtest.h>

#include <memory>

#include "core/config_file.h"
#include "data/item.h"
#include "data/item_data.h"
#include "data/tiles.h"
#include "display/display.h"
#include "tests/support/headless.h"
#include "tests/support/pics_folder.h"
#include "state/cmap.h"
#include "tests/support/test_display_world.h"

using headless::Rgb;
using headless::rgb_at;

namespace {

// A blue that differs from black tells an untouched pixel from one painted black. Yellow marks one
// side of a generated picture, at unit column 2 as stored and at 13 when mirrored, so it shows
// which way round a cell was drawn.
const Rgb BACKGROUND{0, 0, 90};
const Rgb YELLOW{255, 255, 0};

// Tests edit the global tables tiledata, wl and cmap, mostly through record and sprite, then draw
// into dsp.view_bmp and read it back with at, cell_at and overlay_at. The tables outlive the
// fixture, so a change made to them has to be undone in TearDown or it leaks into later tests.
class ItemDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        client_cfg.values.clear();
        res_x = 800;
        res_y = 600;
        // The copy is taken before a test can edit tiledata. clear_view comes last because it
        // paints on dsp.view_bmp. If load_tiles fails, the ASSERT ends SetUp, and GoogleTest skips
        // the test body but still runs TearDown.
        saved_tiles = std::make_unique<Tiles>(tiledata);
        folder = std::make_unique<PicsFolder>();
        dsp.make_palette();
        ASSERT_EQ(dsp.load_tiles(), 0);
        dsp.layout();
        clear_view();
    }
    void TearDown() override {
        dsp.release_pictures();
        tiledata = *saved_tiles;
        for (int b : used) wl.records[static_cast<size_t>(b)].reset();
        wl.material_colours.assign(MATERIAL_COUNT, 0);
        cmap.set_size(1, 1, false);
        folder.reset();
    }
    void clear_view() { clear_to_color(dsp.view_bmp, makecol(BACKGROUND.r, BACKGROUND.g, BACKGROUND.b)); }

    // Replaces whatever record the base had and notes the base for TearDown. The returned
    // reference stays good until the same base is recorded again or the test ends, so its fields
    // can be set after calls for other bases.
    ItemRecord& record(int base, char type) {
        wl.records[static_cast<size_t>(base)] = std::make_unique<ItemRecord>(base, "thing", type);
        used.push_back(base);
        return *wl.records[static_cast<size_t>(base)];
    }
    void sprite(int code, int cell, bool mirrored = false) {
        tiledata.tiles[static_cast<size_t>(code)].sprite = cell;
        tiledata.tiles[static_cast<size_t>(code)].mirrored = mirrored;
    }
    // Probes count in units of a 16 by 16 picture, each k pixels wide, and k / 2 aims inside the
    // unit. Unit (10, 8) of cell (1, 1) is pixel (32 + 20 + 1, 32 + 16 + 1) = (53, 49). Without b
    // it reads dsp.view_bmp; ox and oy move the origin for icons.
    Rgb at(int cx, int cy, int ux, int uy, BITMAP* b = nullptr, int ox = 0, int oy = 0, int k = 2) const {
        return rgb_at(b ? b : dsp.view_bmp, ox + 32 * cx + k * ux + k / 2, oy + 32 * cy + k * uy + k / 2);
    }
    int cell_at(int cx, int cy) const {
        const Rgb c = at(cx, cy, 10, 8);
        return picgen::cell_from_colour(c.r, c.g, c.b);
    }
    // Overlay column and row at a probe, or (-1, -1).
    std::pair<int, int> overlay_at(int cx, int cy, int ux, int uy) const {
        const Rgb c = at(cx, cy, ux, uy);
        int col = -1, row = -1;
        if (!picgen::overlay_from_colour(c.r, c.g, c.b, col, row)) return {-1, -1};
        return {col, row};
    }

    Display dsp;
    std::unique_ptr<Tiles> saved_tiles;
    std::unique_ptr<PicsFolder> folder;
    std::vector<int> used;
};

TEST_F(ItemDrawing, GlowColours) {
    record(10, 'x');
    record(11, 'G');
    record(372, 'x');
    ItemRecord& named = record(1100, 'W');
    named.named = true;
    ItemRecord& special = record(1101, 'W');
    special.named = true;
    special.parent = 1116;
    // Material colours are 12 bits, one hex digit a channel, and a digit widens by 17, so 0xF00
    // becomes 255, 0, 0. Material 3 reaches the glow of item 372 but must not give one to the
    // ordinary item 10.
    wl.material_colours[3] = 0xF00;

    auto with = [](Item i, std::uint32_t extra1, const char* text = "") {
        i.extra1 |= extra1;
        i.text = text;
        return i;
    };
    Item blessed = make_code(372, 0, 0, 0);
    blessed.code |= ITEM_BIT_BLESSED;
    // For the named item the low byte of extra1 is the prefix and the three hex digits above it
    // are a tint: 0xF8000 has F, 8, 0 and gives 255, 136, 0. The marked text outranks prefix 144,
    // giving violet instead of green, and parent 1116 suppresses the glow.
    struct Case {
        const char* what;
        Item item;
        GlowColour want;
    } cases[] = {
        {"material 22", make_code(10, 22, 0, 0), glow_fire},
        {"material 23", make_code(10, 23, 0, 0), glow_sparkle},
        {"gem of quality", make_code(11, 0, 15, 5), glow_sparkle},
        {"gem without quality", make_code(11, 0, 15, 0), glow_none},
        {"big, no text", make_code(0x700, 0, 0, 0), glow_none},
        {"big with text", with(make_code(0x700, 0, 0, 0), 0, "Ring"), glow_violet},
        {"0x600", make_code(0x600, 0, 0, 0), glow_blue},
        {"0x600 with text", with(make_code(0x600, 0, 0, 0), 0, "x"), glow_sky},
        {"named, tinted", with(make_code(1100, 0, 0, 0), 0xF8000), GlowColour{255, 136, 0, 0}},
        {"named, prefix 144", with(make_code(1100, 0, 0, 0), 0x90), glow_green},
        {"named, prefix 80", with(make_code(1100, 0, 0, 0), 0x50), glow_amber},
        {"named, prefix 16", with(make_code(1100, 0, 0, 0), 0x10), glow_red},
        {"named, marked text", with(make_code(1100, 0, 0, 0), 0x90, "Sting_"), glow_violet},
        {"named, no prefix", make_code(1100, 0, 0, 0), glow_purple},
        {"named with parent 1116", make_code(1101, 0, 0, 0), glow_none},
        {"372 blessed", blessed, GlowColour{209, 185, 255, 1}},
        {"372 of a coloured material", make_code(372, 3, 0, 0), GlowColour{255, 0, 0, 'x'}},
        {"372 plain", make_code(372, 0, 0, 0), glow_none},
        {"ordinary", make_code(10, 3, 0, 0), glow_none},
    };
    for (const auto& c : cases) {
        const GlowColour g = dsp.item_glow(c.item);
        EXPECT_TRUE(g == c.want) << c.what << ": " << g.red << "," << g.green << "," << g.blue << ","
                                 << static_cast<int>(g.kind);
    }
}

TEST_F(ItemDrawing, PictureCellByCode) {
    record(10, 'x');
    sprite(10, 20);
    sprite(1349, 90);
    sprite(1351, 91);
    sprite(12, -1);
    // Item 13 has a picture of its own, cell 92, yet with a property it must show 91, the cell of
    // code 1351.
    ItemRecord& child = record(13, 'x');
    child.parent = 1116;
    sprite(13, 92);
    tiledata.map_tiles[7].picture = 30;
    tiledata.map_tiles[126].picture = 40;
    dsp.init_tile_tables();
    struct Case {
        const char* what;
        Item item;
        int frame;
        int want;  // -1: nothing drawn
    } cases[] = {
        {"sprite of the base", make_code(10, 0, 0, 0), 0, 20},
        {"plus the frame", make_code(10, 0, 0, 0), 2, 22},
        {"no picture", make_code(12, 0, 0, 0), 0, -1},
        {"map-tile item", make_code(1085, 0, 0, 7), 0, 30},
        {"map-tile item of water", make_code(1085, 0, 0, 126), 0, 40},
        {"1349 alone", make_code(1349, 0, 0, 0), 0, 90},
        {"child of 1116 with a property", make_code(13, 0, 2, 0), 0, 91},
        {"child of 1116 plain", make_code(13, 0, 0, 0), 0, 92},
    };
    for (const auto& c : cases) {
        clear_view();
        dsp.draw_item(1, 1, c.item, false, 1, c.frame, false, false, 0);
        if (c.want < 0) {
            EXPECT_EQ(at(1, 1, 10, 8), BACKGROUND) << c.what;
        } else {
            EXPECT_EQ(cell_at(1, 1), c.want) << c.what;
        }
    }
    // 1349 holding another code: that code's cell plus bits 24-27, in grey.
    clear_view();
    // The low 12 bits name 1349, bits 12 to 23 hold code 10 and bit 24 adds 1, so the cell is 20 +
    // 1 = 21. Grey can't be decoded back into a cell number, so the expected value is the mean of
    // that cell's channels.
    dsp.draw_item(1, 1, Item(1349u | (10u << 12) | (1u << 24)), false, 1, 0, false, false, 0);
    const picgen::Rgb b = picgen::cell_colour(21);
    const int m = (b.r + b.g + b.b) / 3;
    EXPECT_EQ(at(1, 1, 10, 8), (Rgb{m, m, m}));
}

TEST_F(ItemDrawing, TintsGlowsAndMirrors) {
    record(10, 'x');
    sprite(10, 20, true);
    sprite(600, 50);
    wl.material_colours[3] = 0x0F0;
    // Unit (8, 11) is a grey of 128 in the sheet, so a full green tint leaves 0, 128, 0, while (8,
    // 13) stays black until a glow colours it. Code 600 takes its tint from bits 12 to 23. With
    // the sprite's mirrored flag set, facing 2 turns the picture and facing 5 does not.
    struct Case {
        const char* what;
        Item item;
        int facing;
        int ux, uy;
        Rgb want;
    } cases[] = {
        {"material tint of a legit item", make_code(10, 3, 0, 0), 0, 8, 11, {0, 128, 0}},
        {"tint from the code", Item(600u | (0xF00u << 12)), 0, 8, 11, {128, 0, 0}},
        {"blue glow from bit 25", Item(600u | (1u << 25)), 0, 8, 13, {10, 26, 80}},
        {"no glow without it", Item(600u), 0, 8, 13, {0, 0, 0}},
        {"mirrored facing 2", make_code(10, 0, 0, 0), 2, 13, 8, YELLOW},
        {"not mirrored facing 5", make_code(10, 0, 0, 0), 5, 2, 8, YELLOW},
    };
    for (const auto& c : cases) {
        clear_view();
        dsp.draw_item(1, 1, c.item, false, 1, 0, false, false, c.facing);
        EXPECT_EQ(at(1, 1, c.ux, c.uy), c.want) << c.what;
    }
}

// Bits 12 to 23, a tint in the previous test, name the second picture's code once bit 26 or 27 is
// set: here 40, whose cell is 60.
TEST_F(ItemDrawing, SecondPictures) {
    sprite(600, 50);
    sprite(40, 60);
    // Bit 27: the second picture whole over the first.
    dsp.draw_item(1, 1, Item(600u | (40u << 12) | (1u << 27)), false, 1, 0, false, false, 0);
    EXPECT_EQ(cell_at(1, 1), 60);
    // Bit 26: the first's lower half below the second's upper half.
    clear_view();
    dsp.draw_item(1, 1, Item(600u | (40u << 12) | (1u << 26)), false, 1, 0, false, false, 0);
    const Rgb upper = at(1, 1, 10, 7), lower = at(1, 1, 10, 10);
    EXPECT_EQ(picgen::cell_from_colour(upper.r, upper.g, upper.b), 60);
    EXPECT_EQ(picgen::cell_from_colour(lower.r, lower.g, lower.b), 50);
}

TEST_F(ItemDrawing, Icons) {
    record(10, 'x');
    sprite(10, 20);
    sprite(30, 70);
    tiledata.map_tiles[21].picture = 40;
    dsp.init_tile_tables();
    auto target = headless::make(32, 100, 100, makecol32(200, 200, 200));
    // A trophy of creature code 30 with overlay row 2, and one without a row.
    const std::uint32_t creature_with_row = 30u | (2u << 28);
    // The creature code is split over the item: its low 12 bits, 30, go to bits 12 to 23 of the
    // code and the rest to the second word, where 2 << 28 becomes 0x20000.
    Item trophy(1112u | ((creature_with_row & 0xFFF) << 12), creature_with_row >> 12);
    Item plain_trophy(1112u | (30u << 12), 0);
    struct Case {
        const char* what;
        Item item;
        int cell;                 // the creature or item cell, or -1
        int overlay_col, overlay_row;  // or -1
    } cases[] = {
        {"item", make_code(10, 0, 0, 0), 20, -1, -1},
        {"map-tile item", make_code(366, 5, 1, 0), 40, -1, -1},
        {"trophy without a row", plain_trophy, 70, -1, -1},
        {"trophy with its creature's row", trophy, -1, 4, 1},
    };
    for (const auto& c : cases) {
        clear_to_color(target.get(), makecol32(200, 200, 200));
        dsp.draw_item_icon(c.item, target.get(), 5, 5, false);
        const Rgb probe = at(0, 0, 10, 8, target.get(), 5, 5);
        if (c.cell >= 0) {
            EXPECT_EQ(picgen::cell_from_colour(probe.r, probe.g, probe.b), c.cell) << c.what;
        }
        if (c.overlay_col >= 0) {
            int col = -1, row = -1;
            EXPECT_TRUE(picgen::overlay_from_colour(probe.r, probe.g, probe.b, col, row)) << c.what;
            EXPECT_EQ(col, c.overlay_col);
            EXPECT_EQ(row, c.overlay_row);
        }
        // Opaque: the transparent corner is the icon's black background.
        EXPECT_EQ(rgb_at(target.get(), 5, 5), (Rgb{0, 0, 0})) << c.what;
        // 5 + 32 = 37 is the first pixel past a 32-pixel icon, so the target's grey there shows
        // that the icon did not spill over.
        EXPECT_EQ(rgb_at(target.get(), 37, 37), (Rgb{200, 200, 200})) << c.what;
    }
    // Doubled: 64 pixels square.
    dsp.draw_item_icon(make_code(10, 0, 0, 0), target.get(), 5, 5, true);
    // At double size a unit is 4 pixels, so the probe reads (5 + 40 + 2, 5 + 32 + 2) = (47, 39),
    // and 5 + 64 = 69 is the first pixel outside.
    const Rgb big = at(0, 0, 10, 8, target.get(), 5, 5, 4);
    EXPECT_EQ(picgen::cell_from_colour(big.r, big.g, big.b), 20);
    EXPECT_EQ(rgb_at(target.get(), 6, 6), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgb_at(target.get(), 69, 69), (Rgb{200, 200, 200}));
}

TEST_F(ItemDrawing, HeldObjects) {
    ItemRecord& sword = record(20, 'W');
    sword.sprite_row = 2;
    ItemRecord& shield = record(21, 's');
    shield.sprite_row = 3;
    shield.material_class = 'm';
    record(22, 'x');  // no picture row
    ItemRecord& named = record(1700, 'W');
    named.parent = 20;
    wl.material_colours[3] = 0xF00;

    dsp.draw_creature(1, 1, make_code(22, 0, 0, 0), false, 1, false, false, false);
    EXPECT_EQ(at(1, 1, 10, 8), BACKGROUND);

    // The expected columns agree with the facing's remainder by 4: 7 gives 3 and 8 gives 0. The
    // left hand counts the other way, so 6 gives 3 - 2 = 1. The row is the record's sprite_row,
    // and for item 1700 that of its parent 20.
    struct Case {
        const char* what;
        Item held;
        bool left;
        int facing;
        int col, row;
    } cases[] = {
        {"right hand takes the facing", make_code(20, 0, 0, 0), false, 1, 1, 2},
        {"left hand takes 3 - facing", make_code(21, 3, 0, 0), true, 1, 2, 3},
        {"compass 7 wraps onto the columns", make_code(20, 0, 0, 0), false, 7, 3, 2},
        {"compass 8", make_code(20, 0, 0, 0), false, 8, 0, 2},
        {"compass 6 in the left hand", make_code(21, 0, 0, 0), true, 6, 1, 3},
        {"a named item uses its parent's row", make_code(1700, 0, 0, 0), false, 0, 0, 2},
    };
    for (const auto& c : cases) {
        clear_view();
        dsp.draw_creature(1, 1, c.held, c.left, c.facing, false, false, false);
        // The left hand is mirrored and 2 pixels to the side: probe its body
        // on the other side of the cell.
        const auto got = overlay_at(1, 1, c.left ? 6 : 9, 8);
        EXPECT_EQ(got.first, c.col) << c.what;
        EXPECT_EQ(got.second, c.row) << c.what;
        EXPECT_EQ(at(1, 1, c.left ? 13 : 2, 8), YELLOW) << c.what;
    }
    // A metal shield is tinted by its material; the left hand sits 2 pixels right.
    clear_view();
    dsp.draw_creature(1, 1, make_code(21, 3, 0, 0), true, 1, false, false, false);
    // The extra 2 follows the sideways shift to the grey unit (8, 11). The next probe, 1 pixel
    // into the cell, lies in the strip that the shift leaves bare, so it must still show the
    // background.
    EXPECT_EQ(rgb_at(dsp.view_bmp, 32 + 2 * 8 + 2, 32 + 2 * 11), (Rgb{128, 0, 0}));
    EXPECT_EQ(rgb_at(dsp.view_bmp, 32 + 1, 32 + 10), BACKGROUND);
    // The sword is a weapon: tinted too; unknown materials tint nothing.
    clear_view();
    dsp.draw_creature(1, 1, make_code(20, 200, 0, 0), false, 1, false, false, false);
    EXPECT_EQ(at(1, 1, 8, 11), (Rgb{128, 128, 128}));
}

TEST_F(ItemDrawing, MapTileUnderlays) {
    // Map tiles 16 (under layer) and 126 (water) get fully opaque cells so
    // that they show through the see-through corner of the tile above.
    auto opaque_cell = [&](int n, int r, int g, int b) {
        // Sheet cells lie 16 to a row and are pitch apart, border included, so cell 17 is column 1
        // of row 1. The + 31 fits 32-pixel cells, as rectfill paints both corners it is given.
        const int pitch = dsp.sheet_cell + dsp.sheet_border;
        rectfill(dsp.tile_sheet, (n % 16) * pitch, (n / 16) * pitch, (n % 16) * pitch + 31,
                 (n / 16) * pitch + 31, makecol(r, g, b));
    };
    opaque_cell(16, 1, 2, 3);
    opaque_cell(17, 4, 5, 6);
    tiledata.map_tiles[16].picture = 16;
    tiledata.map_tiles[126].picture = 17;
    tiledata.map_tiles[50].picture = 50;
    tiledata.map_tiles[51].picture = 51;
    tiledata.map_tiles[51].kind = 3;  // shore: water beneath
    tiledata.underlay_tiles = {50};
    dsp.init_tile_tables();
    cmap.set_size(20, 20, false);
    // The first index is the column. The player stands on (5, 5), shown at view cell (10, 10), so
    // view column 11 is map column 6, where 0 means no tile beneath.
    cmap.under[5][5] = 16;
    cmap.under[6][5] = 0;

    // The hooks hold these flags by reference, so the loop below changes the world's state by
    // assigning them, without installing new hooks.
    bool connected = false, ready = false;
    test_world().connected = [&] { return connected; };
    test_world().play_ready = [&] { return ready; };
    test_world().player_cell = [](int& x, int& y, int& level) {
        x = 5;
        y = 5;
        level = 0;
    };
    struct Case {
        const char* what;
        bool connected, ready;
        int t, cx;  // cx 10 is the player's cell, 11 the one east of it
        Rgb corner;
    } cases[] = {
        {"title screen: tile 16 beneath", false, false, 50, 10, {1, 2, 3}},
        {"in play: the map's under tile", true, true, 50, 10, {1, 2, 3}},
        {"in play, no under tile: black", true, true, 50, 11, {0, 0, 0}},
        {"connected, level not ready: black", true, false, 50, 10, {0, 0, 0}},
        {"shore: water beneath", true, true, 51, 10, {4, 5, 6}},
        {"unknown tile: water", true, true, 2000, 10, {4, 5, 6}},
    };
    for (const auto& c : cases) {
        connected = c.connected;
        ready = c.ready;
        clear_view();
        dsp.draw_map_tile(c.cx, 10, c.t, false, 1);
        EXPECT_EQ(at(c.cx, 10, 0, 0), c.corner) << c.what;
    }
    // An underlay of the tile itself is black, not endless.
    cmap.under[5][5] = 50;
    connected = ready = true;
    dsp.draw_map_tile(10, 10, 50, false, 1);
    EXPECT_EQ(at(10, 10, 0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(cell_at(10, 10), 50);
}

}  // namespace
