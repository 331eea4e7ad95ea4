/*
 * Feeds typed words and right-click lines to the local server's answer functions and checks two
 * things: what changed in the World and which messages go back to the client. Each test builds its
 * own level and world, so a switch thrown in one does not reach another. Lines that are no command
 * must come back as not known and leave the world alone.
 */
#include <gtest/gtest.h>

#include "data/tiles.h"
#include "state/health_state.h"
#include "state/player.h"
#include "tools/localserver/game_words.h"
#include "tools/localserver/level.h"

namespace {

class GameWords : public ::testing::Test {
protected:
    // load gives a false value on success. A failed ASSERT here keeps the test body from running
    // without the tile tables.
    void SetUp() override { ASSERT_FALSE(tiledata.load(TESK_TEST_DATA_DIR)); }
};

TEST_F(GameWords, CardsTurnTheLevelIntoACardGameAndBack) {
    const DemoLevel level = build_demo_level();
    World w(level);
    // Blanks around the word and capital letters do not matter.
    WordAnswer a = answer_game_word(w, " Cards ");
    ASSERT_TRUE(a.known);
    EXPECT_TRUE(w.card_level);
    ASSERT_GE(a.replies.size(), 1u);
    // The level message's last field is the card-game flag.
    EXPECT_EQ(a.replies[0].substr(0, 2), "K ");
    // Comparing the blank as well makes sure the flag is a field of its own and not the end of a
    // longer number.
    EXPECT_EQ(a.replies[0].substr(a.replies[0].size() - 2), " 1");
    a = answer_game_word(w, "cards");
    EXPECT_FALSE(w.card_level);
    EXPECT_EQ(a.replies[0].substr(a.replies[0].size() - 2), " 0");
}

TEST_F(GameWords, NightAndDaySetTheHour) {
    const DemoLevel level = build_demo_level();
    World w(level);
    WordAnswer a = answer_game_word(w, "night");
    // The hour is kept in minutes: 22 * 60 = 1320, the number in the message below.
    EXPECT_EQ(w.world_time, 22 * 60);
    ASSERT_FALSE(a.replies.empty());
    EXPECT_EQ(a.replies[0], "t 1320 4");  // under a full moon
    answer_game_word(w, "day");
    EXPECT_EQ(w.world_time, 10 * 60);
}

TEST_F(GameWords, PeeringTravelsAsAHealthStateTheClientReads) {
    const DemoLevel level = build_demo_level();
    World w(level);
    Player p;
    WordAnswer a = answer_game_word(w, "peer");
    ASSERT_FALSE(a.replies.empty());
    p.parse_stats(a.replies[0]);
    EXPECT_EQ(p.get_health(HN_PEERING), 3600);
    a = answer_game_word(w, "peer");
    // The same Player reads both answers, so the second must carry an explicit 0 to clear the 3600
    // set before.
    p.parse_stats(a.replies[0]);
    EXPECT_EQ(p.get_health(HN_PEERING), 0);
}

TEST_F(GameWords, OtherLinesAreOnlyChat) {
    const DemoLevel level = build_demo_level();
    World w(level);
    const int time = w.world_time;
    EXPECT_FALSE(answer_game_word(w, "hello there").known);
    EXPECT_FALSE(answer_game_word(w, "cards please").known);
    EXPECT_EQ(w.world_time, time);
    EXPECT_FALSE(w.card_level);
}

}  // namespace

namespace {

TEST_F(GameWords, RightClickSaysWhatStandsOnTheCell) {
    const DemoLevel level = build_demo_level();
    World w(level);
    WordAnswer a = answer_context_action(w, "$ 0 0 10 0 0 0");
    ASSERT_TRUE(a.known);
    EXPECT_EQ(a.log, "context action at 0,0");
    ASSERT_EQ(a.replies.size(), 1u);
    EXPECT_EQ(a.replies[0], "MsYou see stone wall.");
    a = answer_context_action(w, "$ 99 -4 10 0 0 0");
    EXPECT_EQ(a.replies[0], "MsYou see nothing but the edge of the world.");
    // Both coordinates must be present and numeric: the first line has a letter, the second has no
    // y.
    EXPECT_FALSE(answer_context_action(w, "$ x").known);
    EXPECT_FALSE(answer_context_action(w, "$ 5").known);
    a = answer_context_action(w, "$ 99999999999999 3 10 0 0 0");  // saturates: off the level
    EXPECT_EQ(a.replies[0], "MsYou see nothing but the edge of the world.");
}

}  // namespace
