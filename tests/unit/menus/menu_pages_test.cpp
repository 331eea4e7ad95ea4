// The text of the menu pages: the lines and their heights, built from the
// option switches, the key bindings, the game rules and the shown values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/keyboard.h"
#include "core/config_file.h"
#include "core/keymap.h"
#include "core/options.h"
#include "display/menu_pages.h"

namespace {

// Checks the text and the y position of every line that menu_page_lines returns for a page, and
// the percentage bars that menu_level_text writes. The page text depends on the global client_cfg,
// common_cfg and keymap, so the fixture resets all three before and after each test, and a test
// sets only the switches it needs. Shown values such as volume and resolution come in through a
// MenuView instead. The tests then look lines up by y with line_at or by their opening text with
// find.
class MenuPages : public ::testing::Test {
protected:
    // The key names are installed here because the key page ends its lines with scancode_name,
    // which the tests also call to build their expected text.
    void SetUp() override {
        install_key_names();
        client_cfg.values.clear();
        common_cfg.values.clear();
        keymap.reset_defaults();
    }
    // Tests write to the configs and to keymap.bindings directly, so this keeps a changed binding
    // or switch from reaching the next test.
    void TearDown() override {
        client_cfg.values.clear();
        common_cfg.values.clear();
        keymap.reset_defaults();
    }

    // The text of the line at y on the page; "<none>" when there is none.
    static std::string line_at(const std::vector<MenuLine>& lines, int y) {
        // The first match wins. The text is returned as a copy, so a page built on the spot can be
        // passed in, as the options test does after its toggle.
        for (const MenuLine& l : lines)
            if (l.y == y) return l.text;
        return "<none>";
    }
    // Returns the first line that begins with start, or nullptr. The pointer leads into the
    // caller's vector, so it is valid only until that vector is reassigned or destroyed; pass a
    // named vector, not a temporary.
    static const MenuLine* find(const std::vector<MenuLine>& lines, const std::string& start) {
        for (const MenuLine& l : lines)
            if (l.text.compare(0, start.size(), start) == 0) return &l;
        return nullptr;
    }
};

// The level runs from 0 to 255 and the percentage is rounded down: 20 * 100 / 255 gives 007. The
// bar gets one mark for each full ten percent, so 7 percent shows none and 26, which is 10
// percent, shows one. Values outside the range are clamped, so -40 reads as 0 and 9999 as 100.
TEST(MenuLevelText, PercentageAndBar) {
    struct Case {
        int value;
        const char* text;
    };
    const Case cases[] = {
        {255, "100 [##########]"}, {128, "050 [#####-----]"}, {20, "007 [----------]"},
        {102, "040 [####------]"}, {0, "000 [----------]"},   {26, "010 [#---------]"},
        {-40, "000 [----------]"}, {9999, "100 [##########]"},
    };
    for (const Case& c : cases) EXPECT_EQ(menu_level_text(c.value), c.text) << c.value;
}

TEST_F(MenuPages, MainMenuEntries) {
    const auto lines = menu_page_lines(MENU_MAIN, MenuView{});
    EXPECT_EQ(line_at(lines, 20), "Main Menu");
    EXPECT_EQ(line_at(lines, 30), "=========");
    EXPECT_EQ(line_at(lines, 50), "h ) Help");
    EXPECT_EQ(line_at(lines, 110), "q ) Quit");
    // A number that belongs to no page gives an empty list, above the known pages as well as below
    // zero.
    EXPECT_TRUE(menu_page_lines(6, MenuView{}).empty());
    EXPECT_TRUE(menu_page_lines(-1, MenuView{}).empty());
}

TEST_F(MenuPages, OptionsInTwoSectionsWithTheirState) {
    // This switch is stored inverted: 1 hides the bar, so the line must read off, while fps set to
    // 1 reads on.
    client_cfg.set_int("hide_bar", 1);  // the health bar reads off
    client_cfg.set_int("fps", 1);
    const auto lines = menu_page_lines(MENU_OPTIONS, MenuView{});
    EXPECT_EQ(line_at(lines, 20), "Game Options");
    EXPECT_EQ(line_at(lines, 30), "============");
    EXPECT_EQ(line_at(lines, 50), "Misc:");
    EXPECT_EQ(line_at(lines, 60), "a ) off Health bar");
    EXPECT_EQ(line_at(lines, 70), "b ) off Music");
    EXPECT_EQ(line_at(lines, 80), "c ) on  Combat messages");
    EXPECT_EQ(line_at(lines, 110), "f ) on  FPS");
    EXPECT_EQ(line_at(lines, 240), "R ) off Disable help messages");
    EXPECT_EQ(line_at(lines, 250), "<none>");
    EXPECT_EQ(line_at(lines, 260), "Display:");
    EXPECT_EQ(line_at(lines, 270), "p ) off Old Lighting");
    EXPECT_EQ(line_at(lines, 400), "T ) off Large statbox");
    // Title and underline, two section headings, and one line for each option. The blank rows
    // between sections, such as y 250, add no entry.
    EXPECT_EQ(lines.size(), 2u + 2u + OPT_MAX_OPTS);

    // The toggle must turn the shown state over despite the inverted setting, and the page has to
    // be built again to show it.
    options.toggle(OPT_HEALTH_BAR);
    EXPECT_EQ(line_at(menu_page_lines(MENU_OPTIONS, MenuView{}), 60), "a ) on  Health bar");
}

TEST_F(MenuPages, KeyLinesSkipDisabledSlotsAndKeepTheirLetters) {
    // The key column starts at a fixed width, so names are padded to the longest name plus three:
    // Activate has 8 letters and gets width - 8 spaces, Southeast has 9 and gets width - 9.
    const int width = keymap.get_max_name_length() + 3;
    auto lines = menu_page_lines(MENU_KEYS, MenuView{});
    EXPECT_EQ(line_at(lines, 20), "Remap Keys");
    const std::string activate = "a ) " + std::string("Activate") +
                                 std::string(static_cast<std::size_t>(width) - 8, ' ') + " A";
    // Slots start at y 50 and take 10 each, so Activate, slot 8, stands at 50 + 80 = 130.
    EXPECT_EQ(line_at(lines, 130), activate);
    EXPECT_EQ(line_at(lines, 80), "4 ) Southeast" +
                                      std::string(static_cast<std::size_t>(width) - 9, ' ') + " " +
                                      scancode_name(0));
    EXPECT_EQ(line_at(lines, 360), "<none>");  // the 31 slots end at y 350
    ASSERT_NE(find(lines, "w ) Use"), nullptr);
    EXPECT_EQ(find(lines, "w ) Use")->y, 350);
    EXPECT_TRUE(find(lines, "w ) Use")->transparent);
    ASSERT_NE(find(lines, "Z)"), nullptr);
    EXPECT_EQ(find(lines, "Z)")->text, "Z) reset to default keymaps");
    EXPECT_EQ(find(lines, "Z)")->y, 370);
    EXPECT_FALSE(find(lines, "Z)")->transparent);

    // Removing slot 3 takes out the line lettered 4 and moves later lines up by 10, South from 90
    // to 80 and Activate from 130 to 120. Their letters stay, as each belongs to its slot and not
    // to its row.
    common_cfg.set_int("disable_keymap_3", 1);
    lines = menu_page_lines(MENU_KEYS, MenuView{});
    EXPECT_EQ(find(lines, "4 )"), nullptr);
    ASSERT_NE(find(lines, "5 ) South"), nullptr);
    EXPECT_EQ(find(lines, "5 ) South")->y, 80);
    EXPECT_EQ(find(lines, "a ) Activate")->y, 120);
}

TEST_F(MenuPages, KeyLineShowsTheModifiers) {
    keymap.bindings[8] = KeyBinding{30, false, true, true};  // Activate on CTRL + ALT + the key of scancode 30
    const auto lines = menu_page_lines(MENU_KEYS, MenuView{});
    const MenuLine* l = find(lines, "a ) Activate");
    ASSERT_NE(l, nullptr);
    const std::string key = " CTRL ALT " + scancode_name(30);
    // Without this check a shorter line would make the unsigned subtraction below wrap around, and
    // substr would throw.
    ASSERT_GE(l->text.size(), key.size());
    EXPECT_EQ(l->text.substr(l->text.size() - key.size()), key);
}

TEST_F(MenuPages, VolumeAndColourLines) {
    MenuView v;
    v.volume = 255;
    v.music_volume = 128;
    v.red = 20;
    v.green = 0;
    v.blue = 102;
    auto lines = menu_page_lines(MENU_VOLUME, v);
    EXPECT_EQ(line_at(lines, 50), "Use Q/W to set sound volume & A/S to set music.");
    EXPECT_EQ(line_at(lines, 70), "Sound: 100 [##########]");
    EXPECT_EQ(line_at(lines, 80), "Music: 050 [#####-----]");
    lines = menu_page_lines(MENU_COLOURS, v);
    EXPECT_EQ(line_at(lines, 30), "=======");
    EXPECT_EQ(line_at(lines, 70), "Red:   007 [----------]");
    EXPECT_EQ(line_at(lines, 80), "Green: 000 [----------]");
    EXPECT_EQ(line_at(lines, 90), "Blue:  040 [####------]");
}

TEST_F(MenuPages, ResolutionLinesFollowTheOfferedSizes) {
    struct Case {
        int offered;
        int current_y;
    };
    // The list starts at y 50 with 10 per size, and the current resolution follows 20 below its
    // end: 16 sizes give 50 + 160 + 20 = 230, and none gives 70.
    for (const Case& c : {Case{16, 230}, Case{3, 100}, Case{0, 70}}) {
        MenuView v;
        for (int i = 0; i < c.offered; ++i) v.offered.push_back(resolution_table[i]);
        // The second table entry is made current, so with two or more sizes offered line b carries
        // the > mark and line a has a space there. With none offered, the current size is still
        // written.
        v.res_x = resolution_table[1].w;
        v.res_y = resolution_table[1].h;
        v.tile_size = 48;
        const auto lines = menu_page_lines(MENU_RESOLUTION, v);
        char current[64];
        std::snprintf(current, sizeof current, "Current resolution: %d x %d", v.res_x, v.res_y);
        EXPECT_EQ(line_at(lines, c.current_y), current) << c.offered;
        EXPECT_EQ(line_at(lines, c.current_y + 10), "Tile size: 48");
        EXPECT_EQ(line_at(lines, c.current_y + 60),
                  "You can toggle in and out of fullscreen mode by hitting CTRL-F12.");
        if (c.offered >= 2) {
            char first[64], second[64];
            std::snprintf(first, sizeof first, "a)  %4d x %d", resolution_table[0].w,
                          resolution_table[0].h);
            std::snprintf(second, sizeof second, "b) >%4d x %d", resolution_table[1].w,
                          resolution_table[1].h);
            EXPECT_EQ(line_at(lines, 50), first);
            EXPECT_EQ(line_at(lines, 60), second);
        }
    }
}

}  // namespace
