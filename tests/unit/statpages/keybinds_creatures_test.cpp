// The key binds pages and the list of creatures in view as text.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/view_entries.h"
#include "core/keymap.h"
#include "core/text.h"
#include "display/statbox_colours.h"
#include "fixture.h"
#include "state/fov_list.h"

namespace {

const StatColour WHITE{255, 255, 255};
const StatColour LIGHT_GREEN{102, 255, 102};

class KeybindsTest : public StatPagesTest {
protected:
    void SetUp() override {
        StatPagesTest::SetUp();
        // Clearing the bindings makes sure an action shows up only in a slot where the test sets a
        // scancode itself.
        for (KeyBinding& b : keys.bindings) b = KeyBinding{};
    }
    Keymap keys;
};

// A slot is filled by the first match in the order spell, item, action. A valid spell without a
// name still takes its slot and leaves the text empty, whereas a spell number outside the table is
// passed over.
TEST_F(KeybindsTest, SlotShowsTheFirstBindThatApplies) {
    add_record(100, "dagger", 'w');
    add_spell(3, "ab", 0, 2);
    add_spell(4, "", 0, 1);  // a valid spell without a name
    common_cfg.set_string("schoolcolor0", "ff0000");
    const Item dagger = make_code(100, 0, 0, 0);

    // Letter slots: A is slot 18 (scancode 1), B 19, C 20, D 21, E 22.
    p.spell_binds[18] = 3;
    p.item_binds[18] = dagger;    // the spell wins
    p.spell_binds[19] = 4;
    p.item_binds[19] = dagger;    // the nameless spell still wins: nothing shown
    p.item_binds[20] = dagger;
    // For the letter slots the scancode is the slot number less 17, so slot 20 answers to scancode
    // 3.
    keys.bindings[0].scancode = 20 - 17;  // C: also an action, but the item wins
    keys.bindings[1].scancode = 21 - 17;  // D: the action's name
    // The table was grown to five records by add_spell(4, ...), so 999 lies far outside it.
    p.spell_binds[22] = 999;      // no such spell, no item, no action

    const KeybindPage page = build_keybinds_page(p, keys, 2);
    ASSERT_EQ(page.lines.size(), 42u);
    EXPECT_EQ(page.lines[0].bind.text, "More Key Binds ...");
    EXPECT_EQ(page.lines[0].slot, -1);
    struct Case {
        int slot;
        std::string key, text;
        StatColour colour;
    } const cases[] = {
        {18, "A", spells.get_full_spell_name("ab", false), spell_school_rgb(3)},
        {19, "B", "", WHITE},
        {20, "C", wl.get_med_name(dagger, true), item_rgb(dagger, false)},
        {21, "D", keymap_action_name(1), WHITE},
        {22, "E", "", WHITE},
        {44, "~", "", WHITE},
        {56, "+", "", WHITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const KeybindLine& l = page.lines[static_cast<std::size_t>(c.slot - 16)];
        EXPECT_EQ(l.slot, c.slot);
        EXPECT_EQ(l.key_name, c.key);
        EXPECT_EQ(l.bind.text, c.text);
        EXPECT_EQ(l.bind.colour, c.colour);
    }
    // The expected text for slot 18 is computed, so the comparison above would also pass if both
    // sides were empty. This rules that out.
    EXPECT_NE(page.lines[2].bind.text, "");
    EXPECT_EQ(page.lines[41].slot, -1);
    EXPECT_EQ(page.lines[41].bind.text, "");
}

TEST_F(KeybindsTest, FirstSubPageEndsWithTheShortcuts) {
    const KeybindPage page = build_keybinds_page(p, keys, 1);
    ASSERT_EQ(page.lines.size(), 31u);
    EXPECT_EQ(page.lines[0].bind.text, "Key Binds ...");
    EXPECT_EQ(page.lines[1].bind.text, "");
    for (int slot = 0; slot <= 17; ++slot) {
        EXPECT_EQ(page.lines[static_cast<std::size_t>(2 + slot)].slot, slot);
        EXPECT_EQ(page.lines[static_cast<std::size_t>(2 + slot)].key_name, key_slot_name(slot));
    }
    EXPECT_EQ(page.lines[20].slot, -1);
    EXPECT_EQ(page.lines[21].bind.text, "Shortcuts ...");
    EXPECT_EQ(page.lines[22].bind.text, "");
    EXPECT_EQ(page.lines[23].bind.text, "F1=Shift + dir");
    EXPECT_EQ(page.lines[30].bind.text, "F8=" + modifier_slot_name(17, false));
}

TEST_F(KeybindsTest, LongBindNamesAreCutToTheLine) {
    add_record(100, "dagger", 'w');
    Item long_named = make_code(100, 0, 0, 0);
    long_named.set_text(std::string(200, 'x'));
    p.item_binds[0] = long_named;
    const KeybindPage page = build_keybinds_page(p, keys, 1);
    EXPECT_LE(page.lines[2].bind.text.size(), KEYBIND_LINE_CAPACITY);
    // The size check alone would accept an empty line; this one demands the start of the full
    // name, cut at the capacity.
    EXPECT_EQ(page.lines[2].bind.text, wl.get_med_name(long_named, true).substr(0, KEYBIND_LINE_CAPACITY));
}

// Fills just the fields the creature rows are built from; code and position keep their defaults.
FovEntry creature(int id, const std::string& name, int lvl, int health, int second, bool flag = false) {
    FovEntry e;
    e.id = id;
    e.name = name;
    e.lvl = lvl;
    e.health = health;
    e.second = second;
    e.flag = flag;
    return e;
}

TEST(CreatureList, RowsShowNameLevelHealthAndBars) {
    FovList fov;
    // Health above 100 and a second bar below 0 try both ends of the bars.
    add_view_entry(fov, creature(7, "Orc", 3, 150, -20, true));
    add_view_entry(fov, creature(8, "Bob [Guild]", 12, 0, 50));
    add_view_entry(fov, creature(9, std::string(300, 'n'), 1, 50, 100));
    add_view_entry(fov, creature(10, "Rat", 1, 40, 40));

    const std::vector<CreatureRow> rows = build_creature_list(fov, 8, 30, 3);
    ASSERT_EQ(rows.size(), 3u);  // at most 3
    // A bar runs from column 128 at 0 percent to 223 at 100, and values outside are held to those
    // ends. 50 percent adds 47.5 of the 95 columns, which is cut to 175. The printed percentage is
    // not held back: 150 appears as it is.
    struct Expect {
        int y, health_x2, second_x2;
        std::string text;
        StatColour colour;
        bool flag;
    } const expected[] = {
        {312, 223, 128, string_printf("%-17s%5d%%", "Orc (3)", 150), WHITE, true},
        // The blank before the clan tag stays; the target in light green.
        {322, 128, 175, string_printf("%-17s%5d%%", "Bob  (12)", 0), LIGHT_GREEN, false},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].y, expected[i].y);
        EXPECT_EQ(rows[i].health_x2, expected[i].health_x2);
        EXPECT_EQ(rows[i].second_x2, expected[i].second_x2);
        EXPECT_EQ(rows[i].text, expected[i].text);
        EXPECT_EQ(rows[i].colour, expected[i].colour);
        EXPECT_EQ(rows[i].flag, expected[i].flag);
    }
    EXPECT_LE(rows[2].text.size(), STAT_LINE_CAPACITY);
    EXPECT_EQ(rows[2].second_x2, 223);

    // A row limit of zero or below gives an empty list, as does an empty view.
    EXPECT_TRUE(build_creature_list(fov, 0, 30, 0).empty());
    EXPECT_TRUE(build_creature_list(fov, 0, 30, -5).empty());
    EXPECT_TRUE(build_creature_list(FovList{}, 0, 30, 10).empty());
}

}  // namespace
