#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tiles.h"
#include "state/player.h"
#include "tools/localserver/combat.h"

namespace {

using Replies = std::vector<std::string>;

// The character starts at 20,20, the sparring golem stands west of it.
const std::string BLOW = "a n 19 20 10 102 300 0 1a2";

class CombatTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(tiledata.load(TESK_TEST_DATA_DIR)); }
    // The status line read as the client reads it.
    static Player status_of(const std::string& line) {
        Player p;
        EXPECT_EQ(p.parse_status(line, false), 0) << line;
        return p;
    }
    DemoLevel level = build_demo_level();
    World world{level};
    Character who;
    Combat combat{world, who};
};

TEST_F(CombatTest, HitsBringStrikesBackAndLevels) {
    EXPECT_EQ(combat.attack(BLOW).replies,
              Replies{"A 2 4 102 0 Sparring_golem 19 20 10 0 x 1a2 0 10 0 100 90 0 !"});
    // The second hit: the golem turns east, toward the character, and strikes.
    EXPECT_EQ(combat.attack(BLOW).replies,
              (Replies{"A 2 4 102 0 Sparring_golem 19 20 10 0 x 1a2 0 10 0 100 80 0 !",
                       "D 1 102 0 Sparring_golem 0 0 29 10 0 100 ! 3"}));
    // The third: a level with a point to spend, and the status line with it.
    const CombatAnswer third = combat.attack(BLOW);
    ASSERT_EQ(third.replies.size(), 3u);
    EXPECT_EQ(third.replies[1], "X 2 1");
    const Player p = status_of(third.replies[2]);
    EXPECT_EQ(p.lvl, 2);
    EXPECT_EQ(p.hp, 29);
    EXPECT_EQ(p.x, 20);
    EXPECT_EQ(combat.points(), 1);
    EXPECT_EQ(third.log.back(), "level 2 gained: 1 point(s) to spend");

    // A miss on an empty cell counts for nothing.
    EXPECT_EQ(combat.attack("a n 21 21 10 0 300 0 1a2").replies.size(), 1u);
    EXPECT_EQ(combat.attack(BLOW).replies.size(), 2u) << "the fourth hit brings a strike back only";
}

TEST_F(CombatTest, TheGolemNeverStrikesBelowHalfHealthNorFromAfar) {
    for (int i = 0; i < 60; ++i) combat.attack(BLOW);
    EXPECT_EQ(combat.sheet().hp, combat.sheet().hp_max / 2);
    // Hit 61 brings no strike; hit 62 strikes with no damage: a miss.
    EXPECT_EQ(combat.attack(BLOW).replies.size(), 1u);
    const Replies next = combat.attack(BLOW).replies;
    ASSERT_GE(next.size(), 2u);
    EXPECT_EQ(next[1].compare(0, 8, "D 0 102 "), 0) << next[1];

    // Shots from four cells away bring no strike back.
    world.x = 23;
    for (int i = 0; i < 4; ++i)
        for (const std::string& r : combat.attack("a r 19 20 10 102 300 0 1a3 1a4").replies)
            EXPECT_NE(r[0], 'D') << r;
}

TEST_F(CombatTest, TheLevelUpSpendsThePointsThereAre) {
    for (int i = 0; i < 6; ++i) combat.attack(BLOW);
    ASSERT_EQ(combat.points(), 2);
    struct Case {
        const char* message;
        bool taken;
    } cases[] = {
        {"H 3 0 0 0", false},            // more than there are
        {"H 0 0 0 0", false},            // nothing
        {"H -1 2 0 0", false},           // a negative point
        {"H 2147483647 2147483647 2 0", false},
        {"H 1 0 0", false},              // short
        {"H 1 0 0 0 7", false},          // one number too many
        {"H 1 x 0 0", false},
        {"H 1 0 1 0", true},
    };
    for (const Case& c : cases) {
        const CombatAnswer a = combat.level_up(c.message);
        EXPECT_EQ(a.replies.size(), c.taken ? 1u : 0u) << c.message;
        ASSERT_EQ(a.log.size(), 1u);
        if (!c.taken) continue;
        const Player p = status_of(a.replies[0]);
        EXPECT_FLOAT_EQ(p.str, 15.0f);
        EXPECT_FLOAT_EQ(p.dex, 14.0f);
        EXPECT_FLOAT_EQ(p.intel, 15.0f);
        EXPECT_EQ(a.log[0], "level up: stats +1 +0 +1, now 15.0 14.0 15.0 (0 point(s) left)");
    }
    EXPECT_EQ(combat.points(), 0);
    EXPECT_TRUE(combat.level_up("H 1 0 0 0").replies.empty()) << "the points are spent";
}

TEST_F(CombatTest, SpellEffectsEndAndTheFireballHurts) {
    const CombatAnswer fireball = combat.cast("M 1 1 19 20 102 250", 1000);
    EXPECT_EQ(fireball.replies,
              (Replies{"E 1 19 20 1 1 -1 -1 10",
                       "A 2 6 102 0 Sparring_golem 19 20 10 1 x 0 0 10 0 100 80 0 !"}));
    EXPECT_EQ(fireball.log.back(), "fireball on Sparring_golem hit (6 damage)");
    EXPECT_EQ(combat.cast("M 3 1", 1200).replies, Replies{"E 1 20 20 1 3 -1 -1 10"})
        << "light hurts nobody";
    EXPECT_TRUE(combat.cast("M 2 0", 1200).replies.empty());

    EXPECT_TRUE(combat.due(1000 + SPELL_EFFECT_MS - 1).replies.empty());
    EXPECT_EQ(combat.due(1000 + SPELL_EFFECT_MS).replies, Replies{"e 10 -1 -1 1 1"});
    EXPECT_EQ(combat.due(5000).replies, Replies{"e 10 -1 -1 1 3"}) << "the spoilt cast had no effect";
    EXPECT_TRUE(combat.due(9000).replies.empty());

    // Five fireballs destroy the golem, which stands whole again.
    for (int i = 0; i < 3; ++i) combat.cast("M 1 1 19 20 102 250", 2000);
    EXPECT_EQ(combat.cast("M 1 1 19 20 102 250", 2000).replies[1],
              "A 1 6 102 0 Sparring_golem 19 20 10 1 x 0 32 10 0 100 100 0 !");
}

}  // namespace
