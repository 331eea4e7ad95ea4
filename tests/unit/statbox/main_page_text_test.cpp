// The main page's lines for a given character and rules, and the numbers the
// side panel keeps for the status overlay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "fixture.h"

namespace {

const StatColour WHITE{255, 255, 255};
const StatColour RED{254, 0, 0};
const StatColour GREEN{102, 255, 102};

// The bonus is written after the base value with its sign, not added to it: 15 with -3 reads 15-3.
// Its sign also picks the line's colour, and a zero bonus leaves no trace.
TEST_F(StatboxTest, StatValuesShowTheirDifferenceToTheValueInEffect) {
    struct Case {
        float base;
        int bonus;
        int total_cap;
        const char* value;
        StatColour colour;
    } cases[] = {
        {15.0f, -3, 0, "15-3", RED},
        {12.0f, 3, 0, "12+3", GREEN},
        {14.0f, 0, 0, "14", WHITE},
        {15.5f, -3, 60, "15.5-3", RED},  // tenths under a stat cap, the difference whole
        {14.0f, 0, 60, "14.0", WHITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        p.str = c.base;
        p.str_bonus = c.bonus;
        // Set for every row because the inputs live on through the loop; a cap left from an
        // earlier row would turn 14 into 14.0.
        in.rules.stat_total_cap = c.total_cap;
        const MainPage page = build_main_page(p, in);
        EXPECT_EQ(page.lines[7].text, string_printf("%-14s%13s", "Strength:", c.value));
        EXPECT_EQ(page.lines[7].colour, c.colour);
        EXPECT_EQ(page.lines[8].text.substr(0, 10), "Dexterity:");
        EXPECT_EQ(page.lines[9].text.substr(0, 13), "Intelligence:");
    }
}

TEST_F(StatboxTest, LinesMoveWithTheServersRules) {
    struct Case {
        const char* name;
        bool levels;
        int level_cap;
        bool level_up;
        int total_cap;
        bool age;
        int level_line, level_up_line, xp_line, hp_line, status_line, currency_line, dps_line;
    } cases[] = {
        {"plain", false, 0, false, 0, false, -1, -1, -1, 11, 19, 21, 23},
        {"stat cap adds the total", false, 0, false, 60, false, -1, -1, -1, 12, 20, 22, 24},
        {"levels with experience", true, 0, false, 0, false, 11, -1, 12, 14, 22, 24, 26},
        {"level up shown", true, 0, true, 0, false, 11, 12, 13, 15, 23, 25, 27},
        {"at the cap no bar", true, 5, false, 0, false, 11, -1, -1, 13, 21, 23, 25},
        {"age line", false, 0, false, 0, true, -1, -1, -1, 11, 20, 22, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Level 5 meets the cap in the row with level_cap 5, which removes the experience line and
        // its bar there.
        p.lvl = 5;
        in = MainPageInputs{};
        in.player_levels = c.levels;
        in.rules.level_cap = c.level_cap;
        in.level_up_ready = c.level_up;
        in.rules.stat_total_cap = c.total_cap;
        in.rules.show_age_line = c.age;
        in.xp_percent = 40;
        const MainPage page = build_main_page(p, in);
        EXPECT_EQ(line_of(page, "Level: "), c.level_line);
        EXPECT_EQ(line_of(page, "Level up!"), c.level_up_line);
        EXPECT_EQ(line_of(page, "XP to level:"), c.xp_line);
        EXPECT_EQ(page.xp_bar_line, c.xp_line);
        EXPECT_EQ(line_of(page, "Total:"), c.total_cap ? 10 : -1);
        EXPECT_EQ(line_of(page, "Hit Points:"), c.hp_line);
        EXPECT_EQ(line_of(page, "Mana:"), c.hp_line + 1);
        EXPECT_EQ(line_of(page, "Status:"), c.status_line);
        EXPECT_EQ(line_of(page, ":"), c.currency_line);  // the rule "currency" is empty
        EXPECT_EQ(line_of(page, "DPS:"), c.dps_line);
        EXPECT_EQ(page.creature_first_line, c.dps_line + 2);
        EXPECT_EQ(page.creature_most, 44 - (c.dps_line + 2));
    }
}

TEST_F(StatboxTest, FixedLinesReadAsTheServerSentThem) {
    p.lvl = 7;
    p.thaco = 12;
    p.magic_resistance = 30;
    p.ac = 4.5f;
    p.title = "the Brave";
    p.x = 17;
    p.y = 205;
    in.player_levels = true;
    in.xp_percent = 40;
    in.rules.stat_total_cap = 60;
    in.rules.show_age_line = true;
    p.age = 600;
    in.currency_name = "gold";
    in.currency_quantity = 1234;
    in.damage_text = "2>12 +0.0 +1.0";
    in.status_letters = "PZ";
    in.shows_position = true;
    const MainPage page = build_main_page(p, in);
    // The figures stand right-aligned in a 27-column table.
    auto row = [](const std::string& label, const std::string& value) {
        // Label and value together must not exceed 27 characters: the subtraction is unsigned, and
        // a longer pair would wrap to a huge count and make the string constructor throw.
        return label + std::string(27 - label.size() - value.size(), ' ') + value;
    };
    // Needs an entry for every one of the MAIN_PAGE_LINES lines, empty ones included, because the
    // loop below indexes it by line number. The total is the three stats of 14.0 added up, shown
    // against the cap of 60.
    const std::vector<std::string> expected = {
        "     Aldo", "      ", "     the Brave", "", "", "", "",
        row("Strength:", "14.0"), row("Dexterity:", "14.0"), row("Intelligence:", "14.0"),
        row("Total:", "42.0/60"), "", row("Level:", "7"), row("XP to level:", "40%"), "",
        row("Hit Points:", "10/20"), row("Mana:", "5/8"), row("Age:", "31"), "",
        row("Attack Strength:", "12"), row("Magic Resistance:", "30"), row("Defense:", "4.5"),
        row("Vigour:", "0"), row("Damage:", "2>12 +0.0 +1.0"), row("Status:", "PZ"), "",
        row("gold:", "1234"), row("Load:", "0/39"), row("Location:", "17' 205\""),
        row("DPS:", "0"), "", "", "", "", "", "", "", "", "", ""};
    for (int i = 0; i < MAIN_PAGE_LINES; ++i) EXPECT_EQ(page.lines[i].text, expected[i]) << "line " << i;
    EXPECT_EQ(page.creature_first_line, 31);
}

// The weight loses its fraction, 10.9 showing as 10. Too much weight wins over the bonus colour:
// with a bonus of 5, a load of 10 is green but 100 is red.
TEST_F(StatboxTest, LoadLineColours) {
    struct Case {
        const char* name;
        int load_bonus;
        float weight;
        const char* value;
        StatColour colour;
    } cases[] = {
        {"light", 0, 10.9f, "10/39", WHITE},
        {"bonus shown", 5, 10.0f, "10/39+5", GREEN},
        {"encumbered over the bonus", 5, 100.0f, "100/39+5", RED},
        {"encumbered", 0, 40.0f, "40/39", RED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.load_bonus = c.load_bonus;
        in.carried_weight = c.weight;
        const MainPage page = build_main_page(p, in);
        const int l = line_of(page, "Load:");
        ASSERT_GE(l, 0);
        EXPECT_EQ(page.lines[l].text, string_printf("Load: %21s", c.value));
        EXPECT_EQ(page.lines[l].colour, c.colour);
    }
}

// Blindness hides both lines even when they are asked for, and p.dm shows both even to a blind
// player who asked for neither.
TEST_F(StatboxTest, ClockAndPlaceFollowSightAndTheDungeonMaster) {
    struct Case {
        const char* name;
        bool clock, place, blind, dm;
        bool time_shown, place_shown;
    } cases[] = {
        {"both asked", true, true, false, false, true, true},
        {"blind sees neither", true, true, true, false, false, false},
        {"dungeon master sees both", false, false, true, true, true, true},
        {"none asked", false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        in.shows_clock = c.clock;
        in.shows_position = c.place;
        in.game_hour = 7;
        in.game_minute = 5;
        p.set_health(HN_BLIND, c.blind ? 3 : 0);
        p.dm = c.dm;
        const MainPage page = build_main_page(p, in);
        const int t = line_of(page, "Time:");
        EXPECT_EQ(t >= 0, c.time_shown);
        // The check above does not stop the test, so this guard keeps the -1 of an absent line
        // from being used as an index. Minute 5 is padded to 05.
        if (t >= 0) {
            EXPECT_EQ(page.lines[t].text, string_printf("Time: %18d:%02d", 7, 5));
        }
        EXPECT_EQ(line_of(page, "Location:") >= 0, c.place_shown);
    }
}

TEST_F(StatboxTest, DeadAndLongNames) {
    p.hp = 0;
    p.name = std::string(500, 'n');
    p.hunger = -5;
    const MainPage page = build_main_page(p, in);
    // The limit holds for the whole line, the blanks before the name included.
    EXPECT_EQ(page.lines[0].text.size(), STAT_LINE_CAPACITY);
    EXPECT_EQ(page.lines[3].text, "     DEAD");
    EXPECT_EQ(page.lines[line_of(page, "Hunger:")].text, string_printf("Hunger: %19s", "Starving"));
}

TEST_F(StatboxTest, ClassSkillsListBaseClassesWithTheirChildren) {
    ClassInfo warrior, knight, mage;
    warrior.number = 0, warrior.name = "warrior", warrior.letter = 'w';
    mage.number = 1, mage.name = "mage", mage.letter = 'm';
    knight.number = 2, knight.name = "knight", knight.letter = 'k';
    // The knight is tied to the warrior by letter, not by number, and is listed right below it
    // although the mage stands between them in sc.classes.
    knight.has_parent = true, knight.parent_letter = 'w';
    sc.classes = {warrior, mage, knight};
    SkillInfo s0, s1;
    s0.name = "sword", s0.owner_class = 0;  // the warrior's own skill
    s1.name = "lance", s1.owner_class = 2;  // the knight's
    sc.skills = {s0, s1};
    // Values pair with sc.skills by index, so p.skills[0] belongs to the sword. The percentage
    // drops its fraction, 40.7 showing as 40.
    p.skills[0] = 40.7f;
    p.skills[1] = 12.0f;
    common_cfg.set_int("old_style_classes", 1);
    in.old_style_classes = true;
    in.rules.show_class_skills = true;
    const MainPage page = build_main_page(p, in);
    const int l = line_of(page, "Warrior:");
    ASSERT_GE(l, 0);
    EXPECT_EQ(page.lines[l].text, string_printf("%-15s %10d%%", "Warrior:", 40));
    EXPECT_EQ(page.lines[l + 1].text, string_printf(" %-14s %10d%%", "Knight:", 12));
    EXPECT_EQ(line_of(page, "Mage:"), -1);  // no skill, no line
    EXPECT_EQ(line_of(page, "Status:"), l - 2);
}

TEST(StatboxNumbers, ExperienceBarIsClampedAndHiddenAtZero) {
    struct Case {
        float percent;
        int width;
        StatColour colour;
    } cases[] = {
        {150.0f, 214, {141, 17, 249}},
        {100.0f, 214, {141, 17, 249}},
        {50.0f, 107, {117, 17, 164}},
        {0.4f, 0, {93, 17, 80}},
        {-5.0f, 0, {93, 17, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(xp_bar_width(c.percent), c.width);
        EXPECT_EQ(xp_bar_colour(c.percent), c.colour);
    }
}

// Unspent points light the indicator even at the level cap, while experience counts only below it;
// with the hint off neither does. Levels from remorts are taken off first: level 6 with one remort
// of 5 counts as level 1, so 200 experience is enough. The last row's product, 2000000000 squared,
// does not fit a 32-bit int and must still give true.
TEST(StatboxNumbers, LevelUpIndicator) {
    // 200 experience reaches level 2.
    struct Case {
        const char* name;
        int hint, cap, per_remort;
        int level, points, xp, remort;
        bool ready;
    } cases[] = {
        {"hint off", 0, 0, 0, 1, 3, 100000, 0, false},
        {"unspent points", 1, 0, 0, 1, 1, 0, 0, true},
        {"unspent points at the cap", 1, 1, 0, 1, 1, 0, 0, true},
        {"experience beyond the level", 1, 0, 0, 1, 0, 200, 0, true},
        {"experience at the level", 1, 0, 0, 2, 0, 200, 0, false},
        {"at the cap", 1, 1, 0, 1, 0, 200, 0, false},
        {"remort levels count", 1, 0, 5, 6, 0, 200, 1, true},
        {"wild remort numbers", 1, 0, 2000000000, 1, 0, 0, 2000000000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatboxRules r;
        r.level_up_hint = c.hint;
        r.level_cap = c.cap;
        r.levels_per_remort = c.per_remort;
        EXPECT_EQ(level_up_indicator(r, c.level, c.points, c.xp, c.remort), c.ready);
    }
}

// The first hit is left out and the rest are divided by the sum of the gaps: 20 + 30 over 600 ms
// is 50 * 1000 / 600, cut to 83. A sum of zero or below, as with -50 and 20, gives 0.
TEST(StatboxNumbers, DamageRate) {
    struct Case {
        std::vector<int> damage, gaps;
        int rate;
    } cases[] = {
        {{}, {}, 0},
        {{40}, {500}, 0},                      // one attack: nothing after the first
        {{10, 20, 30}, {100, 200, 300}, 83},   // 50 damage over 600 ms
        {{10, 20}, {0, 0}, 0},
        {{10, 20}, {-50, 20}, 0},
        {{10, 20, 30}, {400}, 125},            // fewer gaps than hits
    };
    for (const Case& c : cases) EXPECT_EQ(damage_rate(c.damage, c.gaps), c.rate);
}

// Six states are set and five letters expected, as floating has none. The letters follow the order
// of the states, not that of these calls.
TEST_F(StatboxTest, StatusLettersInStateOrder) {
    p.set_health(HN_ASLEEP, -1);  // held by equipment still counts
    p.set_health(HN_POISONED, 4);
    p.set_health(HN_FLOATING, 9);  // no letter
    p.set_health(60, 1);
    p.set_health(HN_FISHING, 1);
    p.set_health(HN_FLYING, 1);
    EXPECT_EQ(health_status_letters(p), "PZffg");
}

}  // namespace
