/*
 * Mixes sounds in a float buffer and packs them as a WAV file. tone(), noise() and pluck() add
 * parts on top of what is there, shaped by level() and cut at the buffer's end, while resonate(),
 * tremolo(), make_loop() and normalise() rework the whole buffer and so belong after the parts
 * they should affect. The buffer may exceed 1 in between; normalise() brings it back to a chosen
 * peak, and wav_image() clips whatever is still too loud.
 */
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace soundgen {

namespace {

constexpr double TWO_PI = 6.283185307179586;

// Cuts off fractions of a frame; negative times count as 0.
std::size_t frame_at(double seconds) {
    return seconds <= 0 ? 0 : static_cast<std::size_t>(seconds * RATE);
}

// The envelope's level `t` seconds into a part `length` long.
double level(const Envelope& e, double t, double length) {
    double v = 1.0;
    if (e.attack > 0 && t < e.attack) v = t / e.attack;
    // During the attack the max() holds the exponent at 0, so decay starts from full level. The
    // release then scales whatever level is left, and in a very short part it overlaps the attack.
    if (e.decay > 0) v *= std::exp(-std::max(0.0, t - e.attack) / e.decay);
    const double left = length - t;
    if (e.release > 0 && left < e.release) v *= std::max(0.0, left / e.release);
    return v;
}

// Phase counts cycles, not radians, and only its fraction matters. The triangle starts at -1,
// peaks at p = 0.5 and is back at 0 for p = 0.75.
double wave_value(Wave w, double phase) {
    const double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(TWO_PI * p);
        case Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        case Wave::Square: return p < 0.5 ? 1.0 : -1.0;
        case Wave::Saw: return 2 * p - 1;
    }
    return 0;
}

// The coefficient of a one-pole low-pass at `cutoff` Hz.
double one_pole(double cutoff) {
    // The upper limit, 9922.5 Hz, stays below half the sample rate and keeps the coefficient under
    // 1 (about 0.94).
    const double c = std::clamp(cutoff, 10.0, RATE * 0.45);
    return 1.0 - std::exp(-TWO_PI * c / RATE);
}

void put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}

void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}

}  // namespace

// A zero state would stay zero for good, which is why the constructor replaces a zero seed.
// Dividing by 2^31 maps the 32-bit state onto -1..1.
double Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

// Starts silent and fixes the length: later parts never extend the buffer.
Sound::Sound(double seconds) : pcm(frame_at(seconds), 0.0f) {}

void Sound::tone(double start, double length, double f0, double f1, Wave wave, double amp,
                 Envelope env, double vibrato_hz, double vibrato_depth) {
    const std::size_t first = frame_at(start);
    const std::size_t count = frame_at(length);
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < pcm.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        // Equal times give equal pitch ratios: a glide from 110 to 45 Hz passes about 70 Hz
        // halfway, not 77.5. Both frequencies must be above 0, even for a steady tone.
        double f = f0 * std::pow(f1 / f0, t / length);
        if (vibrato_hz > 0) f *= 1.0 + vibrato_depth * std::sin(TWO_PI * vibrato_hz * t);
        // Summing the phase frame by frame keeps the wave continuous while glide and vibrato
        // change the frequency.
        phase += f / RATE;
        pcm[first + i] += static_cast<float>(amp * level(env, t, length) * wave_value(wave, phase));
    }
}

void Sound::noise(double start, double length, double c0, double c1, double amp,
                  std::uint32_t seed, Envelope env, bool high_pass) {
    Noise n(seed);
    const std::size_t first = frame_at(start);
    const std::size_t count = frame_at(length);
    double low = 0, low2 = 0;
    for (std::size_t i = 0; i < count && first + i < pcm.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        // Recomputed each frame because the cut-off moves; c0 and c1 must be above 0.
        const double a = one_pole(c0 * std::pow(c1 / c0, t / length));
        const double x = n.next();
        low += a * (x - low);
        low2 += a * (low - low2);  // two poles: a softer, rounder noise
        const double v = high_pass ? x - low2 : low2 * 2.0;
        pcm[first + i] += static_cast<float>(amp * level(env, t, length) * v);
    }
}

void Sound::pluck(double start, double length, double freq, double amp, std::uint32_t seed) {
    Noise n(seed);
    // The delay line holds one cycle in whole frames, so pitch is approximate: 440 Hz gives 50
    // frames, which sounds at 441 Hz. At least two are needed for averaging neighbours.
    const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(RATE / freq));
    std::vector<double> line(period);
    for (double& v : line) v = n.next();
    const std::size_t first = frame_at(start);
    const std::size_t count = frame_at(length);
    Envelope env{0.0, 0.0, 0.02};
    for (std::size_t i = 0; i < count && first + i < pcm.size(); ++i) {
        const std::size_t k = i % period;
        const double v = line[k];
        // Averaging with the next frame wears down the high harmonics first, and 0.498 instead of
        // 0.5 loses a little more each round. High notes have shorter lines, go round more often
        // and fade sooner.
        line[k] = 0.498 * (v + line[(k + 1) % period]);
        pcm[first + i] += static_cast<float>(amp * level(env, static_cast<double>(i) / RATE, length) * v);
    }
}

void Sound::bell(double start, double length, double freq, double amp, double decay) {
    static const double partials[][2] = {{1.0, 1.0}, {2.76, 0.6}, {5.4, 0.35}, {8.93, 0.2}};
    // Higher partials fade faster: the one at 2.76 has a decay of about 0.54 * `decay`, the lowest
    // 1.5 * `decay`. A `decay` of 0 would hold them level instead.
    for (const auto& p : partials)
        tone(start, length, freq * p[0], freq * p[0], Wave::Sine, amp * p[1],
             Envelope{0.001, decay / p[0] * 1.5, 0.01});
}

void Sound::resonate(double freq, double q, double mix) {
    // A two-pole resonator (the usual biquad band-pass).
    const double w = TWO_PI * freq / RATE;
    const double alpha = std::sin(w) / (2 * q);
    const double b0 = alpha, b2 = -alpha;
    const double a0 = 1 + alpha, a1 = -2 * std::cos(w), a2 = 1 - alpha;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& s : pcm) {
        const double x = s;
        // The band-pass has gain 1 at `freq`, so with the factor 3 a mix of 0.5 doubles that
        // frequency. q must not be 0.
        const double y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        s = static_cast<float>((1 - mix) * x + mix * y * 3.0);
    }
}

void Sound::tremolo(double hz, double depth) {
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        // At depth 0.4 the factor swings between 0.6 and 1, starting at 0.8.
        pcm[i] *= static_cast<float>(1.0 - depth * 0.5 * (1 + std::sin(TWO_PI * hz * t)));
    }
}

void Sound::make_loop(double overlap) {
    // Limited to half the buffer so that the faded head and tail never overlap.
    const std::size_t n = std::min(frame_at(overlap), pcm.size() / 2);
    if (n == 0) return;
    // The last n frames fade into the first n, then leave the buffer.
    const std::size_t tail = pcm.size() - n;
    // Frame 0 becomes exactly the first tail frame, which used to follow the frame that now ends
    // the buffer, so the jump back is seamless. The sound gets shorter by the overlap.
    for (std::size_t i = 0; i < n; ++i) {
        const double f = static_cast<double>(i) / n;
        pcm[i] = static_cast<float>(pcm[i] * f + pcm[tail + i] * (1 - f));
    }
    pcm.resize(tail);
}

void Sound::normalise(double peak) {
    float top = 0;
    for (float s : pcm) top = std::max(top, std::fabs(s));
    // Silence stays as it is, avoiding a division by zero.
    if (top <= 0) return;
    const float k = static_cast<float>(peak / top);
    for (float& s : pcm) s *= k;
}

std::string wav_image(const Sound& s) {
    std::string pcm;
    pcm.reserve(s.pcm.size() * 2);
    for (float v : s.pcm) {
        // Clipping comes before scaling so that loud frames cannot wrap round. The mask keeps a
        // negative value's two's complement: -1 becomes 0xffff.
        const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        put16(pcm, static_cast<unsigned>(q) & 0xffff);
    }
    std::string out = "RIFF";
    // The 36 counts the header bytes after this field; the data size is needed here, so the
    // samples are packed first.
    put32(out, static_cast<std::uint32_t>(36 + pcm.size()));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, RATE);
    put32(out, RATE * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, static_cast<std::uint32_t>(pcm.size()));
    return out + pcm;
}

bool write_file(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose() comes first in the condition so that the file is closed even after a short write;
    // its own failure counts too, since buffered bytes may only be written then.
    return std::fclose(f) == 0 && ok;
}

}  // namespace soundgen
