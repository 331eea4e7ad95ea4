#pragma once
// A player on a small open level with the fixture game data loaded, a
// fixed clock, and a host that records the lines and sounds the combat
// handlers produce.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/recording_host.h"
#include "platform/clock.h"
#include "sound/sound_system.h"

class SoundHost : public RecordingHost {
public:
    // "play E", "scaled E", "spell S", "stop S" in the order asked for.
    std::vector<std::string> sounds;

    void play_sound(int event) override { sounds.push_back("play " + std::to_string(event)); }
    void play_sound_scaled(int event, float) override {
        sounds.push_back("scaled " + std::to_string(event));
    }
    void play_spell_sound(int spell, float) override {
        sounds.push_back("spell " + std::to_string(spell));
    }
    void stop_spell_sound(int spell) override { sounds.push_back("stop " + std::to_string(spell)); }
    // The sound system's own reckoning of distance, as the client's.
    float sound_factor(int x1, int y1, int x2, int y2) override {
        return sound_system.volume_by_distance(x1, y1, x2, y2);
    }
};

class FixedClock : public platform::Clock {
public:
    std::int64_t now = 100000;
    std::int64_t now_ms() const override { return now; }
};

class CombatTest : public ::testing::Test {
protected:
    SoundHost host;
    FixedClock clock;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Makes the current level a plain open level `width` by `height` cells
    // (wrapping in x when asked) with the player at (x, y) on it, level 1.
    static void open_level(int width, int height, bool wrapping, int x, int y);
    // Puts a creature into the objects in view.
    static void add_creature(int id, int x, int y);

    void clear_records() {
        host.printed.clear();
        host.sounds.clear();
    }
};

// The events in the event list, oldest first, as
// "owner x y level x2 y2 type value".
std::vector<std::string> event_rows();
// The missiles as "x y x2 y2 type", oldest first.
std::vector<std::string> missile_rows();
