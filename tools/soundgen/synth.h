#pragma once
// A small synthesiser for the game's generated sounds: tones, filtered
// noise and plucked strings mixed into a mono buffer of floats (-1..1), and
// the 16-bit PCM WAV image of such a buffer. No Allegro here.
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int RATE = 22050;

enum class Wave { Sine, Triangle, Square, Saw };

// How a part fades in and out: a linear attack, then an exponential decay
// (the level falls to 1/e every `decay` seconds; 0 keeps it level), and a
// short linear release at the end so that nothing clicks.
struct Envelope {
    double attack = 0.002;
    double decay = 0.0;
    double release = 0.01;
};

// A reproducible noise source (xorshift), -1..1.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    double next();

private:
    std::uint32_t state_;
};

class Sound {
public:
    explicit Sound(double seconds);
    double seconds() const { return static_cast<double>(pcm.size()) / RATE; }

    // A tone from `start` for `length` seconds whose pitch glides from f0
    // to f1 (exponentially), with an optional vibrato.
    void tone(double start, double length, double f0, double f1, Wave wave, double amp,
              Envelope env = {}, double vibrato_hz = 0, double vibrato_depth = 0);
    // Noise through a low-pass filter whose cut-off glides from c0 to c1 Hz;
    // `high_pass` keeps what the filter removes instead.
    void noise(double start, double length, double c0, double c1, double amp, std::uint32_t seed,
               Envelope env = {}, bool high_pass = false);
    // A plucked string (Karplus-Strong) at `freq`, dying away by itself.
    void pluck(double start, double length, double freq, double amp, std::uint32_t seed);
    // A short metallic strike: a few inharmonic partials decaying fast.
    void bell(double start, double length, double freq, double amp, double decay);

    // The whole buffer through a resonant band-pass around `freq` (a vowel
    // formant, a hollow body), mixed back at `mix`.
    void resonate(double freq, double q, double mix);
    // Amplitude wobble at `hz` between 1 - depth and 1.
    void tremolo(double hz, double depth);
    // Makes the end flow into the start, for samples that loop.
    void make_loop(double overlap);
    // Scales the loudest point to `peak`.
    void normalise(double peak);

    std::vector<float> pcm;
};

// The 16-bit mono PCM WAV file image of a sound.
std::string wav_image(const Sound& s);
bool write_file(const std::string& path, const std::string& bytes);

}  // namespace soundgen
