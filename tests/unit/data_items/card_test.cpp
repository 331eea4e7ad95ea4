/*
 * Checks how cards are read from dat/cards.txt into the global wl and looked up by name. One test
 * reads the fixture data, one writes small card files of its own, and the last checks the filter
 * for picture names by itself. Loading replaces the whole card table, so the suite loads the test
 * data again when it is done.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_folder.h"
#include "data/card.h"
#include "data/item_data.h"
#include "game_files.h"

namespace {

class CardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { load_fixture_game(); }
    // One test leaves the table empty; suites that run later in the same program would find no
    // cards.
    static void TearDownTestSuite() { wl.load_cards(TESK_TEST_DATA_DIR); }
};

TEST_F(CardTest, FixtureCards) {
    const Card* knight = wl.find_card("Dark Knight");
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->type, 'c');
    EXPECT_EQ(knight->cost, 3);
    EXPECT_EQ(knight->power, 3);
    EXPECT_EQ(knight->toughness, 2);
    EXPECT_EQ(knight->symbol, 'k');
    EXPECT_EQ(knight->icon, 0x1a2);
    EXPECT_EQ(knight->picture, "dark_knight.png");
    EXPECT_EQ(knight->get_text(), "Strikes first.\n");
    EXPECT_EQ(knight->get_text2(), "Rides at dawn.\n");
    EXPECT_EQ(knight->footer, "Set I");
    EXPECT_EQ(knight->get_type_name(), "Creature: Human");
    EXPECT_EQ(knight->get_power_str(), "3/2");
    EXPECT_EQ(knight->get_cost_str(), "3");
    // "haste, first strike,Flying": Flying is not flying.
    for (int p = 0; p < Card::PERK_COUNT; ++p)
        EXPECT_EQ(knight->perks[p], p == Card::HASTE || p == Card::FIRST_STRIKE) << p;

    const Card* fireball = wl.find_card("Fireball");
    ASSERT_NE(fireball, nullptr);
    EXPECT_EQ(fireball->picture, "fireball.png");
    EXPECT_EQ(fireball->get_power_str(), "");
    EXPECT_EQ(fireball->get_type_name(), "Sorcery: Spell");

    // A picture name that climbs out of the card folder is refused.
    const Card* crown = wl.find_card("Old Crown");
    ASSERT_NE(crown, nullptr);
    EXPECT_EQ(crown->picture, "");
    EXPECT_EQ(crown->get_type_name(), "Artifact: Relic");

    EXPECT_EQ(wl.find_card("Broken"), nullptr);  // empty cost
    // Names are matched with their case.
    EXPECT_EQ(wl.find_card("dark knight"), nullptr);
}

TEST_F(CardTest, LaterLinesReplaceAndOddLinesAreSkipped) {
    TempFolder dir;
    // Needed first, since opening a file for writing does not create its folder.
    mkdir((dir.path() + "/dat").c_str(), 0700);
    std::ofstream(dir / "dat/cards.txt")
        << "Goblin\tc\t1\t1\t1\n"
        << "\"Goblin\"\tx\t2\t0\t0\t-\t\tGoblin\n"
        << "''\tc\t1\n"
        << "Two\tc\n"
        << "Up/Down\ts\t1\n"
        << "   \n"
        << "# Comment\tc\t1\n";
    wl.load_cards(dir.path());
    // Goblin and Up/Down remain. The second Goblin line replaces the first once its quotes are
    // removed; the others have an empty name, no cost, only blanks or a leading '#'.
    EXPECT_EQ(wl.cards.size(), 2u);
    const Card* goblin = wl.find_card("Goblin");
    ASSERT_NE(goblin, nullptr);
    EXPECT_EQ(goblin->cost, 2);
    EXPECT_EQ(goblin->get_type_name(), "Unknown: Goblin");
    EXPECT_EQ(goblin->picture, "goblin.png");
    // A name that would make a path gets no picture.
    ASSERT_NE(wl.find_card("Up/Down"), nullptr);
    // A slash would lead into another folder.
    EXPECT_EQ(wl.find_card("Up/Down")->picture, "");

    TempFolder empty;
    // With no card file there, the earlier cards must still go.
    wl.load_cards(empty.path());
    EXPECT_TRUE(wl.cards.empty());
}

// A refused name gives an empty text. Two dots are refused anywhere, even in the harmless looking
// "a..b.png", as are slashes, backslashes, colons and control bytes.
TEST(CardPicture, OnlyPlainFileNames) {
    struct Case {
        const char* name;
        const char* result;
    } cases[] = {{"knight.png", "knight.png"}, {"../x.png", ""},   {"a/b.png", ""},
                 {"a\\b.png", ""},             {"..", ""},         {"c:x.png", ""},
                 {"", ""},                     {"x\x01.png", ""}, {"a..b.png", ""}};
    for (const Case& c : cases) EXPECT_EQ(safe_card_picture(c.name), c.result) << c.name;
}

}  // namespace
