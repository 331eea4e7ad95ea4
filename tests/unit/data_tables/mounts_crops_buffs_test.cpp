/*
 * Checks how Mounts, Crops and Buffs read their tables and answer lookups, with the fixture folder
 * and with small files written into a scratch GameFolder. The loaders differ in ways the tests pin
 * down: Mounts and Buffs return the number of lines taken and merge them into the records held,
 * while Crops returns 0 for success or 1 for a missing file and replaces the whole map on success.
 * Column numbers in field names count from 0, so column5_flag is the sixth field of a line.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/buffs.h"
#include "data/crops.h"
#include "data/mounts.h"
#include "tests/unit/data_tables/game_folder.h"

namespace {

const std::string FIXTURE = TESK_TEST_DATA_DIR;

TEST(MountsTest, FixtureLoadsAsWritten)
{
    Mounts m;
    EXPECT_EQ(m.load(FIXTURE), 2);
    EXPECT_EQ(m.get_delay(1), 100);
    EXPECT_EQ(m.get_delay(2), 200);
    EXPECT_EQ(m.records[1].name, "Horse");
    EXPECT_TRUE(m.records[1].column5_flag);
    EXPECT_EQ(m.records[1].column2_code, 0x4a0);
    // The list starts out filled to show that get_sound_names replaces its contents instead of
    // adding to them.
    std::vector<std::string> names = {"stale"};
    m.get_sound_names(names);
    EXPECT_EQ(names, (std::vector<std::string>{"horse.wav"}));
}

TEST(MountsTest, LinesAndDrawCodes)
{
    GameFolder g;
    g.write("mounts.txt", "# id\tname\n"
                          "3\tSeven\t1\t2\tx\ty\t10\n"                       // 7 fields
                          "4\tEight\t1\t50\tx\ty\t10\t11\n"                  // no sound
                          "5\tNine\t1\t60\tx\tn\t20\t21\tneigh.wav\textra\n"
                          "6\tEscape\t1\t70\tx\tn\t30\t31\t../../x.wav\n"
                          "7\tFolder\t1\t80\tx\tn\t40\t41\tsub/x.wav\n"
                          "8\tEmpty\t1\t90\tx\tn\t50\t51\t\n");
    Mounts m;
    // A line needs at least 8 fields, so mount 3 is dropped and the other five load. The ninth
    // field is the sound and may be left out; a name with a folder in it becomes an empty sound,
    // yet its mount still counts.
    EXPECT_EQ(m.load(g.path()), 5);
    EXPECT_EQ(m.get_delay(3), 0);
    EXPECT_EQ(m.records.count(3), 0u);
    EXPECT_EQ(m.records[4].sound, "");
    EXPECT_TRUE(m.records[4].column5_flag);  // "y" upper-cased
    EXPECT_EQ(m.records[6].sound, "");
    EXPECT_EQ(m.records[7].sound, "");
    std::vector<std::string> names;
    m.get_sound_names(names);
    EXPECT_EQ(names, (std::vector<std::string>{"neigh.wav"}));

    struct Case {
        int id, facing, code;
    };
    // The two codes at the end of a line are hexadecimal. Facings 1 and 4 take the second, while
    // 0, 5, 8 and -1 take the first: mount 4 has "10" and "11", so facing 4 gives 0x11 and facing
    // 5 gives 0x10. Unknown ids answer 0.
    const Case cases[] = {{4, 0, 0x10}, {4, 1, 0x11}, {4, 4, 0x11}, {4, 5, 0x10},
                          {4, 8, 0x10}, {4, -1, 0x10}, {9, 3, 0},   {-1, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(m.get_draw_code(c.id, c.facing), c.code) << c.id << " facing " << c.facing;
}

TEST(MountsTest, ReloadMerges)
{
    GameFolder g;
    g.write("mounts.txt", "1\tOld\t0\t10\tx\tn\t1\t2\n2\tKept\t0\t20\tx\tn\t1\t2\n");
    Mounts m;
    ASSERT_EQ(m.load(g.path()), 2);
    g.write("mounts.txt", "1\tNew\t0\t15\tx\tn\t1\t2\n");
    // The result counts the lines of this load, not the table, which still holds two mounts.
    EXPECT_EQ(m.load(g.path()), 1);
    EXPECT_EQ(m.records[1].name, "New");
    EXPECT_EQ(m.get_delay(2), 20);  // removed from the file, kept in the table
    GameFolder empty;
    EXPECT_EQ(m.load(empty.path()), 0);
    EXPECT_EQ(m.records.size(), 2u);
}

TEST(CropsTest, FixtureAndColumns)
{
    Crops c;
    ASSERT_EQ(c.load(FIXTURE), 0);
    EXPECT_EQ(c.get_crop_name(1), "wheat");
    EXPECT_EQ(c.get_crop_name(2), "carrot");
    EXPECT_EQ(c.records[1].dice_count, 2);
    EXPECT_EQ(c.records[1].dice_sides, 6);
    EXPECT_TRUE(c.records[1].column11_flag);
    EXPECT_TRUE(c.records[2].column16_flag);  // '1' counts as yes

    GameFolder g;
    // Builds a line of 17 fields, the fewest a crop needs. The id and the item codes are
    // hexadecimal, so id "a" becomes 10 and "1a2" becomes 0x1a2.
    auto line = [](const std::string& id, const std::string& dice, const std::string& flag) {
        return id + "\tname" + id + "\t1\t2\t3\t4\t5\t1a2\t" + dice + "\t9\t10\t" + flag +
               "\t11\t12\t13\tffffffff\t" + flag + "\n";
    };
    g.write("crops.txt", line("a", "2d6", "Y") + line("b", "x", "n") + line("c", "3d", "0") +
                             line("d", " 4d 5", "1") + line("e", "d6", "y") +
                             line("f", "-1d-2", "yes") +
                             "10\tshort\t1\t2\t3\t4\t5\t1\t1d1\t0\t0\ty\t0\t0\t0\t0\n");  // 16
    ASSERT_EQ(c.load(g.path()), 0);
    EXPECT_EQ(c.get_crop_name(1), "");  // the map is emptied first
    EXPECT_EQ(c.get_crop_name(0x10), "");
    struct Case {
        int id, count, sides;
        bool flag;
    };
    // Dice need a number on both sides of the "d": "3d" and "d6" each give 0 and 0, while blanks
    // and minus signs before a number are accepted. "Y", "y", "yes" and "1" set the flags.
    const Case cases[] = {{0xa, 2, 6, true},  {0xb, 0, 0, false}, {0xc, 0, 0, false},
                          {0xd, 4, 5, true},  {0xe, 0, 0, true},  {0xf, -1, -2, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        const CropType& t = c.records.at(k.id);
        EXPECT_EQ(t.dice_count, k.count);
        EXPECT_EQ(t.dice_sides, k.sides);
        EXPECT_EQ(t.column11_flag, k.flag);
        EXPECT_EQ(t.column16_flag, k.flag);
    }
    const CropType& a = c.records.at(0xa);
    EXPECT_EQ(a.numbers, (std::array<std::int32_t, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(a.item, Item(0x1a2));
    EXPECT_EQ(a.crop_items[0], Item(0x11));
    EXPECT_EQ(a.crop_items[3], Item(0xffffffffu));
    EXPECT_EQ(a.column9_number, 9);
    EXPECT_EQ(a.column10_number, 10);

    GameFolder empty;
    // A missing file must be noticed before the map is emptied, so that a failed load leaves the
    // last crops in place.
    EXPECT_EQ(c.load(empty.path()), 1);
    EXPECT_EQ(c.get_crop_name(0xa), "namea");  // nothing emptied
}

TEST(BuffsTest, FixtureAndNames)
{
    Buffs b;
    EXPECT_EQ(b.load(FIXTURE), 3);
    EXPECT_EQ(b.get_name(7), "Might");
    EXPECT_TRUE(b.records[7].percent);
    EXPECT_EQ(b.records[7].amount, 15);
    EXPECT_TRUE(b.records[7].column5_flag);
    EXPECT_FALSE(b.records[9].column5_flag);  // no column 5

    GameFolder g;
    g.write("buffs.txt", "1\t\"\t0\t1\t1\n"         // a lone quote
                         "2\t\t0\t1\t1\n"           // an empty name
                         "3\t\"\"\t0\t1\t1\n"       // two quotes
                         "4\t\"Open\t0\t1\t1\n"     // no closing quote: the last byte goes
                         "5\tPlain\"\t0\t1\t1\n"    // a quote only at the end stays
                         "6\tFour\t0\t1\n");        // 4 fields: skipped
    EXPECT_EQ(b.load(g.path()), 5);
    // The first byte decides: if it is a quote, it goes together with the last byte, whatever that
    // is. Ids without a record answer "invalid", which keeps them apart from the empty names of
    // ids 1 to 3.
    const std::pair<int, const char*> names[] = {{1, ""},     {2, ""},       {3, ""},
                                                 {4, "Ope"},  {5, "Plain\""}, {6, "invalid"},
                                                 {7, "Might"}, {-1, "invalid"}};
    for (const auto& n : names)
        EXPECT_EQ(b.get_name(n.first), n.second) << n.first;
    EXPECT_TRUE(b.has(7));  // kept from the earlier load
    EXPECT_FALSE(b.has(6));
}

// A percentage buff gives that share of the base, a plain one its amount. Halves round up, a
// positive share below 1 becomes 1, and the sum is held to the int range. With buffs 7, 8 and 9 on
// a base of 40, 15% gives 6, the flat -3 leaves 3, and buff 9 is of another kind and adds nothing.
TEST(BuffsTest, Bonus)
{
    GameFolder g;
    g.write("buffs.txt", "7\t\"Might\"\t0\t2\t15%\n"
                         "8\tWeak\t0\t2\t-3\n"
                         "9\tOther\t0\t5\t4\n"
                         "10\tDrain\t0\t3\t-15%\n"
                         "11\tHuge\t0\t4\t2147483647\n"
                         "12\tHuger\t0\t4\t2147483647\n");
    Buffs b;
    ASSERT_EQ(b.load(g.path()), 6);
    struct Case {
        std::map<int, int> active;
        int kind;
        double base;
        int bonus;
    };
    const Case cases[] = {
        {{{7, 5}}, 2, 40.0, 6},
        {{{7, 5}}, 2, 3.0, 1},   // 0.45 is raised to 1
        {{{7, 5}}, 2, 10.0, 2},  // 1.5 goes up
        {{{7, 5}}, 2, 0.0, 0},
        {{{8, 1}}, 2, 100.0, -3},
        {{{7, 5}, {8, 1}, {9, 3}}, 2, 40.0, 3},
        {{{7, 0}, {8, 1}}, 2, 40.0, -3},  // turns 0: inactive
        {{{7, -2}}, 2, 40.0, 6},          // any non-zero value is active
        {{{10, 1}}, 3, 3.0, 0},           // -0.45: no raise, rounds to 0
        {{{10, 1}}, 3, 10.0, -1},         // -1.5 goes up to -1
        {{{99, 1}}, 2, 40.0, 0},          // no such buff
        {{{11, 1}, {12, 1}}, 4, 0.0, 2147483647},
        {{{7, 1}}, 2, 1e300, 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(b.get_bonus(c.active, c.kind, c.base), c.bonus) << c.kind << " " << c.base;
    // Asking for the bonus of the unknown id 99 must not have created a record for it.
    EXPECT_EQ(b.get_name(99), "invalid");
    EXPECT_FALSE(b.has(99));
}

}  // namespace
