/*
 * Checks that SkillsClasses loads skills.txt, classes.txt and races.txt, links them to one another
 * and answers lookups by number, name and letter. Skills and races name classes by a letter and
 * classes name skills in full, so the tests write the files together, load them and compare the
 * resolved numbers. Stat names and keys come from the global common_cfg, which the fixture class
 * fills before each test and puts back afterwards. load returns 0 when the three files are found
 * and 1 when one is missing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/skills_classes.h"
#include "tests/unit/data_tables/game_folder.h"

namespace {

const std::string FIXTURE = TESK_TEST_DATA_DIR;

// Minimal valid files: one skill, one class, one race.
const std::string ONE_SKILL = tab_line({"Swords", "a", "Strength", "n", "n", "w", "1", "y"});
// The fields are name, class letter, parent letter, mana letter, armour letter and description,
// followed by skill names.
const std::string ONE_CLASS = tab_line({"Warrior", "w", "", "r", "h", "x", "Swords"});
// Gives a race line of 21 fields, the fewest the loader takes. A smaller count cuts fields off the
// end, so 20 drops the description and makes a line that load skips.
std::string race_line(const std::string& name, const std::string& classes, int fields = 21)
{
    std::vector<std::string> f = {name, classes, "100", "100", "100", "0", "0", "0", "0",
                                  "100", "100", "100", "100", "100", "0", "0", "100", "Y",
                                  "1", "2", "d"};
    f.resize(static_cast<std::size_t>(fields));
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i)
        out += (i ? "\t" : "") + f[i];
    return out + "\n";
}

// Members are built before SetUp runs, so rules_ has copied the old rules by the time SetUp
// changes them, and its destructor puts them back after the test.
class SkillsClassesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        common_cfg.set_string("stats", "Strength,Dexterity,Intelligence");
        common_cfg.set_string("stat_keys", "s,d,i");
    }
    InTempFolder here_;  // the client log goes into a scratch working folder
    RulesScope rules_;
};

TEST_F(SkillsClassesTest, FixtureLoadsAsWritten)
{
    RulesScope::load_fixture();
    SkillsClasses t;
    ASSERT_EQ(t.load(FIXTURE), 0);
    EXPECT_EQ(t.max_skills(), 7);
    EXPECT_EQ(t.max_classes(), 3);
    EXPECT_EQ(t.max_races(), 3);

    // Stats are numbered from 1, which leaves 0 free for "no such stat"; skills and classes are
    // numbered from 0 and use -1 for that.
    EXPECT_EQ(t.get_stat_num("Dexterity"), 2);
    EXPECT_EQ(t.get_stat_key(3), 'i');
    EXPECT_EQ(t.get_stat_abbrev(3), "Int");

    int swords = t.get_skill_nr("Swords");
    int stealth = t.get_skill_nr("Stealth");
    int necro = t.get_skill_nr("Necromancy");
    int swimming = t.get_skill_nr("Swimming");
    EXPECT_EQ(t.get_skill_class(swords, false), t.get_class_nr("Warrior"));
    EXPECT_EQ(t.get_skill_class(stealth, false), -1);  // its letter names no class
    // Owned by the Warlock, a subclass of the Mage.
    EXPECT_EQ(t.get_skill_class(necro, false), t.get_class_nr("Warlock"));
    // With true the answer climbs from the owning class to its parent, here from Warlock to Mage;
    // for the swords below the Warrior stays the answer.
    EXPECT_EQ(t.get_skill_class(necro, true), t.get_class_nr("Mage"));
    EXPECT_EQ(t.get_skill_class(swords, true), t.get_class_nr("Warrior"));
    // Searches by the skill's id, not by its place in the table, which with 7 skills ends at 6.
    EXPECT_EQ(t.get_skillname_by_id(0x10), "Swimming");
    EXPECT_FALSE(t.counts_toward_cap(swimming));
    EXPECT_EQ(t.get_governing_stat(stealth), 2);

    int warrior = t.get_class_nr('w'), mage = t.get_class_nr('m'), warlock = t.get_class_nr('k');
    EXPECT_EQ(t.get_classname(warlock), "Warlock");
    EXPECT_EQ(t.get_class_description(warrior), "A fighter in heavy armour.");
    EXPECT_EQ(t.get_class_description(mage), "A student of the arcane.");
    EXPECT_EQ(t.get_parent_class(warlock), mage);
    EXPECT_FALSE(t.is_base_class(warlock));
    EXPECT_EQ(t.get_mana_type_string(warrior), "rage");
    EXPECT_EQ(t.get_mana_type_string(warlock), "energy");
    // The Warlock's third skill name is no skill and is left out.
    EXPECT_EQ(t.classes[static_cast<std::size_t>(warlock)].skills,
              (std::vector<std::int32_t>{t.get_skill_nr("Sorcery"), necro}));
    EXPECT_TRUE(t.class_can_use_skill(mage, t.get_skill_nr("Archery")));  // any class
    EXPECT_FALSE(t.class_can_use_skill(mage, swords));

    const RaceInfo* human = t.get_race(0);
    ASSERT_NE(human, nullptr);
    EXPECT_EQ(human->classes, (std::vector<std::int16_t>{0, 1, 2}));
    EXPECT_EQ(human->male_tiles, (std::vector<std::int32_t>{0x10, 0x11}));
    EXPECT_EQ(t.get_race_description(0), "Humans can be anything.");
    EXPECT_TRUE(t.is_race_selectable(1));  // "y" counts once upper-cased
    EXPECT_FLOAT_EQ(t.get_race_stealth_factor(1), 0.8f);
    EXPECT_EQ(t.get_race(1)->intelligence_factor, 120);
    // Golem: no class letter of it names a class, so it can only be class 0;
    // an empty figure list still holds one code.
    EXPECT_FALSE(t.is_race_selectable(2));
    EXPECT_EQ(t.get_race(2)->classes, (std::vector<std::int16_t>{0}));
    EXPECT_EQ(t.get_race(2)->female_tiles, (std::vector<std::int32_t>{0}));
}

TEST_F(SkillsClassesTest, StatsComeFromTheGameRules)
{
    GameFolder g;
    g.write("skills.txt", ONE_SKILL);
    g.write("classes.txt", ONE_CLASS);
    g.write("races.txt", race_line("Human", "w"));
    SkillsClasses t;
    ASSERT_EQ(t.load(g.path()), 0);
    EXPECT_EQ(t.get_stat_num("Dexterity"), 2);
    EXPECT_EQ(t.get_stat_num("dexterity"), 0);
    EXPECT_EQ(t.get_stat_name(0), "");
    EXPECT_EQ(t.get_stat_name(4), "");
    EXPECT_EQ(t.get_stat_name(1), "Strength");

    // The keys are split independently of the names: four keys stand beside three stats, the empty
    // one becomes 0, and number 5 lies past the end. The change takes effect because load reads
    // the rules afresh.
    common_cfg.set_string("stat_keys", "x,,z,w");
    ASSERT_EQ(t.load(g.path()), 0);
    EXPECT_EQ(t.stat_keys, (std::vector<char>{'x', 0, 'z', 'w'}));
    EXPECT_EQ(t.get_stat_key(4), 'w');
    EXPECT_EQ(t.get_stat_key(5), 0);

    // A missing "stats" setting still gives one (empty) stat name.
    common_cfg.values.erase("stats");
    ASSERT_EQ(t.load(g.path()), 0);
    EXPECT_EQ(t.stat_names, (std::vector<std::string>{""}));
    // The skill still asks for Strength, which no longer exists, so its stat resolves to 0.
    EXPECT_EQ(t.skills[0].governing_stat, 0);
}

TEST_F(SkillsClassesTest, SkillColumns)
{
    struct Case {
        const char* what;
        std::string line;
        int stat, owner, id;
        bool any, flag3, cap;
    };
    // Fields missing at the end take defaults: no stat, no owner (-1), id 0 and flags off. The id
    // is hexadecimal, so "1f" gives 31 and "ffffffff" ends up as -1. The two middle flags need
    // exactly "y", while the last one also accepts "yes".
    const Case cases[] = {
        {"name and letter only", tab_line({"Bare", "b"}), 0, -1, 0, false, false, false},
        {"every column", tab_line({"Full", "f", "Dexterity", "y", "y", "w", "1f", "yes", "7", "ff"}),
         2, 0, 0x1f, true, true, true},
        {"letter of no class", tab_line({"Odd", "o", "Nope", "n", "n", "q", "2", "n"}), 0, -1, 2,
         false, false, false},
        {"empty class column", tab_line({"Open", "o", "Strength", "n", "n", "", "3", "y"}), 1, -1,
         3, false, false, true},
        {"letter of 0x80 or more", tab_line({"High", "h", "Strength", "n", "n", "\xe9", "4", "y"}),
         1, -1, 4, false, false, true},
        {"flags only when exact", tab_line({"Case", "c", "", "Y", "yes", "w", "ffffffff", "n"}), 0,
         0, -1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder g;
        // The comment, the empty line, the line of blanks and the one-field line are passed over,
        // so the case under test ends up as skill 0.
        g.write("skills.txt", "# comment\n\n  \n" + c.line + "lonely\n");
        g.write("classes.txt", ONE_CLASS);
        g.write("races.txt", race_line("Human", "w"));
        SkillsClasses t;
        ASSERT_EQ(t.load(g.path()), 0);
        ASSERT_EQ(t.max_skills(), 1);  // the one-field line is skipped
        const SkillInfo& s = t.skills[0];
        EXPECT_EQ(s.governing_stat, c.stat);
        EXPECT_EQ(s.owner_class, c.owner);
        EXPECT_EQ(s.skill_id, c.id);
        EXPECT_EQ(s.any_class, c.any);
        EXPECT_EQ(s.column3_flag, c.flag3);
        EXPECT_EQ(s.counts_toward_cap, c.cap);
    }
}

// Where char is signed, the byte 0xe9 is a negative value, so letters must be compared in the same
// form whichever file they come from. Here it has to lead to class 1 from a skill, from a race and
// from get_class_nr.
TEST_F(SkillsClassesTest, HighLetterNamesTheClassThatHasIt)
{
    GameFolder g;
    g.write("skills.txt", tab_line({"Runes", "r", "", "n", "n", "\xe9", "1"}));
    g.write("classes.txt", ONE_CLASS + tab_line({"Sage", "\xe9", "", "m", "l"}));
    g.write("races.txt", race_line("Human", "w\xe9"));
    SkillsClasses t;
    ASSERT_EQ(t.load(g.path()), 0);
    EXPECT_EQ(t.skills[0].owner_class, 1);
    EXPECT_EQ(t.get_class_nr('\xe9'), 1);
    EXPECT_EQ(t.races[0].classes, (std::vector<std::int16_t>{0, 1}));
}

// The first 100 of 120 skills are kept, as numbers 0 to 99. The message is logged once, not once
// for each of the 20 lines left over. The log path is relative, so the working folder set up by
// here_ decides which log is counted.
TEST_F(SkillsClassesTest, SkillLimitStopsAtOneHundred)
{
    GameFolder g;
    std::string text;
    for (int i = 0; i < 120; ++i)
        text += tab_line({"skill" + std::to_string(i), "a"});
    g.write("skills.txt", text);
    g.write("classes.txt", ONE_CLASS);
    g.write("races.txt", race_line("Human", "w"));
    SkillsClasses t;
    ASSERT_EQ(t.load(g.path()), 0);
    EXPECT_EQ(t.max_skills(), 100);
    EXPECT_EQ(t.get_skillname(99), "skill99");
    EXPECT_EQ(t.get_skill_nr("skill100"), -1);
    EXPECT_EQ(count_in_file("cl_log.txt", "Maximum number of skills (100) reached!!"), 1);
}

// A file that exists but yields nothing is not a failure: load returns 0 and logs a warning,
// whereas a missing file makes it return 1.
TEST_F(SkillsClassesTest, EmptyFilesWarnAndKeepGoing)
{
    GameFolder g;
    g.write("skills.txt", "# none\n");
    g.write("classes.txt", "");
    g.write("races.txt", race_line("Short", "w", 20));  // one field short: skipped
    SkillsClasses t;
    EXPECT_EQ(t.load(g.path()), 0);
    EXPECT_EQ(t.max_races(), 0);
    for (const char* w : {"WARNING: No skills defined!", "WARNING: No classes defined!",
                          "WARNING: No races defined!"})
        EXPECT_EQ(count_in_file("cl_log.txt", w), 1) << w;
}

TEST_F(SkillsClassesTest, ClassColumns)
{
    GameFolder g;
    g.write("skills.txt", ONE_SKILL + tab_line({"Magic", "m"}));
    // A class needs four fields, so the last line, with three, is dropped and the others are
    // numbered 0 to 3 in file order.
    g.write("classes.txt",
            tab_line({"Four", "f", "", "m"}) +                                   // 4 fields
            tab_line({"Five", "v", "f", "e", "m"}) +                             // no description
            tab_line({"Six", "s", "", "r", "l", "  'quoted' "}) +                // description only
            tab_line({"Skilled", "k", "", "m", "h", "", "Magic", "Nope", "Swords"}) +
            tab_line({"Too", "short", ""}));
    g.write("races.txt", race_line("Human", "f"));
    SkillsClasses t;
    ASSERT_EQ(t.load(g.path()), 0);
    ASSERT_EQ(t.max_classes(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t.classes[static_cast<std::size_t>(i)].number, i);

    const ClassInfo& four = t.classes[0];
    EXPECT_EQ(four.armour_letter, 0);  // no fifth column: no armour letter
    EXPECT_EQ(four.description, "");
    EXPECT_TRUE(four.skills.empty());
    EXPECT_FALSE(four.has_parent);
    // A class without a parent holds the byte 255 as its parent letter, not 0.
    EXPECT_EQ(four.parent_letter, static_cast<char>(255));
    EXPECT_EQ(t.get_mana_type(0), 'm');

    EXPECT_EQ(t.get_parent_class(1), 0);
    EXPECT_TRUE(t.is_base_class(0));
    EXPECT_EQ(t.get_class_description(2), "quoted");
    // Skills keep the order of the line, so Magic (1) comes before Swords (0), and "Nope", which
    // names no skill, is left out.
    EXPECT_EQ(t.classes[3].skills, (std::vector<std::int32_t>{1, 0}));
    EXPECT_TRUE(t.class_can_use_skill(3, 0));
    EXPECT_FALSE(t.class_can_use_skill(2, 0));
}

TEST_F(SkillsClassesTest, ArmourGrades)
{
    GameFolder g;
    g.write("skills.txt", ONE_SKILL);
    g.write("classes.txt", tab_line({"H", "h", "", "m", "h"}) + tab_line({"M", "m", "", "m", "m"}) +
                               tab_line({"L", "l", "", "m", "l"}) +
                               tab_line({"X", "x", "", "m", "x"}) + tab_line({"None", "n", "", "m"}));
    g.write("races.txt", race_line("Human", "h"));
    SkillsClasses t;
    ASSERT_EQ(t.load(g.path()), 0);
    // Rows: the class's armour letter; columns: the grades h, m, l, a, u, q.
    const char grades[] = {'h', 'm', 'l', 'a', 'u', 'q'};
    // Letter h allows the grades h, m and l, letter m allows m and l, and letter l allows l.
    // Grades a and u are open even to a class with an unknown or absent letter, while q needs one
    // of those three letters.
    const bool expected[5][6] = {
        {true, true, true, true, true, true},
        {false, true, true, true, true, true},
        {false, false, true, true, true, true},
        {false, false, false, true, true, false},
        {false, false, false, true, true, false},
    };
    for (int c = 0; c < 5; ++c) {
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(t.class_can_wear_grade(c, grades[i]), expected[c][i])
                << "class " << c << " grade " << grades[i];
    }
}

TEST_F(SkillsClassesTest, RaceColumns)
{
    GameFolder g;
    g.write("skills.txt", ONE_SKILL);
    g.write("classes.txt", ONE_CLASS + tab_line({"Mage", "m", "", "m", "l"}));
    // Class letters are resolved in the order written: m gives class 1, z names none and is
    // dropped, w gives class 0. "Nobody" has no letter that fits and falls back to class 0, and
    // the line of 20 fields is skipped.
    g.write("races.txt", tab_line({"Odd", "mzw", "90", "110", "120", "999", "6", "7", "8", "9",
                                   "10", "150", "12", "13", "14", "15", "16", "n", " '1f, a ,' ",
                                   "", "\"Odd folk.\""}) +
                             race_line("Nobody", "zz") + race_line("Twenty", "w", 20));
    SkillsClasses t;
    ASSERT_EQ(t.load(g.path()), 0);
    ASSERT_EQ(t.max_races(), 2);
    const RaceInfo& r = t.races[0];
    EXPECT_EQ(r.classes, (std::vector<std::int16_t>{1, 0}));
    EXPECT_EQ(r.strength_factor, 90);
    EXPECT_EQ(r.column6_number, 6);
    EXPECT_EQ(r.column14_number, 14);
    EXPECT_EQ(r.column15_number, 15);
    // Fields 11 and 16, counted from 0, are percentages: 150 becomes 1.5 and 16 becomes 0.16.
    EXPECT_FLOAT_EQ(r.stealth_factor, 1.5f);
    EXPECT_FLOAT_EQ(r.column16_factor, 0.16f);
    EXPECT_FALSE(r.selectable);
    // Quotes and blanks are removed and the codes read as hexadecimal, so "1f" and "a" give 31 and
    // 10. The comma at the end leaves an empty entry, which counts as 0.
    EXPECT_EQ(r.male_tiles, (std::vector<std::int32_t>{0x1f, 0xa, 0}));
    EXPECT_EQ(r.female_tiles, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(r.description, "Odd folk.");
    EXPECT_TRUE(t.race_can_be_class(0, 1));
    EXPECT_FALSE(t.race_can_be_class(1, 1));
    EXPECT_TRUE(t.race_can_be_class(1, 0));  // no letter named a class
}

// When load returns 1 here, the tables whose files come before the missing one, in the order
// skills, classes, races, are already replaced, and the later ones keep their old contents.
TEST_F(SkillsClassesTest, MissingFiles)
{
    GameFolder g;
    g.write("skills.txt", ONE_SKILL + tab_line({"Magic", "m", "", "n", "n", "m"}));
    g.write("classes.txt", ONE_CLASS + tab_line({"Mage", "m", "", "m", "l"}));
    g.write("races.txt", race_line("Human", "wm"));
    SkillsClasses t;
    ASSERT_EQ(t.load(g.path()), 0);

    // No skills file: nothing changes.
    GameFolder empty;
    EXPECT_EQ(t.load(empty.path()), 1);
    EXPECT_EQ(t.max_skills(), 2);
    EXPECT_EQ(t.max_races(), 1);

    // No classes file: the new skills are resolved against the classes held.
    GameFolder partial;
    partial.write("skills.txt", tab_line({"Fire", "f", "", "n", "n", "m"}) +
                                    tab_line({"Lost", "l", "", "n", "n", "q"}) +
                                    tab_line({"Sword", "s", "", "n", "n", "w"}));
    EXPECT_EQ(t.load(partial.path()), 1);
    ASSERT_EQ(t.max_skills(), 3);
    // The classes held are Warrior (0) and Mage (1), so "m" resolves to 1, "q" to -1 and "w" to 0.
    EXPECT_EQ(t.skills[0].owner_class, 1);
    EXPECT_EQ(t.skills[1].owner_class, -1);
    EXPECT_EQ(t.skills[2].owner_class, 0);
    EXPECT_EQ(t.max_classes(), 2);
    EXPECT_EQ(t.get_racename(0), "Human");

    // No races file: skills and classes replaced, races kept.
    partial.write("classes.txt", tab_line({"Rogue", "r", "", "e", "m"}));
    // The skills file written earlier is still there and is read again. Rogue is now the sole
    // class, so the "m" of Fire, which gave 1 before, gives -1.
    EXPECT_EQ(t.load(partial.path()), 1);
    EXPECT_EQ(t.get_classname(0), "Rogue");
    EXPECT_EQ(t.max_classes(), 1);
    EXPECT_EQ(t.skills[0].owner_class, -1);
    EXPECT_EQ(t.get_racename(0), "Human");

    // A first load without classes: no skill is left holding a raw letter.
    SkillsClasses fresh;
    EXPECT_EQ(fresh.load(partial.path() + "/nowhere"), 1);
    GameFolder only_skills;
    only_skills.write("skills.txt", tab_line({"Sword", "s", "", "n", "n", "w"}));
    EXPECT_EQ(fresh.load(only_skills.path()), 1);
    // A letter left unresolved would show up here as 119, the ASCII code of "w".
    EXPECT_EQ(fresh.skills[0].owner_class, -1);
}

// Every lookup by number answers its fixed value for -1, the table size and
// 65535; the fixture has 7 skills, 3 classes, 3 races and 3 stats.
TEST_F(SkillsClassesTest, LookupsOutsideTheTables)
{
    RulesScope::load_fixture();
    SkillsClasses t;
    ASSERT_EQ(t.load(FIXTURE), 0);
    using Probe = std::function<std::string(int)>;
    // Turns numbers, flags and letters into text so that one table can hold calls with different
    // return types; a bool becomes "0" or "1".
    auto s = [](auto v) { return std::to_string(v); };
    struct Case {
        const char* what;
        // The first number past the end: 4 for the three stats, which count from 1, but 7 and 3
        // for the tables that count from 0.
        int size;
        Probe call;
        std::string fallback;
    };
    // A class out of range counts as a base class with no parent, and a race out of range has the
    // stealth factor 1. Grade 'a' is open to classes whatever their armour letter, so a 0 from
    // class_can_wear_grade comes from the range check.
    const Case cases[] = {
        {"get_stat_name", 4, [&](int n) { return t.get_stat_name(n); }, ""},
        {"get_stat_abbrev", 4, [&](int n) { return t.get_stat_abbrev(n); }, ""},
        {"get_stat_key", 4, [&](int n) { return s(int(t.get_stat_key(n))); }, "0"},
        {"get_skillname", 7, [&](int n) { return t.get_skillname(n); }, ""},
        {"get_governing_stat", 7, [&](int n) { return s(t.get_governing_stat(n)); }, "0"},
        {"counts_toward_cap", 7, [&](int n) { return s(t.counts_toward_cap(n)); }, "0"},
        {"get_skill_class", 7, [&](int n) { return s(t.get_skill_class(n, true)); }, "-1"},
        {"get_classname", 3, [&](int n) { return t.get_classname(n); }, ""},
        {"get_short_classname", 3, [&](int n) { return s(int(t.get_short_classname(n))); }, "0"},
        {"get_class_description", 3, [&](int n) { return t.get_class_description(n); }, ""},
        {"is_base_class", 3, [&](int n) { return s(t.is_base_class(n)); }, "1"},
        {"get_parent_class", 3, [&](int n) { return s(t.get_parent_class(n)); }, "-1"},
        {"get_mana_type", 3, [&](int n) { return s(t.get_mana_type(n)); }, "0"},
        {"get_mana_type_string", 3, [&](int n) { return t.get_mana_type_string(n); }, ""},
        {"class_can_use_skill (class)", 3, [&](int n) { return s(t.class_can_use_skill(n, 1)); }, "0"},
        {"class_can_use_skill (skill)", 7, [&](int n) { return s(t.class_can_use_skill(0, n)); }, "0"},
        {"class_can_wear_grade", 3, [&](int n) { return s(t.class_can_wear_grade(n, 'a')); }, "0"},
        {"get_race", 3, [&](int n) { return s(t.get_race(n) != nullptr); }, "0"},
        {"get_racename", 3, [&](int n) { return t.get_racename(n); }, ""},
        {"get_race_description", 3, [&](int n) { return t.get_race_description(n); }, ""},
        {"is_race_selectable", 3, [&](int n) { return s(t.is_race_selectable(n)); }, "0"},
        {"race_can_be_class (race)", 3, [&](int n) { return s(t.race_can_be_class(n, 0)); }, "0"},
        {"race_can_be_class (class)", 3, [&](int n) { return s(t.race_can_be_class(0, n)); }, "0"},
        {"get_race_stealth_factor", 3, [&](int n) { return s(t.get_race_stealth_factor(n)); },
         s(1.0f)},
    };
    for (const Case& c : cases) {
        // 65535 and -65536 catch a number cut to 16 bits: as a signed value the first would become
        // -1, and the second would become 0, a valid entry in the tables that count from 0.
        for (int n : {-1, c.size, 65535, -65536})
            EXPECT_EQ(c.call(n), c.fallback) << c.what << "(" << n << ")";
    }
}

}  // namespace
