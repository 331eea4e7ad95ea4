// The automap kept through the program's host, the day clock drawn into a
// memory picture, and the change of screen size with modes refused.
#include <gtest/gtest.h>

#include <allegro.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/support/headless.h"
#include "client/client_host.h"
#include "core/numeric.h"
#include "data/tiles.h"
#include "display/display.h"
#include "display/layout_math.h"
#include "display/screen.h"
#include "state/cmap.h"

namespace {

using headless::Rgb;
using headless::rgb_at;

// Cells are stored column by column, 250 to a column. The bounds check in at() covers the combined
// index only, so a y of 250 would silently read the next column.
int seen(int x, int y) { return d.automap_seen.at(static_cast<std::size_t>(x) * 250u + static_cast<std::size_t>(y)); }

// Marking single cells, revealing the level and clearing it again run on the same grid, so each
// block of checks depends on the state the block before it left.
TEST(Automap, SeenCellsKeepTheCodeOfTheirTile) {
    headless::start();
    ASSERT_FALSE(tiledata.load(TESK_TEST_DATA_DIR));  // true means no tile file
    // The level is much smaller than the 250 by 250 grid, which lets the test tell the edge of the
    // level from the edge of the grid.
    cmap.set_size(12, 8, false);
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 8; ++y) cmap.set_tile(x, y, 1);  // grass
    cmap.set_tile(1, 1, 10);   // a stone wall
    cmap.set_tile(2, 2, 20);   // deep water
    cmap.set_tile(3, 3, 64);
    cmap.set_tile(4, 4, 220);
    cmap.set_tile(5, 5, 225);
    ClientHost& h = default_client_host;
    // The grid must have its full size before seen() indexes it, hence the fatal size check that
    // follows.
    h.clear_automap();
    ASSERT_EQ(d.automap_seen.size(), 250u * 250u);

    d.mark_automap(1, 1, 10);
    d.mark_automap(2, 2, 20);
    d.mark_automap(3, 3, 64);
    d.mark_automap(0, 0, 1);
    d.mark_automap(250, 0, 1);  // off the grid: ignored
    d.mark_automap(0, -1, 1);
    // Codes are 2 for the wall, 3 for water, 6 for tile 64 and 1 for plain ground. Cell (4, 4)
    // holds tile 220 but was not marked, so it stays 0.
    EXPECT_EQ(seen(1, 1), 2);
    EXPECT_EQ(seen(2, 2), 3);
    EXPECT_EQ(seen(3, 3), 6);
    EXPECT_EQ(seen(0, 0), 1);
    EXPECT_EQ(seen(4, 4), 0);

    // The codes now come from the tiles set in the level: 220 gives 4 and 225 gives 7. Cell (11,
    // 7) is the last one inside; x 12 and y 8 are the first ones outside.
    h.reveal_automap();  // the whole level, and nothing beyond it
    EXPECT_EQ(seen(4, 4), 4);
    EXPECT_EQ(seen(5, 5), 7);
    EXPECT_EQ(seen(11, 7), 1);
    EXPECT_EQ(seen(12, 0), 0);
    EXPECT_EQ(seen(0, 8), 0);

    h.clear_automap();
    EXPECT_EQ(seen(1, 1), 0);
    EXPECT_EQ(seen(11, 7), 0);
}

// Draws the day clock from flat coloured pictures, so that one pixel tells whether the sun, a
// moon, the bare strip or the untouched target is there.
class DayClockStrip : public ::testing::Test {
protected:
    const Rgb SKIN{40, 40, 40}, SUN{250, 240, 0}, MOON0{200, 200, 200}, MOON2{100, 100, 220};
    headless::Bitmap target;

    void SetUp() override {
        headless::start();
        res_x = 800;
        res_y = 600;
        d.make_palette();
        d.layout();
        d.side_bmp = create_bitmap(800, 600);
        d.skin = create_bitmap(224, 15);
        clear_to_color(d.skin, makecol(SKIN.r, SKIN.g, SKIN.b));
        d.special_pic = create_bitmap(256, 20);
        // Magenta is Allegro's mask colour in true colour bitmaps, so masked drawing skips
        // whatever the three bodies below do not cover.
        clear_to_color(d.special_pic, makecol(255, 0, 255));
        rectfill(d.special_pic, 34, 0, 47, 13, makecol(SUN.r, SUN.g, SUN.b));
        // Phase 0 starts at x 68 and phase 2 at x 100, which is 16 pixels a phase; each body is 14
        // pixels wide.
        rectfill(d.special_pic, 68, 0, 81, 13, makecol(MOON0.r, MOON0.g, MOON0.b));
        rectfill(d.special_pic, 100, 0, 113, 13, makecol(MOON2.r, MOON2.g, MOON2.b));
        target = headless::make(32, 800, 600, makecol(0, 0, 90));
        cmap.vis = 1;
    }
    // The display object outlives each test, so the freed bitmaps must not stay reachable through
    // it.
    void TearDown() override {
        for (BITMAP** b : {&d.side_bmp, &d.skin, &d.special_pic}) {
            destroy_bitmap(*b);
            *b = nullptr;
        }
        d.frame_context.moon_phase = 0;
        world_time = 0;
    }
    // Samples row 7, the middle of the 15-pixel strip, at x counted from the strip's left edge.
    Rgb strip(int x) { return rgb_at(target.get(), d.skin_x + x, d.skin_y + 7); }
};

TEST_F(DayClockStrip, SunAndMoonCrossTheStrip) {
    struct Case {
        int hour, phase, x;
        Rgb body;
    } cases[] = {{6, 0, 188, SUN}, {20, 0, 22, SUN}, {21, 0, 188, MOON0}, {5, 2, 30, MOON2}};
    // A body drawn at x covers x to x + 13. Its middle must show its colour, while x - 1 and x +
    // 14 must show the strip, which pins the position to the pixel.
    for (const Case& c : cases) {
        clear_to_color(target.get(), makecol(0, 0, 90));
        // The world time counts minutes: hour 6 becomes 390, and the extra 30 must not change the
        // hour chosen.
        world_time = 60 * c.hour + 30;
        d.frame_context.moon_phase = c.phase;
        d.draw_day_clock(target.get());
        EXPECT_EQ(strip(c.x + 7), c.body) << "hour " << c.hour;
        EXPECT_EQ(strip(c.x + 14), SKIN) << "hour " << c.hour;
        EXPECT_EQ(strip(c.x - 1), SKIN) << "hour " << c.hour;
    }
}

// At 16 pixels a phase, phase 40 lies beyond the 256-pixel picture, and 1 << 27 times 16 is
// 2147483648, one more than an int holds. The strip itself is still drawn, only without a body.
TEST_F(DayClockStrip, APhaseThePictureLacksShowsNoMoon) {
    for (int phase : {-1, 40, 1 << 27, INT_MAX, INT_MIN}) {
        clear_to_color(target.get(), makecol(0, 0, 90));
        world_time = 21 * 60 + 30;
        d.frame_context.moon_phase = phase;
        d.draw_day_clock(target.get());
        EXPECT_EQ(strip(188 + 7), SKIN) << "phase " << phase;
    }
}

// At noon the sun would be up, so the target's own colour at x 100 shows that the level's setting
// alone suppressed the strip.
TEST_F(DayClockStrip, NoStripOnALevelWithoutDaylight) {
    cmap.vis = 0;
    world_time = 12 * 60;
    d.draw_day_clock(target.get());
    EXPECT_EQ(strip(100), (Rgb{0, 0, 90}));
}

// Replaces the mode setter and the message box with recorders, so a test can refuse chosen sizes
// and read back the order of attempts without opening a real screen.
class ScreenSizes : public ::testing::Test {
protected:
    std::vector<std::string> calls, messages;
    std::vector<std::string> refused;  // "WxH" sizes the platform refuses

    void SetUp() override {
        headless::start();
        res_x = 1024;
        res_y = 768;
        d.gfx_card = 2;
        d.fullscreen = false;
        d.set_mode = [this](int card, int w, int h) {
            const std::string size = std::to_string(w) + "x" + std::to_string(h);
            // Text mode succeeds and is left out of the record, so calls lists graphics sizes
            // only. Refused sizes are recorded too, since the push comes before the check.
            if (card == GFX_TEXT) return 0;
            calls.push_back(size);
            for (const std::string& r : refused)
                if (r == size || r == "all") return -1;
            return 0;
        };
        d.platform_message = [this](const std::string& m) { messages.push_back(m); };
    }
    void TearDown() override {
        // Both hooks capture the fixture by pointer and would dangle once it is destroyed, so they
        // are replaced here.
        d.set_mode = [](int card, int w, int h) { return set_gfx_mode(card, w, h, 0, 0); };
        d.platform_message = nullptr;
        d.offered_modes.clear();
        // The size goes back before layout() runs, because the play area is worked out from it.
        res_x = 800;
        res_y = 600;
        d.layout();
    }
};

TEST_F(ScreenSizes, NewSizeIsSetAndLaidOut) {
    EXPECT_EQ(d.set_resolution(1280, 1024), 0);
    EXPECT_EQ(res_x, 1280);
    EXPECT_EQ(res_y, 1024);
    EXPECT_EQ(d.play_w, 1280 - 232);
    EXPECT_EQ(calls, (std::vector<std::string>{"1280x1024"}));
    EXPECT_TRUE(messages.empty());
}

// Result 1 means the wanted size failed but a usable one was set. The old size is requested again,
// since the failed attempt may have lost the screen.
TEST_F(ScreenSizes, RefusedSizeKeepsTheOldOne) {
    refused = {"1280x1024"};
    EXPECT_EQ(d.set_resolution(1280, 1024), 1);
    EXPECT_EQ(res_x, 1024);
    EXPECT_EQ(res_y, 768);
    EXPECT_EQ(d.play_w, 1024 - 232);
    EXPECT_EQ(calls, (std::vector<std::string>{"1280x1024", "1024x768"}));
    EXPECT_EQ(messages, (std::vector<std::string>{"Error setting graphics mode, trying something safer."}));
}

// With the old size refused as well, 800 by 600 is the last resort, and the chosen card number
// survives it.
TEST_F(ScreenSizes, FallsBackToAWindowThenGivesUp) {
    refused = {"1280x1024", "1024x768"};
    EXPECT_EQ(d.set_resolution(1280, 1024), 1);
    EXPECT_EQ(res_x, 800);
    EXPECT_EQ(res_y, 600);
    EXPECT_EQ(d.gfx_card, 2);

    calls.clear();
    messages.clear();
    refused = {"all"};
    EXPECT_EQ(d.set_resolution(1024, 768), -2);
    // The first half left 800 by 600 as the current size, so it appears twice: once as the old
    // size and once as the last resort.
    EXPECT_EQ(calls, (std::vector<std::string>{"1024x768", "800x600", "800x600"}));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "Unable to set a safe mode, how did this get here I'm not good with computers!");
}

TEST_F(ScreenSizes, OnlyOfferedRowsHaveASize) {
    // Each entry is an index into resolution_table, and RESOLUTION_COUNT is one past its end. Row
    // 2 therefore exists but yields null, just like rows 3 and -1, which are outside the list.
    d.offered_modes = {0, 5, RESOLUTION_COUNT};
    ASSERT_NE(d.offered_size(1), nullptr);
    EXPECT_EQ(d.offered_size(1), &resolution_table[5]);
    EXPECT_EQ(d.offered_size(0), &resolution_table[0]);
    EXPECT_EQ(d.offered_size(2), nullptr) << "a row naming no size";
    EXPECT_EQ(d.offered_size(3), nullptr);
    EXPECT_EQ(d.offered_size(-1), nullptr);
}

}  // namespace
