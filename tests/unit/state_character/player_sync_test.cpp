/*
 * Lines in the server's text format are parsed into a player and the resulting fields compared one
 * by one. There are four kinds: status, stats, worn items and skills. They differ in how they
 * fail: a broken status line keeps what was read so far, a stats line first empties buffs and
 * states, and a line of worn items with the wrong number of pieces changes nothing. Worn items are
 * also written back out, so both directions must agree on slot order and number format.
 */
#include <fstream>
#include <iterator>

#include "tests/support/temp_folder.h"
#include "fixture.h"

namespace {

using PlayerSyncTest = CharacterTest;

// After the letter come position, map level, age, the fighting flag, the drawing code in
// hexadecimal without a prefix, and then the rest in the order the next test checks them.
const char* const STATUS =
    "H 10 12 3 20 1 4a2 50 10 0 100 60 20 5.5 14 3 18.0 17.5 12.0 500 1200 4 0 0 3";

TEST_F(PlayerSyncTest, StatusLineFillsEveryField) {
    p.x = 1;
    p.y = 2;
    int ox = -1, oy = -1;
    // With true the player keeps its own position and the server's is handed out through the two
    // pointers.
    ASSERT_EQ(p.parse_status(STATUS, true, &ox, &oy), 0);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(ox, 10);
    EXPECT_EQ(oy, 12);
    EXPECT_EQ(p.map_level, 3);
    EXPECT_EQ(p.age, 20);
    EXPECT_TRUE(p.pvp);
    EXPECT_EQ(p.code, 0x4A2);
    EXPECT_EQ(p.hp, 50);
    EXPECT_EQ(p.mana, 10);
    EXPECT_EQ(p.rage, 0);
    EXPECT_EQ(p.energy, 100);
    EXPECT_EQ(p.hp_max, 60);
    EXPECT_EQ(p.mana_max, 20);
    EXPECT_FLOAT_EQ(p.ac, 5.5f);
    EXPECT_EQ(p.thaco, 14);
    EXPECT_EQ(p.magic_resistance, 3);
    EXPECT_FLOAT_EQ(p.str, 18.0f);
    EXPECT_FLOAT_EQ(p.dex, 17.5f);
    EXPECT_FLOAT_EQ(p.intel, 12.0f);
    EXPECT_EQ(p.hunger, 500);
    EXPECT_EQ(p.xp, 1200);
    EXPECT_EQ(p.lvl, 4);
    EXPECT_EQ(p.remort_level, 0);
    EXPECT_EQ(p.mount_id, 0);
    EXPECT_EQ(p.direction, 3);

    Player q;
    // With false the position is stored in the player, and the two pointers may be left out.
    ASSERT_EQ(q.parse_status(STATUS, false), 0);
    EXPECT_EQ(q.x, 10);
    EXPECT_EQ(q.y, 12);
}

TEST_F(PlayerSyncTest, StatusLineVariants) {
    // A return of 1 means the line was not read to its end. The flag and the position are applied
    // after a full read, so they keep their old values then, while hp and the code read earlier
    // are already stored. For the wide level, 70000 - 65536 = 4464.
    struct Case {
        const char* line;
        int rc;
        bool pvp;
        int x, hp, mana_max, xp, lvl, code;
        float str;
    } cases[] = {
        // Field 5 is 0: no player fighting.
        {"H 10 12 3 20 0 4a2 50 10 0 100 60 20 5.5 14 3 18.0 17.5 12.0 500 1200 4 0 0 3", 0,
         false, 10, 50, 20, 1200, 4, 0x4a2, 18.0f},
        // Cut after the hit points: what was read is kept, pvp and position are not.
        {"H 10 12 3 20 0 4a2 50", 1, true, 7, 50, 99, 99, 99, 0x4a2, 99.0f},
        // Garbled in the middle: the reading stops there.
        {"H 10 12 3 20 0 4a2 50 10 0 100 six 20", 1, true, 7, 50, 99, 99, 99, 0x4a2, 99.0f},
        {"X 10 12 3 20 0 4a2 50 10 0 100 60 20 5.5 14 3 18.0 17.5 12.0 500 1200 4 0 0 3", 1,
         true, 7, 99, 99, 99, 99, 99, 99.0f},
        {"", 1, true, 7, 99, 99, 99, 99, 99, 99.0f},
        {"H", 1, true, 7, 99, 99, 99, 99, 99, 99.0f},
        // Too wide values: the experience saturates, a short keeps its low
        // bits, "ffffffff" is -1, a float that is no number reads as 0.
        {"H 10 12 3 20 1 ffffffff 50 10 0 100 60 20 5.5 14 3 nan 17.5 12.0 500 99999999999 70000 "
         "0 0 3",
         0, true, 10, 50, 20, 2147483647, 4464, -1, 0.0f},
        {"H 10 12 3 20 1 4a2 50 10 0 100 60 20 5.5 14 3 1e50 17.5 12.0 500 -99999999999 4 0 0 3",
         0, true, 10, 50, 20, -2147483647 - 1, 4, 0x4a2, 0.0f},
    };
    for (const Case& c : cases) {
        Player q;
        q.pvp = true;
        q.x = 7;
        // The value 99 marks fields that the line did not reach.
        q.hp = q.mana_max = q.xp = q.lvl = q.code = 99;
        q.str = 99.0f;
        int ox = -1, oy = -1;
        EXPECT_EQ(q.parse_status(c.line, false, &ox, &oy), c.rc) << c.line;
        EXPECT_EQ(q.pvp, c.pvp) << c.line;
        EXPECT_EQ(q.x, c.x) << c.line;
        // The position handed out follows the same rule: written on success, untouched otherwise.
        EXPECT_EQ(ox, c.rc == 0 ? c.x : -1) << c.line;
        EXPECT_EQ(q.hp, c.hp) << c.line;
        EXPECT_EQ(q.mana_max, c.mana_max) << c.line;
        EXPECT_EQ(q.xp, c.xp) << c.line;
        EXPECT_EQ(q.lvl, c.lvl) << c.line;
        EXPECT_EQ(q.code, c.code) << c.line;
        EXPECT_FLOAT_EQ(q.str, c.str) << c.line;
    }
}

// Light, nine bonuses, the large flag, load bonus and mount offset come first, then 18 perk
// letters. Buffs follow as b<id>=<value> until "B", then nine counters and pairs of state number
// and value.
const char* const STATS =
    "@ 3 1 2 3 4 5 6 7 8 9 1 10 20 y y n n n n n n n n n n n n n n n y b3=10 b3=12 junk bx=4 "
    "b7=1 B 11 12 13 14 15 16 17 18 19 5 3 70 1";

TEST_F(PlayerSyncTest, StatsLineFillsBonusesPerksBuffsCountersAndStates) {
    // These leftovers show what a line replaces: counter 9 lies past the nine sent and stays,
    // while the old state and the old buff must go.
    p.counters[9] = 42;
    p.healthnums[HN_DRUNK] = 9;
    p.buffs[99] = 1;
    p.parse_stats(STATS);
    EXPECT_EQ(p.light, 3);
    int* bonuses[] = {&p.ac_bonus,    &p.dmg_bonus,   &p.thaco_bonus,
                      &p.str_bonus,   &p.dex_bonus,   &p.intel_bonus,
                      &p.sight_bonus, &p.health_bonus, &p.mana_bonus};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(*bonuses[i], i + 1);
    EXPECT_TRUE(p.large);
    EXPECT_EQ(p.load_bonus, 10);
    EXPECT_EQ(p.mount_offset, 20);
    for (int i = 0; i < NUM_PERKS; ++i) EXPECT_EQ(p.perks[i], i == 0 || i == 1 || i == 17) << i;
    // The second entry for buff 3 overwrites the first, and "junk" and "bx=4" are skipped without
    // stopping the reading.
    EXPECT_EQ(p.buffs, (std::map<int, int>{{3, 12}, {7, 1}}));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(p.counters[i], 11 + i);
    EXPECT_EQ(p.counters[9], 42);
    // State 5 gets its 3; the pair for state 70 is out of range and dropped.
    for (int n = 0; n < MAXHEALTHNUMS; ++n) EXPECT_EQ(p.healthnums[n], n == 5 ? 3 : 0) << n;

    // Perk letters written together read the same.
    Player q;
    q.parse_stats(
        "@ 3 1 2 3 4 5 6 7 8 9 1 10 20 yynnnnnnnnnnnnnnny b3=10 b3=12 b7=1 B 11 12 13 14 15 16 17 "
        "18 19 5 3 70 1");
    for (int i = 0; i < NUM_PERKS; ++i) EXPECT_EQ(q.perks[i], p.perks[i]) << i;
    EXPECT_EQ(q.buffs, p.buffs);
}

TEST_F(PlayerSyncTest, StatsLineFailuresLeaveTheRestAsItWas) {
    // The old buffs and states go even when the line is empty or fails at its first number.
    // Counters and bonuses change only once their own part is reached. In the fourth line the pair
    // after state 62 has the number -1 and is ignored.
    struct Case {
        const char* line;
        int dmg_bonus, counter0, state5, state62;
        std::map<int, int> buffs;
        int light;
    } cases[] = {
        // An unreadable bonus stops everything after it; buffs and states empty.
        {"@ 3 1 x 3 4 5 6 7 8 9 1 10 20 y y n n n n n n n n n n n n n n n y b3=10 B 1 2 3 4 5 6 "
         "7 8 9 5 3",
         -5, -5, 0, 0, {}, 3},
        // No "B": the buffs read so far stay, the counters and states go.
        {"@ 3 1 2 3 4 5 6 7 8 9 1 10 20 yynnnnnnnnnnnnnnny b3=10 b4=2", 2, -5, 0, 0,
         {{3, 10}, {4, 2}}, 3},
        // A state value keeps its low 16 bits; a pair without its value stores nothing.
        {"@ 3 1 2 3 4 5 6 7 8 9 1 10 20 yynnnnnnnnnnnnnnny B 1 2 3 4 5 6 7 8 9 5 70000 62", 2, 1,
         4464, 0, {}, 3},
        {"@ 3 1 2 3 4 5 6 7 8 9 1 10 20 yynnnnnnnnnnnnnnny B 1 2 3 4 5 6 7 8 9 62 -1 -1 4", 2, 1,
         0, -1, {}, 3},
        // A light beyond 16 bits does not read.
        {"@ 70000 1 2", -5, -5, 0, 0, {}, -5},
        {"", -5, -5, 0, 0, {}, -5},
    };
    for (const Case& c : cases) {
        Player q;
        // The -5 marks fields the line did not reach, while the old buff and the 77s must
        // disappear in each case.
        q.light = -5;
        q.dmg_bonus = -5;
        q.counters[0] = -5;
        q.buffs[8] = 8;
        q.healthnums[5] = 77;
        q.healthnums[62] = 77;
        q.parse_stats(c.line);
        EXPECT_EQ(q.light, c.light) << c.line;
        EXPECT_EQ(q.dmg_bonus, c.dmg_bonus) << c.line;
        EXPECT_EQ(q.counters[0], c.counter0) << c.line;
        EXPECT_EQ(q.healthnums[5], c.state5) << c.line;
        EXPECT_EQ(q.healthnums[62], c.state62) << c.line;
        EXPECT_EQ(q.buffs, c.buffs) << c.line;
    }
}

TEST_F(PlayerSyncTest, ArmsLineRoundTrip) {
    Player empty;
    // An empty slot is written as 0 and not left out, so the line has fifteen entries even for a
    // player wearing nothing.
    EXPECT_EQ(empty.mk_arms_sync(), "# 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");

    Player q;
    // The order of this list is the order of the slots in the line.
    Item* worn[] = {&q.weapon, &q.shield, &q.armour, &q.boots,  &q.gloves,
                    &q.hat,    &q.trousers, &q.ring1, &q.ring2, &q.amulet,
                    &q.belt,   &q.sigil1, &q.sigil2, &q.sigil3, &q.ammo};
    for (int i = 0; i < 15; ++i) *worn[i] = Item(static_cast<std::uint32_t>(0x100 + i));
    // An item is written as code, extra1, text and extra2 with dots between them, and empty fields
    // at the end are dropped. That is why extra1 alone gives "102.3", text alone "107..red_cap"
    // and extra2 alone "10e...5".
    q.armour.extra1 = 0x3;
    q.ring1.text = "red_cap";
    q.ammo.extra2 = 5;
    // The code must survive as a full unsigned 32-bit number.
    q.sigil3 = Item(0xffffffffu);
    const std::string line = q.mk_arms_sync();
    EXPECT_EQ(line,
              "# 100 101 102.3 103 104 105 106 107..red_cap 108 109 10a 10b 10c ffffffff 10e...5");

    Player r;
    r.sync_arms(line);
    Item* got[] = {&r.weapon, &r.shield, &r.armour, &r.boots,  &r.gloves,
                   &r.hat,    &r.trousers, &r.ring1, &r.ring2, &r.amulet,
                   &r.belt,   &r.sigil1, &r.sigil2, &r.sigil3, &r.ammo};
    // Each slot holds a different item, so two swapped slots would show up here.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(*got[i], *worn[i]) << i;
    EXPECT_EQ(r.mk_arms_sync(), line);
}

TEST_F(PlayerSyncTest, ArmsLineOfAnyOtherSizeChangesNothingAndIsLogged) {
    // Must live until the log has been read, since the log is opened by a relative name.
    InTempFolder here;
    const std::string good = "# 1 2 3 4 5 6 7 8 9 a b c d e f";
    // A valid line splits at single spaces into 16 pieces, the "#" and fifteen items. A trailing
    // or doubled space makes an empty piece that counts too, which gives 17.
    const std::string bad[] = {good + " ", "# 1 2  3 4 5 6 7 8 9 a b c d e f",
                               "# 1 2 3 4 5 6 7 8 9 a b c d e", good + " 10", "", "#"};
    for (const std::string& line : bad) {
        Player q;
        q.weapon = Item(0x77);
        q.ammo = Item(0x78);
        q.sync_arms(line);
        EXPECT_EQ(q.weapon, Item(0x77)) << line;
        EXPECT_EQ(q.ammo, Item(0x78)) << line;
    }
    std::ifstream log("cl_log.txt");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("arms sync split size=17"), std::string::npos);
    EXPECT_NE(text.find("arms sync split size=15"), std::string::npos);
    // The line end is needed because "size=1" is also the start of "size=17" and "size=15".
    EXPECT_NE(text.find("arms sync split size=1\n"), std::string::npos);

    Player q;
    q.sync_arms(good);
    EXPECT_EQ(q.weapon, Item(1));
    // The entries are hexadecimal, so "f" is item 15.
    EXPECT_EQ(q.ammo, Item(0xf));
}

TEST_F(PlayerSyncTest, SkillLines) {
    add_skills(40);
    // A field is read as far as it is a number: "3x" gives 3 and "abc" gives 0. The words nan and
    // inf also end up as 0, while negative values are kept.
    struct Case {
        const char* text;
        float s0, s1, s2;
    } cases[] = {
        {"1.5:2.0", 1.5f, 2.0f, 0.0f},
        {"1.5::2.0", 1.5f, 2.0f, 0.0f},  // the empty field does not count
        {":1.5:2.0:", 1.5f, 2.0f, 0.0f},
        {"abc:2:3x", 0.0f, 2.0f, 3.0f},
        {"", 0.0f, 0.0f, 0.0f},
        {"nan:inf:-4", 0.0f, 0.0f, -4.0f},
    };
    for (const Case& c : cases) {
        Player q;
        // The old values show that known skills missing from the line are set to 0, not left as
        // they were.
        for (float& s : q.skills) s = 9.0f;
        EXPECT_EQ(q.parse_skills(c.text, false), 0);
        EXPECT_FLOAT_EQ(q.skills[0], c.s0) << c.text;
        EXPECT_FLOAT_EQ(q.skills[1], c.s1) << c.text;
        EXPECT_FLOAT_EQ(q.skills[2], c.s2) << c.text;
        for (int i = 3; i < 40; ++i) EXPECT_EQ(q.skills[i], 0.0f) << c.text;
        EXPECT_EQ(q.skills[40], 9.0f) << c.text;  // beyond the skill table
        // With false the line fills the skills and leaves the bonuses alone; with true, further
        // down, it is the other way round.
        for (float b : q.skill_bonus) EXPECT_EQ(b, 0.0f);
    }

    std::string many;
    // Sends far more values than the 40 known skills. Skill i gets the value i, so index 39 must
    // hold 39 and the surplus must not be stored.
    for (int i = 0; i < 150; ++i) many += std::to_string(i) + ":";
    p.parse_skills(many, true);
    EXPECT_FLOAT_EQ(p.skill_bonus[39], 39.0f);
    EXPECT_EQ(p.skill_bonus[40], 0.0f);
    for (float s : p.skills) EXPECT_EQ(s, 0.0f);
}

TEST_F(PlayerSyncTest, SetSkillStoresOnlyKnownSkills) {
    add_skills(40);
    p.set_skill(39, 12.5f);
    // Index 40 would fit the array but has no entry in the skill table, so it is refused just like
    // -1.
    p.set_skill(40, 7.0f);
    p.set_skill(-1, 7.0f);
    EXPECT_FLOAT_EQ(p.skills[39], 12.5f);
    EXPECT_EQ(p.skills[40], 0.0f);
}

TEST_F(PlayerSyncTest, ClearBonusesZeroesEveryBonus) {
    // Fills the bonuses with nonzero values first, so the zeros below come from the clearing.
    p.parse_stats(STATS);
    p.clear_bonuses();
    int* bonuses[] = {&p.ac_bonus,    &p.dmg_bonus,    &p.thaco_bonus, &p.str_bonus,
                      &p.dex_bonus,   &p.intel_bonus,  &p.sight_bonus, &p.health_bonus,
                      &p.mana_bonus,  &p.load_bonus};
    for (int* b : bonuses) EXPECT_EQ(*b, 0);
    // Light arrives in the same line but is no bonus, so it stays.
    EXPECT_EQ(p.light, 3);
}

}  // namespace
