/*
 * Checks how wl turns the text files of a game folder into records, names and prefixes. The first
 * tests read the fixture folder, and the later ones write broken or no files into a temporary
 * folder and reload wl from there. Each reload replaces the one global table, so the order of the
 * tests matters: those that expect fixture records stand before the one that leaves its own table
 * loaded. When the suite ends, the fixture folder is loaded again for the suites that follow.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_folder.h"
#include "data/item_data.h"
#include "game_files.h"

namespace {

// Both loads are per suite, so within it a test sees whatever table the test before it left in wl.
class ItemFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { load_fixture_game(); }
    static void TearDownTestSuite() { wl.reload(TESK_TEST_DATA_DIR); }
};

// Throwing turns a missing record into a failed test instead of a null dereference. The reference
// points into the table and must not be used after a reload, which starts the table afresh.
const ItemRecord& record(std::uint32_t base) {
    const ItemRecord* r = wl.get_record(Item(base));
    if (!r) throw std::runtime_error("no record");
    return *r;
}

// The result of mkdir is ignored because the folder already exists from the second call on. Binary
// mode keeps the line ends as given, which the CR LF cases depend on.
void write_file(const TempFolder& folder, const std::string& name, const std::string& text) {
    mkdir((folder.path() + "/dat").c_str(), 0700);
    std::ofstream(folder / ("dat/" + name), std::ios::binary) << text;
}

// The line names its skill in words and the record keeps a number: "Swords" becomes 0, and an
// unknown name becomes -1. Ammunition is kept as the base of its item, 0x1a4 for the bow.
TEST_F(ItemFilesTest, WeaponLine) {
    const ItemRecord& r = record(LONG_SWORD);
    EXPECT_EQ(r.base, 0x1a2);
    EXPECT_EQ(r.name, "long sword");
    EXPECT_EQ(r.type, 'W');
    EXPECT_EQ(r.weapon_type, 'm');
    EXPECT_EQ(r.damage_type, 's');
    EXPECT_EQ(r.material_class, 'm');
    EXPECT_EQ(r.dice, 1);
    EXPECT_EQ(r.sides, 8);
    EXPECT_EQ(r.hands, 1);
    EXPECT_EQ(r.value, 40);
    EXPECT_EQ(r.merchant, 'w');
    EXPECT_FLOAT_EQ(r.weight, 3.0f);
    EXPECT_FLOAT_EQ(r.speed, 2.5f);
    EXPECT_EQ(r.sprite_row, 12);
    EXPECT_EQ(r.weapon_skill, 0);  // Swords
    EXPECT_EQ(record(SHORT_BOW).ammo, static_cast<int>(ARROW));
    EXPECT_EQ(record(WOODEN_CLUB).weapon_skill, -1);  // no such skill
    // A line with 15 values is no record; the comment line neither.
    EXPECT_EQ(wl.get_record(Item(0x1b0)), nullptr);
    // Every file's speeds aside, the average is fixed.
    EXPECT_EQ(wl.get_avg_wep_speed(), 2.5f);
}

TEST_F(ItemFilesTest, WearableMiscAndFoodLines) {
    const ItemRecord& ring = record(RING);
    EXPECT_EQ(ring.name, "ring of the north");
    EXPECT_EQ(ring.article, "the_old");  // articles keep their underscores
    EXPECT_EQ(ring.type, 'r');
    EXPECT_EQ(ring.merchant, 'j');
    EXPECT_EQ(ring.sprite_row, 23);
    EXPECT_FLOAT_EQ(record(CHAIN_MAIL).defence, 4.0f);
    EXPECT_EQ(record(CHAIN_MAIL).grade, 'm');

    const ItemRecord& key = record(SMALL_KEY);
    EXPECT_EQ(key.name, "small key");
    EXPECT_EQ(key.article, "a");
    EXPECT_EQ(key.short_name, "key");
    // A description that the line lacks reads as empty and does not cost the item its record.
    EXPECT_EQ(key.description, "");
    EXPECT_EQ(record(GOLD_COIN).description, "The coin of the realm.");
    EXPECT_EQ(record(TORCH).light, 5);
    EXPECT_EQ(record(TORCH).usability, 'u');
    EXPECT_TRUE(record(TORCH).classes.empty());  // every class

    const ItemRecord& bread = record(BREAD);
    EXPECT_EQ(bread.name, "loaf of bread");
    EXPECT_EQ(bread.article, "a");
    EXPECT_EQ(bread.type, 'F');
    EXPECT_EQ(bread.short_name, "x");
    EXPECT_EQ(bread.diet, 'v');
    EXPECT_EQ(bread.nutrition, 400);
    EXPECT_EQ(bread.description, "Freshly baked.");
    EXPECT_EQ(record(0x411).article, "an");

    // Base 0 does not depend on the files: the last test finds its record after loading an empty
    // folder too.
    EXPECT_EQ(record(0).name, "NOTHING");
    EXPECT_EQ(record(0).type, '0');
}

// A named item starts from its parent's record, so dice, skill and classes come along. A plain one
// loses the parent's value of 40 and its merchant, while an artifact keeps the merchant.
TEST_F(ItemFilesTest, NamedItems) {
    const ItemRecord& plain = record(OLD_FAITHFUL);
    const ItemRecord& parent = record(LONG_SWORD);
    EXPECT_EQ(plain.name, "Old Faithful");
    EXPECT_TRUE(plain.named);
    EXPECT_EQ(plain.parent, static_cast<int>(LONG_SWORD));
    EXPECT_EQ(plain.type, 'W');
    EXPECT_EQ(plain.value, 0);
    EXPECT_EQ(plain.merchant, 'x');
    EXPECT_EQ(plain.sides, parent.sides);
    EXPECT_EQ(plain.weapon_skill, parent.weapon_skill);
    EXPECT_EQ(plain.classes, parent.classes);
    EXPECT_EQ(plain.sprite_row, -1);

    const ItemRecord& art = record(BLADE_OF_DAWN);
    EXPECT_EQ(art.name, "Blade of Dawn");
    EXPECT_EQ(art.merchant, 'w');  // artifacts keep the parent's merchant
    EXPECT_EQ(art.default_material, 6);
    // Ids and values are paired by position: effect 1 has value 3, and effect 3 has value 2.
    EXPECT_EQ(art.effect_ids, (std::vector<int>{1, 3}));
    EXPECT_EQ(art.effect_values, (std::vector<int>{3, 2}));
    EXPECT_EQ(art.level_req, 5);
    EXPECT_TRUE(wl.check_class(Item(BLADE_OF_DAWN), 0));
    EXPECT_FALSE(wl.check_class(Item(BLADE_OF_DAWN), 2));
    // Named items are drawn like their parents.
    EXPECT_EQ(tiledata.get_tile(BLADE_OF_DAWN).sprite, 60);
    EXPECT_EQ(tiledata.get_tile(OLD_FAITHFUL).sprite, 60);

    // Parent 0 is the record of nothing, which always exists.
    const ItemRecord& nowhere = record(0x1a7);
    EXPECT_EQ(nowhere.name, "Nowhere");
    EXPECT_EQ(nowhere.type, '0');
    EXPECT_TRUE(nowhere.named);
    // A missing parent, its own parent.
    for (std::uint32_t base : {0x1a8u, 0x1a9u})
        EXPECT_EQ(wl.get_record(Item(base)), nullptr) << std::hex << base;
}

// The first index chooses a list and the second the material, so material 1 is "steel" in list 0
// and "steel plate" in list 2. Short prefixes differ in length, "pol" and "rust".
TEST_F(ItemFilesTest, MaterialsPrefixesAndCreatures) {
    EXPECT_EQ(wl.material_names[0][1], "steel");
    EXPECT_EQ(wl.material_names[2][1], "steel plate");
    EXPECT_EQ(wl.material_names[5][0x16], "leather");
    EXPECT_EQ(wl.material_colours[1], 0x888888);
    EXPECT_EQ(wl.prefix_names[1], "polished");
    EXPECT_EQ(wl.short_prefix_names[1], "pol");
    EXPECT_EQ(wl.prefix_names[3], "rusted");
    EXPECT_EQ(wl.short_prefix_names[3], "rust");
    EXPECT_EQ(wl.creature_names.at(0x3f), "dragon");
    EXPECT_EQ(wl.creature_names.at(2), "cave troll");
}

TEST_F(ItemFilesTest, BrokenLinesAreBoundedOrSkipped) {
    // The log is opened by a relative name further down, so this object has to live until the end
    // of the test.
    InTempFolder here;
    const TempFolder& dir = here.folder();
    std::string longline = "1a2 m s Swords long_sword m 1d8 1 40 w 3.0 2.5 wk 0 12";
    // Padding to 899 characters puts the second record exactly behind the bound. A reader that
    // took the rest as a new line would create 0x1a3.
    longline.resize(899, ' ');
    // Past the bound a second record hides: it must not be read on its own.
    longline += "1a3 m s Swords tail m 1d8 1 40 w 3.0 2.5 wk 0 12";
    // The lines cover numbers above and below their limits, a weight of nan, a base that is no
    // item code, and one base given twice.
    write_file(dir, "weapons.txt",
               longline + "\n" +
                   "1b1 m s Swords huge m 99999d99999 9 1 w 1.0 2.5 w 0 99999\n"
                   "1b2 m s Swords tiny m -5d-3 -1 1 w 1.0 2.5 w 0 -7\r\n"
                   "1b3 m s Swords ghostly m 1d4 1 1 w nan 2.5 w 0 1\n"
                   "1b4 m s Swords wide m 1d4 1 1 w 1.0 2.5 w 0 1\n"
                   "3ff m s Swords unloved m 1d4 1 1 w 1.0 2.5 w 0 1\n"
                   "1b5 m s Swords same m 1d4 1 1 w 1.0 2.5 w 0 1\n"
                   "1b5 m s Swords later m 1d4 1 1 w 1.0 2.5 w 0 1\n");
    // Materials are hexadecimal here, so 100 is 256, one past the last index of 255. The second
    // line would make 0x1b4 a child of its own child 0x1c0. The third hangs a named item on
    // another named item and gives an effect list with no usable entry.
    write_file(dir, "named.txt",
               "1c0\t1b4\tFirst\t100\n"
               "1b4\t1c0\tLoop\n"
               "1c1\t1c0\tSecond\tffffffff\t\"zz:7,\"\t0\t3\tz\n");
    write_file(dir, "materials.txt", "ffffffff\ty\ty\t0\tnegative\n100\ty\ty\t0\tprefix one\n");
    // Files written on Windows end their lines with CR LF.
    write_file(dir, "misc.txt", "1d0\tlamp:the\tx\t3\tx\tg\tw\t5\t1.0\tu\t\tA lamp.\r\n");
    write_file(dir, "mobnames.txt", "7\tbat\r\n8\ttwo\tnames\n");
    // The result is 0 even though several files are missing from this folder.
    ASSERT_EQ(wl.reload(dir.path()), 0);

    // The long line keeps its first 899 characters as the record.
    EXPECT_EQ(record(0x1a2).name, "long sword");
    EXPECT_EQ(record(0x1a2).sprite_row, 12);
    EXPECT_EQ(wl.get_record(Item(0x1a3)), nullptr);
    const ItemRecord& huge = record(0x1b1);
    // Dice are capped at 100 and sides at 1000, and negative ones become 0. A sprite row outside
    // its range becomes -1.
    EXPECT_EQ(huge.dice, 100);
    EXPECT_EQ(huge.sides, 1000);
    EXPECT_EQ(huge.hands, 9);  // hands are taken as written
    EXPECT_EQ(huge.sprite_row, -1);
    const ItemRecord& tiny = record(0x1b2);
    EXPECT_EQ(tiny.dice, 0);
    EXPECT_EQ(tiny.sides, 0);
    EXPECT_EQ(tiny.hands, -1);
    EXPECT_EQ(tiny.sprite_row, -1);
    EXPECT_EQ(wl.get_record(Item(0x1b3)), nullptr);  // a weight that is no number
    EXPECT_EQ(wl.get_record(Item(0x3ff)), nullptr);  // 1023: no item code
    // The last line for a base wins.
    EXPECT_EQ(record(0x1b5).name, "later");

    // A parent loop is refused; a material past the tables reads as none.
    EXPECT_EQ(record(0x1b4).name, "wide");
    EXPECT_EQ(record(0x1c0).default_material, 0);
    EXPECT_EQ(record(0x1c1).default_material, 0);
    EXPECT_TRUE(record(0x1c1).effect_ids.empty());
    EXPECT_EQ(record(0x1c1).level_req, 3);
    EXPECT_FALSE(wl.check_class(Item(0x1c1), 0));  // class letter z: nobody

    const ItemRecord& lamp = record(0x1d0);
    EXPECT_EQ(lamp.name, "lamp");
    EXPECT_EQ(lamp.article, "the");
    EXPECT_EQ(lamp.usability, 'u');
    EXPECT_EQ(lamp.description, "A lamp.");
    EXPECT_EQ(wl.creature_names.at(7), "bat");
    // A line with a column too many is skipped whole, so creature 8 gets no name at all.
    EXPECT_EQ(wl.creature_names.count(8), 0u);

    // Cut down to one byte, the number ffffffff would be 255, and the text "negative" would turn
    // up here.
    EXPECT_EQ(wl.material_names[0][255], "");
    // A prefix line needs six columns.
    EXPECT_EQ(wl.prefix_names[1], "polished");

    // Missing files are logged, the rest still loads.
    std::ifstream log("cl_log.txt");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("Can't find wearable.txt!"), std::string::npos);
    EXPECT_EQ(text.str().find("Can't find weapons.txt!"), std::string::npos);
}

// A folder without files still loads with result 0. What remains is the record of base 0 and the
// prefixes, which come from the fixture load at the start of the suite.
TEST_F(ItemFilesTest, ReloadStartsFromAnEmptyTable) {
    InTempFolder here;
    ASSERT_EQ(wl.reload(here.folder().path()), 0);
    EXPECT_NE(wl.get_record(Item(0)), nullptr);
    int records = 0;
    for (const auto& slot : wl.records) records += slot ? 1 : 0;
    EXPECT_EQ(records, 1);
    EXPECT_TRUE(wl.cards.empty());
    EXPECT_EQ(wl.material_names[0][1], "");
    // Prefixes the new files do not name keep their text.
    EXPECT_EQ(wl.prefix_names[3], "rusted");
    // A full reload after the empty one has to bring the records back.
    wl.reload(TESK_TEST_DATA_DIR);
    EXPECT_EQ(record(LONG_SWORD).name, "long sword");
}

}  // namespace
