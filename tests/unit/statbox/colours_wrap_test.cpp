// Colours of spells and items, and the word wrapping of the text boxes,
// with a fixed 8-pixel measure and Allegro's own 8-pixel font.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless.h"
#include "core/config_file.h"
#include "data/item.h"
#include "data/spells.h"
#include "display/display.h"
#include "display/statbox_colours.h"
#include "display/text_wrap.h"

using headless::Rgb;
using headless::rgb_at;

namespace {

// The colour rules and the spell table are global, so they are emptied before and after each test;
// a rule left behind, such as schoolcolor3, could colour the items of a later one.
class Colours : public ::testing::Test {
protected:
    void SetUp() override {
        common_cfg.values.clear();
        spells.records.clear();
    }
    void TearDown() override {
        common_cfg.values.clear();
        spells.records.clear();
    }
};

TEST_F(Colours, SchoolColourDarkensWithTheCircle) {
    common_cfg.set_string("schoolcolor3", "ff8040");
    // The key ends in the skill number in hexadecimal, so skill -1 is looked up as its 32-bit
    // pattern ffffffff.
    common_cfg.set_string("schoolcolorffffffff", "102030");
    // Circle 8 leaves about three quarters of each channel, 128 becoming 96 and 64 becoming 48,
    // and circle 0 leaves the rule's colour whole. Circle 40 would go below zero and must stop at
    // black.
    spells.records.resize(4);
    spells.records[1].skill = 3, spells.records[1].circle = 8;
    spells.records[2].skill = 3, spells.records[2].circle = 0;
    spells.records[3].skill = -1, spells.records[3].circle = 40;  // beyond black
    struct Case {
        int spell;
        StatColour colour;
    } cases[] = {
        {1, {192, 96, 48}},
        {2, {255, 128, 64}},
        {3, {0, 0, 0}},
        {0, {204, 204, 204}},     // no rule for its school
        {999, {16, 32, 48}},      // no such spell: the school of skill -1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spell);
        EXPECT_EQ(spell_school_rgb(c.spell), c.colour);
    }
}

// The rows pin down the order of the rules. An item both cursed and blessed gets the plain colour,
// not the blessed one, until detect_traps is set and the curse's red shows.
TEST_F(Colours, ItemColourTakesTheFirstRuleThatApplies) {
    common_cfg.set_string("schoolcolor3", "ff8040");
    spells.records.resize(6);
    spells.records[5].skill = 3, spells.records[5].circle = 8;
    auto with_bits = [](int base, std::uint32_t bits) {
        Item i = make_code(base, 0, 0, 0);
        i.code |= bits;
        return i;
    };
    Item trophy_green = make_code(BASE_TROPHY, 0, 0, 0);
    // Both bits are set so that the row fails if bit 15 is asked first, which would give 128, 128,
    // 240.
    trophy_green.extra1 = (1u << 14) | (1u << 15);
    Item trophy_blue = make_code(BASE_TROPHY, 0, 0, 0);
    trophy_blue.extra1 = 1u << 15;
    Item trophy_rgb = make_code(BASE_TROPHY, 0, 0, 0);
    // The three low hex digits are red, green and blue, each times 16: f, 8, 3 give 240, 128, 48.
    // The dyed cloth row packs its digits a, 5, 1 from bit 20 downwards and gets 160, 80, 16 the
    // same way.
    trophy_rgb.extra1 = 0xf83;
    Item trophy_plain_bits = make_code(BASE_TROPHY, 0, 0, 0);
    trophy_plain_bits.extra1 = 1u << 20;  // none of the colour bits: later rules
    Item named = make_code(40, 0, 0, 0);
    named.text = "Grimfang";
    struct Case {
        const char* name;
        Item item;
        bool detect_traps;
        StatColour colour;
    } cases[] = {
        {"spell item", make_code(BASE_SPELL_ITEM, 0, 0, 5), false, {192, 96, 48}},
        {"dyed cloth", Item(1461u | (0xau << 20) | (0x5u << 16) | (0x1u << 12)), false, {160, 80, 16}},
        {"trophy bit 14 first", trophy_green, false, {128, 240, 128}},
        {"trophy bit 15", trophy_blue, false, {128, 128, 240}},
        {"trophy colour bits", trophy_rgb, false, {240, 128, 48}},
        {"trophy without colour", trophy_plain_bits, false, {221, 221, 221}},
        {"cursed", with_bits(40, ITEM_BIT_CURSED), false, {254, 0, 0}},
        {"cursed under a blessing", with_bits(40, ITEM_BIT_CURSED | ITEM_BIT_BLESSED), false, {221, 221, 221}},
        {"curse seen through", with_bits(40, ITEM_BIT_CURSED | ITEM_BIT_BLESSED), true, {254, 0, 0}},
        {"unidentified", with_bits(40, ITEM_BIT_UNIDENTIFIED), false, {255, 153, 51}},
        {"blessed", with_bits(40, ITEM_BIT_BLESSED), false, {209, 185, 255}},
        {"lesser artifact", make_code(1800, 0, 0, 0), false, {204, 255, 0}},
        {"artifact", make_code(1600, 0, 0, 0), false, {255, 222, 0}},
        {"mithril parent", Item(1116), false, {170, 170, 255}},
        {"card", make_code(2065, 0, 0, 0), false, {200, 164, 109}},
        {"named by its text", named, false, {172, 66, 254}},
        {"plain", make_code(40, 0, 0, 0), false, {221, 221, 221}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(item_rgb(c.item, c.detect_traps), c.colour);
    }
}

// The expected values fit 64 plus six tenths of the channel, fraction dropped: 128 gives 140, 16
// gives 73, and 255 gives the cap of 217.
TEST(MutedColour, PalerAndCapped) {
    EXPECT_EQ(muted_rgb(0x000000), (StatColour{64, 64, 64}));
    EXPECT_EQ(muted_rgb(0xff8010), (StatColour{217, 140, 73}));
    EXPECT_EQ(muted_rgb(0xffffffff), (StatColour{217, 217, 217}));  // bits above the colour ignored
}

// Turns each piece into one string such as 24,0:cd, so a single comparison checks position, text
// and order.
std::vector<std::string> shown(const WrappedText& t) {
    std::vector<std::string> out;
    for (const auto& p : t.pieces) out.push_back(std::to_string(p.x) + "," + std::to_string(p.y) + ":" + p.text);
    return out;
}

// With 8 pixels a character, 8 for a blank and 9 a line, aaaa bbbb needs 32 + 8 + 32 = 72 pixels,
// so it fits a box of 72 and wraps at 70. A piece cut from a long word stays narrower than the
// room left: at width 40 the first is abcd, though abcde would fill the box exactly. The uncut
// rest may fill it, as fghij does.
TEST(WrapText, WordsParagraphsAndSplitWords) {
    struct Case {
        const char* name;
        std::string text;
        int w, h;
        std::vector<std::string> pieces;
        int height;
    } cases[] = {
        {"one line", "ab cd\n", 100, 100, {"0,0:ab", "24,0:cd"}, 9},
        {"text after the last break left out", "ab\ncd", 100, 100, {"0,0:ab"}, 9},
        {"blanks collapse", "  a   b  \n", 100, 100, {"0,0:a", "16,0:b"}, 9},
        {"word to the next line", "aaaa bbbb\n", 70, 100, {"0,0:aaaa", "0,9:bbbb"}, 18},
        {"exact fit stays", "aaaa bbbb\n", 72, 100, {"0,0:aaaa", "40,0:bbbb"}, 9},
        {"long word split", "abcdefghij\n", 40, 100, {"0,0:abcd", "0,9:efgh", "0,18:ij"}, 27},
        {"long word after a word", "xy abcdefghij\n", 40, 100, {"0,0:xy", "24,0:a", "0,9:bcde", "0,18:fghij"}, 27},
        {"lines below the box counted", "a\nb\nc\n", 100, 18, {"0,0:a", "0,9:b"}, 27},
        {"empty paragraphs", "\n\n", 100, 100, {}, 18},
        {"characters wider than the box", "ab\n", 4, 100, {}, 27},
    };
    const auto measure = [](const std::string& s) { return 8 * static_cast<int>(s.size()); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WrappedText t = wrap_text(c.text, 0, 0, c.w, c.h, 9, 8, measure);
        EXPECT_EQ(shown(t), c.pieces);
        // The height counts lines that are not shown: three lines of 9 in a box 18 high keep two
        // pieces but report 27.
        EXPECT_EQ(t.height, c.height);
    }
    // The box's origin moves every piece.
    const WrappedText t = wrap_text("aaaa bbbb\n", 10, 20, 70, 100, 9, 8, measure);
    EXPECT_EQ(shown(t), (std::vector<std::string>{"10,20:aaaa", "10,29:bbbb"}));
}

TEST(WrapText, DrawnInTheFontIntoThePicture) {
    headless::Bitmap b = headless::make(32, 100, 60, makecol(0, 0, 0));
    Display dsp;
    const int white = makecol(255, 255, 255);
    EXPECT_EQ(dsp.draw_text_box(b.get(), font, 2, 2, 40, 100, white, "abcdefgh\n"), 18);
    // "abcd" ends left of x 42 on the first line, "efgh" starts the second.
    bool first = false, second = false, beyond = false;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            if (rgb_at(b.get(), x, y) != (Rgb{255, 255, 255})) continue;
            // The box starts at y 2, so the first line covers rows 2 to 10 and the second rows 11
            // to 19.
            if (y < 11) first = true;
            else if (y < 20) second = true;
            if (x >= 42) beyond = true;
        }
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_FALSE(beyond);
    // A text beyond the box's buffer is cut there: its long last paragraph
    // loses its line break and with it every line.
    EXPECT_EQ(dsp.draw_text_box(b.get(), font, 0, 0, 100, 0, white, "a\n" + std::string(9000, 'x') + "\n"), 9);
}

}  // namespace
