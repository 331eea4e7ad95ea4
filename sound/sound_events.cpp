/*
 * Turns sound events, settings and positions into plain numbers and names, without touching the
 * sound driver. The plan_sound_event template asks event_row() which slots an event may use and
 * picks among them; a slot is an index into SOUND_SAMPLE_FILES, so the order of that list, the row
 * table and the numbers in loop_slot() must change together. The other functions stand alone and
 * keep no state between calls.
 */
#include "sound/sound_events.h"

#include <cmath>

const char* const SOUND_SAMPLE_FILES[SOUND_SAMPLE_COUNT] = {
    "sound/sword1.wav",   "sound/sword2.wav",    "sound/sword3.wav",   "sound/miss.wav",
    "sound/step1.wav",    "sound/step2.wav",     "sound/step3.wav",    "sound/step4.wav",
    "sound/cast.wav",     "sound/mpain1.wav",    "sound/mpain2.wav",   "sound/mpain3.wav",
    "sound/mdeath.wav",   "sound/gib1.wav",      "sound/gib2.wav",     "sound/gib3.wav",
    "sound/gib4.wav",     "sound/fpain1.wav",    "sound/fpain2.wav",   "sound/fpain3.wav",
    "sound/fdeath.wav",   "sound/quake.wav",     "sound/a_shoot.wav",  "sound/a_hit.wav",
    "sound/quack1.wav",   "sound/quack2.wav",    "sound/quack3.wav",   "sound/fireball.wav",
    "sound/whit1.wav",    "sound/whit2.wav",     "sound/whit3.wav",    "sound/scratch.wav",
    "sound/wdeath.wav",   "sound/wpain.wav",     "sound/musket.wav",   "sound/teleport.wav",
    "sound/potion.wav",   "sound/telefrag.wav",  "sound/block.wav",    "sound/parry.wav",
    "sound/steal.wav",    "sound/clock.wav",     "sound/waterfall.wav", "sound/fountain.wav",
    "sound/tc.wav",       "sound/laser.wav",     "sound/trap.wav",     "sound/explosion.wav",
    "sound/zap.wav",      "sound/spellfail.wav",
};

// Mute is tested first, so a muted client stays at 0 even when the stored value is out of range.
int volume_setting(int value, int mute) {
    if (mute != 0) return 0;
    return value < 0 || value > 255 ? 255 : value;
}

namespace sound_detail {

// A row gives the first slot and how many consecutive slots to choose from: event 2 has {4, 4}, so
// one of slots 4 to 7, the four step files, is picked.
EventRow event_row(int event) {
    // Events 6 and 15 are planned apart; their rows here are never used.
    static const EventRow rows[SOUND_EVENT_COUNT] = {
        {0, 3, false, false},   // 0 weapon hit
        {3, 1, false, false},   // 1 miss
        {4, 4, false, false},   // 2 step
        {8, 1, false, false},   // 3 cast
        {9, 3, false, false},   // 4 pain
        {12, 1, false, false},  // 5 death
        {13, 4, false, false},  // 6 gibs
        {17, 3, false, true},   // 7
        {20, 1, false, true},   // 8
        {21, 1, false, false},  // 9 quake
        {22, 1, false, false},  // 10
        {23, 1, false, false},  // 11
        {16, 1, false, false},  // 12
        {24, 3, false, false},  // 13
        {27, 1, false, false},  // 14
        {28, 3, false, false},  // 15
        {33, 1, false, true},   // 16
        {32, 1, false, true},   // 17
        {34, 1, false, false},  // 18
        {35, 1, false, false},  // 19
        {37, 1, false, false},  // 20
        {38, 1, false, false},  // 21
        {39, 1, false, false},  // 22
        {40, 1, false, false},  // 23
        {41, 1, true, false},   // 24 clock
        {42, 1, true, false},   // 25 waterfall
        {43, 1, true, false},   // 26 fountain
        {44, 1, false, false},  // 27
        {45, 1, false, false},  // 28
        {46, 1, false, false},  // 29
        {47, 1, false, false},  // 30
        {48, 1, false, false},  // 31
        {49, 1, false, false},  // 32
        {36, 1, false, false},  // 33
    };
    // The range test must come before the table is indexed. The -1 first slot makes the caller
    // return an empty plan.
    if (event < 0 || event >= SOUND_EVENT_COUNT) return EventRow{-1, 0, false, false};
    return rows[event];
}

}  // namespace sound_detail

// Each slot repeats the first slot of the event's row. Event 9 is listed although its row does not
// loop, so its sample can be stopped early too.
int loop_slot(int event) {
    switch (event) {
    case 9: return 21;
    case 24: return 41;
    case 25: return 42;
    case 26: return 43;
    default: return -1;
    }
}

std::string music_track_name(int track) {
    return track == -1 ? std::string("intro") : std::to_string(track);
}

// For a name ending in ".wav" this is the character just before the dot. The size test keeps the
// unsigned subtraction from wrapping round on short paths.
bool is_exclusive_sound_name(const std::string& path) {
    return path.size() >= 5 && path[path.size() - 5] == '_';
}

float distance_factor(int x1, int y1, int x2, int y2, bool wrapping, int width, int radius) {
    // The radius is the divisor below, so zero has to leave here.
    if (radius <= 0) return 0.0f;
    const double dy = static_cast<double>(y1) - y2;
    auto dist = [dy](double ax, double bx) { return std::sqrt((ax - bx) * (ax - bx) + dy * dy); };
    double d = dist(x1, x2);
    if (wrapping && d > 20) {
        // The way across the seam: the larger x moved one level width back.
        double a = x1, b = x2;
        // With width 100, x 95 and x 3 are 92 apart directly; 95 becomes -5, and the way across is
        // 8.
        if (a > b)
            a -= width;
        else
            b -= width;
        const double across = dist(a, b);
        if (across < d) d = across;
    }
    // With radius 10, distance 2 gives 1, distance 7 gives 0.5 and distance 12 gives 0.
    const double f = (radius - d + 2) / radius;
    return static_cast<float>(f < 0 ? 0 : f > 1 ? 1 : f);
}
