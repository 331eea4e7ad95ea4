// The local game's items in play: getting from the pile, dropping back,
// using, the equipment answer and a creature's line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/localserver/ground.h"
#include "tools/localserver/level.h"
#include "tools/localserver/world.h"

namespace {

using Strings = std::vector<std::string>;

// The members are built in the order they stand: the world needs the level and the ground needs
// the world. Ground works on this very world, so what it takes also disappears from world.ground.
class GroundTest : public ::testing::Test {
protected:
    DemoLevel level = build_demo_level();
    World world{level};
    Ground ground{world};
};

// The last field of a "g" line decides: 1 takes everything on the cell, 0 takes one. With 0 and
// several items the answer is a list, and nothing moves until an "h" line names the item.
TEST_F(GroundTest, GetTakesAllOrListsThePileToPickOneFrom) {
    const int px = world.x, py = world.y;
    const std::string cell = std::to_string(px + 1) + " " + std::to_string(py);
    ItemAnswer far = ground.get("g 25 25 3 1", px, py);
    EXPECT_FALSE(far.ground_changed);
    // One from a pile of three: the list, with the pile's cell and level
    // where the client keeps them for its pick.
    ItemAnswer one = ground.get("g " + cell + " 3 0", px, py);
    EXPECT_EQ(one.replies, (Strings{"u:1a5 1 0u:410 1 0u:1a4 5 0", "U @ 3 100 " + cell}));
    EXPECT_FALSE(one.ground_changed);
    ItemAnswer picked = ground.pick("h " + cell + " 3 410", px, py);
    EXPECT_EQ(picked.replies, (Strings{"I 410 1 0"}));
    EXPECT_TRUE(picked.ground_changed);
    // Three loaves are carried at the start, and the pick adds one.
    EXPECT_EQ(ground.carried["410"], 4);
    // These run after the pick above, so 410 is gone while 1a5 still lies there, and each line
    // fails for its own reason. The lowest int is there because plain int subtraction of a
    // position from it would overflow.
    struct {
        const char* what;
        std::string pick;
    } refused[] = {
        {"taken already", "h " + cell + " 3 410"},
        {"out of reach", "h 25 25 3 1a5"},
        {"at the end of the numbers", "h -2147483648 -2147483648 3 1a5"},
        {"no item", "h " + cell + " 3"},
        {"not numbers", "h x y 3 1a5"},
        {"a blank too many", "h " + cell + " 3 1a5 "},
    };
    for (const auto& r : refused) EXPECT_FALSE(ground.pick(r.pick, px, py).ground_changed) << r.what;
    // The two kinds still on the pile come along, and the 5 arrows join the 20 carried to make 25.
    ItemAnswer rest = ground.get("g " + cell + " 3 1", px, py);
    EXPECT_EQ(rest.replies, (Strings{"I 1a5 1 0", "I 1a4 5 0"}));
    EXPECT_TRUE(world.ground.empty());
    EXPECT_EQ(ground.carried["1a4"], 25);
    EXPECT_FALSE(ground.get("g 1 2 x", px, py).ground_changed);
    // One from a cell of a single item takes it.
    world.ground.push_back({"1a2", 1, px, py});
    EXPECT_EQ(ground.get("g " + std::to_string(px) + " " + std::to_string(py) + " 3 0", px, py).replies,
              (Strings{"I 1a2 1 0"}));
}

TEST_F(GroundTest, DropsMoveCarriedItemsToTheGround) {
    const int px = world.x, py = world.y;
    const std::string at = std::to_string(px) + " " + std::to_string(py);
    // One line holds three drops joined by ':'. Dropping 30 of 20 arrows is refused whole, not cut
    // down to 20, and the drop after it still goes through: 20 - 7 = 13.
    ItemAnswer a = ground.drop("d " + at + " 1a2 1:d " + at + " 1a4 30:d " + at + " 1a4 7", px, py);
    EXPECT_EQ(a.replies, (Strings{"J 1a2 1 0", "J 1a4 7 0"})) << "only 20 arrows are carried";
    // An item that runs out loses its entry. count() is used because operator[] would create one.
    EXPECT_EQ(ground.carried.count("1a2"), 0u);
    EXPECT_EQ(ground.carried["1a4"], 13);
    EXPECT_NE(ground.describe(px, py).find("1a2 x1"), std::string::npos);
    EXPECT_TRUE(ground.drop("d 0 0 1a4 1", px, py).replies.empty()) << "out of reach";
    EXPECT_TRUE(ground.drop("d " + at + " 1a4 -1", px, py).replies.empty());
    EXPECT_TRUE(ground.drop("d " + at + " 999 1", px, py).replies.empty()) << "not carried";
}

TEST_F(GroundTest, UseEatsFoodAndAnswersOtherItems) {
    ItemAnswer eat = ground.use("U 410 20 20 3 0");
    // Food is used up, 3 loaves to 2, and the "J" line tells the client so; the torch below gets
    // one reply and stays at 2.
    ASSERT_EQ(eat.replies.size(), 2u);
    EXPECT_EQ(eat.replies[1], "J 410 1 1");
    EXPECT_EQ(ground.carried["410"], 2);
    ItemAnswer torch = ground.use("U 1a1 21 20 3 1");
    ASSERT_EQ(torch.replies.size(), 1u);
    EXPECT_EQ(ground.carried["1a1"], 2);
    EXPECT_TRUE(ground.use("U 1a1 x").replies.empty());
}

TEST_F(GroundTest, ArmsLineIsAnsweredWhenWhole) {
    // The loop adds 14 zeros to the first piece, which makes 15 fields. A line with fewer, or with
    // a doubled blank, gets an empty answer.
    std::string line = "# 1a2";
    for (int i = 1; i < 15; ++i) line += " 0";
    EXPECT_EQ(arms_answer(line), line);
    EXPECT_EQ(arms_answer("# 1a2 0"), "");
    EXPECT_EQ(arms_answer(line + "  0"), "");
}

TEST_F(GroundTest, CreaturesTalkAndEmptyCellsDoNot) {
    const Creature& c = world.creatures.front();
    const std::string said = talk_answer(world, "t " + std::to_string(c.x) + " " + std::to_string(c.y) + " 1 2");
    // rfind with position 0 only matches at the start, so this is a test for a prefix.
    EXPECT_EQ(said.rfind(c.name + " says: ", 0), 0u);
    EXPECT_EQ(talk_answer(world, "t 0 0 1 2"), "");
}

}  // namespace
