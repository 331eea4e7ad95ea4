// The play view drawn into memory pictures: bars, names, tints, shadows,
// darkness, effects, and a whole composed frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "view_fixture.h"
#include "tests/support/pics_folder.h"
#include "tools/picgen/picgen.h"
#include "core/config_file.h"
#include "data/item_list.h"
#include "display/display.h"
#include "display/frame_math.h"
#include "core/numeric.h"
#include "display/play_effects.h"
#include "display/play_view.h"
#include "state/ids.h"
#include "tests/support/test_display_world.h"

namespace {

// A bar is 3 pixels high, and a full one is 32 pixels wide, or 64 when wide. Counting its pixels
// over a large area therefore gives 3 times the width: half of a normal bar is 16 wide, so 48
// pixels. Fractions outside 0 to 1 are clamped, so 3.0 draws 32 and -0.5 draws nothing.
TEST_F(PlayView, BarsAreAsWideAsTheirFraction) {
    struct Case {
        const char* name;
        float fraction;
        int row;
        bool wide;
        int width;
    } cases[] = {
        {"half", 0.5f, 0, false, 16}, {"full", 1.0f, 1, false, 32}, {"over full", 3.0f, 0, false, 32},
        {"half, wide", 0.5f, 2, true, 32}, {"negative", -0.5f, 0, false, 0}, {"empty", 0.0f, 0, false, 0},
    };
    for (const auto& c : cases) {
        clear_bitmap(disp.view_bmp);
        const int red = makecol(255, 0, 0);
        disp.draw_bar(64, 100, c.fraction, c.row, red, c.wide);
        // Rows stack upward in steps of 3 pixels, without a gap: row 0 starts at y 100, row 2 at
        // 94.
        const int top = 100 - 3 * c.row;
        EXPECT_EQ(count_colour(0, 0, 300, 300, red), 3 * c.width) << c.name;
        if (c.width > 0) {
            // The last column must be filled down to the bar's third row, and the column after it
            // must be free, which pins the right edge exactly.
            EXPECT_EQ(getpixel(disp.view_bmp, 64 + c.width - 1, top + 2), red) << c.name;
            EXPECT_NE(getpixel(disp.view_bmp, 64 + c.width, top), red) << c.name;
        }
    }
}

// The width is hp / hp_max of one 32 pixel cell, so 5 of 10 gives 16. A maximum of 0 must give no
// bar instead of a division by zero.
TEST_F(PlayView, ThePlayersBarShowsHitPointsAndAnEmptyMaximumDrawsNothing) {
    struct Case {
        int hp, hp_max, width;
    } cases[] = {{5, 10, 16}, {10, 10, 32}, {5, 0, 0}};
    for (const auto& c : cases) {
        AsciiWorld w(open_map(7));
        ViewPlayer p = alive();
        p.hp = c.hp;
        p.hp_max = c.hp_max;
        frame(w, p, 3, 1);
        const int y = 32 * 3 - 3;
        // The player stands in cell (3, 3), whose top is y 96, so the bar fills rows 93 to 95. The
        // strip is two cells wide so that a bar drawn at double width would be counted too.
        EXPECT_EQ(count_colour(96, y, 96 + 63, y + 2, disp.col_sky_blue), 3 * c.width)
            << c.hp << "/" << c.hp_max;
    }
}

// Each case fills the picture with one colour, tints a single cell and compares the result. An
// amount of 255 reaches the target and smaller ones go part of the way: for orange at 128, red
// goes from 100 to 100 + 155 * 128 / 255, cut to 177. Inversion ignores the amount, so 3 already
// turns 10 into 245.
TEST_F(PlayView, TintsMoveEachChannelTowardItsTarget) {
    struct Case {
        const char* name;
        int kind, amount;
        Rgb before, after;
        bool dead;
    } cases[] = {
        {"whiter", 2, 255, {100, 50, 20}, {255, 255, 255}, false},
        {"red leaves near-black alone", 3, 255, {5, 9, 0}, {5, 9, 0}, false},
        {"red on a darker pixel", 3, 255, {10, 0, 0}, {255, 0, 0}, false},
        {"kind 8 reddens black too", 8, 255, {0, 0, 0}, {255, 0, 0}, false},
        {"inverted at any amount", 1, 3, {0, 10, 200}, {255, 245, 55}, false},
        {"orange half way", 7, 128, {100, 100, 100}, {177, 126, 74}, false},
        {"amount above 255 counts as 255", 4, 999, {20, 20, 20}, {20, 20, 255}, false},
        {"the dead see every kind but 1 as whiter", 3, 255, {100, 50, 20}, {255, 255, 255}, true},
        {"unknown kind", 12, 255, {100, 50, 20}, {100, 50, 20}, false},
    };
    for (const auto& c : cases) {
        // Set anew for each case, because the tint looks at the viewer's hit points and an earlier
        // case may have left them at 0.
        disp.view_player.hp = c.dead ? 0 : 10;
        clear_to_color(disp.view_bmp, makecol(c.before.r, c.before.g, c.before.b));
        disp.tint_cell(2, 1, c.amount, c.kind);
        // Cell (2, 1) covers x 64 to 95 and y 32 to 63. Its first and last pixels must both
        // change, while x 96 belongs to the next cell.
        EXPECT_EQ(rgb_at(disp.view_bmp, 64, 32), c.after) << c.name;
        EXPECT_EQ(rgb_at(disp.view_bmp, 95, 63), c.after) << c.name;
        EXPECT_EQ(rgb_at(disp.view_bmp, 96, 32), c.before) << c.name << ": next cell untouched";
    }
}

TEST_F(PlayView, TintsOutsideTheViewAreIgnored) {
    const int grey = makecol(100, 100, 100);
    clear_to_color(disp.view_bmp, grey);
    // The view picture is 800 by 800 here: 25 cells a side.
    for (auto [cx, cy] : {std::pair{-1, 0}, {0, -1}, {65, 0}, {0, 65}, {25, 0}, {0, 25}, {64, 64}})
        disp.tint_cell(cx, cy, 255, 2);
    // Counting the whole picture catches a stray write anywhere, including one that wraps round to
    // another row.
    EXPECT_EQ(count_colour(0, 0, disp.view_bmp->w - 1, disp.view_bmp->h - 1, grey),
              disp.view_bmp->w * disp.view_bmp->h);
    // The last valid cell, 24, covers pixels 768 to 799. It must still be tinted, so the bounds
    // check may not be one too strict.
    disp.tint_cell(24, 24, 255, 2);
    EXPECT_EQ(rgb_at(disp.view_bmp, 799, 799), (Rgb{255, 255, 255}));
}

// The shade table is indexed [x][4 * y + edge], with edge 0 for north and 3 for west. A shaded
// edge darkens the 8 pixels nearest to it, strongest at the edge, where 255 drops by 180 to about
// 75, and the ninth pixel keeps its full brightness.
TEST_F(PlayView, WallShadowsDarkenTowardTheEdge) {
    AsciiWorld w(open_map(7));
    w.level.shade[4][4 * 3 + 0] = 1;  // north edge of the cell east of the player
    w.level.shade[2][4 * 3 + 3] = 1;  // west edge of the cell west of the player
    frame(w, alive(), 3, 1);
    auto lum = [&](int x, int y) { return rgb_at(disp.view_bmp, x, y).g; };
    const int left = 32 * 4, top = 32 * 3;
    EXPECT_LT(lum(left + 5, top), lum(left + 5, top + 1));
    EXPECT_LT(lum(left + 5, top + 6), lum(left + 5, top + 7));
    EXPECT_LT(lum(left + 5, top + 7), 255);
    EXPECT_EQ(lum(left + 5, top + 8), 255);
    EXPECT_NEAR(lum(left + 5, top), 255 - 180, 2);
    // The west edge does the same sideways: x 64 is the left side of cell (2, 3), so columns 64 to
    // 71 are darkened and column 72 is not.
    EXPECT_LT(lum(64, top + 20), lum(64 + 7, top + 20));
    EXPECT_EQ(lum(64 + 8, top + 20), 255);

    // The level still holds its shade values, so the second frame comes out bright because of this
    // setting alone.
    client_cfg.set_string("no_shadows", "1");
    frame(w, alive(), 3, 1);
    EXPECT_EQ(lum(left + 5, top), 255);
}

// At midnight a cell's brightness equals its light, as the undarkened cells are 255. The cell at
// (5, 3) is within the sight of 2 and gets 135, while (6, 4) lies beyond it and gets 50. The world
// time counts minutes from midnight.
TEST_F(PlayView, NightDarkensCellsByTheirLight) {
    AsciiWorld w({"#......", ".......", ".......", "...@...", ".......", ".......", "..#...."});
    ViewPlayer p = alive();
    p.sight = 2;
    world_time = 0;  // midnight
    frame(w, p, 3, 1);
    // light 255 at the player: shown as it is; light 135 two cells away;
    // light 50 far away; below 31 nothing would show.
    EXPECT_EQ(centre(3, 3).g, 255);
    EXPECT_NEAR(centre(5, 3).g, 135, 2);
    EXPECT_NEAR(centre(6, 4).g, 50, 2);
    // Noon on the same level: no darkness at all.
    world_time = 12 * 60;
    frame(w, p, 3, 1);
    EXPECT_EQ(centre(6, 4).g, 255);
}

TEST_F(PlayView, HiddenCellsAreBlackAndRememberedOnesDimmedAtNight) {
    AsciiWorld w({".......", ".......", ".......", "...@#..", ".......", ".......", "......."});
    // Both (5, 3) and (6, 3) are hidden behind the wall at (4, 3). Marking just the second as
    // remembered before the frame is drawn separates the two results: black for the first, dimmed
    // for the second.
    w.remember(6, 3, 0);
    world_time = 0;
    frame(w, alive(), 3, 1);
    EXPECT_EQ(centre(5, 3), (Rgb{0, 0, 0}));
    // Remembered, drawn grey (no sheet here) under the dark tile at 200.
    EXPECT_NEAR(centre(6, 3).g, 255 - 200, 2);
}

// The alignment picks the colour only after two other checks. The player character stays white
// although its alignment is 'e', and the label between equals signs turns orange although its
// creature is evil too.
TEST_F(PlayView, NamesTakeTheirAlignmentsColour) {
    struct Case {
        const char* name;
        int id;
        int align;
        std::string label;
        int Display::*colour;
    } cases[] = {
        {"a player character", 20, 'e', "Al", &Display::col_white},
        {"neutral creature", 150, 'n', "Rat", &Display::col_white},
        {"good creature", 151, 'g', "Elf", &Display::col_sky_blue},
        {"special evil name", 152, 'e', "=Bob=", &Display::col_orange},
        {"evil creature", 153, 'e', "Orc", &Display::col_red},
    };
    for (const auto& c : cases) {
        AsciiWorld w(open_map(7));
        TestObject& o = w.put(3, 5);
        o.item = Item(400);
        o.id = c.id;
        o.align = c.align;
        o.health = 0;  // no bar: only the name's colour is above the cell
        // The label is looked up by id in a global table, so it has to be set before the frame is
        // drawn and is erased at the end of each case.
        g_ids.set(c.id, c.label, 0, "0", "0");
        frame(w, alive(), 3, 1);
        // The name sits directly above the cell at row 5, so its text ends at y 159. The strip
        // spans all 7 cells because a name may be wider than its own.
        const int ty = 32 * 5 - text_height(font);
        EXPECT_GT(count_colour(0, ty, 7 * 32 - 1, ty + text_height(font) - 1, disp.*c.colour), 0) << c.name;
        g_ids.erase(c.id);
    }
    // The equals signs are markers and are cut from the text. With nothing between them, as in
    // "==", the label is taken literally and is not special. Flag letters follow the text in angle
    // brackets.
    EXPECT_EQ(creature_label("=Bob=", "").text, "Bob");
    EXPECT_TRUE(creature_label("=Bob=", "").special);
    EXPECT_EQ(creature_label("==", "ZH").text, "==<ZH>");
    EXPECT_FALSE(creature_label("==", "").special);
}

// For a pile, health holds the quantity, and the view shows how many there are beyond the first: 3
// gives "+2", while 1 gives no text.
TEST_F(PlayView, PilesShowTheirExtraQuantity) {
    AsciiWorld w(open_map(7));
    TestObject& o = w.put(4, 4);
    o.item = Item(100);
    o.health = 3;
    // "+2" in white at the top right of the cell, over a black view.
    frame(w, alive(), 3, 1, 0);
    EXPECT_GT(count_colour(32 * 4 + 16, 32 * 4, 32 * 5 - 1, 32 * 4 + 7, disp.col_white), 0);
    EXPECT_EQ(count_colour(32 * 4, 32 * 4 + 8, 32 * 5 - 1, 32 * 5 - 1, disp.col_white), 0);
    // This changes the object inside the world, since o is a reference into its map, so the next
    // frame sees a single item.
    o.health = 1;
    frame(w, alive(), 3, 1, 0);
    EXPECT_EQ(count_colour(32 * 4, 32 * 4, 32 * 5 - 1, 32 * 5 - 1, disp.col_white), 0);
}

// The fade falls from 255 to 0 with age, at a speed that depends on the effect. Effect 12 is down
// to 127 at age 300 and gone at 700, while effect 35 takes until 3000 to reach the same 127. A
// negative age counts as not yet begun and gives 255.
TEST_F(PlayView, SpellEffectsFadeAway) {
    struct Case {
        int effect, age, fade;
    } cases[] = {
        {35, 3000, 127}, {12, 300, 127}, {12, 700, 0}, {49, 1500, 127},
        {41, 700, 212},  {40, 0, 255},   {12, -50, 255},
    };
    for (const auto& c : cases) EXPECT_EQ(spell_fade(c.effect, c.age), c.fade) << c.effect << " at " << c.age;

    struct Tint {
        int effect, fade;
        int cx, cy;
        Rgb expected;
    } tints[] = {
        {1, 255, 3, 3, {255, 255, 255}},   // whiter
        {1, 0, 3, 3, {100, 100, 100}},     // faded out
        {5, 0, 3, 3, {155, 155, 155}},     // inverted whatever the fade
        {60, 200, 6, 6, {155, 155, 155}},  // numbers above 54: a 7 by 7 inverted square
        {60, 200, 7, 6, {100, 100, 100}},
        {6, 255, 4, 3, {255, 255, 100}},   // plus of five cells, yellow arms
        {6, 255, 4, 4, {100, 100, 100}},
    };
    for (const auto& t : tints) {
        // The viewer must be alive and able to see: a dead one would see other tints as whiter,
        // and a blind one gets no effect at all.
        disp.view_player.hp = 10;
        disp.view_player.health[HN_BLIND] = 0;
        clear_to_color(disp.view_bmp, makecol(100, 100, 100));
        // The effect is centred on cell (3, 3). The 7 by 7 square therefore reaches from cell 0 to
        // 6, which is why (6, 6) is inverted to 255 - 100 = 155 and (7, 6) keeps its 100.
        disp.draw_spell_effect(3, 3, 5, 5, t.effect, t.fade, 0);
        EXPECT_EQ(centre(t.cx, t.cy), t.expected) << "effect " << t.effect << " fade " << t.fade;
    }
    disp.view_player.health[HN_BLIND] = 5;
    clear_to_color(disp.view_bmp, makecol(100, 100, 100));
    disp.draw_spell_effect(3, 3, 5, 5, 1, 255, 0);
    EXPECT_EQ(centre(3, 3), (Rgb{100, 100, 100})) << "the blind see no effects";
}

// Counts the white pixels in the cell east of the player, where the event is placed. Events are
// cleared before each run so that an earlier number cannot add to the count, and the run without
// an event shows that the cell has no other white.
TEST_F(PlayView, DamageNumbersShowTheirDecimalTextAlsoBelowZero) {
    auto whites = [&](bool event, int value) {
        g_events.clear();
        AsciiWorld w(open_map(7));
        if (event) g_events.add_event(0, w.player_x + 1, w.player_y, 0, -1, -1, 28, value);
        frame(w, alive(), 3, 1, 0);
        return count_colour(32 * 4, 32 * 3, 32 * 5 - 1, 32 * 4 - 1, disp.col_white);
    };
    EXPECT_EQ(whites(false, 0), 0);
    const int seven = whites(true, 7);
    EXPECT_GT(seven, 0);
    EXPECT_GT(whites(true, -7), seven);  // the same digit and the minus sign
}

// Positions are in cells, so (4.5, 3.5) is the middle of cell (4, 3), pixel (144, 112). The near
// particle accounts for all 7 pixels, and the one at x 40 must add none.
TEST_F(PlayView, ParticlesAndMissilesInsideTheView) {
    AsciiWorld w(open_map(7));
    g_particles.add_particle(4.5f, 3.5f, 0, 0x10 | 1, 1000, pack_rgb(1, 2, 3), 0.0f, 0.0f);
    g_particles.add_particle(40.0f, 3.5f, 0, 1, 1000, pack_rgb(1, 2, 3), 0.0f, 0.0f);  // far away
    frame(w, alive(), 3, 1);
    const int c = makecol(1, 2, 3);
    EXPECT_EQ(count_colour(0, 0, 7 * 32 - 1, 7 * 32 - 1, c), 7);
    EXPECT_EQ(getpixel(disp.view_bmp, 32 * 4 + 16, 32 * 3 + 16), c);
}

// The source height is how many view rows fit on the screen once scaled, at most the whole view.
// The rows left out are split evenly between top and bottom.
TEST(FrameMath, GeometryAndScalers) {
    struct Geo {
        int view_w, tile, screen_h;
        FrameGeometry g;
    } geos[] = {
        {608, 32, 600, {608, 600, 0}},   // a little wider than high: 8 rows left out
        {288, 32, 600, {288, 288, 0}},   // narrower: every row
    };
    for (const auto& c : geos) {
        const FrameGeometry g = frame_geometry(c.view_w, c.view_w, c.tile, 32, c.screen_h);
        EXPECT_EQ(g.scaled_w, c.g.scaled_w);
        EXPECT_EQ(g.source_h, c.g.source_h);
        // For the first case this is (608 - 600) / 2 = 4 rows skipped at the top.
        EXPECT_EQ(g.shift, (c.view_w - c.g.source_h) / 2);
    }
    // 1920 by 1080 at tile 64: 1856 wide, so about 540 of the 928 rows.
    const FrameGeometry big = frame_geometry(928, 928, 64, 32, 1080);
    EXPECT_EQ(big.scaled_w, 1856);
    EXPECT_NEAR(big.source_h, 540, 1);
    EXPECT_EQ(big.shift, (928 - big.source_h) / 2);

    // A tile of 32 is copied as it is, even when smoothing is asked for. Double size has a smooth
    // scaler, and one and a half times has its own at depth 32. Other ratios, such as 40 to 32,
    // fall back to a plain stretch.
    struct Pick {
        int tile;
        bool smooth;
        int depth;
        ScalerKind kind;
    } picks[] = {
        {32, true, 32, ScalerKind::Copy},          {64, true, 32, ScalerKind::Super2xSaI},
        {64, false, 32, ScalerKind::Stretch},      {48, false, 32, ScalerKind::ThreeHalves},
        {48, true, 16, ScalerKind::Stretch},       {40, false, 32, ScalerKind::Stretch},
    };
    for (const auto& p : picks) EXPECT_EQ(choose_scaler(p.tile, 32, p.smooth, p.depth), p.kind) << p.tile;
}

// Holds the fast doubling routine to the library's stretch at exactly twice the size, pixel by
// pixel. Odd negative targets such as -21 cut a doubled pixel in half: ten source columns are
// skipped, and just the second half of the next one shows.
TEST(FrameMath, DoubleCopyDrawsWhatAPlainStretchDraws) {
    headless::start();
    auto src = headless::make(32, 61, 47);
    for (int y = 0; y < 47; ++y)
        for (int x = 0; x < 61; ++x) putpixel(src.get(), x, y, makecol((x * 37 + y) & 255, (y * 53) & 255, (x * y) & 255));
    struct Case {
        int sx, sy, sw, sh, dx, dy;
    } cases[] = {
        {0, 0, 61, 47, 0, 0},     {5, 3, 40, 30, -21, -13},  // the view starts left of and above the screen
        {7, 2, 50, 44, 9, 5},     {0, 0, 61, 47, 40, 30},    // runs past the target's edges
        {3, 1, 20, 20, -1, -1},
    };
    for (const auto& c : cases) {
        // Both targets start with the same background, so a pixel written outside the clipped
        // rectangle counts as a difference too.
        auto want = headless::make(32, 100, 80, makecol(1, 2, 3));
        auto got = headless::make(32, 100, 80, makecol(1, 2, 3));
        stretch_blit(src.get(), want.get(), c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, 2 * c.sw, 2 * c.sh);
        double_blit_32(src.get(), got.get(), c.sx, c.sy, c.sw, c.sh, c.dx, c.dy);
        int differ = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) differ += getpixel(want.get(), x, y) != getpixel(got.get(), x, y);
        EXPECT_EQ(differ, 0) << c.sx << " " << c.sy << " at " << c.dx << "," << c.dy;
    }
    // A source rectangle reaching past the picture draws only what exists.
    auto got = headless::make(32, 100, 80, makecol(1, 2, 3));
    // From (50, 40) the 61 by 47 picture has just 11 columns and 7 rows left, which double to 22
    // by 14. So (21, 13) is the last pixel drawn, and column 22 and row 14 keep the background.
    double_blit_32(src.get(), got.get(), 50, 40, 30, 30, 0, 0);
    EXPECT_EQ(getpixel(got.get(), 21, 13), getpixel(src.get(), 60, 46));
    EXPECT_EQ(rgb_at(got.get(), 22, 0), (Rgb{1, 2, 3}));
    EXPECT_EQ(rgb_at(got.get(), 0, 14), (Rgb{1, 2, 3}));
}

// The start is the first character shown, and n is how many shown characters come before the
// cursor. With 15 characters in a width of 10 the window starts at 5, so a cursor at 12 gives n =
// 7. Without a cursor, n is all that is shown.
TEST(FrameMath, InputWindowFollowsTheCursor) {
    struct Case {
        int length, width, cursor, start, n;
    } cases[] = {
        {5, 10, 3, 0, 3},     // fits
        {15, 10, 12, 5, 7},   // window at the end, cursor inside it
        {15, 10, 2, 2, 0},    // cursor before the window: the window starts there
        {15, 10, -1, 5, 10},  // no cursor
    };
    for (const auto& c : cases) {
        const InputWindow w = input_window(c.length, c.width, c.cursor);
        EXPECT_EQ(w.start, c.start) << c.length << " " << c.cursor;
        EXPECT_EQ(w.n, c.n) << c.length << " " << c.cursor;
    }
}

// Scrolling moves by one page, here 8 lines, and is clamped to 0 and 91: back from 88 gives 91,
// not 96, and forward from 5 gives 0, not -3.
TEST_F(PlayView, MessageScrollingAndTheLastLine) {
    struct Case {
        int from;
        int back, forward, reset;
    } cases[] = {{0, 8, 0, 0}, {88, 91, 80, 0}, {91, 91, 83, 0}, {5, 13, 0, 0}};
    for (const auto& c : cases) {
        disp.msg_lines = 8;
        disp.msg_scroll = c.from;
        disp.scroll_messages_back();
        EXPECT_EQ(disp.msg_scroll, c.back) << c.from;
        disp.msg_scroll = c.from;
        disp.scroll_messages_forward();
        EXPECT_EQ(disp.msg_scroll, c.forward) << c.from;
        disp.msg_scroll = c.from;
        disp.scroll_messages_reset();
        EXPECT_EQ(disp.msg_scroll, c.reset) << c.from;
    }
    disp.msg_scroll = 0;
    // An empty line has no leading colour byte to strip, so it must come back empty.
    disp.messages[99].text = "";
    EXPECT_EQ(disp.get_last_message(), "");
    disp.messages[99].text = "\x10" "hello";
    EXPECT_EQ(disp.get_last_message(), "hello");
    // The last message is the lowest line on show, so a scroll of 8 reads entry 99 - 8 = 91.
    disp.msg_scroll = 8;
    disp.messages[91].text = "\x13" "older";
    EXPECT_EQ(disp.get_last_message(), "older");

    // A speaker is found only behind the \x10 byte and before a colon. The literal is split
    // because a hex escape swallows every hex digit after it, and the B of Bob is one.
    EXPECT_EQ(Display::line_speaker("\x10" "Bob: hi"), "Bob");
    EXPECT_EQ(Display::line_speaker("\x13" "Bob: hi"), "");
    EXPECT_EQ(Display::line_speaker("\x10" "no colon"), "");
    EXPECT_EQ(Display::line_speaker(""), "");
    EXPECT_EQ(disp.colour_code(disp.col_orange), 20);
    EXPECT_EQ(disp.colour_code(disp.col_green), 29);
    // A colour without a code of its own gets 16, the same value as the \x10 byte above.
    EXPECT_EQ(disp.colour_code(makecol(1, 2, 3)), 16);
}

TEST_F(PlayView, TheInputLineShowsItsEndAndTheCursor) {
    // The text uses the cursor's colour as well, so one pixel could not tell them apart. An
    // unbroken column of 7 rows does.
    auto column_is_cursor = [&](int x) {
        for (int y = 0; y <= 6; ++y)
            if (getpixel(disp.input_bmp, x, y) != disp.col_pale_blue) return false;
        return true;
    };
    disp.msg_line_chars = 40;
    disp.draw_input_line("> ", "abc", 3);
    EXPECT_TRUE(disp.input_shown);
    EXPECT_TRUE(column_is_cursor(8 * 5));  // after "> abc"
    disp.draw_input_line("> ", "abc", -1);
    EXPECT_FALSE(column_is_cursor(8 * 5));
    // A line longer than the box shows its end; a cursor left of the shown
    // part moves the window to start at it.
    disp.msg_line_chars = 4;
    disp.draw_input_line("> ", "abcdefgh", 1);
    EXPECT_TRUE(column_is_cursor(8 * 2));  // shows " abc", the cursor after its "a"
    disp.draw_input_line("> ", "abcdefgh", 99);  // past the end: at the end
    // The line has 10 characters and the box shows 4, so 6 are cut off on the left and the cursor
    // lands right after the fourth.
    EXPECT_TRUE(column_is_cursor(8 * 10 - 8 * 6));
    disp.hide_input_line();
    EXPECT_FALSE(disp.input_shown);
}

TEST_F(PlayView, TheLargeFontInputLineSitsHigherAndKeepsItsCursorInsideTheGlyphs) {
    MenuFont menu;
    ASSERT_NE(menu.get(), nullptr);
    // The resolution and the font choice go in before layout(), which works out positions from
    // them.
    res_x = 1280;
    res_y = 1024;
    disp.large_message_font = true;
    disp.layout();
    disp.message_font = menu.get();
    disp.msg_line_chars = 40;
    const int h = picgen::MENU_FONT_HEIGHT;
    const int cursor_x = 5 * picgen::MENU_FONT_WIDTH;  // after "> abc"
    disp.draw_input_line("> ", "abc", 3);
    // The cursor runs from row 3 to the line height less 4.
    EXPECT_NE(getpixel(disp.input_bmp, cursor_x, 2), disp.col_pale_blue);
    for (int y = 3; y <= h - 4; ++y) EXPECT_EQ(getpixel(disp.input_bmp, cursor_x, y), disp.col_pale_blue) << y;
    EXPECT_NE(getpixel(disp.input_bmp, cursor_x, h - 3), disp.col_pale_blue);
    // The text is written 3 rows up: the font's blank top rows are cut off,
    // the glyphs start at the line's first row.
    int top_row = -1;
    // Stops at the first row with a text pixel. The search ends left of the cursor, which would
    // otherwise be taken for a glyph.
    for (int y = 0; y < h && top_row < 0; ++y)
        for (int x = 0; x < cursor_x; ++x)
            if (getpixel(disp.input_bmp, x, y) == disp.col_pale_blue) {
                top_row = y;
                break;
            }
    EXPECT_EQ(top_row, 0);

    // In the frame the line lies 21 rows above the bottom, the font's height tall.
    if (!disp.statbox_bmp) disp.statbox_bmp = create_bitmap(232, 449);
    clear_to_color(disp.statbox_bmp, makecol(10, 20, 30));
    disp.compose_frame();
    const int x = disp.msgbox_x + 3 + cursor_x;
    // The same three rows as in the input picture, now counted from the line's top at res_y - 21:
    // the cursor's first row, its last, and the free one below.
    EXPECT_EQ(getpixel(disp.back_buffer, x, res_y - 21 + 3), disp.col_pale_blue);
    EXPECT_EQ(getpixel(disp.back_buffer, x, res_y - 21 + h - 4), disp.col_pale_blue);
    EXPECT_NE(getpixel(disp.back_buffer, x, res_y - 21 + h - 3), disp.col_pale_blue);
    // The font belongs to menu, which is gone when this test ends, so the display must not keep
    // the pointer.
    disp.message_font = nullptr;
}

TEST_F(PlayView, AComposedFrameLaysTheViewAndPanelsIntoTheBackBuffer) {
    AsciiWorld w(open_map(21));
    frame(w, alive(), view_radius, 1);
    // Mark the view picture so that its copy can be followed. The view is a
    // little wider than the screen is high, so its top 4 rows are left out.
    const int shift = (disp.view_h - 600) / 2;
    ASSERT_EQ(shift, 4);
    // Each mark has its own colour, and the marks step by 13 across and 7 down, so a copy that is
    // shifted or scaled puts the wrong colour at a checked place.
    for (int i = 0; i < 20; ++i)
        putpixel(disp.view_bmp, disp.view_src_x + 60 + 13 * i, disp.view_src_y + shift + 60 + 7 * i,
                 makecol(i, 200, 3 * i));
    if (!disp.statbox_bmp) disp.statbox_bmp = create_bitmap(232, 449);
    clear_to_color(disp.statbox_bmp, makecol(10, 20, 30));
    disp.compose_frame();
    // The shift is missing on this side: the copy starts 4 rows down in the view but at the top of
    // its target.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(rgb_at(disp.back_buffer, disp.view_dst_x + 60 + 13 * i, disp.view_dst_y + 60 + 7 * i),
                  (Rgb{i, 200, 3 * i}));
    // The panel starts at the right edge of the play area. Further down that column, and on the
    // bottom row of the play area, nothing is drawn and the buffer is black.
    EXPECT_EQ(rgb_at(disp.back_buffer, disp.play_w + 5, disp.statbox_y + 5), (Rgb{10, 20, 30}));
    EXPECT_EQ(rgb_at(disp.back_buffer, disp.play_w + 5, 450), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgb_at(disp.back_buffer, 5, disp.play_h - 1), (Rgb{0, 0, 0}));

    // Stoned: a green haze over the play area.
    disp.view_player.health[59] = 1;
    disp.compose_frame();
    // This is mark 1, at 60 + 13 and 60 + 7, which was (1, 200, 3) before the haze. Green may drop
    // to about 176 and red must stay near 1.
    const Rgb hazy = rgb_at(disp.back_buffer, disp.view_dst_x + 73, disp.view_dst_y + 67);
    EXPECT_GT(hazy.g, 200 * 225 / 255 - 2);
    EXPECT_LT(hazy.r, 1 + 2);
    disp.view_player.health[59] = 0;

    // While the play view cannot be drawn only the message screen shows.
    test_world().play_ready = [] { return false; };
    // Filled with a colour that is not black, so the black found afterwards proves that draw_view
    // wiped the old picture.
    clear_to_color(disp.back_buffer, makecol(1, 1, 1));
    disp.draw_view(w, alive(), false);
    EXPECT_EQ(rgb_at(disp.back_buffer, disp.view_dst_x + 73, disp.view_dst_y + 67), (Rgb{0, 0, 0}));
}

}  // namespace
