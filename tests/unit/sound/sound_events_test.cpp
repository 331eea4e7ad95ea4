/*
 * Runs tables of cases through the volume, event, file name, loop slot and distance functions,
 * without starting a sound system or opening a sample file. The event tests go through plan_with,
 * which hands plan_sound_event a scripted picker in place of chance and a set of slots to treat as
 * missing. plays_of then turns the plan into a vector that can be compared in one step. The tests
 * share no state, so their order does not matter.
 */
#include "sound/sound_events.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(SoundVolume, SettingRules) {
    struct Case {
        int value, mute, expected;
    };
    // A value outside 0 to 255 gives full volume on either side, so -1 means 255 and not silence.
    // A mute of 1 wins over the value: 300 gives 255 unmuted but 0 muted.
    const Case cases[] = {
        {0, 0, 0},   {128, 0, 128}, {255, 0, 255}, {256, 0, 255},
        {300, 0, 255}, {-1, 0, 255}, {128, 1, 0},   {300, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(volume_setting(c.value, c.mute), c.expected) << c.value << " mute " << c.mute;
}

struct Play {
    int slot, volume;
    bool loop;
    // Lets whole vectors be compared, so an extra, missing or reordered play fails a case as
    // surely as a wrong volume.
    bool operator==(const Play& o) const { return slot == o.slot && volume == o.volume && loop == o.loop; }
};

std::vector<Play> plays_of(const EventPlan& plan) {
    std::vector<Play> out;
    // Only the first count entries belong to the plan; whatever the array holds beyond them must
    // not reach the comparison.
    for (int i = 0; i < plan.count; ++i)
        out.push_back({plan.plays[i].slot, plan.plays[i].volume, plan.plays[i].loop});
    return out;
}

// The random picks answer from a script, so each case fixes which of the
// random slots is chosen, and records the ranges asked for.
EventPlan plan_with(int event, int volume, std::vector<int> picks, std::set<int> missing,
                    std::vector<int>* asked = nullptr) {
    std::size_t next = 0;
    auto pick = [&](int n) {
        if (asked) asked->push_back(n);
        // When the script runs out the answer is 0, the first slot of a group. Scripted answers
        // are passed on unchecked, which lets a test reply out of range.
        return next < picks.size() ? picks[next++] : 0;
    };
    auto has = [&](int slot) { return missing.count(slot) == 0; };
    return plan_sound_event(event, volume, pick, has);
}

TEST(SoundEvents, PlanTable) {
    struct Case {
        int event, volume;
        std::vector<int> picks;
        std::set<int> missing;
        std::vector<Play> expected;
    };
    // Picks are used in the order they are asked for. Event 6 with picks 1 and 2 first lands on
    // slot 13 + 1 = 14, which is missing, so the second pick chooses weapon slot 2. Event 15 at
    // volume 101 gives 101 * 3 / 2 = 151 and 101 / 2 = 50. Events without a sound, such as 34, -1
    // and 1000, must give an empty plan.
    const Case cases[] = {
        {0, 200, {2}, {}, {{2, 200, false}}},
        {1, 200, {}, {}, {{3, 200, false}}},
        {2, 90, {3}, {}, {{7, 90, false}}},
        {4, 90, {0}, {}, {{9, 90, false}}},
        {5, 90, {}, {}, {{12, 90, false}}},
        {6, 90, {3}, {}, {{16, 90, false}}},
        // the chosen gib sample is missing: a weapon hit instead
        {6, 90, {1, 2}, {14}, {{2, 90, false}}},
        // fpain then a sword
        {7, 80, {2, 1}, {}, {{19, 80, false}, {1, 80, false}}},
        {8, 80, {0}, {}, {{20, 80, false}, {0, 80, false}}},
        {9, 80, {}, {}, {{21, 80, false}}},
        {12, 80, {}, {}, {{16, 80, false}}},
        {13, 80, {2}, {}, {{26, 80, false}}},
        // whip: a random crack at 3/2, the scratch at 1/2, both truncated
        {15, 101, {1}, {}, {{29, 151, false}, {31, 50, false}}},
        {16, 70, {2}, {}, {{33, 70, false}, {2, 70, false}}},
        {17, 70, {0}, {}, {{32, 70, false}, {0, 70, false}}},
        {19, 70, {}, {}, {{35, 70, false}}},
        {20, 70, {}, {}, {{37, 70, false}}},
        {23, 70, {}, {}, {{40, 70, false}}},
        {24, 60, {}, {}, {{41, 60, true}}},
        {25, 60, {}, {}, {{42, 60, true}}},
        {26, 60, {}, {}, {{43, 60, true}}},
        {27, 60, {}, {}, {{44, 60, false}}},
        {32, 60, {}, {}, {{49, 60, false}}},
        {33, 60, {}, {}, {{36, 60, false}}},
        {34, 60, {}, {}, {}},
        {-1, 60, {}, {}, {}},
        {1000, 60, {}, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plays_of(plan_with(c.event, c.volume, c.picks, c.missing)), c.expected)
            << "event " << c.event;
}

TEST(SoundEvents, RandomRangesAndBadPicks) {
    struct Case {
        int event;
        std::vector<int> asked;
    };
    // Every random choice is among exactly the slots of its group.
    const Case cases[] = {{0, {3}}, {2, {4}}, {4, {3}}, {6, {4}}, {7, {3, 3}},
                          {13, {3}}, {15, {3}}, {1, {}}, {24, {}}};
    for (const Case& c : cases) {
        std::vector<int> asked;
        // No picks and no missing slots, so event 6 asks just once here; its fallback pick would
        // add a second range. Event 7 asks twice, once for each of its two groups.
        plan_with(c.event, 100, {}, {}, &asked);
        EXPECT_EQ(asked, c.asked) << "event " << c.event;
    }
    // A random source answering out of range never leaves the group.
    for (int bad : {-7, 3, 99}) {
        // Event 0 owns slots 0 to 2, so 3 is the first answer past the end. Only the bounds are
        // checked; which slot replaces a bad answer is left open.
        const EventPlan p = plan_with(0, 100, {bad}, {});
        ASSERT_EQ(p.count, 1);
        EXPECT_GE(p.plays[0].slot, 0);
        EXPECT_LE(p.plays[0].slot, 2);
    }
}

TEST(SoundEvents, LoopSlots) {
    // The range runs past the known events at both ends, where -1 is expected. Event 9 has a loop
    // slot although its plan above starts slot 21 with loop false.
    for (int event = -2; event < 40; ++event) {
        const int expected = event == 9 ? 21 : event == 24 ? 41 : event == 25 ? 42 : event == 26 ? 43 : -1;
        EXPECT_EQ(loop_slot(event), expected) << event;
    }
}

TEST(SoundEvents, SampleFilesAreUnderSoundFolder) {
    EXPECT_STREQ(SOUND_SAMPLE_FILES[0], "sound/sword1.wav");
    EXPECT_STREQ(SOUND_SAMPLE_FILES[8], "sound/cast.wav");
    EXPECT_STREQ(SOUND_SAMPLE_FILES[41], "sound/clock.wav");
    EXPECT_STREQ(SOUND_SAMPLE_FILES[49], "sound/spellfail.wav");
    // Holding strings compares the names by text and not by pointer, so two slots naming the same
    // file fail.
    std::set<std::string> seen;
    for (const char* f : SOUND_SAMPLE_FILES) EXPECT_TRUE(seen.insert(f).second) << f;
}

TEST(SoundEvents, MusicNamesAndExclusiveSpellSounds) {
    EXPECT_EQ(music_track_name(-1), "intro");
    EXPECT_EQ(music_track_name(0), "0");
    EXPECT_EQ(music_track_name(9), "9");

    struct Case {
        const char* path;
        bool exclusive;
    };
    // The name must end in an underscore followed by .wav. That ending alone is enough, while an
    // empty path or one shorter than the ending gives false.
    const Case cases[] = {{"sound/sp_fire_.wav", true}, {"sound/sp_fire.wav", false},
                          {"_.wav", true},              {"_.wa", false},
                          {"", false},                  {"sound/a_shoot.wav", false}};
    for (const Case& c : cases) EXPECT_EQ(is_exclusive_sound_name(c.path), c.exclusive) << c.path;
}

TEST(SoundDistance, Factor) {
    struct Case {
        int x1, y1, x2, y2;
        bool wrapping;
        int width, radius;
        float expected;
    };
    // The expected values fit (radius + 2 - distance) / radius, held between 0 and 1: 5 cells at
    // radius 10 give 7 / 10. From x 5 to 25 at width 30 the way round is only 10 cells, but the
    // direct 20 counts, giving 12 / 30 = 0.4. A radius of 0 must give 0 even at distance 0.
    const Case cases[] = {
        {5, 5, 5, 5, false, 100, 10, 1.0f},
        {0, 0, 0, 2, false, 100, 10, 1.0f},
        {0, 0, 3, 4, false, 100, 10, 0.7f},    // 5 cells
        {0, 0, 0, 11, false, 100, 10, 0.1f},
        {0, 0, 0, 12, false, 100, 10, 0.0f},  // radius + 2
        {0, 0, 0, 40, false, 100, 10, 0.0f},
        // across the seam of a wrapping level, whichever cell is east
        {1, 5, 99, 5, true, 100, 10, 1.0f},
        {99, 5, 1, 5, true, 100, 10, 1.0f},
        {1, 5, 99, 5, false, 100, 10, 0.0f},
        // within 20 cells the seam is not looked at
        {5, 0, 25, 0, true, 30, 30, 0.4f},
        // a far pair on the same side of the seam keeps its own distance
        {30, 0, 55, 0, true, 100, 30, 7.0f / 30},
        {0, 0, 0, 0, false, 100, 0, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(distance_factor(c.x1, c.y1, c.x2, c.y2, c.wrapping, c.width, c.radius), c.expected,
                    1e-5)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

}  // namespace
