// The hotbar: which button the pointer is over for each layout, what each
// button shows from the binds and the client settings, and its drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless.h"
#include "tests/support/temp_folder.h"
#include "core/config_file.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "display/display.h"
#include "display/hotbar.h"
#include "display/layout_math.h"
#include "display/screen.h"
#include "state/player.h"
#include "tests/support/test_display_world.h"

namespace {

using headless::Rgb;
using headless::rgb_at;

// Tests the hotbar from pointer position to drawn pixels, without a real screen. The code works on
// globals (the display d, the player me, both configs, the spell data, the mouse position and the
// hooks in test_world), so the fixture sets them up before each test and puts them back
// afterwards. Buttons 0 to 7 show the spell or item bound to keys 10 to 17, and buttons from 8 on
// show the command named by a client setting. Tests that depend on positions place the buttons
// first, then move the pointer, and then ask or draw.
class Hotbar : public ::testing::Test {
protected:
    void SetUp() override {
        headless::start();
        // The configs are copied before anything that can fail, because TearDown runs even when
        // the load below stops SetUp, and it writes these copies back.
        saved_client_ = client_cfg;
        saved_rules_ = common_cfg;
        client_cfg.values.clear();
        common_cfg.values.clear();
        // Decides which spells are written with their words; the spell text test relies on it,
        // with vf and kl shown in words and hd and cs by name.
        common_cfg.set_string("cast_with_words_skills", "Sorcery,Necromancy");
        ASSERT_EQ(sc.load(TESK_TEST_DATA_DIR), 0);
        spells.load(TESK_TEST_DATA_DIR);
        me = Player();
        res_x = 800;
        res_y = 600;
        d.make_palette();
        d.make_hotbar_buttons();
        mouse_x = mouse_y = 0;
    }
    // The hooks must be dropped here since one test installs a lambda that refers to its own local
    // variable, which is gone once the test body ends.
    void TearDown() override {
        client_cfg = saved_client_;
        common_cfg = saved_rules_;
        spells = Spells();
        sc = SkillsClasses();
        me = Player();
        d.main_font = d.names_font = nullptr;
        test_world().cast_ready = nullptr;
        test_world().use_ready = nullptr;
        test_world().mouse_idle_ms = nullptr;
        mouse_x = mouse_y = 0;
    }
    // Places the shown buttons as the screen layout does, on a screen wide
    // enough for all 16 (on 800 pixels the first command-hotbar buttons get
    // negative positions, which the point test reads from the right edge).
    void lay_out(bool command_hotbar, bool top) {
        // The setting and the layout input must agree: the setting decides which buttons answer
        // the pointer, the layout where they are.
        client_cfg.set_int("command_hotbar", command_hotbar ? 1 : 0);
        res_x = 1024;
        res_y = 768;
        LayoutInput in;
        in.res_x = res_x;
        in.res_y = res_y;
        in.command_hotbar = command_hotbar;
        in.hotbar_top = top;
        in.skin_h = 20;
        const LayoutResult r = compute_layout(in);
        // Only the shown buttons are moved. With the command hotbar off, buttons from 8 on keep
        // whatever position they had, which the hidden button test makes use of.
        for (int i = 0; i < r.hotbar_shown; ++i) {
            d.hotbar_buttons[static_cast<std::size_t>(i)].x = r.hotbar_x[i];
            d.hotbar_buttons[static_cast<std::size_t>(i)].y = r.hotbar_y[i];
        }
    }
    static int spell_id(const std::string& letters) { return spells.get_spell_id(letters); }

    // Members are built in this order and destroyed in reverse, so the scratch folder is entered
    // before the config copies are made and left after they are gone.
    InTempFolder here_;  // the client log goes into a scratch folder
    ConfigFile saved_client_{"client.cfg"}, saved_rules_{"dat/common.cfg"};
};

// The button under the pointer, -1 for none, as the pointer tests answer.
int button_under_pointer() {
    // Asks about every index, hidden buttons included, and the lowest one that answers wins, so a
    // hidden button that wrongly answered would show up in the result.
    for (int i = 0; i < HOTBAR_BUTTON_COUNT; ++i)
        if (d.hotbar_button_under_mouse(i)) return i;
    return -1;
}

TEST_F(Hotbar, PointerFindsTheButtonOfEveryLayout) {
    struct Case {
        bool command_hotbar, top;
        int shown;
    } cases[] = {{false, false, 8}, {false, true, 8}, {true, false, 16}, {true, true, 16}};
    for (const auto& c : cases) {
        lay_out(c.command_hotbar, c.top);
        for (int i = 0; i < c.shown; ++i) {
            const Button& b = d.hotbar_buttons[static_cast<std::size_t>(i)];
            // A button is 34 pixels wide and high, so 17 is its middle; b.x + b.w is the first
            // column past its right edge.
            mouse_x = b.x + 17;
            mouse_y = b.y + 17;
            EXPECT_EQ(button_under_pointer(), i) << c.command_hotbar << c.top;
            EXPECT_TRUE(d.mouse_over_hotbar());
            mouse_x = b.x + b.w;  // the gap to the next button
            EXPECT_EQ(button_under_pointer(), -1) << c.command_hotbar << c.top << " " << i;
            EXPECT_FALSE(d.mouse_over_hotbar());
        }
        EXPECT_FALSE(d.hotbar_button_under_mouse(-1));
        EXPECT_FALSE(d.hotbar_button_under_mouse(c.shown));
    }
}

TEST_F(Hotbar, HiddenCommandButtonsAreNeverUnderThePointer) {
    lay_out(false, false);
    const Button& ninth = d.hotbar_buttons[8];
    mouse_x = ninth.x + 1;
    mouse_y = ninth.y + 1;
    // Proves that the point lies inside the ninth button's rectangle, so the refusals below come
    // from the switched-off command hotbar and not from a missed position.
    ASSERT_TRUE(ninth.contains_point(mouse_x, mouse_y));
    EXPECT_FALSE(d.hotbar_button_under_mouse(8));
    EXPECT_FALSE(d.mouse_over_hotbar());
}

TEST_F(Hotbar, ButtonsLeftOfTheScreenAnswerOnlyWhereTheyAreDrawn) {
    // 16 buttons on 800 pixels: the first starts at -63, the second at -19.
    client_cfg.set_int("command_hotbar", 1);
    LayoutInput in;
    in.command_hotbar = true;
    const LayoutResult r = compute_layout(in);
    // The first button must lie wholly off screen, since 34 pixels starting left of -34 end before
    // column 0, and the second must be cut by the edge. Otherwise the cases below would test
    // nothing.
    ASSERT_LT(r.hotbar_x[0], -34);
    ASSERT_LT(r.hotbar_x[1], 0);
    for (int i = 0; i < r.hotbar_shown; ++i) {
        d.hotbar_buttons[static_cast<std::size_t>(i)].x = r.hotbar_x[i];
        d.hotbar_buttons[static_cast<std::size_t>(i)].y = r.hotbar_y[i];
    }
    mouse_y = r.hotbar_y[0] + 10;
    // With the second button at -19, its last column is -19 + 33 = 14, so it answers at 14 and at
    // 0. The first two cases come to 800 - 63 - 1 + 5 = 741 and 800 - 19 - 1 + 5 = 785, where no
    // button is drawn.
    struct Case {
        int x, want;
    } cases[] = {
        {800 + r.hotbar_x[0] - 1 + 5, -1},  // where counting from the right edge would put it
        {800 + r.hotbar_x[1] - 1 + 5, -1},
        {r.hotbar_x[1] + 33, 1},            // the visible part of the second
        {0, 1},
        {r.hotbar_x[2], 2},
    };
    for (const auto& c : cases) {
        mouse_x = c.x;
        EXPECT_EQ(button_under_pointer(), c.want) << c.x;
    }
}

// Key k reads the setting numbered k + 8, so key 0 reads hotbar8 and key 7 reads hotbar15. The
// name is cut every four characters with its spaces kept, and four lines are the most any case
// shows. Directions, numbers past the last action, negative numbers, plain text and an unset value
// all leave the button without text, though it still counts as a command button.
TEST_F(Hotbar, CommandButtonsShowTheActionOfTheirSetting) {
    struct Case {
        int key;
        const char* value;  // of "hotbar<key + 8>"; nullptr: unset
        std::vector<std::string> lines;
    } cases[] = {
        {0, "15", {"Exit", " mou", "nt /", " shi"}},
        {1, "8", {"Acti", "vate"}},
        {7, "30", {"Use"}},
        {2, "7", {}},   // a direction
        {3, "31", {}},
        {4, "-2", {}},
        {5, "x", {}},
        {6, nullptr, {}},
    };
    for (const auto& c : cases) {
        if (c.value) client_cfg.set_string("hotbar" + std::to_string(c.key + 8), c.value);
        EXPECT_EQ(hotbar_button_content(c.key).shows, HotbarShows::COMMAND);
        EXPECT_EQ(hotbar_text_lines(hotbar_command_name(hotbar_command_action(c.key))), c.lines) << c.key;
    }
    EXPECT_EQ(hotbar_command_action(8), 0);  // only the command buttons read a setting
    EXPECT_EQ(hotbar_command_action(-1), 0);
}

// Only keys 10 to 17 are function key slots, so 9 and 18 show nothing even with both binds set. A
// bound spell hides the item, but an id that matches no spell, such as 0x7777, falls through to
// the item.
TEST_F(Hotbar, FunctionKeyButtonsShowTheSpellBeforeTheItem) {
    const Item sword(0x101);
    struct Case {
        const char* what;
        int key;
        int spell;  // spell id bound, -1 none
        bool item;
        HotbarShows want;
    } cases[] = {
        {"spell", 10, spell_id("vf"), false, HotbarShows::SPELL},
        {"spell and item", 11, spell_id("cs"), true, HotbarShows::SPELL},
        {"item", 12, -1, true, HotbarShows::ITEM},
        {"unknown spell and item", 13, 0x7777, true, HotbarShows::ITEM},
        {"nothing", 17, -1, false, HotbarShows::NOTHING},
        {"not an F-key slot", 18, spell_id("vf"), true, HotbarShows::NOTHING},
        {"nor this", 9, spell_id("vf"), true, HotbarShows::NOTHING},
    };
    for (const auto& c : cases) {
        me.spell_binds[c.key] = c.spell;
        // Item(0) stands for an empty slot, so the row without spell and item gives NOTHING.
        me.item_binds[c.key] = c.item ? sword : Item(0);
        const HotbarContent got = hotbar_button_content(c.key);
        EXPECT_EQ(got.shows, c.want) << c.what;
        if (c.want == HotbarShows::ITEM) {
            EXPECT_EQ(got.item, sword) << c.what;
        }
    }
}

// A spell cast with words gets one line per word, each cut to four letters, so Sanct becomes Sanc.
// Other spells have their name cut every four letters, Sprint into Spri and nt. The tooltip keeps
// the full text and, for spells with words, adds the display name or else the letters in brackets.
TEST_F(Hotbar, SpellButtonsWriteWordsOrTheName) {
    struct Case {
        const char* letters;
        std::vector<std::string> lines;
        const char* tooltip;
    } cases[] = {
        {"vf", {"Vas", "Flam"}, "Vas Flam (vf)"},       // cast with words
        {"kl", {"Kal", "Lor"}, "Kal Lor (Light)"},      // with words and a display name
        {"vas", {"Vas", "An", "Sanc"}, "Vas An Sanct (vas)"},
        {"hd", {"Spri", "nt"}, "Sprint"},               // not cast with words: its name
        {"cs", {"Bash"}, "Bash"},
    };
    for (const auto& c : cases) {
        // A failed lookup would otherwise be bound as an empty slot, and the text checks would
        // fail without naming the cause.
        ASSERT_GE(spell_id(c.letters), 0) << c.letters;
        me.spell_binds[14] = spell_id(c.letters);
        EXPECT_EQ(hotbar_spell_lines(hotbar_button_content(14)), c.lines) << c.letters;
        EXPECT_EQ(hotbar_tooltip_name(14), c.tooltip) << c.letters;
    }
    // With the bind cleared the slot has nothing to name, so the tooltip is empty.
    me.spell_binds[14] = -1;
    EXPECT_EQ(hotbar_tooltip_name(14), "");
}

TEST_F(Hotbar, ModifierTextsOfTheSlots) {
    const char* want[] = {"SHIFT",    "ALT",            "CTRL+SHIFT", "SHIFT+ALT",
                          "CTRL+ALT", "CTRL+SHIFT+ALT", "RMB",        "CTRL+RMB"};
    // Slot k takes entry k - 10; the slots on either side give an empty string, not a null
    // pointer.
    for (int k = 10; k <= 17; ++k) EXPECT_STREQ(hotbar_modifier_text(k), want[k - 10]);
    EXPECT_STREQ(hotbar_modifier_text(9), "");
    EXPECT_STREQ(hotbar_modifier_text(18), "");
}

// Counts the white pixels of a rectangle.
int white_pixels(BITMAP* b, int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (i >= 0 && j >= 0 && i < b->w && j < b->h && rgb_at(b, i, j) == Rgb({255, 255, 255})) ++n;
    return n;
}

TEST_F(Hotbar, ButtonDrawsFrameDarkenedSquareAndText) {
    d.main_font = d.names_font = font;
    auto pic = headless::make(32, 200, 100, makecol(200, 200, 200));
    Button& b = d.hotbar_buttons[8];  // command button, key 0
    b.x = 50;
    b.y = 30;
    mouse_x = mouse_y = 0;
    // Action 7 is a direction and has no button text, so this first drawing shows the frame and
    // the darkened square alone.
    client_cfg.set_int("hotbar8", 7);
    b.draw(pic.get());
    const Rgb frame{48, 48, 48};
    EXPECT_EQ(rgb_at(pic.get(), 50, 30), frame);
    // The button starts at 50, 30, so its last pixel is 50 + 33 = 83 across and 30 + 33 = 63 down;
    // column 84 must keep the background.
    EXPECT_EQ(rgb_at(pic.get(), 83, 63), frame);
    EXPECT_EQ(rgb_at(pic.get(), 84, 63), Rgb({200, 200, 200}));
    const Rgb inside = rgb_at(pic.get(), 66, 46);
    EXPECT_LT(inside.r, 200);
    EXPECT_EQ(white_pixels(pic.get(), 51, 31, 32, 32), 0);  // no action, no text

    client_cfg.set_int("hotbar8", 8);
    b.draw(pic.get());
    // The font is 8 pixels high and wide, so the 32 pixels inside the frame hold four lines of
    // four letters. Two lines fill rows 31 to 46, and the lower half from 47 must stay free of
    // text.
    EXPECT_GT(white_pixels(pic.get(), 51, 31, 32, 16), 0);   // "Acti", "vate"
    EXPECT_EQ(white_pixels(pic.get(), 51, 47, 32, 16), 0);
    EXPECT_EQ(white_pixels(pic.get(), 50, 22, 34, 8), 0);    // label only under the pointer
}

TEST_F(Hotbar, SpellButtonDarkensWhileCastingWaits) {
    d.main_font = font;
    me.spell_binds[10] = spell_id("vf");
    Button& b = d.hotbar_buttons[0];
    b.x = 10;
    b.y = 10;
    // Two separate black bitmaps are used so that the drawings cannot add up; only the answer of
    // cast_ready differs between them.
    auto ready = headless::make(32, 100, 100, 0);
    auto waiting = headless::make(32, 100, 100, 0);
    test_world().cast_ready = [] { return true; };
    b.draw(ready.get());
    test_world().cast_ready = [] { return false; };
    b.draw(waiting.get());
    const Rgb r = rgb_at(ready.get(), 40, 40), w = rgb_at(waiting.get(), 40, 40);
    // The ready pixel must not be black, or the waiting one could not come out darker.
    EXPECT_GT(r.r + r.g + r.b, 0);
    EXPECT_LT(w.r + w.g + w.b, r.r + r.g + r.b);
}

TEST_F(Hotbar, LabelAndTooltipFollowThePointer) {
    d.main_font = d.names_font = font;
    me.spell_binds[10] = spell_id("cs");
    lay_out(false, false);
    const Button& b = d.hotbar_buttons[0];
    int idle = 0;
    // The hook holds a reference, so the value each row assigns to idle is the one the next
    // drawing reads.
    test_world().mouse_idle_ms = [&idle] { return idle; };
    // The label appears as soon as the pointer is over the button, but the tooltip needs more than
    // 500 ms of rest: 500 is still too short and 501 is enough. A long rest away from the buttons
    // shows neither.
    struct Case {
        bool over;
        int idle;
        bool label, tooltip;
    } cases[] = {
        {false, 900, false, false},
        {true, 500, true, false},
        {true, 501, true, true},
    };
    for (const auto& c : cases) {
        auto pic = headless::make(32, res_x, res_y, 0);
        mouse_x = c.over ? b.x + 5 : 0;
        mouse_y = c.over ? b.y + 5 : 0;
        idle = c.idle;
        d.draw_hotbar(pic.get());
        // The label is looked for in the 8 rows above the button, which the button's own text does
        // not reach.
        EXPECT_EQ(white_pixels(pic.get(), b.x, b.y - 8, 16, 8) > 0, c.label) << c.idle;
        // Right of the button's own text: the name and the modifier keys.
        EXPECT_EQ(white_pixels(pic.get(), mouse_x + 30, mouse_y - 5, 20, 8) > 0, c.tooltip) << c.idle;
        EXPECT_EQ(white_pixels(pic.get(), mouse_x + 30, mouse_y + 5, 20, 8) > 0, c.tooltip) << c.idle;
    }
}

}  // namespace
