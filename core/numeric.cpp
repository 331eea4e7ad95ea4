/*
 * Small calculations for the client: random draws, grid geometry, clock and status texts, and
 * experience levels. The functions stand alone and keep no state of their own, but the clock
 * readers depend on the shared world_time, and each random draw moves the sequence of rand() on
 * for every other user of it. The one pair that works together is xp_to_level and next_threshold:
 * the first climbs level by level and asks the second for each further bound.
 */
#include "core/numeric.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

int roll_dice(int count, int sides) {
    if (sides <= 0) return 0;
    // Summed in 64 bits so that many large rolls clamp to INT_MAX at the end instead of
    // overflowing on the way. A count of 0 or less skips the loop and gives 0.
    std::int64_t sum = 0;
    for (int i = 0; i < count; ++i) sum += std::rand() % sides + 1;
    return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

int rand_below(int n) { return n > 1 ? std::rand() % n : 0; }

// Gives 0.000 to 0.999 in steps of a thousandth, never 1.
float rand_fraction() { return static_cast<float>(std::rand() % 1000) / 1000.0f; }

int sign(int value) { return (value > 0) - (value < 0); }

bool is_vowel(char c) {
    switch (c) {
    case 'A': case 'E': case 'I': case 'O': case 'U':
    case 'a': case 'e': case 'i': case 'o': case 'u':
        return true;
    default:
        return false;
    }
}

bool flags_differ(int a, int b) { return (a & 0xFF) != (b & 0xFF); }

float truncate_to_tenths(float value) {
    // The integer cast cuts towards zero, so 2.79 becomes 2.7 and -2.79 becomes -2.7.
    return static_cast<float>(static_cast<std::int64_t>(value * 10.0f)) / 10.0f;
}

float float_abs(float value) { return std::fabs(value); }

float int_power(float x, int n) {
    // |n| as 64 bits: -INT_MIN does not fit an int.
    std::int64_t e = n < 0 ? -static_cast<std::int64_t>(n) : n;
    float result = 1.0f;
    float base = x;
    // One round per bit of the exponent, with base squared in between. For n = 5 (binary 101) the
    // result takes in x and then x^4; for n = 0 the loop is skipped and 1 remains.
    while (e > 0) {
        if (e & 1) result *= base;
        base *= base;
        e >>= 1;
    }
    return n < 0 ? 1.0f / result : result;
}

float distance(int x1, int y1, int x2, int y2) {
    // Widened to double before subtracting, since the difference of two far-apart ints may not fit
    // an int.
    double dx = static_cast<double>(x1) - x2;
    double dy = static_cast<double>(y1) - y2;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

int direction_between(int x1, int y1, int x2, int y2) {
    if (x1 == x2 && y1 == y2) return 0;
    if (x1 == x2) return y1 < y2 ? 5 : 1;
    if (y1 == y2) return x1 < x2 ? 3 : 7;
    // Both coordinates differ from here on, so only the diagonals are left: (0,0) to (1,-1) gives
    // 2, north-east.
    if (y1 < y2) return x1 < x2 ? 4 : 6;
    return x1 < x2 ? 2 : 8;
}

int angle_to_sector(float angle) {
    // Moves a negative angle up by about one full turn, because the bounds are all positive: -1.57
    // becomes 4.71, which lies in sector 6.
    if (angle < 0) angle = static_cast<float>(angle + 6.28);
    const double a = angle;
    static const double bounds[] = {0.39, 1.17, 1.95, 2.73, 3.51, 4.29, 5.07, 5.85};
    for (int sector = 1; sector < 8; ++sector)
        if (a >= bounds[sector - 1] && a < bounds[sector]) return sector;
    // Sector 0 lies on both sides of angle 0, so it takes what is below 0.39 as well as what is
    // 5.85 or more.
    return 0;
}

bool file_exists(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return false;
    std::fclose(file);
    return true;
}

std::string mask_text(const std::string& text) { return std::string(text.size(), '*'); }

// A world_time of 754 reads as hour 12, minute 34.
int get_game_hour() { return world_time / 60; }
int get_game_minute() { return world_time % 60; }

std::string hunger_text(int food) {
    if (food >= 2000) return "Bloated";
    if (food >= 1300) return "Satiated";
    // Has to come before the limits 50 and 150, which a negative value would meet too. From 150 to
    // 1299 there is no text.
    if (food < 0) return "Starving";
    if (food < 50) return "Weak";
    if (food < 150) return "Hungry";
    return "";
}

std::string mana_type_name(char type) {
    switch (type) {
    case 'e': return "energy";
    case 'm': return "mana";
    case 'r': return "rage";
    default: return "";
    }
}

namespace {

// Threshold of the level after `level`, given the two before it (as
// computed, not yet truncated).
double next_threshold(int next_level, double prev, double prev2) {
    std::int64_t p = static_cast<std::int64_t>(prev);
    std::int64_t p2 = static_cast<std::int64_t>(prev2);
    // Up to level 25 each step is 1.2 times the one before: after 0 and 200, level 3 starts at
    // (200 - 0) * 1.2 + 200 = 440. Past the fixed 93000 of level 26 the step grows by 4000 a
    // level, so level 27 starts at 26 * 4000 + 93000 - 85000 = 112000.
    if (next_level <= 25) return static_cast<float>(static_cast<double>(p - p2) * 1.2 + p);
    if (next_level == 26) return 93000.0;
    return static_cast<double>((static_cast<std::int64_t>(next_level) - 1) * 4000 + p - 85000);
}

}  // namespace

void xp_to_level(int experience, int& level, float& percent) {
    const double x = experience;
    double current = 0.0;  // threshold of `level`
    double next = 200.0;   // threshold of `level` + 1
    double before = 0.0;   // threshold of `level` - 1
    level = 1;
    // With 300 experience the loop runs once: level 2, current 200, next 440. The percent is then
    // 100 * 100 / 240, about 41.7. Negative experience never enters the loop and gives level 1
    // with a negative percent.
    while (x >= next) {
        before = current;
        current = next;
        ++level;
        next = next_threshold(level + 1, current, before);
    }
    std::int64_t done = static_cast<std::int64_t>(x - current);
    std::int64_t span = static_cast<std::int64_t>(next - current);
    percent = static_cast<float>(static_cast<double>(done) * 100.0 / static_cast<double>(span));
}
