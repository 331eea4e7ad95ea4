// The texts of the status overlay, the fps line, the object list and the aux
// box's colour codes; the game-over screen's wait for its key.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "display/game_over.h"
#include "display/overlay_text.h"

namespace {

TEST(StatusFirstLine, FacingExperienceHungerAndRepeatModes) {
    OverlayState none;
    OverlayState all;
    all.repeat_use = all.repeat_make = all.repeat_cast = true;
    OverlayState cast_only;
    cast_only.repeat_cast = true;
    struct Case {
        int facing;
        bool levels;
        float xp;
        bool level_up;
        std::string hunger;
        OverlayState state;
        std::string want;
    };
    // Facings outside 1 to 8 give two blanks, and a one-letter name is padded to two characters.
    // Experience is cut, not rounded, so 42.99 shows 42. It appears, like "Level up!", only when
    // levels is set: the first row has level_up but prints neither.
    const Case cases[] = {
        {1, false, 99.9f, true, "", none, "N "},
        {0, false, 0, false, "", none, "  "},
        {9, false, 0, false, "", none, "  "},
        {-3, false, 0, false, "", none, "  "},
        {8, true, 42.99f, false, "", none, "NW XP=42"},
        {2, true, 100.0f, true, "Hungry", all,
         "NE XP=100 Level up! Hungry REPEAT-USE REPEAT-MAKE REPEAT-CAST"},
        {5, false, 0, true, "Starving", cast_only, "S  Starving REPEAT-CAST"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(status_first_line(c.facing, c.levels, c.xp, c.level_up, c.hunger, c.state),
                  c.want)
            << c.want;
}

TEST(HealthStateLines, NamedActiveStatesWithTheirCounts) {
    // States 8, 40 and 47 are held but have no name, so they are left out. State 1 holds -1 and is
    // listed without a count.
    const std::map<int, int> held = {{0, 5}, {1, -1}, {8, 3}, {40, 1}, {47, 2}, {49, 7}, {62, 2}};
    const auto lines = health_state_lines([&](int i) {
        const auto it = held.find(i);
        return it == held.end() ? 0 : it->second;
    });
    const std::vector<std::string> want = {"Poisoned (5)", "Sleeping", "MR cleaved (7)",
                                           "Super saiyan (2)"};
    EXPECT_EQ(lines, want);
}

TEST(StatusNames, TableEndsAndGaps) {
    EXPECT_STREQ(status_name(0), "poisoned");
    EXPECT_STREQ(status_name(45), "mounted");
    EXPECT_STREQ(status_name(62), "super saiyan");
    // A missing name is an empty string, not a null pointer, which EXPECT_STREQ would tell apart.
    for (int i : {-1, 8, 40, 44, 47, 48, 63, 1000}) EXPECT_STREQ(status_name(i), "") << i;
}

TEST(BuffLines, AscendingIdsNamesAsTheyAre) {
    // The map sorts by id, so 7, 2, 11 come out as 2, 7, 11. A count of 0 or -1 drops the brackets
    // but keeps the line, unlike a health state at 0.
    const std::map<int, int> buffs = {{7, 0}, {2, 3}, {11, -1}};
    const auto lines = buff_lines(buffs, [](int id) { return "stone skin " + std::to_string(id); });
    const std::vector<std::string> want = {"stone skin 2 (3)", "stone skin 7", "stone skin 11"};
    EXPECT_EQ(lines, want);
}

TEST(FpsLine, ShortForEverybodyLongForADungeonMaster) {
    FpsFigures f;
    f.fps = 7;
    f.hw_cursor_caps = 4;
    f.ping = 120;
    f.bytes_in = 35;
    f.bytes_out = 12345;
    f.objects = 3;
    f.x = 10;
    f.y = 20;
    f.level = -1;
    f.delay = 500;
    f.weapon_delay = 750;
    f.cell_dx = -2;
    f.cell_dy = 1;
    f.angle = 1.25;
    f.hw_cursor = 1;
    f.mouse_x = 300;
    f.mouse_y = 200;
    EXPECT_EQ(fps_line_text(f, false), "7");
    EXPECT_EQ(fps_line_text(f, true),
              "fps=  7 hwm=4 ping=120 in=  35 out=12345 fovobj=03 xyz=10,20,-1 "
              "delay=[500,750] -2 1 1.2 hw=1 mx=300 my=200");
}

TEST(ObjectList, ServerTextsStayTextAndBuffsPushTheListDown) {
    EXPECT_EQ(object_list_line(-4, "i12.0.0.0", "a %s%n sword", 3, 4, 9, "i0.0.0.0", "x%d"),
              "id=-4 c=i12.0.0.0 a %s%n sword x=3 y=4 d=9 rh=i0.0.0.0 lh=x%d");
    // A name far longer than a line is cut, never overrun.
    EXPECT_LT(object_list_line(1, "", std::string(5000, 'n'), 0, 0, 0, "", "").size(), 512u);
    EXPECT_EQ(object_list_y(0, 0), 18);
    EXPECT_EQ(object_list_y(3, 0) - object_list_y(0, 0), 30);
    // 18 + 10 for each of 3 buffs + 10 for each of 2 lines = 68.
    EXPECT_EQ(object_list_y(3, 2), 68);
}

TEST(AuxboxSize, LinesAndCharactersForTheScreen) {
    struct Case {
        int res_y, lines;
    };
    // The heights fit one line per full 10 pixels below y 454: (600 - 454) / 10 = 14, while 464
    // gives 1 and 463 none. A screen shorter than that gives 0, not a negative number.
    for (const Case& c : {Case{600, 14}, Case{768, 31}, Case{464, 1}, Case{463, 0},
                          Case{454, 0}, Case{300, 0}})
        EXPECT_EQ(auxbox_height_for(c.res_y), c.lines) << c.res_y;
    EXPECT_EQ(auxbox_width_for(1024, 1024 - 464), 26);  // large statbox
    EXPECT_EQ(auxbox_width_for(800, 800 - 232), 27);    // normal statbox: what fits
    EXPECT_EQ(auxbox_width_for(100, 100), 0);
}

struct Drawn {
    std::string text;
    std::vector<int> pens;
    std::vector<AuxColour> colours;
};

// colour is both the start and the result: it comes back holding what the line's last code set,
// which is how a colour reaches the next line.
Drawn glyphs_of(const std::string& line, AuxColour& colour) {
    Drawn d;
    for (const AuxGlyph& g : auxbox_glyphs(line, colour)) {
        d.text += g.ch;
        d.pens.push_back(g.pen);
        d.colours.push_back(g.colour);
    }
    return d;
}

TEST(AuxboxGlyphs, ColourCodesAndPlainBraces) {
    const AuxColour white{255, 255, 255};
    const AuxColour red{255, 0, 0};
    const AuxColour orange{255, 128, 0};
    struct Case {
        std::string line;
        std::string text;       // what is drawn
        AuxColour last;         // the colour of the last drawn character
    };
    // A code is a closed pair of braces around 3 or 6 characters; with 2 or 4, or without the
    // closing brace, the text is drawn as it stands. Three digits are doubled, so f00 means
    // ff0000. The right length with bad digits, as in {zzz}, is still taken as a code and gives
    // black.
    const Case cases[] = {
        {"{f00}abc", "abc", red},
        {"{ff8000}x", "x", orange},
        {"{FF8000}x", "x", orange},
        {"{", "{", white},
        {"a{bc}d", "a{bc}d", white},
        {"ab{f00", "ab{f00", white},
        {"{ff80}y", "{ff80}y", white},
        {"x{f00}", "x", white},
        {"{zzz}q", "q", AuxColour{0, 0, 0}},
        {"{-1-1-1}q", "q", AuxColour{0, 0, 0}},
        {"{f00}{0f0}g", "g", AuxColour{0, 255, 0}},
    };
    for (const Case& c : cases) {
        AuxColour colour;
        const Drawn d = glyphs_of(c.line, colour);
        EXPECT_EQ(d.text, c.text) << c.line;
        ASSERT_FALSE(d.colours.empty()) << c.line;
        EXPECT_EQ(d.colours.back(), c.last) << c.line;
        // Codes take no width: {f00}abc has its pens at 0, 8 and 16.
        for (std::size_t i = 0; i < d.pens.size(); ++i) EXPECT_EQ(d.pens[i], 8 * static_cast<int>(i));
    }
}

TEST(AuxboxGlyphs, ColourCarriesOverToTheNextLine) {
    AuxColour colour;
    glyphs_of("a{f00}", colour);
    const Drawn next = glyphs_of("bc", colour);
    EXPECT_EQ(next.colours.front(), (AuxColour{255, 0, 0}));
}

TEST(ScreenshotName, LocalTimeStamp) {
    std::tm t{};
    // tm counts years from 1900 and months from 0, so tm_mon 0 is the 01 in the name.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 3;
    t.tm_sec = 9;
    EXPECT_EQ(screenshot_file_name(t), "screenshots/20260105-070309.png");
}

}  // namespace

namespace {

TEST(GameOver, OnlyQEndsTheWaitAndTheScreenIsRedrawnMeanwhile) {
    // Keys arrive after a few idle rounds each; the high byte is the scancode.
    struct Case {
        std::vector<int> keys;
        int want;
        std::size_t read;
    };
    // Only the low byte is compared and returned, so 0x1100 | 'Q' ends the wait with 'Q' and the
    // 'q' after it stays unread.
    const Case cases[] = {
        {{'a', 'x', 0x1100 | 'Q', 'q'}, 'Q', 3},
        {{'q'}, 'q', 1},
        {{0x1000 | 'w', 0, 0x2000 | 'q'}, 'q', 3},
    };
    for (const Case& c : cases) {
        std::size_t next = 0;
        int idle = 0, redraws = 0;
        // A key is ready on each third poll, so two redraws come before each key: three keys read
        // give 6. at() throws when the wait reads past the list, so missing the Q fails the test
        // instead of looping on.
        const int ch = wait_for_quit_key(
            [&] { return ++idle % 3 == 0; }, [&] { return c.keys.at(next++); },
            [&] { ++redraws; });
        EXPECT_EQ(ch, c.want);
        EXPECT_EQ(next, c.read);
        EXPECT_EQ(redraws, static_cast<int>(2 * c.read));
    }
}

}  // namespace
