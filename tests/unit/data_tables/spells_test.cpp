/*
 * Checks how a Spells table is filled from spells.txt and what its lookups answer for defined,
 * empty and out-of-range ids. A test loads the shared fixture folder or writes a small spells.txt
 * into a GameFolder, then compares what the lookups return. The answers also depend on two shared
 * objects: sc, which turns skill names into numbers, and common_cfg, which holds the rules for
 * word-cast skills, staff schools and skill brackets. SpellsTest prepares these before a test body
 * runs, and after sc is reloaded the spells must be loaded again, because their skill numbers come
 * from it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/skills_classes.h"
#include "data/spells.h"
#include "tests/unit/data_tables/game_folder.h"

namespace {

const std::string FIXTURE = TESK_TEST_DATA_DIR;

// One spells.txt line: id, letters, then the columns 2 to 21 as given
// (missing ones empty up to column 19, so the line always has 20 fields;
// column 19 is never left empty, since trimming would drop it).
std::string spell_line(const std::string& id, const std::string& letters,
                       std::vector<std::string> rest = {})
{
    // Only a short list is padded, so a caller can still pass columns 20 and 21. With 18 entries
    // the line has 2 + 18 = 20 fields.
    if (rest.size() < 18)
        rest.resize(18);
    // Entry 17 is column 17 + 2 = 19, the last one the padding guarantees.
    if (rest[17].empty())
        rest[17] = "n";
    std::string out = id + "\t" + letters;
    for (const std::string& f : rest)
        out += "\t" + f;
    return out + "\n";
}

// Columns 2..19 of a spell with a skill, circle and minimum.
std::vector<std::string> with(const std::string& skill, const std::string& circle = "0",
                              const std::string& min_skill = "0")
{
    std::vector<std::string> r(18);
    // The vector starts at column 2, so a column number minus 2 is its index: the skill in column
    // 9 goes to entry 7.
    r[9 - 2] = skill;
    r[6 - 2] = circle;
    r[10 - 2] = min_skill;
    return r;
}

// Gives each test a known set of rules and skills. Members are constructed before SetUp runs, so
// the scratch folder is already in place when the first load may write to the log.
class SpellsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skills must be loaded before a test body loads spells, since the skill names in
        // spells.txt are resolved through sc. A failed load aborts the setup, and the test body
        // does not run.
        RulesScope::load_fixture();
        ASSERT_EQ(sc.load(FIXTURE), 0);
    }
    // sc outlives the test, so it is replaced by an empty table to keep these skills from reaching
    // the next test.
    void TearDown() override { sc = SkillsClasses(); }
    InTempFolder here_;  // the client log goes into a scratch working folder
    RulesScope rules_;
};

TEST_F(SpellsTest, FixtureLoadsAsWritten)
{
    Spells t;
    t.load(FIXTURE);
    // The size is the highest id plus one, not the number of lines: the last fixture spell is
    // 0x20, which makes 0x21.
    EXPECT_EQ(t.get_num_spells(), 0x21);
    EXPECT_EQ(t.max_level, 9);
    // Ids that no line defines still exist as records with empty letters, so counting non-empty
    // letters gives the number of real spells: 12 of 33.
    int valid_named = 0;
    for (int id = 0; id < t.get_num_spells(); ++id)
        valid_named += t.get_spell_str(id).empty() ? 0 : 1;
    EXPECT_EQ(valid_named, 12);

    EXPECT_EQ(t.get_spell_id("vf"), 1);
    EXPECT_EQ(t.get_spell_id_from_func("raise_skeleton"), 9);
    EXPECT_EQ(t.get_req(9), "bone");
    EXPECT_EQ(t.get_lvl(1), 3);
    EXPECT_EQ(t.get_circle(1), 2);
    // Compared through sc and not with a literal, so the check holds whatever position the skill
    // has in the fixture.
    EXPECT_EQ(t.get_skill(1), sc.get_skill_nr("Sorcery"));
    EXPECT_EQ(t.get_mana_req(1), 10);
    EXPECT_EQ(t.get_cooloff(1), 1000);
    EXPECT_EQ(t.get_effect_nr(1), 5);
    EXPECT_EQ(t.get_power_type(5), 'r');
    EXPECT_TRUE(t.is_directional(1));
    EXPECT_TRUE(t.is_autotargeting(2));
    EXPECT_FALSE(t.is_directional(2));
    EXPECT_TRUE(t.req_targ(1));
    EXPECT_EQ(t.get_parameters(0xa), "radius=3");
    EXPECT_EQ(t.get_min_skill(0xa), 50);
    EXPECT_TRUE(t.records[0xa].column19_flag);
    EXPECT_EQ(t.get_description(1), "Hurls a ball of fire.");
    EXPECT_EQ(t.get_description(0xc), "");  // the line ends at column 19
    EXPECT_EQ(t.get_spell_func_name(0x20), "teleport");
    EXPECT_EQ(t.get_item(1), Item());

    // Class letters: m and k are classes, z is none.
    EXPECT_EQ(t.records[0xc].classes, (std::vector<std::int16_t>{1, -1}));
    EXPECT_TRUE(t.class_can_use(0xc, 1));
    EXPECT_FALSE(t.class_can_use(0xc, 0));
    EXPECT_FALSE(t.class_can_use(0xc, -1));     // an unknown letter is not class -1
    EXPECT_FALSE(t.class_can_use(0xc, 65535));  // ... nor, taken as 16 bits, 65535

    EXPECT_EQ(t.get_wav_name(1), "sound/sp_vf.wav");
    EXPECT_EQ(t.get_wav_name(2), "sound/heal.wav");

    // Sorcery and Necromancy are cast with words.
    struct Name {
        int id;
        const char* shown;
        const char* plain;
    };
    // The shown name spells out the letters when the skill is cast with words: "f2" gives "Flam"
    // and "II". Ids 5 and 2 read the same in both forms.
    const Name names[] = {
        {1, "Vas Flam", "vf"},       {3, "Kal Lor", "Light"},     {5, "Bash", "Bash"},
        {2, "ih", "ih"},             {0x11, "Flam II", "f2"},     {8, "Des Corp", "dc"},
        {0x20, "Zu Uus", "zu"},
    };
    for (const Name& n : names) {
        EXPECT_EQ(t.get_full_spell_name(n.id, false), n.shown) << n.id;
        EXPECT_EQ(t.get_full_spell_name(n.id, true), n.plain) << n.id;
    }
    // The overload that takes letters finds the spell first and then names it, and unknown letters
    // give the same "invalid" as a bad id.
    EXPECT_EQ(t.get_full_spell_name("vf", false), "Vas Flam");
    EXPECT_EQ(t.get_full_spell_name("nope", false), "invalid");

    EXPECT_TRUE(t.is_staff_school(sc.get_skill_nr("Sorcery")));
    EXPECT_TRUE(t.is_staff_school(sc.get_skill_nr("Healing")));
    EXPECT_FALSE(t.is_staff_school(sc.get_skill_nr("Swords")));
    // -1 is the number of an unknown skill, and it must not pass as a school.
    EXPECT_FALSE(t.is_staff_school(-1));
}

TEST_F(SpellsTest, PowerWords)
{
    // Lower-case letters give words and digits give Roman numerals, except '0', which has none and
    // stays "0". Capitals, the terminating zero and '\xe9' give an empty word; the last is
    // negative where char is signed, so it must not be used directly as an index.
    const std::pair<char, const char*> words[] = {
        {'a', "An"}, {'f', "Flam"}, {'m', "Mani"}, {'s', "Sanct"}, {'z', "Zu"},
        {'0', "0"},  {'1', "I"},    {'4', "IV"},   {'9', "IX"},    {'A', ""},
        {'!', ""},   {'\0', ""},    {'\xe9', ""},
    };
    for (const auto& w : words) {
        EXPECT_EQ(Spells::get_word(w.first), w.second) << int(w.first);
        // valid_word has to agree with get_word: a character is valid exactly when its word is not
        // empty.
        EXPECT_EQ(Spells::valid_word(w.first), *w.second != 0) << int(w.first);
    }
}

TEST_F(SpellsTest, LoadingRules)
{
    GameFolder g;
    // Ids are hexadecimal and must lie within 0 to 0xfff, so 1000, ffffffff and -1 are refused.
    // The entry after the function name, column 5, is the level. The line for id 5 is one field
    // short and is skipped, leaving that id empty.
    g.write("spells.txt",
            "# comment\n\n" + spell_line("3", "ab", {"", "f3", "", "4"}) +
                spell_line("7", "cd", {"", "f7", "", "2"}) +
                spell_line("1000", "xx") + spell_line("ffffffff", "yy") +
                spell_line("-1", "zz") +
                "5\tshort\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n" +  // 19 fields
                spell_line("7", "dd", {"", "f7b", "", "1"}));
    Spells t;
    t.load(g.path());
    // Highest accepted id 7 plus one; the refused ids do not enlarge the table.
    EXPECT_EQ(t.get_num_spells(), 8);
    // The gaps are valid ids with blank records. Their skill is 0, unlike the -1 given for an id
    // outside the table.
    for (int id : {0, 1, 2, 4, 5, 6}) {
        EXPECT_TRUE(t.is_valid_id(id));
        EXPECT_EQ(t.get_spell_str(id), "");
        EXPECT_EQ(t.get_skill(id), 0);
    }
    EXPECT_EQ(t.get_spell_str(7), "dd");  // the later line wins
    EXPECT_EQ(t.get_spell_func_name(7), "f7b");
    // The highest level comes from spell 3. Id 7 had level 2 and then 1, so neither of its lines
    // matters here.
    EXPECT_EQ(t.max_level, 4);
    // One log line for each of the three refused ids; the short line for id 5 is not counted among
    // them.
    EXPECT_EQ(count_in_file("cl_log.txt", "invalid spell id - must be within 0-0xfff"), 3);

    // Fewer spells next time: the table shrinks, the highest level stays.
    g.write("spells.txt", spell_line("1", "ab", {"", "f", "", "2"}));
    t.load(g.path());
    EXPECT_EQ(t.get_num_spells(), 2);
    EXPECT_EQ(t.max_level, 4);

    // A folder without spells.txt empties the table and does not keep the spells of the previous
    // load.
    GameFolder empty;
    t.load(empty.path());
    EXPECT_EQ(t.get_num_spells(), 0);
    EXPECT_EQ(count_in_file("cl_log.txt", "dat/spells.txt not found"), 1);
}

TEST_F(SpellsTest, SuccessChance)
{
    struct Case {
        int circle, min_skill;
        bool levels;
        float skill;
        int chance;
    };
    // Without a minimum the chance grows with the skill and stops at 99: circle 2 gives 75 at
    // skill 30, 78 at 31.3 and 99 at 70. A minimum makes it all or nothing: 50.0 passes with 99
    // where 49.9 gets 0. Circle 0 gives 99 even below the minimum. With spell levels on, the
    // circle times the bracket is the threshold, so circle 3 needs 3 * 10 = 30. The largest int as
    // circle must give 0 and not overflow into a success.
    const Case cases[] = {
        {2, 0, false, 30.0f, 75},  {2, 0, false, 70.0f, 99},  {2, 0, false, 31.3f, 78},
        {5, 0, false, 10.0f, 0},   {0, 0, false, 0.0f, 99},   {0, 50, false, 10.0f, 99},
        {3, 50, false, 50.0f, 99}, {3, 50, false, 49.9f, 0},  {-1, 50, false, 49.9f, 0},
        {-1, 0, false, 100.0f, 0}, {-2, 10, false, 10.0f, 99}, {3, 0, true, 29.9f, 0},
        {3, 0, true, 30.0f, 99},   {3, 50, true, 60.0f, 99},   {2147483647, 0, false, 1e9f, 0},
    };
    for (const Case& c : cases) {
        // The rules are set before the load, and a new table is built for each case, so nothing
        // carries over from the case before.
        common_cfg.set_string("spell_levels", c.levels ? "1" : "0");
        common_cfg.set_string("spell_skill_bracket", "10.0");
        GameFolder g;
        g.write("spells.txt",
                spell_line("0", "a", with("", std::to_string(c.circle), std::to_string(c.min_skill))));
        Spells t;
        t.load(g.path());
        EXPECT_EQ(t.get_success_chance(0, c.skill), c.chance)
            << "circle " << c.circle << " min " << c.min_skill << " skill " << c.skill;
    }
}

TEST_F(SpellsTest, FullNames)
{
    // Sorcery alone is cast with words here, which makes Swords the counterexample below.
    common_cfg.set_string("cast_with_words_skills", "Sorcery");
    GameFolder g;
    std::vector<std::string> words = with("Sorcery"), shown = with("Sorcery"), other = with("Swords");
    // Entry 0 is column 2, the display name.
    shown[0] = "Shown";
    std::vector<std::string> other_shown = other;
    other_shown[0] = "Other";
    g.write("spells.txt", spell_line("0", "vf", words) + spell_line("1", "vAf", words) +
                              spell_line("2", "vf", shown) + spell_line("3", "vf", other) +
                              spell_line("4", "vf", other_shown) + spell_line("5", "", words));
    Spells t;
    t.load(g.path());
    struct Case {
        int id;
        const char* shown;
        const char* plain;
    };
    // For a word-cast spell the words win over the display name, and the plain form prefers the
    // display name: id 2 is "Vas Flam" or "Shown". Other spells use the display name, or the
    // letters if there is none. Spell 5 has neither and gives an empty name, which differs from
    // the "invalid" of id 6, one past the end.
    const Case cases[] = {
        {0, "Vas Flam", "vf"},  {1, "Vas  Flam", "vAf"},  // an unknown letter keeps its blanks
        {2, "Vas Flam", "Shown"}, {3, "vf", "vf"},
        {4, "Other", "Other"},    {5, "", ""},
        {6, "invalid", "invalid"}, {-1, "invalid", "invalid"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.get_full_spell_name(c.id, false), c.shown) << c.id;
        EXPECT_EQ(t.get_full_spell_name(c.id, true), c.plain) << c.id;
    }
}

TEST_F(SpellsTest, SkillListsFollowTheRulesAndTheSkills)
{
    GameFolder g;
    // Spell 0 has a skill the fixture knows; "Nope" is in no skill table, so spell 1 has no known
    // skill.
    g.write("spells.txt", spell_line("0", "a", with("Sorcery")) + spell_line("1", "b", with("Nope")));
    Spells t;
    t.load(g.path());
    const int sorcery = sc.get_skill_nr("Sorcery");

    // The table is not reloaded between these changes: the word-cast list follows the current
    // rules at once.
    common_cfg.set_string("cast_with_words_skills", "Sorcery");
    EXPECT_TRUE(t.is_cast_with_words(0));
    EXPECT_FALSE(t.is_cast_with_words(1));
    // A piece that names no skill matches spells of no known skill.
    common_cfg.set_string("cast_with_words_skills", "Healing,Nonesuch");
    EXPECT_FALSE(t.is_cast_with_words(0));
    EXPECT_TRUE(t.is_cast_with_words(1));
    // With the setting removed altogether, a spell of no known skill still counts as cast with
    // words.
    common_cfg.values.erase("cast_with_words_skills");
    EXPECT_TRUE(t.is_cast_with_words(1));

    common_cfg.set_string("staff_schools", "Sorcery");
    EXPECT_TRUE(t.is_staff_school(sorcery));
    // New rules and a reload of the spells: the old list does not survive.
    common_cfg.set_string("staff_schools", "Swords");
    t.load(g.path());
    EXPECT_FALSE(t.is_staff_school(sorcery));
    EXPECT_TRUE(t.is_staff_school(sc.get_skill_nr("Swords")));
    // The list holds exactly one number, so the reload replaced the old entry and did not append
    // to it.
    EXPECT_EQ(t.staff_schools, (std::vector<std::int32_t>{sc.get_skill_nr("Swords")}));
    common_cfg.set_string("staff_schools", "");
    t.load(g.path());
    // The list ends up empty and holds no -1 entry, so an unknown skill does not match.
    EXPECT_FALSE(t.is_staff_school(-1));
    EXPECT_TRUE(t.staff_schools.empty());

    // The skill table reloaded in another order: names are looked up again.
    common_cfg.set_string("cast_with_words_skills", "Sorcery");
    common_cfg.set_string("staff_schools", "Sorcery");
    GameFolder other;
    // Skills are numbered by line, so Swords becomes 0, Sorcery 1 and Alchemy 2.
    other.write("skills.txt", tab_line({"Swords", "a"}) + tab_line({"Sorcery", "c"}) +
                                  tab_line({"Alchemy", "b"}));
    other.write("classes.txt", "");
    other.write("races.txt", "");
    // The skills go first and the spells second; in the other order spell 0 would keep its old
    // skill number.
    ASSERT_EQ(sc.load(other.path()), 0);
    t.load(g.path());
    // Guards the checks below: if Sorcery had been number 1 before as well, they could not tell a
    // fresh lookup from a stale one.
    ASSERT_NE(sorcery, 1);
    EXPECT_EQ(t.get_skill(0), 1);
    EXPECT_TRUE(t.is_cast_with_words(0));
    EXPECT_TRUE(t.is_staff_school(1));
    EXPECT_FALSE(t.is_staff_school(sorcery));
}

TEST_F(SpellsTest, SoundNamesStayInTheSoundFolder)
{
    std::vector<std::string> cols(18);
    auto sound = [&](const std::string& s) {
        std::vector<std::string> c = cols;
        // Column 17 is the sound file, at entry 15.
        c[17 - 2] = s;
        return c;
    };
    GameFolder g;
    // Spells 0 and 4 leave the sound empty, so their names are built from the letters; the others
    // name a file.
    g.write("spells.txt", spell_line("0", "vf", sound("")) + spell_line("1", "vf", sound("boom.wav")) +
                              spell_line("2", "vf", sound("../boom.wav")) +
                              spell_line("3", "vf", sound("sub/boom.wav")) +
                              spell_line("4", "/../x", sound("")) + spell_line("5", "vf", sound("..")) +
                              spell_line("6", "vf", sound("a\\b.wav")));
    Spells t;
    t.load(g.path());
    // An empty column gives "sp_", the letters and ".wav". A slash, a backslash or ".." gives an
    // empty name, also when it comes from the letters, as in spell 4.
    const char* expected[] = {"sound/sp_vf.wav", "sound/boom.wav", "", "", "", "", ""};
    for (int id = 0; id < 7; ++id)
        EXPECT_EQ(t.get_wav_name(id), expected[id]) << id;
    // Id 7 is one past the end and gets the general cast sound, not the empty name of a refused
    // one.
    EXPECT_EQ(t.get_wav_name(7), "sound/cast.wav");
}

// Every lookup answers its fixed value for -1, the table size and 65535.
TEST_F(SpellsTest, LookupsOutsideTheTable)
{
    Spells t;
    t.load(FIXTURE);
    const int size = t.get_num_spells();
    // Turns numbers and flags into text so that lookups of different types fit one table; a bool
    // becomes "0" or "1".
    auto s = [](auto v) { return std::to_string(v); };
    struct Case {
        const char* what;
        std::function<std::string(int)> call;
        std::string fallback;
    };
    // get_power_type builds its string directly, because to_string would print the character code.
    // get_item is compared with a default Item, so "1" means it matched. The chance of 99 is what
    // a spell of circle 0 gets.
    const Case cases[] = {
        {"is_valid_id", [&](int n) { return s(t.is_valid_id(n)); }, "0"},
        {"get_spell_str", [&](int n) { return t.get_spell_str(n); }, "invalid"},
        {"get_full_spell_name", [&](int n) { return t.get_full_spell_name(n, false); }, "invalid"},
        {"get_req", [&](int n) { return t.get_req(n); }, ""},
        {"get_lvl", [&](int n) { return s(t.get_lvl(n)); }, "0"},
        {"get_circle", [&](int n) { return s(t.get_circle(n)); }, "0"},
        {"get_min_skill", [&](int n) { return s(t.get_min_skill(n)); }, "0"},
        {"get_skill", [&](int n) { return s(t.get_skill(n)); }, "-1"},
        {"get_mana_req", [&](int n) { return s(t.get_mana_req(n)); }, "0"},
        {"get_cooloff", [&](int n) { return s(t.get_cooloff(n)); }, "0"},
        {"get_effect_nr", [&](int n) { return s(t.get_effect_nr(n)); }, "0"},
        {"get_power_type", [&](int n) { return std::string(1, t.get_power_type(n)); }, "m"},
        {"is_directional", [&](int n) { return s(t.is_directional(n)); }, "0"},
        {"is_autotargeting", [&](int n) { return s(t.is_autotargeting(n)); }, "0"},
        {"req_targ", [&](int n) { return s(t.req_targ(n)); }, "0"},
        {"class_can_use", [&](int n) { return s(t.class_can_use(n, 1)); }, "0"},
        {"get_item", [&](int n) { return s(t.get_item(n) == Item()); }, "1"},
        {"get_parameters", [&](int n) { return t.get_parameters(n); }, ""},
        {"get_spell_func_name", [&](int n) { return t.get_spell_func_name(n); }, ""},
        {"get_description", [&](int n) { return t.get_description(n); }, ""},
        {"get_wav_name", [&](int n) { return t.get_wav_name(n); }, "sound/cast.wav"},
        {"get_success_chance", [&](int n) { return s(t.get_success_chance(n, 0.0f)); }, "99"},
        {"is_cast_with_words", [&](int n) { return s(t.is_cast_with_words(n)); }, "0"},
    };
    for (const Case& c : cases) {
        // The size is the first id past the end, and 65535 is what -1 becomes in 16 unsigned bits.
        for (int n : {-1, size, 65535})
            EXPECT_EQ(c.call(n), c.fallback) << c.what << "(" << n << ")";
    }
}

}  // namespace
