#pragma once
// The arithmetic of the sound system, apart from Allegro: which samples a
// sound event plays and how loud, the volume settings, the loop slots, the
// music file names and the distance factor.
#include <string>

constexpr int SOUND_SAMPLE_COUNT = 50;
constexpr int SOUND_EVENT_COUNT = 34;  // events 0..33; others play nothing
constexpr int SOUND_SLOT_CAST = 8;

// The events the program plays, by their numbers in the event table.
enum SoundEvent {
    SOUND_HIT = 0,
    SOUND_MISS = 1,
    SOUND_STEP = 2,
    SOUND_PAIN_MALE = 4,
    SOUND_DEATH_MALE = 5,
    SOUND_DEATH_MONSTER = 6,
    SOUND_PAIN_FEMALE = 7,
    SOUND_DEATH_FEMALE = 8,
    SOUND_QUAKE = 9,
    SOUND_BOW = 10,
    SOUND_BOW_HIT = 11,
    SOUND_BOW_KILL = 12,
    SOUND_STEP_HALLUCINATING = 13,
    SOUND_THROW = 14,
    SOUND_WEREWOLF_ATTACK = 15,
    SOUND_WEREWOLF_PAIN = 16,
    SOUND_DEATH_BEAST = 17,
    SOUND_GUN = 18,  // a gun's or a ship's cannon's report
    SOUND_TELEPORT = 19,
    SOUND_NOT_ENOUGH_POWER = 23,
    SOUND_ENERGY = 28,
    SOUND_ENERGY_HIT = 31,
    SOUND_CAST_FAILED = 32,
};

// The effect sample files by slot.
extern const char* const SOUND_SAMPLE_FILES[SOUND_SAMPLE_COUNT];
// The tune loaded at start-up as the first music track.
constexpr const char* SOUND_FIRST_TUNE_FILE = "sound/continent.mid";
// The game folder's index of the installed MIDI instrument patches, in the
// form Allegro's software MIDI player reads.
constexpr const char* SOUND_PATCH_INDEX_FILE = "sound/patches.cfg";

// A volume setting as played: 0 when muted, 255 for a value outside 0..255.
int volume_setting(int value, int mute);

struct SamplePlay {
    int slot = -1;
    int volume = 0;
    bool loop = false;
};

// The samples one event plays, in order (at most two).
struct EventPlan {
    int count = 0;
    SamplePlay plays[2];
};

// The plan of `event` at `volume`. `pick(n)` answers a random number below
// n; `has_sample(slot)` tells whether a slot holds a sample (event 6 falls
// back to event 0 when its chosen slot is empty).
template <class Pick, class HasSample>
EventPlan plan_sound_event(int event, int volume, Pick&& pick, HasSample&& has_sample);

// The slot whose playing sample stops or changes volume for the event's
// loop: 9 -> 21, 24 -> 41, 25 -> 42, 26 -> 43; -1 for every other event.
int loop_slot(int event);

// "intro" for track -1, else the track's decimal number.
std::string music_track_name(int track);

// A sample path whose character five places before the end is '_' names an
// exclusive spell sound: starting one stops the others.
bool is_exclusive_sound_name(const std::string& path);

// How loud a sound at (x2, y2) is heard at (x1, y1), 0..1, for a view of
// `radius` cells: full within two cells, silent from radius + 2 on. On a
// level that wraps in x (of `width` cells) a far pair is also measured
// across the seam, and the shorter way counts.
float distance_factor(int x1, int y1, int x2, int y2, bool wrapping, int width, int radius);

// ---- implementation of the template ----

namespace sound_detail {
// One step of the table: the slots of the event (first, count) and how it
// is played; -1 first slot for events that play nothing.
struct EventRow {
    int first;
    int count;
    bool loop;
    bool then_hit;  // event 0 plays after it
};
EventRow event_row(int event);
}  // namespace sound_detail

template <class Pick, class HasSample>
EventPlan plan_sound_event(int event, int volume, Pick&& pick, HasSample&& has_sample) {
    EventPlan plan;
    auto add = [&plan](int slot, int vol, bool loop) {
        if (plan.count < 2) plan.plays[plan.count++] = SamplePlay{slot, vol, loop};
    };
    auto random_slot = [&pick](int first, int count) {
        if (count <= 1) return first;
        int r = pick(count);
        if (r < 0 || r >= count) r = 0;
        return first + r;
    };
    auto hit = [&] { add(random_slot(0, 3), volume, false); };

    if (event == 15) {
        // Whip: the crack louder, the scratch softer.
        add(random_slot(28, 3), volume * 3 / 2, false);
        add(31, volume / 2, false);
        return plan;
    }
    if (event == 6) {
        const int slot = random_slot(13, 4);
        if (has_sample(slot))
            add(slot, volume, false);
        else
            hit();
        return plan;
    }
    const sound_detail::EventRow row = sound_detail::event_row(event);
    if (row.first < 0) return plan;
    add(random_slot(row.first, row.count), volume, row.loop);
    if (row.then_hit) hit();
    return plan;
}
