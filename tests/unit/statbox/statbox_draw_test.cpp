// The side panel drawn into memory pictures with Allegro's own 8-pixel font:
// its background, the three bars, the experience bar, the coloured values
// under white stat names and the copy to the frame.
#include <allegro.h>
#include <gtest/gtest.h>

#include "display/display.h"
#include "fixture.h"
#include "tests/support/headless.h"
#include "tests/support/test_display_world.h"

using headless::Rgb;
using headless::rgb_at;

namespace {

class StatboxDraw : public StatboxTest {
protected:
    void SetUp() override {
        StatboxTest::SetUp();
        client_cfg.values.clear();
        res_x = 800;
        res_y = 600;
        dsp.make_palette();
        dsp.load_box_colours();
        dsp.layout();  // makes the back buffer and the view picture
        dsp.statbox_bmp = create_bitmap(232, 449);
        clear_to_color(dsp.statbox_bmp, makecol(1, 2, 3));
        clear_to_color(dsp.back_buffer, makecol(7, 7, 7));
        saved_me_hp = me.hp;
        me.reset();
        me.name = "Aldo";
        me.hunger = 500;
        me.hp = 10;
        me.hp_max = 20;
        me.mana = 0;
        me.mana_max = 0;
        me.rage = 0;
        in_level = true;
    }
    void TearDown() override {
        dsp.release_pictures();
        me.reset();
        me.hp = saved_me_hp;
        client_cfg.values.clear();
        StatboxTest::TearDown();
    }
    // Whether any pixel of the row band [y, y + 8) between x0 and x1 has the colour.
    bool band_has(BITMAP* b, int x0, int x1, int y, Rgb c) const {
        for (int yy = y; yy < y + 8; ++yy)
            for (int x = x0; x < x1; ++x)
                if (rgb_at(b, x, yy) == c) return true;
        return false;
    }
    Display dsp;
    int saved_me_hp = 0;
};

TEST_F(StatboxDraw, BarsFollowTheirFractions) {
    struct Case {
        const char* name;
        int hp, hp_max, mana, mana_max, rage;
        bool poisoned;
        int hp_end;           // last column of the hit-point bar, -1 none
        Rgb hp_colour;
        int mana_end;
        Rgb mana_colour;
        int rage_end;
        Rgb rage_colour;
    } cases[] = {
        {"half", 10, 20, 4, 8, 99, false, 115, {191, 0, 0}, 115, {0, 0, 191}, 219, {253, 126, 0}},
        {"poisoned, no maximum", 1, 0, 0, 0, 100, true, 222, {0, 255, 0}, -1, {}, 222, {255, 255, 255}},
        {"wild values", 30000, 10, -40, 10, -7, false, 222, {255, 0, 0}, -1, {}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        me.hp = c.hp, me.hp_max = c.hp_max;
        me.mana = static_cast<std::int16_t>(c.mana), me.mana_max = c.mana_max;
        me.rage = static_cast<std::int16_t>(c.rage);
        me.set_health(HN_POISONED, c.poisoned ? 5 : 0);
        dsp.clear_statbox();
        Rgb before[3];
        for (int i = 0; i < 3; ++i) before[i] = rgb_at(dsp.statbox_bmp, 100, 43 + 10 * i);
        dsp.draw_bars();
        const int ends[3] = {c.hp_end, c.mana_end, c.rage_end};
        const Rgb colours[3] = {c.hp_colour, c.mana_colour, c.rage_colour};
        for (int i = 0; i < 3; ++i) {
            const int y = 43 + 10 * i;  // the bottom row, below the numbers
            if (ends[i] < 0) {
                EXPECT_EQ(rgb_at(dsp.statbox_bmp, 100, y), before[i]) << i;
                continue;
            }
            EXPECT_EQ(rgb_at(dsp.statbox_bmp, 9, y), colours[i]) << i;
            EXPECT_EQ(rgb_at(dsp.statbox_bmp, ends[i], y), colours[i]) << i;
            EXPECT_NE(rgb_at(dsp.statbox_bmp, ends[i] + 1, y), colours[i]) << i;
        }
    }
    // Full rage writes its numbers in black over the white bar.
    me.rage = 100;
    dsp.clear_statbox();
    dsp.draw_bars();
    EXPECT_TRUE(band_has(dsp.statbox_bmp, 9, 9 + 8 * 9, 56, {0, 0, 0}));
}

TEST_F(StatboxDraw, NoBarsOutsideALevelOrTheMainPage) {
    for (int which = 0; which < 2; ++which) {
        in_level = which != 0;
        dsp.curr_display = which != 0 ? 1 : 0;
        dsp.clear_statbox();
        const Rgb before = rgb_at(dsp.statbox_bmp, 100, 43);
        dsp.draw_bars();
        EXPECT_EQ(rgb_at(dsp.statbox_bmp, 100, 43), before);
    }
}

TEST_F(StatboxDraw, MainPageShowsBackgroundStatsAndTheExperienceBar) {
    PLAYER_LEVELS = true;
    me.xp = 100;  // half of the way to level 2
    me.str = 15.0f;
    me.str_bonus = -3;
    me.dex = 12.0f;
    me.dex_bonus = 3;
    ASSERT_EQ(dsp.playerstats(nullptr), 0);
    BITMAP* s = dsp.statbox_bmp;
    EXPECT_FLOAT_EQ(dsp.xp_percent, 50.0f);
    // Two black columns on the left, the box colour under the shade.
    EXPECT_EQ(rgb_at(s, 0, 300), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgb_at(s, 1, 300), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgb_at(s, 226, 300), (Rgb{38, 38, 102}));
    // The name on line 0 after five blanks.
    EXPECT_TRUE(band_has(s, 49, 81, 5, {255, 255, 255}));
    // Strength on line 7: a white name, a red value; dexterity green.
    EXPECT_TRUE(band_has(s, 9, 81, 75, {255, 255, 255}));
    EXPECT_FALSE(band_has(s, 9, 129, 75, {254, 0, 0}));
    EXPECT_TRUE(band_has(s, 129, 225, 75, {254, 0, 0}));
    EXPECT_TRUE(band_has(s, 129, 225, 85, {102, 255, 102}));
    EXPECT_FALSE(band_has(s, 9, 129, 85, {102, 255, 102}));
    // Level on line 11, the experience bar under line 12: 107 pixels.
    const Rgb bar{117, 17, 164};
    EXPECT_EQ(rgb_at(s, 9, 132), bar);  // the glyphs leave their bottom row free
    EXPECT_EQ(rgb_at(s, 115, 132), bar);
    EXPECT_NE(rgb_at(s, 116, 132), bar);
    // The hit-point bar at the top.
    EXPECT_EQ(rgb_at(s, 100, 43), (Rgb{191, 0, 0}));
}

TEST_F(StatboxDraw, DeadPlayerSeesNoBarsAndColouredNames) {
    me.hp = 0;
    me.str = 15.0f;
    me.str_bonus = -3;
    dsp.playerstats(nullptr);
    BITMAP* s = dsp.statbox_bmp;
    EXPECT_NE(rgb_at(s, 20, 43), (Rgb{127, 0, 0}));
    EXPECT_TRUE(band_has(s, 9, 81, 75, {254, 0, 0}));  // the name keeps the line's red
    EXPECT_TRUE(band_has(s, 49, 81, 35, {255, 255, 255}));  // "DEAD" on line 3
}

TEST_F(StatboxDraw, OutsideALevelOnlyTheBackground) {
    in_level = false;
    dsp.playerstats(dsp.back_buffer);
    EXPECT_FALSE(band_has(dsp.statbox_bmp, 9, 225, 5, {255, 255, 255}));
    EXPECT_EQ(rgb_at(dsp.back_buffer, dsp.play_w + 100, dsp.statbox_y + 300), (Rgb{38, 38, 102}));
}

TEST_F(StatboxDraw, ListShownLeavesThePanelButRefreshesItsValues) {
    dsp.curr_display = 1;
    me.set_health(HN_BLIND, 2);
    PLAYER_LEVELS = true;
    test_world().statbox_rules = [](StatboxRules& r) { r.level_up_hint = 1; };
    me.level_up_points = 2;
    dsp.playerstats(dsp.back_buffer);
    EXPECT_EQ(dsp.status_letters, "B");
    EXPECT_TRUE(dsp.level_up_ready);
    EXPECT_EQ(rgb_at(dsp.statbox_bmp, 100, 100), (Rgb{1, 2, 3}));
    EXPECT_EQ(rgb_at(dsp.back_buffer, dsp.play_w + 100, 100), (Rgb{7, 7, 7}));
    // Without player levels the indicator keeps its value.
    PLAYER_LEVELS = false;
    me.level_up_points = 0;
    dsp.playerstats(nullptr);
    EXPECT_TRUE(dsp.level_up_ready);
}

TEST_F(StatboxDraw, CopiedOnlyToTheBackBuffer) {
    dsp.clear_statbox();
    headless::Bitmap other = headless::make(32, 800, 600, makecol(7, 7, 7));
    dsp.show_statbox(other.get());
    EXPECT_EQ(rgb_at(other.get(), dsp.play_w + 100, dsp.statbox_y + 300), (Rgb{7, 7, 7}));
    dsp.show_statbox(dsp.back_buffer);
    EXPECT_EQ(rgb_at(dsp.back_buffer, dsp.play_w + 100, dsp.statbox_y + 300), (Rgb{38, 38, 102}));
    EXPECT_EQ(rgb_at(dsp.back_buffer, dsp.play_w - 1, dsp.statbox_y + 300), (Rgb{7, 7, 7}));
}

}  // namespace
