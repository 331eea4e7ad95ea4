/*
 * Composes two tunes as note lists and turns such a list into a MIDI file or into synthesised
 * audio. The tune functions set tempo and instruments, then lay melody and accompaniment down in
 * beats through a Writer, which stores them as ticks. midi_image() and render() both start from
 * the finished Tune and both fill it up to length_ticks(), so the two versions cover the same
 * whole bars. Tempo only matters at that stage, as a MIDI tempo event or through Tune::seconds().
 */
#include "tools/soundgen/music.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// General MIDI instruments and drum keys the tunes use.
constexpr int PIANO = 0, BASS = 32, HARP = 46, TIMPANI = 47, STRINGS = 48, HORN = 60, FLUTE = 73;
constexpr int KICK = 36, HAT = 42, TAMBOURINE = 54;

// A melody as (key, beats) pairs; key 0 is a rest.
struct Step {
    int key;
    double beats;
};

// Appends to a Tune it holds by reference, so the Tune must outlive it, and ticks_per_beat must be
// settled before the first note because beats are converted at once.
class Writer {
public:
    explicit Writer(Tune& t) : t_(t) {}
    // Rounds to the nearest tick: at 96 ticks a beat, a one-beat melody step sounds for 0.92 * 96
    // = 88.32, stored as 88.
    int beat(double b) const { return static_cast<int>(std::lround(b * t_.ticks_per_beat)); }
    void note(double at, double beats, int channel, int key, int velocity) {
        // A rest stores nothing; the silence comes from melody() moving `at` on regardless.
        if (key > 0) t_.notes.push_back({beat(at), beat(beats), channel, key, velocity});
    }
    // The melody from `at`, each note a little shorter than its step.
    double melody(double at, const std::vector<Step>& steps, int channel, int velocity, int shift) {
        for (const Step& s : steps) {
            // The shift must skip rests: key 0 shifted by 12 would become key 12 and sound.
            note(at, s.beats * 0.92, channel, s.key ? s.key + shift : 0, velocity);
            at += s.beats;
        }
        return at;
    }

private:
    Tune& t_;
};

// A triad above `root` (minor when `minor`).
std::vector<int> triad(int root, bool minor) { return {root, root + (minor ? 3 : 4), root + 7}; }

}  // namespace

// Rounds the latest note end up to a bar line. The title's last notes end at tick 6134, and (6134
// + 383) / 384 * 384 gives 6144, which is 16 bars. An end already on a bar line stays put, and a
// tune without notes is 0 long.
int Tune::length_ticks() const {
    int end = 0;
    for (const Note& n : notes) end = std::max(end, n.tick + n.length);
    // Whole bars of four beats.
    const int bar = 4 * ticks_per_beat;
    return (end + bar - 1) / bar * bar;
}

Tune title_tune() {
    Tune t;
    t.beats_per_minute = 76;
    t.programs[0] = HORN;
    t.programs[1] = STRINGS;
    t.programs[2] = HARP;
    t.programs[3] = TIMPANI;
    t.programs[4] = FLUTE;
    Writer w(t);
    // D minor: Dm Bb F C Dm Gm A Dm, played twice; the flute joins the
    // horn an octave higher the second time.
    const int roots[8] = {50, 46, 53, 48, 50, 43, 45, 50};
    const bool minor[8] = {true, false, false, false, true, true, false, true};
    const std::vector<Step> tune = {
        {62, 1}, {65, 1}, {69, 2},  {70, 1.5}, {69, 0.5}, {67, 1}, {65, 1},  {69, 2},
        {72, 2}, {67, 3}, {64, 1},  {65, 1},   {69, 1},   {74, 2}, {74, 1},  {72, 0.5},
        {70, 0.5}, {67, 2}, {69, 1}, {73, 1},  {76, 1},   {73, 1}, {74, 4},
    };
    for (int pass = 0; pass < 2; ++pass) {
        const double start = pass * 32.0;
        // The horn steps back from 96 to 84 in the second pass, where the flute doubles it.
        w.melody(start, tune, 0, pass ? 84 : 96, 0);
        if (pass) w.melody(start, tune, 4, 70, 12);
        for (int bar = 0; bar < 8; ++bar) {
            const double at = start + bar * 4;
            // Roots are written low: the strings and harp play an octave above them, the timpani
            // an octave below. For root 50 the chord is 62, 65, 69 and the drum 38. Holding 3.9
            // beats releases the chord just before the next bar.
            for (int k : triad(roots[bar] + 12, minor[bar])) w.note(at, 3.9, 1, k, 58);
            w.note(at, 1.5, 3, roots[bar] - 12, 100);
            // Every second bar gets a softer extra stroke on its fourth beat, leading into the
            // next bar.
            if (bar % 2 == 1) w.note(at + 3, 0.9, 3, roots[bar] - 12, 70);
            const std::vector<int> c = triad(roots[bar] + 12, minor[bar]);
            // The harp climbs one chord note a beat and ends on the root an octave up: 62, 65, 69,
            // 74 in the first bar.
            const int pattern[4] = {c[0], c[1], c[2], c[0] + 12};
            for (int i = 0; i < 4; ++i) w.note(at + i, 0.9, 2, pattern[i], 52);
        }
    }
    return t;
}

Tune country_tune() {
    Tune t;
    t.beats_per_minute = 104;
    t.programs[0] = FLUTE;
    t.programs[1] = HARP;
    t.programs[2] = BASS;
    t.programs[3] = PIANO;
    Writer w(t);
    // G major: G Em C D twice, then C G Am D, G C D G.
    const int roots[16] = {43, 40, 48, 50, 43, 40, 48, 50, 48, 43, 45, 50, 43, 48, 50, 43};
    const bool minor[16] = {false, true,  false, false, false, true,  false, false,
                            false, false, true,  false, false, false, false, false};
    const std::vector<Step> tune = {
        {71, 1},   {74, 1},   {79, 1.5}, {78, 0.5}, {76, 2},   {74, 1},   {71, 1},
        {72, 1},   {76, 1},   {79, 1},   {76, 1},   {74, 3},   {69, 1},
        {71, 1},   {74, 1},   {79, 1},   {81, 1},   {83, 1.5}, {81, 0.5}, {79, 1},   {76, 1},
        {72, 1},   {76, 1},   {74, 1},   {72, 1},   {71, 2},   {69, 1},   {67, 1},
        {76, 2},   {79, 2},   {74, 2},   {71, 2},
        {72, 1},   {76, 1},   {81, 1.5}, {79, 0.5}, {78, 3},   {74, 1},
        {79, 1},   {78, 1},   {76, 1},   {74, 1},   {76, 1},   {72, 1},   {76, 1},   {79, 1},
        {78, 1.5}, {76, 0.5}, {74, 1},   {69, 1},   {67, 4},
    };
    w.melody(0, tune, 0, 92, 0);
    for (int bar = 0; bar < 16; ++bar) {
        const double at = bar * 4.0;
        const std::vector<int> c = triad(roots[bar] + 12, minor[bar]);
        // The harp rolls the chord in eighths; the bass walks root and fifth.
        const int roll[8] = {c[0], c[1], c[2], c[0] + 12, c[2], c[1], c[2], c[1]};
        // Notes on the beat are louder than those between (58 against 46). The last one ends
        // exactly on the bar line, so the tune's length comes to 64 beats without rounding.
        for (int i = 0; i < 8; ++i) w.note(at + 0.5 * i, 0.5, 1, roll[i], i % 2 ? 46 : 58);
        w.note(at, 1.9, 2, roots[bar], 88);
        w.note(at + 2, 1.9, 2, roots[bar] + 7, 80);
        w.note(at, 0.5, DRUM_CHANNEL, KICK, 70);
        w.note(at + 2, 0.5, DRUM_CHANNEL, KICK, 60);
        // The hat falls on the half beats, between the kick on beats one and three and the
        // tambourine on two and four.
        for (int i = 0; i < 4; ++i) w.note(at + i + 0.5, 0.25, DRUM_CHANNEL, HAT, 38);
        w.note(at + 1, 0.5, DRUM_CHANNEL, TAMBOURINE, 44);
        w.note(at + 3, 0.5, DRUM_CHANNEL, TAMBOURINE, 44);
    }
    return t;
}

// ---- the MIDI file ----

namespace {

// Collects the groups lowest first, then writes them in reverse. 200 splits into 0x48 and 0x01 and
// comes out as 0x81 0x48. The do-while makes zero still produce one byte, and five groups are
// enough for 32 bits.
void put_var(std::string& s, unsigned v) {
    // A variable-length quantity: seven bits a byte, high bit on all but the last.
    unsigned char bytes[5];
    int n = 0;
    do {
        bytes[n++] = static_cast<unsigned char>(v & 0x7f);
        v >>= 7;
    } while (v && n < 5);
    while (n-- > 0) s += static_cast<char>(bytes[n] | (n ? 0x80 : 0));
}

// Writes the lowest `bytes` bytes of v, highest first, as MIDI files want; anything above them is
// dropped.
void put_be(std::string& s, unsigned v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

// `order` ranks events that share a tick: tempo 0, instrument choice 1, note-off 2, note-on 3.
struct Event {
    int tick;
    int order;  // note-offs before note-ons at the same tick
    std::string bytes;
};

}  // namespace

std::string midi_image(const Tune& tune) {
    std::vector<Event> events;
    std::string tempo = "\xff\x51\x03";
    // MIDI gives tempo as microseconds per beat: 76 beats a minute become 789473. The value has to
    // fit in three bytes, so the tempo must be at least 4.
    put_be(tempo, 60000000u / static_cast<unsigned>(tune.beats_per_minute), 3);
    events.push_back({0, 0, tempo});
    bool used[16] = {};
    // Masking keeps the index inside the array. Only channels that have notes get an instrument
    // event; the drum channel gets none, since its keys select drums instead.
    for (const Note& n : tune.notes) used[n.channel & 15] = true;
    for (int ch = 0; ch < 16; ++ch)
        if (used[ch] && ch != DRUM_CHANNEL)
            events.push_back({0, 1, {static_cast<char>(0xc0 | ch), static_cast<char>(tune.programs[ch] & 0x7f)}});
    for (const Note& n : tune.notes) {
        const char ch = static_cast<char>(n.channel & 15);
        const char key = static_cast<char>(n.key & 0x7f);
        events.push_back({n.tick, 3, {static_cast<char>(0x90 | ch), key, static_cast<char>(n.velocity & 0x7f)}});
        events.push_back({n.tick + n.length, 2, {static_cast<char>(0x80 | ch), key, 0}});
    }
    // With the off first, a key struck again on the tick where its previous note ends is not
    // silenced by that note's off. This relies on notes lasting at least one tick, otherwise an
    // off would sort before its own on. The stable sort keeps equal events in list order.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });

    std::string track;
    int now = 0;
    for (const Event& e : events) {
        // Times in a track are distances from the previous event, which is why the events have to
        // be sorted first; no tick may be negative.
        put_var(track, static_cast<unsigned>(e.tick - now));
        now = e.tick;
        track += e.bytes;
    }
    // The end of the last bar, so that a looping player keeps the metre.
    put_var(track, static_cast<unsigned>(std::max(0, tune.length_ticks() - now)));
    // The explicit length keeps the final zero byte, which would otherwise end the string.
    track += std::string("\xff\x2f\x00", 3);

    std::string file = "MThd";
    // The header's length covers the three two-byte fields that follow it.
    put_be(file, 6, 4);
    put_be(file, 0, 2);  // format 0: one track
    put_be(file, 1, 2);
    put_be(file, static_cast<unsigned>(tune.ticks_per_beat), 2);
    file += "MTrk";
    // The track's size precedes its data, so the track is built completely before the file is put
    // together.
    put_be(file, static_cast<unsigned>(track.size()), 4);
    return file + track;
}

// ---- the rendering ----

namespace {

// Equal temperament around key 69 at 440 Hz; twelve keys down halve it, so key 57 is 220 Hz.
double key_hz(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }

// Builds one note from a few layered parts added into `s`. Noise and pluck seeds derive from the
// key, so repeated renderings come out identical.
void play_note(Sound& s, int program, int channel, int key, double at, double length, double amp) {
    const double f = key_hz(key);
    // Here the key picks a drum, not a pitch, and the note's own length is ignored: each drum has
    // a fixed one.
    if (channel == DRUM_CHANNEL) {
        switch (key) {
            case KICK: s.tone(at, 0.18, 110, 45, Wave::Sine, amp * 1.4, {0.001, 0.06, 0.03}); break;
            case HAT: s.noise(at, 0.05, 7000, 7000, amp * 0.5, 1u + key, {0.0005, 0.012, 0.01}, true); break;
            default: s.noise(at, 0.12, 9000, 6000, amp * 0.5, 2u + key, {0.001, 0.04, 0.02}, true); break;
        }
        return;
    }
    switch (program) {
        case FLUTE:
            s.tone(at, length, f, f, Wave::Sine, amp, {0.04, 0.0, 0.06}, 5, 0.006);
            s.tone(at, length, f * 2, f * 2, Wave::Sine, amp * 0.15, {0.05, 0.0, 0.06});
            s.noise(at, std::min(length, 0.08), 4000, 4000, amp * 0.05, 7u + key, {0.01, 0.02, 0.02});
            break;
        case HORN:
            // The upper partials rise more slowly than the fundamental (0.09 and 0.1 s against
            // 0.07), so the note brightens as it swells.
            s.tone(at, length, f, f, Wave::Triangle, amp, {0.07, 0.0, 0.12}, 4.5, 0.004);
            s.tone(at, length, f * 2, f * 2, Wave::Sine, amp * 0.3, {0.09, 0.0, 0.12});
            s.tone(at, length, f * 3, f * 3, Wave::Sine, amp * 0.12, {0.1, 0.0, 0.12});
            break;
        case STRINGS:
            s.tone(at, length, f, f, Wave::Triangle, amp * 0.6, {0.35, 0.0, 0.4}, 5.5, 0.004);
            // A second voice 0.4% sharp beats slowly against the first, under once a second at 220
            // Hz, and thickens the sound.
            s.tone(at, length, f * 1.004, f * 1.004, Wave::Triangle, amp * 0.6, {0.4, 0.0, 0.4});
            break;
        case TIMPANI:
            // Rings for at least 0.8 s, however short the written note, while the pitch sinks from
            // 2% above.
            s.tone(at, std::max(length, 0.8), f * 1.02, f, Wave::Sine, amp * 1.2, {0.002, 0.35, 0.1});
            s.noise(at, 0.06, 600, 300, amp * 0.3, 3u + key, {0.001, 0.02, 0.02});
            break;
        case BASS: s.pluck(at, length + 0.1, f, amp * 1.1, 5u + key); break;
        // The minimum lets plucks ring into each other: an eighth in the country tune lasts only
        // about 0.29 s.
        case HARP: s.pluck(at, std::max(length, 0.9), f, amp * 0.8, 9u + key); break;
        default: s.tone(at, length, f, f, Wave::Triangle, amp, {0.005, 0.3, 0.1}); break;
    }
}

}  // namespace

Sound render(const Tune& tune) {
    Sound s(tune.seconds(tune.length_ticks()));
    for (const Note& n : tune.notes) {
        // Even full velocity gives just 0.12, as many notes add up in the buffer. Only the ratios
        // between notes matter, because normalise() sets the final level once everything is mixed.
        const double amp = 0.12 * n.velocity / 127.0;
        play_note(s, tune.programs[n.channel & 15], n.channel, n.key, tune.seconds(n.tick),
                  tune.seconds(n.length), amp);
    }
    s.normalise(0.8);
    return s;
}

}  // namespace soundgen
