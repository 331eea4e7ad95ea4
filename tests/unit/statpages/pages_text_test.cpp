// The stepping between pages and the perks, skills and spells pages as
// text, for given characters and tables.
#include <gtest/gtest.h>

#include <string>

#include "core/text.h"
#include "display/statbox_colours.h"
#include "display/statbox_text.h"
#include "fixture.h"

namespace {

// Colours are compared exactly, channel by channel, so a near match such as 255 for the 254 of RED
// would fail.
const StatColour WHITE{255, 255, 255};
const StatColour RED{254, 0, 0};
const StatColour GREEN{0, 255, 0};
const StatColour GREY{153, 153, 153};

// The pages form a ring from 0 to 6. Page 4 drops out of it in both directions while it would have
// nothing to show: with 42 spells page 3 steps to 5 and 5 steps back to 3, and one spell more
// brings 4 in again.
TEST(StatPageStepping, WrapsAndSkipsTheEmptySecondSpellsPage) {
    struct Case {
        int page;
        bool back;
        // Number of spells the character can list. The threshold of 42 is what one spells page
        // holds: 44 lines less two heading lines.
        int spells;
        int expected;
    } cases[] = {
        {0, false, 0, 1},  {1, false, 0, 2},  {2, false, 0, 3},
        {3, false, 42, 5}, {3, false, 43, 4}, {4, false, 43, 5},
        {5, true, 42, 3},  {5, true, 43, 4},  {4, true, 43, 3},
        {6, false, 0, 0},  {0, true, 0, 6},   {1, true, 0, 0},
        {9, false, 0, 1},  {-3, true, 0, 6},  // out of range: as from the main page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(string_printf("page %d back %d spells %d", c.page, c.back, c.spells));
        EXPECT_EQ(next_stat_page(c.page, c.back, c.spells), c.expected);
    }
}

TEST_F(StatPagesTest, PerksPageSectionsRunOnFromTheirPerks) {
    struct Case {
        const char* name;
        std::vector<int> perks;
        // Index of the "Equipped" title: 2 heading lines, the perks and a blank line, so 2 + 0 + 1
        // = 3 without perks and 2 + 2 + 1 = 5 with two.
        int equipped_line;
    } cases[] = {
        {"no perks", {}, 3},
        {"two perks", {PERK_BLOCK, PERK_VAMPIRE}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The character is shared by the cases, so perks left from an earlier one would push the
        // later sections down.
        p.reset();
        for (int k : c.perks) p.perks[k] = true;
        const TextPage page = build_perks_page(p);
        // Has to be an ASSERT: the checks below index into the lines and would read past the end
        // of a shorter page. The size is 44 however few perks there are.
        ASSERT_EQ(page.lines.size(), 44u);
        EXPECT_EQ(page.lines[0].text, "Perks ... ");
        EXPECT_EQ(page.lines[1].text, "");
        for (std::size_t i = 0; i < c.perks.size(); ++i)
            EXPECT_EQ(page.lines[2 + i].text, perk_name(c.perks[i]));
        EXPECT_EQ(page.lines[c.equipped_line - 1].text, "");
        EXPECT_EQ(page.lines[c.equipped_line].text, "Equipped ... ");
        EXPECT_EQ(page.lines[c.equipped_line + 1].text, "");
        // Twelve slot lines, every one with its marker, the rings sharing one.
        ASSERT_EQ(page.markers.size(), 12u);
        // Where the marker of each slot line is taken from, as x and y in steps of 8. Entries 8
        // and 9 are both (0, 8), the pair shared by the rings.
        const int sx[] = {0, 16, 16, 8, 24, 24, 0, 24, 0, 0, 8, 0};
        const int sy[] = {0, 0, 8, 0, 0, 16, 16, 8, 8, 8, 8, 24};
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(page.markers[i].line, c.equipped_line + 2 + i);
            EXPECT_EQ(page.markers[i].sx, sx[i]);
            EXPECT_EQ(page.markers[i].sy, sy[i]);
            EXPECT_EQ(page.lines[c.equipped_line + 2 + i].text, "");  // nothing worn
        }
        EXPECT_EQ(page.lines[c.equipped_line + 14].text, "");
        EXPECT_EQ(page.lines[c.equipped_line + 15].text, "Sigils ... ");
        EXPECT_EQ(page.lines[c.equipped_line + 16].text, "");  // no sigils
    }
}

TEST_F(StatPagesTest, WornItemsAndSigilsShowInTheirColours) {
    add_record(100, "dagger", 'w');
    add_record(1600, "rune", 'm');
    // The two lists run in parallel: the effect at index 0 has the value 3, the one at index 1 the
    // value 2.
    wl.records[1600]->effect_ids = {MP_VIGOUR, MP_WEAPON_BONUS};
    wl.records[1600]->effect_values = {3, 2};
    add_record(200, "stone", 'm');

    p.trousers = make_code(100, 0, 0, 0);
    const Item record_sigil = make_code(1600, 0, 0, 0);
    // Carries a real property, vigour 4, so the test can tell that the unidentified bit hides it
    // and puts "unidentified" in its place.
    Item unknown_sigil = make_code(200, 0, MP_VIGOUR, 4);
    unknown_sigil.code |= ITEM_BIT_UNIDENTIFIED;
    const Item plain_sigil = make_code(200, 0, 0, 0);
    const Item kind_sigil = make_code(200, 0, MP_VIGOUR, 4);
    p.sigil1 = record_sigil;
    p.sigil2 = unknown_sigil;
    p.sigil3 = plain_sigil;

    const TextPage page = build_perks_page(p);
    // Trousers are the seventh slot line: 5 + 6.
    EXPECT_EQ(page.lines[11].text, "  " + wl.get_med_name(p.trousers, true));
    EXPECT_EQ(page.lines[11].colour, item_rgb(p.trousers, false));

    // Effect lines use a toned-down form of the item's own colour. muted_rgb takes one packed
    // number, red in the high byte: {254, 0, 0} becomes 0xFE0000.
    auto muted = [](const Item& i) {
        const StatColour c = item_rgb(i, false);
        return muted_rgb(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
    };
    struct Expect {
        int line;
        std::string text;
        StatColour colour;
    } const expected[] = {
        {19, "", WHITE},
        {20, wl.get_med_name_abbrev(record_sigil), item_rgb(record_sigil, false)},
        // The record's own effects in their order, not by kind.
        {21, wl.format_mag_prop(MP_VIGOUR, 3, 'S'), muted(record_sigil)},
        {22, wl.format_mag_prop(MP_WEAPON_BONUS, 2, 'S'), muted(record_sigil)},
        {23, "", WHITE},
        {24, wl.get_med_name_abbrev(unknown_sigil), item_rgb(unknown_sigil, false)},
        {25, "unidentified", muted(unknown_sigil)},
        {26, "", WHITE},
        {27, wl.get_med_name_abbrev(plain_sigil), item_rgb(plain_sigil, false)},
        {28, "", WHITE},  // neither enchanted nor unidentified: the name alone
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.line);
        EXPECT_EQ(page.lines[e.line].text, e.text);
        EXPECT_EQ(page.lines[e.line].colour, e.colour);
    }
    EXPECT_NE(page.lines[21].text, "");

    // A sigil of an ordinary base lists the kinds it answers to.
    p.sigil1 = kind_sigil;
    p.sigil2 = p.sigil3 = Item(0);
    const TextPage kinds = build_perks_page(p);
    EXPECT_EQ(kinds.lines[21].text, wl.format_mag_prop(MP_VIGOUR, 4, 'S'));
    EXPECT_EQ(kinds.lines[22].text, "");
}

TEST_F(StatPagesTest, PerksPageDropsWhatOverflowsIt) {
    add_record(1600, "rune", 'm');
    // Id and value are the same number, so the text of a line tells which of the seven effects it
    // is.
    for (int k = 1; k <= 7; ++k) {
        wl.records[1600]->effect_ids.push_back(k);
        wl.records[1600]->effect_values.push_back(k);
    }
    for (int k = 0; k < NUM_PERKS; ++k) p.perks[k] = true;
    p.sigil1 = p.sigil2 = p.sigil3 = make_code(1600, 0, 0, 0);
    const TextPage page = build_perks_page(p);
    ASSERT_EQ(page.lines.size(), 44u);
    EXPECT_EQ(page.lines[21].text, "Equipped ... ");
    EXPECT_EQ(page.lines[36].text, "Sigils ... ");
    EXPECT_EQ(page.lines[38].text, wl.get_med_name_abbrev(p.sigil1));
    // The first sigil's name is on 38 and its effects 1 to 5 on 39 to 43. Effects 6 and 7 and both
    // other sigils no longer fit.
    EXPECT_EQ(page.lines[43].text, wl.format_mag_prop(5, 5, 'S'));
}

// Rows are sorted by the value with its equipment bonus, highest first, and equal values by skill
// number. Bow is 25 + 5 = 30 and so ties with club, while fish drops from 20 to 5 and ends up
// last.
TEST_F(StatPagesTest, SkillsAreListedByValueThenNumber) {
    for (const char* n : {"axe", "bow", "club", "dodge", "evoke", "fish"}) add_skill(n);
    sc.skills[4].counts_toward_cap = false;
    p.skills[0] = 10;
    p.skills[1] = 25;                         // raised by equipment: green
    p.skill_bonus[1] = 5;
    p.skills[2] = 30;                         // same value as bow, listed after it
    p.skills[3] = 0;                          // never listed
    // The value is cut to a tenth, not rounded: 12.35f is stored slightly above 12.35 and would
    // round to 12.4, yet 12.3 is expected.
    p.skills[4] = 12.35f;                     // does not count: grey under a cap
    p.skills[5] = 20, p.skill_bonus[5] = -15;  // lowered: red

    struct Case {
        bool cap;
        StatColour evoke;
        // The totals stand at the foot of the page. Under a cap the "Capped" line takes 43 and the
        // total moves up to 42.
        int total_line;
    } cases[] = {{false, WHITE, 43}, {true, GREY, 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cap);
        StatboxRules rules;
        rules.skill_cap_active = c.cap;
        rules.skill_point_cap = 500;
        const TextPage page = build_skills_page(p, rules);
        EXPECT_EQ(page.lines[0].text, "Skills ... ");
        // A row is 21 + 1 + 5 = 27 characters wide, so 26 spaces put the percent sign over its
        // last digit.
        EXPECT_EQ(page.lines[1].text, std::string(26, ' ') + "%");
        const struct {
            const char* name;
            double value;
            StatColour colour;
        } rows[] = {{"bow", 30.0, GREEN}, {"club", 30.0, WHITE}, {"evoke", 12.3, c.evoke},
                    {"axe", 10.0, WHITE}, {"fish", 5.0, RED}};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(page.lines[2 + i].text, string_printf("%-21s %5.1f", rows[i].name, rows[i].value));
            EXPECT_EQ(page.lines[2 + i].colour, rows[i].colour);
        }
        // Dodge, at zero, would be the sixth row; the blank line shows it was left out.
        EXPECT_EQ(page.lines[7].text, "");
        const double total = p.get_total_skill_points(false);
        EXPECT_EQ(page.lines[c.total_line].text, string_printf("%-19s %7.1f", "Total:", total));
        if (c.cap) {
            EXPECT_EQ(page.lines[43].text,
                      string_printf("Capped:  %18s",
                                    string_printf("%.1f/500", static_cast<double>(p.get_total_skill_points(true))).c_str()));
        } else {
            EXPECT_EQ(page.lines[42].text, "");
        }
    }
}

// Spells without a skill (-1) come first, then by skill, circle and number. Fire gives 3 (circle
// 1), then 1 and 6 (both circle 3), and water's 0 comes last although its number is lowest.
TEST_F(StatPagesTest, SpellsAreOrderedBySkillCircleAndNumber) {
    add_skill("fire");
    add_skill("water");
    add_spell(0, "water two", 1, 2);
    add_spell(1, "fire three", 0, 3);
    add_spell(2, "no skill", -1, 5);
    add_spell(3, "fire one", 0, 1);
    add_spell(4, "too high", 0, 11);      // above circle 10: not listed
    add_spell(5, "unknown skill", 7, 1);  // no such skill: not listed
    add_spell(6, "fire three b", 0, 3);
    add_spell(7, "not known", 0, 0);
    // Out of order on purpose, with 99 and -4 as numbers that have no record; those must be
    // skipped, not looked up.
    p.known_spells = {6, 0, 4, 5, 1, 2, 3, 99, -4};
    EXPECT_EQ(spell_page_order(p), (std::vector<int>{2, 3, 1, 6, 0}));
}

TEST_F(StatPagesTest, SpellsPageColumnsFollowTheCastingFailureRule) {
    add_skill("fire");
    add_spell(0, "a spell whose name runs on past the column", 0, 3);
    add_spell(1, "bolt", -1, 0);
    spells.records[0].min_skill = 20;
    p.skills[0] = 25;  // at the minimum skill: 99 percent
    p.known_spells = {0, 1};
    // The name column is 23 wide without the chance column and 22 with it, so the long name is cut
    // differently in the two layouts.
    const std::string cut22 = std::string("a spell whose name runs on past the column").substr(0, 22);
    const std::string cut23 = std::string("a spell whose name runs on past the column").substr(0, 23);

    const TextPage plain = build_spells_page(p, 3);  // no rule: no chance column
    // Two heading lines and two spells: unlike the perks page, this one is not filled up to 44
    // lines.
    ASSERT_EQ(plain.lines.size(), 4u);
    EXPECT_EQ(plain.lines[0].text, "Spells & Abilities ...");
    EXPECT_EQ(plain.lines[1].text, std::string(24, ' ') + "lvl");
    EXPECT_EQ(plain.lines[2].text, string_printf("%-23s %3d", "bolt", 0));
    EXPECT_EQ(plain.lines[3].text, string_printf("%-23s %3d", cut23.c_str(), 3));
    EXPECT_EQ(plain.lines[3].colour, spell_school_rgb(0));

    // Set between the two builds, so the same spells are laid out first without and then with the
    // rule. Both layouts are 27 characters wide: 23 + 1 + 3, and 22 + 2 + 1 + 2.
    common_cfg.set_string("casting_failure", "1");
    const TextPage chance = build_spells_page(p, 3);
    EXPECT_EQ(chance.lines[1].text, std::string(21, ' ') + "lvl  %");
    EXPECT_EQ(chance.lines[2].text, string_printf("%-22s%2d %2d", "bolt", 0, 99));
    EXPECT_EQ(chance.lines[3].text, string_printf("%-22s%2d %2d", cut22.c_str(), 3, 99));
}

TEST_F(StatPagesTest, SecondSpellsPageStartsAtTheFortyThirdEntry) {
    add_skill("fire");
    // One spell more than a page holds. The circles run 0 to 10 over and over, so circles 0 to 9
    // get four spells each and circle 10 gets three: 10, 21 and 32.
    for (int k = 0; k < 43; ++k) {
        add_spell(k, "s" + std::to_string(k), 0, k % 11);
        p.known_spells.push_back(k);
    }
    const std::vector<int> order = spell_page_order(p);
    ASSERT_EQ(order.size(), 43u);
    const TextPage first = build_spells_page(p, 3);
    ASSERT_EQ(first.lines.size(), 44u);
    EXPECT_EQ(first.lines[2].text.substr(0, 3), "s0 ");
    EXPECT_EQ(first.lines[43].text, string_printf("%-23s %3d", spells.get_full_spell_name(order[41], true).c_str(),
                                                  spells.get_circle(order[41])));
    const TextPage second = build_spells_page(p, 4);
    ASSERT_EQ(second.lines.size(), 3u);
    EXPECT_EQ(second.lines[2].text, string_printf("%-23s %3d", spells.get_full_spell_name(order[42], true).c_str(),
                                                  spells.get_circle(order[42])));
    EXPECT_EQ(order[42], 32);  // the last spell of the highest circle
}

}  // namespace
