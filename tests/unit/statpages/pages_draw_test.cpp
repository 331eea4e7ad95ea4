// The other pages drawn into memory pictures with Allegro's own 8-pixel
// font: the slot markers, the binds column, the creature bars and the
// stepping through the Display.
#include <allegro.h>
#include <gtest/gtest.h>

#include "tests/support/view_entries.h"
#include "core/keymap.h"
#include "display/display.h"
#include "display/screen.h"
#include "display/statbox_colours.h"
#include "fixture.h"
#include "state/fov_list.h"
#include "state/session_globals.h"
#include "state/target.h"
#include "tests/support/headless.h"

using headless::Rgb;
using headless::rgb_at;

namespace {

// Three colours that differ from each other and from the fills used below, so one pixel tells
// which part of special_pic it was copied from.
const Rgb MARKER{10, 200, 30};
const Rgb RING{200, 30, 10};
const Rgb FLAG{40, 50, 60};

// Runs the page drawing of a Display on memory bitmaps, and the tests read single pixels back. The
// base SetUp empties the game tables first, and the globals me and g_fov are reset on both sides
// of a test.
class PagesDraw : public StatPagesTest {
protected:
    void SetUp() override {
        StatPagesTest::SetUp();
        client_cfg.values.clear();
        res_x = 800;
        res_y = 600;
        dsp.make_palette();
        dsp.load_box_colours();
        dsp.layout();
        dsp.statbox_bmp = create_bitmap(232, 449);
        dsp.special_pic = create_bitmap(320, 40);
        clear_to_color(dsp.special_pic, makecol(255, 0, 255));  // the mask colour
        // rectfill includes both corners, so 0 to 7 is an 8 by 8 marker and the flag at 259 to 271
        // by 0 to 9 is 13 by 10.
        rectfill(dsp.special_pic, 0, 0, 7, 7, makecol(MARKER.r, MARKER.g, MARKER.b));   // weapon
        rectfill(dsp.special_pic, 0, 8, 7, 15, makecol(RING.r, RING.g, RING.b));        // rings
        rectfill(dsp.special_pic, 259, 0, 271, 9, makecol(FLAG.r, FLAG.g, FLAG.b));     // flag
        // An even dark grey makes any later drawing on the back buffer visible.
        clear_to_color(dsp.back_buffer, makecol(7, 7, 7));
        me.reset();
        g_fov.clear();
    }
    void TearDown() override {
        dsp.release_pictures();
        me.reset();
        g_fov.clear();
        client_cfg.values.clear();
        StatPagesTest::TearDown();
    }
    // Looks for one pixel of the colour in columns x0 to x1 - 1 of the eight rows from y, the
    // height of the font. It shows that something was drawn there, not what it says.
    bool band_has(int x0, int x1, int y, Rgb c) const {
        for (int yy = y; yy < y + 8; ++yy)
            for (int x = x0; x < x1; ++x)
                if (rgb_at(dsp.statbox_bmp, x, yy) == c) return true;
        return false;
    }
    Display dsp;
};

TEST_F(PagesDraw, EmptySlotsStillShowTheirMarkers) {
    dsp.draw_perks_page(nullptr);
    // No perks: the slot lines are 5 to 16; weapon first, rings ninth and tenth.
    EXPECT_EQ(rgb_at(dsp.statbox_bmp, 9, 5 + 10 * 5), MARKER);
    EXPECT_EQ(rgb_at(dsp.statbox_bmp, 16, 5 + 10 * 5 + 7), MARKER);
    EXPECT_EQ(rgb_at(dsp.statbox_bmp, 12, 5 + 10 * 13), RING);
    EXPECT_EQ(rgb_at(dsp.statbox_bmp, 12, 5 + 10 * 14), RING);
    // The mask colour is not copied.
    EXPECT_FALSE(band_has(0, 232, 5 + 10 * 6, Rgb{255, 0, 255}));
    EXPECT_TRUE(band_has(9, 90, 5, Rgb{255, 255, 255}));  // "Perks ... "
    // Without a target only the panel picture changes.
    EXPECT_EQ(rgb_at(dsp.back_buffer, dsp.play_w + 12, dsp.statbox_y + 135), (Rgb{7, 7, 7}));
    // The same pixel is read again once a target is given: row 135 is 5 + 10 * 13, the first ring
    // line, now copied to the panel's place on the back buffer.
    dsp.draw_perks_page(dsp.back_buffer);
    EXPECT_EQ(rgb_at(dsp.back_buffer, dsp.play_w + 12, dsp.statbox_y + 135), RING);
}

TEST_F(PagesDraw, KeyNamesWhiteAndBindsInTheirColourFurtherRight) {
    add_record(100, "dagger", 'w');
    me.item_binds[18] = make_code(100, 0, 0, 0);
    const StatColour c = item_rgb(me.item_binds[18], false);
    const Rgb item{c.r, c.g, c.b};
    // If the item were drawn in white, the column checks below could not tell the key name from
    // the bind, so the test stops here.
    ASSERT_NE(item, (Rgb{255, 255, 255}));
    dsp.draw_keybinds_page(2, nullptr);
    const int y = 5 + 10 * 2;  // slot 18, the key A
    EXPECT_TRUE(band_has(9, 17, y, Rgb{255, 255, 255}));
    // The key name has the columns up to 38 to itself; the bind's colour may appear only from 39
    // on.
    EXPECT_FALSE(band_has(9, 39, y, item));
    EXPECT_TRUE(band_has(39, 120, y, item));
    EXPECT_TRUE(band_has(9, 120, 5, Rgb{255, 255, 255}));  // "More Key Binds ..."
}

TEST_F(PagesDraw, CreatureBarsStopAtTheirLimits) {
    struct Case {
        int health;
        // The last column is 128 plus 95 hundredths of the health, held between 128 and 223: 50
        // gives 175, 150 stops at 223, and both 0 and -30 still leave column 128 red.
        int last_red;  // the bar's last column
    } cases[] = {{150, 223}, {0, 128}, {-30, 128}, {50, 175}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        g_fov.clear();
        FovEntry e;
        e.id = 5;
        e.name = "Rat";
        e.health = c.health;
        e.second = 100;
        e.flag = true;
        add_view_entry(g_fov, e);
        // Wiped for each row, so that the longer bar of an earlier row can't be taken for part of
        // this one.
        clear_to_color(dsp.statbox_bmp, makecol(0, 0, 0));
        dsp.draw_creature_list(20, 4);
        const int y = 10 * 20 + 12;
        EXPECT_EQ(rgb_at(dsp.statbox_bmp, c.last_red, y - 5), (Rgb{254, 0, 0}));
        // The next column has to be black, which pins the end of the bar exactly and not just its
        // least length.
        EXPECT_EQ(rgb_at(dsp.statbox_bmp, c.last_red + 1, y - 5), (Rgb{0, 0, 0}));
        EXPECT_EQ(rgb_at(dsp.statbox_bmp, 223, y), (Rgb{0, 0, 254}));
        // These two pixels are opposite corners of the 13 by 10 flag picture, so the whole of it
        // must have been copied.
        EXPECT_EQ(rgb_at(dsp.statbox_bmp, 115, y - 8), FLAG);
        EXPECT_EQ(rgb_at(dsp.statbox_bmp, 127, y - 8 + 9), FLAG);
    }
}

TEST_F(PagesDraw, StatsKeyStepsThroughThePagesThePlayerHas) {
    dsp.stat_page = 3;
    // A list of 42 zeros counts as knowing no spells, so page 4 is skipped in both directions.
    // Adding one nonzero entry brings it back.
    me.known_spells.assign(42, 0);
    dsp.cycle_stat_page(false);
    EXPECT_EQ(dsp.stat_page, 5);
    dsp.cycle_stat_page(true);
    EXPECT_EQ(dsp.stat_page, 3);
    me.known_spells.push_back(1);
    dsp.cycle_stat_page(false);
    EXPECT_EQ(dsp.stat_page, 4);
    dsp.stat_page = 0;
    // Stepping back from page 0 wraps round to page 6.
    dsp.cycle_stat_page(true);
    EXPECT_EQ(dsp.stat_page, 6);
}

}  // namespace
