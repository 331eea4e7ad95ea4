#pragma once
// The game's two tunes, the title's and the countryside's, as notes; each
// is written as a standard MIDI file and rendered by the synthesiser (the
// rendering becomes the MP3 version of the same tune).
#include <string>
#include <vector>

#include "tools/soundgen/synth.h"

namespace soundgen {

constexpr int DRUM_CHANNEL = 9;

struct Note {
    int tick = 0;
    int length = 0;  // in ticks
    int channel = 0;
    int key = 60;    // MIDI key number
    int velocity = 90;
};

struct Tune {
    int beats_per_minute = 100;
    int ticks_per_beat = 96;
    int programs[16] = {};  // the General MIDI instrument of each channel
    std::vector<Note> notes;

    int length_ticks() const;
    double seconds(int ticks) const { return ticks * 60.0 / (beats_per_minute * ticks_per_beat); }
};

// Slow and solemn, for the title screen.
Tune title_tune();
// Light and pastoral, for the countryside levels.
Tune country_tune();

// A format-0 standard MIDI file of the tune.
std::string midi_image(const Tune& tune);
// The tune played by the synthesiser, one turn of it.
Sound render(const Tune& tune);

}  // namespace soundgen
