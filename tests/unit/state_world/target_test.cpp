/*
 * Checks how the current target is picked from target_list, with g_fov as the fallback for a
 * creature that is no longer listed. The selecting functions work through globals such as
 * curr_target_id and curr_target_x, so the fixture resets these before and after each test. The
 * player stands at 20, 20 on level 3, and the distances in the tables are counted from that cell.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "data/item_list.h"
#include "state/fov_list.h"
#include "state/player.h"
#include "state/target.h"

namespace {

class TargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        target_list.clear();
        g_fov.clear();
        me.x = 20;
        me.y = 20;
        me.map_level = 3;
        target_locked = false;
        locked_target_id = -1;
        curr_target_id = -1;
        curr_target_x = curr_target_y = 0;
    }
    void TearDown() override {
        target_list.clear();
        g_fov.clear();
        target_locked = false;
        locked_target_id = -1;
        curr_target_id = -1;
    }
    // The column follows from the id: 5 stands at x 20, 8 at 23 and 12 at 22, all in row 21.
    void list_targets(const std::vector<int>& ids) {
        for (int id : ids) target_list.add_object_default(id, Item(0x400), 20 + id % 5, 21, 0);
    }
    // The default level is the player's own, so an entry is on another level only when a test asks
    // for it.
    void in_view(int id, int x, int y, int level = 3) {
        g_fov.update(id, 0x400, "", 100, 0, 0, x, y, level, 0, 1, false);
    }
};

TEST_F(TargetTest, FirstNextAndPreviousGoRound) {
    list_targets({5, 8, 12});
    select_first_target();
    EXPECT_EQ(curr_target_id, 5);
    EXPECT_EQ(curr_target_x, 20);
    EXPECT_EQ(curr_target_y, 21);

    // Four steps over three entries show the wrap from 12 back to 5. The round ends on 8, which is
    // where the backward steps below begin.
    std::vector<int> next;
    for (int i = 0; i < 4; ++i) {
        select_next_target();
        next.push_back(curr_target_id);
    }
    EXPECT_EQ(next, (std::vector<int>{8, 12, 5, 8}));

    std::vector<int> previous;
    for (int i = 0; i < 4; ++i) {
        select_previous_target();
        previous.push_back(curr_target_id);
    }
    EXPECT_EQ(previous, (std::vector<int>{5, 12, 8, 5}));
}

TEST_F(TargetTest, UnlistedTargetRestartsTheRound) {
    list_targets({5, 8, 12});
    // Id 40 is not listed, so there is no place to step from: next starts at the first entry and
    // previous at the last.
    curr_target_id = 40;
    select_next_target();
    EXPECT_EQ(curr_target_id, 5);
    curr_target_id = 40;
    select_previous_target();
    EXPECT_EQ(curr_target_id, 12);
    select_target_by_id(8);
    EXPECT_EQ(curr_target_id, 8);
    select_target_by_id(99);
    EXPECT_EQ(curr_target_id, 8);
}

TEST_F(TargetTest, EmptyList) {
    // With nothing listed the two directions differ: previous leaves the stale 7 alone, while next
    // sets the target to -1.
    curr_target_id = 7;
    select_previous_target();
    EXPECT_EQ(curr_target_id, 7);
    select_next_target();
    EXPECT_EQ(curr_target_id, -1);
    confirm_target();
    EXPECT_EQ(curr_target_id, -1);
}

TEST_F(TargetTest, LockedTargetIsPreferred) {
    // A locked creature that is not listed is looked up in the view list and taken up to 7 cells
    // away: x 27 is 7 from the player, x 28 is 8. Beyond that the answer is -1, not the first
    // listed creature.
    struct Case {
        const char* what;
        int locked;
        int fov_x;  // -1: not in the view list
        int expected;
    } cases[] = {
        {"lock on a listed creature", 8, -1, 8},
        {"lock on whatever comes first", -1, -1, 5},
        {"locked creature in view, 3 cells away", 40, 23, 40},
        {"locked creature in view, 7 cells away", 40, 27, 40},
        {"locked creature in view, 8 cells away", 40, 28, -1},
        {"locked creature not in view", 40, -1, -1},
    };
    for (const auto& c : cases) {
        SetUp();
        list_targets({5, 8, 12});
        target_locked = true;
        locked_target_id = c.locked;
        // Row 18 is only 2 cells from the player, so the column alone decides whether the creature
        // is near enough.
        if (c.fov_x >= 0) in_view(40, c.fov_x, 18);
        select_first_target();
        EXPECT_EQ(curr_target_id, c.expected) << c.what;
        if (c.expected == 40) {
            EXPECT_EQ(curr_target_x, c.fov_x) << c.what;
            EXPECT_EQ(curr_target_y, 18) << c.what;
        }
    }
}

TEST_F(TargetTest, ConfirmKeepsALostTargetWhileItIsNear) {
    // The limit holds for each axis on its own: 27, 13 is 7 cells off in both x and y and is still
    // near enough.
    struct Case {
        const char* what;
        int x, y, level;
        bool in_fov;
        int expected;
    } cases[] = {
        {"7 cells away on the level", 27, 13, 3, true, 40},
        {"8 cells away", 28, 20, 3, true, 5},
        {"8 cells away in y", 20, 12, 3, true, 5},
        {"on another level", 21, 21, 4, true, 5},
        {"not in view", 21, 21, 3, false, 5},
    };
    for (const auto& c : cases) {
        SetUp();
        list_targets({5, 8});
        if (c.in_fov) in_view(40, c.x, c.y, c.level);
        curr_target_id = 40;
        // The cell 1, 1 is wrong on purpose, so a match below proves that the position was taken
        // from the view list.
        curr_target_x = 1;
        curr_target_y = 1;
        confirm_target();
        EXPECT_EQ(curr_target_id, c.expected) << c.what;
        if (c.expected == 40) {
            EXPECT_EQ(curr_target_x, c.x) << c.what;
            EXPECT_EQ(curr_target_y, c.y) << c.what;
        }
    }
}

TEST_F(TargetTest, ConfirmLeavesAListedTargetAlone) {
    list_targets({5, 8});
    curr_target_id = 8;
    curr_target_x = 3;
    curr_target_y = 4;
    confirm_target();
    EXPECT_EQ(curr_target_id, 8);
    EXPECT_EQ(curr_target_x, 3);  // its cell is only taken from the view list when lost
    // An id of -1 means no target, and confirming then picks the first listed one.
    curr_target_id = -1;
    confirm_target();
    EXPECT_EQ(curr_target_id, 5);
}

TEST_F(TargetTest, FarAwayViewEntryIsNoTarget) {
    list_targets({5});
    // 20 minus INT_MIN does not fit in an int, so the distance can't be taken by plain int
    // subtraction. Both extremes must count as far away.
    for (int far : {INT_MIN, INT_MAX}) {
        in_view(40, far, far);
        curr_target_id = 40;
        confirm_target();
        EXPECT_EQ(curr_target_id, 5) << far;
        g_fov.clear();
    }
}

}  // namespace
