/*
 * Checks the number helpers against tables of inputs and expected answers, picked mostly where the
 * answer changes: level thresholds, compass directions, sector bounds and hunger steps. The
 * functions are called directly, without a fixture. The state touched here is the seed of the C
 * random generator and the global world_time, which is set for the clock checks and then put back
 * to 0.
 */
#include "core/numeric.h"

#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The percentage is the experience gained within the level over the span of the level. For 148500
// the level runs from 135000 to 162000, so 13500 / 27000 gives 50. Below zero the level stays 1
// and the share turns negative: -100 / 200 is -50.
TEST(XpToLevel, FollowsTheThresholdCurve) {
    struct Case { int xp; int level; float percent; };
    const Case cases[] = {
        {0, 1, 0.0f},         {199, 1, 99.5f},     {200, 2, 0.0f},   {439, 2, 99.583333f},
        {440, 3, 0.0f},       {728, 4, 0.0f},      {1073, 4, 100.0f},    // below the threshold 1073.6, the spans truncate to 345 / 345
        {1074, 5, 0.0f},      // 1073.6 is the threshold; 1074 passes it, 0.4 truncates to 0
        {1487, 6, 0.0f},      {4148, 9, 100.0f},  {4149, 10, 0.0f},
        {77992, 25, 0.0f},    {93000, 26, 0.0f},   {112000, 27, 0.0f},
        {135000, 28, 0.0f},   {162000, 29, 0.0f},  {148500, 28, 50.0f},
        {-100, 1, -50.0f},
    };
    for (const Case& c : cases) {
        // Neither start value is an expected answer, so an output that was not written shows up.
        int level = -1;
        float percent = -1;
        xp_to_level(c.xp, level, percent);
        EXPECT_EQ(level, c.level) << c.xp;
        EXPECT_NEAR(percent, c.percent, 0.01) << c.xp;
    }
}

// The search for the level has to end even when no int lies above the experience.
TEST(XpToLevel, EndsForTheLargestExperience) {
    int level = 0;
    float percent = 0;
    xp_to_level(INT_MAX, level, percent);
    EXPECT_GT(level, 29);
    EXPECT_GE(percent, 0.0f);
    EXPECT_LT(percent, 100.0f);
}

// 0 means the same place; from there 1 is up (smaller y) and the numbers run clockwise to 8. Only
// the signs of the differences count, so (5,5) to (9,9) is 4 like a single step. The last row
// would overflow if the coordinates were subtracted as int.
TEST(DirectionBetween, GivesCompassNumbers) {
    struct Case { int x1, y1, x2, y2, dir; };
    const Case cases[] = {
        {5, 5, 5, 5, 0}, {5, 5, 5, 4, 1}, {5, 5, 6, 4, 2}, {5, 5, 6, 5, 3}, {5, 5, 9, 9, 4},
        {5, 5, 5, 6, 5}, {5, 5, 4, 6, 6}, {5, 5, 0, 5, 7}, {5, 5, 4, 4, 8},
        {INT_MIN, 0, INT_MAX, 0, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(direction_between(c.x1, c.y1, c.x2, c.y2), c.dir) << c.x2 << ',' << c.y2;
}

// The bounds lie 0.78 apart from 0.39 to 5.85, and above the last one sector 0 begins again.
// Negative angles behave as if a full turn were added: -1.0 + 6.28 is 5.28, which lies in sector
// 7.
TEST(AngleToSector, ComparesTheAngleWithTheDecimalBoundsInDoublePrecision) {
    struct Case { float angle; int sector; };
    const Case cases[] = {
        {-0.1f, 0}, {0.0f, 0}, {0.3901f, 1}, {1.1701f, 2}, {1.9501f, 3}, {2.7301f, 4},
        {3.5101f, 5}, {4.2901f, 6}, {5.0701f, 7}, {5.8499f, 7}, {5.8501f, 0}, {6.3f, 0},
        {-1.0f, 7},
        // The nearest floats to the bounds lie below 0.39, 1.17, 3.51, 4.29 and 5.85
        // and above 1.95, 2.73 and 5.07, which decides their sector.
        {0.39f, 0}, {1.17f, 1}, {1.95f, 3}, {2.73f, 4}, {3.51f, 4}, {4.29f, 5}, {5.07f, 7},
        {5.85f, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(angle_to_sector(c.angle), c.sector) << c.angle;
}

TEST(SmallHelpers, AnswerTheirEdgeCases) {
    // A fixed seed makes the 200 rounds below repeatable.
    std::srand(7);
    EXPECT_EQ(roll_dice(5, 0), 0);
    EXPECT_EQ(roll_dice(5, -3), 0);
    EXPECT_EQ(roll_dice(3, 1), 3);
    EXPECT_EQ(roll_dice(0, 6), 0);
    for (int i = 0; i < 200; ++i) {
        int r = roll_dice(2, 6);
        EXPECT_TRUE(r >= 2 && r <= 12);
        int b = rand_below(10);
        EXPECT_TRUE(b >= 0 && b < 10);
        float f = rand_fraction();
        EXPECT_TRUE(f >= 0.0f && f <= 0.999f);
    }
    EXPECT_EQ(rand_below(1), 0);
    EXPECT_EQ(rand_below(0), 0);
    EXPECT_EQ(rand_below(-5), 0);
    EXPECT_EQ(sign(-9), -1);
    EXPECT_EQ(sign(0), 0);
    EXPECT_EQ(sign(INT_MAX), 1);
    EXPECT_TRUE(is_vowel('E'));
    EXPECT_FALSE(is_vowel('y'));
    // 0x101 and 0x001 are not equal and still do not count as different, so this is no plain
    // comparison.
    EXPECT_TRUE(flags_differ(0x100, 0x001));
    EXPECT_FALSE(flags_differ(0x101, 0x001));
    EXPECT_FLOAT_EQ(truncate_to_tenths(2.39f), 2.3f);
    // Cut towards zero; rounding down would give -2.4.
    EXPECT_FLOAT_EQ(truncate_to_tenths(-2.39f), -2.3f);
    EXPECT_FLOAT_EQ(float_abs(-1.5f), 1.5f);
    EXPECT_FLOAT_EQ(int_power(2.0f, 10), 1024.0f);
    EXPECT_FLOAT_EQ(int_power(2.0f, -2), 0.25f);
    EXPECT_FLOAT_EQ(int_power(3.0f, 0), 1.0f);
    // INT_MIN has no positive counterpart in int, so the exponent cannot simply be negated.
    EXPECT_FLOAT_EQ(int_power(1.0f, INT_MIN), 1.0f);
    EXPECT_FLOAT_EQ(distance(0, 0, 3, 4), 5.0f);
    EXPECT_EQ(mask_text("abc"), "***");
    EXPECT_EQ(mana_type_name('e'), "energy");
    EXPECT_EQ(mana_type_name('m'), "mana");
    EXPECT_EQ(mana_type_name('r'), "rage");
    EXPECT_EQ(mana_type_name('x'), "");
    // The last minute of a day: 23 * 60 + 59 = 1439.
    world_time = 1439;
    EXPECT_EQ(get_game_hour(), 23);
    EXPECT_EQ(get_game_minute(), 59);
    world_time = 0;
}

// The rows come in pairs on both sides of each limit. 49 is below 150 as well as below 50 and has
// to read "Weak", so the order of the tests matters.
TEST(HungerText, TestsInOrder) {
    struct Case { int food; const char* text; };
    const Case cases[] = {
        {2000, "Bloated"}, {1999, "Satiated"}, {1300, "Satiated"}, {1299, ""}, {150, ""},
        {149, "Hungry"}, {50, "Hungry"}, {49, "Weak"}, {0, "Weak"}, {-1, "Starving"},
    };
    for (const Case& c : cases) EXPECT_EQ(hunger_text(c.food), c.text) << c.food;
}

}  // namespace
