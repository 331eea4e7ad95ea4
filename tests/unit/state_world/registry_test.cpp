/*
 * Checks two containers keyed by id: ids, which keeps a name, mark, letter and hand items for each
 * id, and FovList, an ordered list of entries in view. The tests fill a container through set or
 * update and read it back through find, the getters or an index. FovListTest starts each test from
 * the same two entries. The two capacity tests build their own container inside an InTempFolder,
 * because they read cl_log.txt afterwards.
 */
#include <gtest/gtest.h>

#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"

#include "state/fov_list.h"
#include "state/ids.h"

namespace {

TEST(IdsTest, TrailingMarkIsSplitOffTheName) {
    struct Case {
        const char* given;
        const char* name;
        const char* mark;
    } cases[] = {
        {"Grim?", "Grim", "?"}, {"Grim!", "Grim", "!"}, {"Grim$", "Grim", "$"},
        {"Grim", "Grim", ""},   {"?", "", "?"},         {"", "", ""},
        {"Gr?im", "Gr?im", ""}, {"Grim??", "Grim?", "?"},
    };
    // One registry and one id serve all rows, so a stale mark would show: "Grim" comes right after
    // "Grim$" and must answer an empty mark.
    ids registry;
    for (const auto& c : cases) {
        registry.set(7, c.given, 'a', "", "");
        EXPECT_EQ(registry.get_name(7), c.name) << c.given;
        EXPECT_EQ(registry.get_mark(7), c.mark) << c.given;
    }
}

TEST(IdsTest, SecondSetReplacesEverything) {
    ids registry;
    registry.set(150, "Orc!", 'o', "1a2.3", "45");
    registry.set(150, "Troll", 't', "7", "");
    const IdEntry* e = registry.find(150);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->known);
    EXPECT_EQ(e->name, "Troll");
    EXPECT_EQ(e->letter, 't');
    EXPECT_EQ(e->mark, "");
    EXPECT_EQ(registry.get_right_hand(150), Item(7));
    // The empty left-hand string has to wipe the 45 stored by the first call, not leave it in
    // place.
    EXPECT_EQ(registry.get_left_hand(150), Item());
    EXPECT_EQ(registry.size(), 1u);
}

TEST(IdsTest, UnknownIdsAnswerEmptyValues) {
    ids registry;
    registry.set(3, "Ann", 'a', "1a2.3", "45");
    // Hand strings are read as hexadecimal with an optional second number after a dot, so "1a2.3"
    // becomes Item(0x1a2, 3).
    EXPECT_EQ(registry.get_right_hand(3), Item(0x1a2, 3));
    EXPECT_EQ(registry.get_left_hand(3), Item(0x45));
    EXPECT_EQ(registry.get_name(4), "");
    EXPECT_EQ(registry.get_mark(4), "");
    EXPECT_EQ(registry.get_right_hand(4).code, 0u);
    EXPECT_EQ(registry.get_left_hand(4).code, 0u);
    // Id 4 was never set; erasing it must leave id 3 alone, and the next call then removes that
    // one.
    registry.erase(4);
    registry.erase(3);
    EXPECT_EQ(registry.find(3), nullptr);
    EXPECT_EQ(registry.get_name(3), "");
}

TEST(IdsTest, ClearMobsKeepsPlayersOnly) {
    ids registry;
    // The ids sit around the border at 100: 99 stays and 100 goes. A negative id counts as below
    // it. They are added out of order, so the result can't rest on ascending insertion.
    for (int id : {5000, 1, 100, 99, 250, -4}) registry.set(id, "n", 'n', "", "");
    registry.clear_mobs();
    EXPECT_NE(registry.find(1), nullptr);
    EXPECT_NE(registry.find(99), nullptr);
    EXPECT_NE(registry.find(-4), nullptr);
    EXPECT_EQ(registry.find(100), nullptr);
    EXPECT_EQ(registry.find(250), nullptr);
    EXPECT_EQ(registry.find(5000), nullptr);
    EXPECT_EQ(registry.size(), 3u);
}

class FovListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The arguments run id, code, name, health, second, extra, x, y, map_level, flag, lvl, and
        // last whether only an entry already listed may be updated.
        list.update(10, 0x300, "Ann", 80, 50, 4, 3, 4, 2, 1, 7, false);
        list.update(150, 0x301, "Orc", 100, 20, 0, 5, 6, 2, 0, 0, false);
    }
    FovList list;
};

TEST_F(FovListTest, AppendsOnlyWhenAskedTo) {
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.find(150), 1);
    EXPECT_EQ(list[1].lvl, 1);  // no level given
    EXPECT_EQ(list[0].lvl, 7);
    EXPECT_TRUE(list[0].flag);
    EXPECT_FALSE(list[1].flag);

    // With true as the last argument an unknown id is ignored, so the size stays at 2.
    list.update(200, 1, "Rat", 10, 0, 0, 0, 0, 2, 1, 0, true);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list.find(200), -1);

    // A new entry takes -1 as given and a flag of -1 as off.
    list.update(201, 1, "Bat", 10, -1, -1, 0, 0, 2, -1, 0, false);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].second, -1);
    EXPECT_EQ(list[2].extra, -1);
    EXPECT_FALSE(list[2].flag);
}

TEST_F(FovListTest, UpdateKeepsWhatIsMarkedUnchanged) {
    // For an entry already listed, -1 in second, extra or flag and 0 in lvl mean "keep the old
    // value". A 0 in second or extra is a real value, and a flag of 2 counts as on.
    struct Case {
        const char* what;
        int second, extra, flag, lvl;
        int want_second, want_extra;
        bool want_flag;
        int want_lvl;
    } cases[] = {
        {"all kept", -1, -1, -1, 0, 50, 4, true, 7},
        {"flag cleared by 0", -1, -1, 0, 0, 50, 4, false, 7},
        {"all set", 30, 9, 2, 12, 30, 9, true, 12},
        {"zero bars are values", 0, 0, 1, 3, 0, 0, true, 3},
    };
    for (const auto& c : cases) {
        // Both entries are rebuilt for each row, since a kept field would otherwise carry over
        // what the row before had set.
        list.clear();
        SetUp();
        list.update(10, 0x302, "Ann", 40, c.second, c.extra, 8, 9, 3, c.flag, c.lvl, true);
        const FovEntry& e = list[0];
        EXPECT_EQ(e.code, 0x302) << c.what;
        EXPECT_EQ(e.health, 40) << c.what;
        EXPECT_EQ(e.x, 8) << c.what;
        EXPECT_EQ(e.map_level, 3) << c.what;
        EXPECT_EQ(e.second, c.want_second) << c.what;
        EXPECT_EQ(e.extra, c.want_extra) << c.what;
        EXPECT_EQ(e.flag, c.want_flag) << c.what;
        EXPECT_EQ(e.lvl, c.want_lvl) << c.what;
        EXPECT_EQ(list.size(), 2u) << c.what;
    }
}

TEST_F(FovListTest, PositionsAndRemoval) {
    // An unknown id is reported by false and moves nobody.
    EXPECT_FALSE(list.set_pos(77, 1, 1, 1));
    EXPECT_EQ(list[0].x, 3);
    EXPECT_TRUE(list.set_pos(150, 20, 21, 4));
    EXPECT_EQ(list[1].x, 20);
    EXPECT_EQ(list[1].y, 21);
    EXPECT_EQ(list[1].map_level, 4);

    list.remove(77);
    EXPECT_EQ(list.size(), 2u);
    list.remove(10);
    ASSERT_EQ(list.size(), 1u);
    // find answers an index, not an id: with entry 10 gone, 150 moves from index 1 to 0.
    EXPECT_EQ(list.find(150), 0);
    list.clear();
    EXPECT_EQ(list.find(150), -1);
}

// A flood of new ids stops at the registry's size, logged once; the ids
// already there are still updated.
TEST(IdsTest, AFullRegistryDropsNewIdsButUpdatesKnownOnes) {
    InTempFolder here;
    ids registry;
    const int cap = static_cast<int>(ids::MAX_ENTRIES);
    // Ids 0 to cap - 1 fill the registry, so cap is the first of ten ids to be refused.
    for (int id = 0; id < cap + 10; ++id) registry.set(id, "x", 0, "", "");
    EXPECT_EQ(registry.size(), ids::MAX_ENTRIES);
    EXPECT_EQ(registry.find(cap), nullptr);
    registry.set(3, "Grim", 0, "", "");
    EXPECT_EQ(registry.get_name(3), "Grim");
    const std::string log = slurp("cl_log.txt");
    EXPECT_NE(log.find("full at"), std::string::npos);
    // The first and last match are the same only if the text occurs once. The check before it is
    // needed because two failed searches would also compare equal.
    EXPECT_EQ(log.find("full at"), log.rfind("full at"));
}

// The view list answers by id through removals, additions after them and
// clears, and stops growing at its size.
TEST(FovListIndexTest, LookupsFollowRemovalsAndTheListStopsAtItsSize) {
    InTempFolder here;
    FovList fov;
    for (int id = 0; id < 5; ++id) fov.update(id, 0, "", 0, 0, 0, id, 0, 0, 0, 0, false);
    fov.remove(1);
    EXPECT_EQ(fov.find(1), -1);
    // Removing 1 leaves 0, 2, 3, 4, so 4 is at index 3. After 99 is added and 0 removed the order
    // is 2, 3, 4, 99, which puts 99 at index 3.
    EXPECT_EQ(fov.find(4), 3);
    fov.update(99, 0, "", 0, 0, 0, 9, 0, 0, 0, 0, false);
    fov.remove(0);
    EXPECT_EQ(fov.find(99), 3);
    // x was set to the id, which shows that the lookup reaches the right entry and not a
    // neighbour.
    EXPECT_EQ(fov.get(4)->x, 4);
    fov.clear();
    EXPECT_EQ(fov.find(4), -1);
    const int cap = static_cast<int>(FovList::MAX_ENTRIES);
    for (int id = 0; id < cap + 3; ++id) fov.update(id, 0, "", 0, 0, 0, 0, 0, 0, 0, 0, false);
    EXPECT_EQ(fov.size(), FovList::MAX_ENTRIES);
    EXPECT_EQ(fov.find(cap), -1);
    // The last id accepted must still be found by id and sit at the last index.
    EXPECT_TRUE(fov.set_pos(cap - 1, 5, 6, 1));
    EXPECT_EQ(fov[FovList::MAX_ENTRIES - 1].x, 5);
    const std::string log = slurp("cl_log.txt");
    EXPECT_NE(log.find("full at"), std::string::npos);
    EXPECT_EQ(log.find("full at"), log.rfind("full at"));
}

}  // namespace
