/*
 * Builds small WAV and MIDI images byte by byte in memory and writes each to disk in one go. An
 * MP3 starts as a WAV image of a sine, which goes to a temporary file for the external encoder to
 * convert. The WAV header and the 16-bit samples pass through put16 and put32, which emit the low
 * byte first, so the files come out the same whatever the host's byte order.
 */
#include "tests/support/sound_files.h"

#include <allegro.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

void put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}

void put32(std::string& s, unsigned long v) {
    put16(s, static_cast<unsigned>(v & 0xffff));
    put16(s, static_cast<unsigned>((v >> 16) & 0xffff));
}

std::string wav_image(int rate, int bits, int channels, const std::string& pcm) {
    std::string s = "RIFF";
    // The RIFF size leaves out its own 8 leading bytes: 4 for "WAVE", 24 for the format chunk and
    // 8 for the data chunk's header make 36.
    put32(s, 36 + pcm.size());
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, static_cast<unsigned>(channels));
    put32(s, static_cast<unsigned long>(rate));
    // Bytes per second: 44100 Hz, 2 channels and 16 bits give 176400.
    put32(s, static_cast<unsigned long>(rate) * channels * bits / 8);
    put16(s, static_cast<unsigned>(channels * bits / 8));
    put16(s, static_cast<unsigned>(bits));
    s += "data";
    put32(s, pcm.size());
    return s + pcm;
}

}  // namespace

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

void write_wav(const std::string& path, int frames) {
    std::string pcm;
    for (int i = 0; i < frames; ++i) pcm += static_cast<char>(i % 2 ? 0xa0 : 0x60);
    write_bytes(path, wav_image(11025, 8, 1, pcm));
}

void write_midi(const std::string& path) {
    // The explicit length is needed because the bytes include zeros, at which a plain C string
    // would end.
    const std::string track = std::string("\x00\x90\x3c\x40\x60\x80\x3c\x00\x00\xff\x2f\x00", 12);
    std::string s = "MThd";
    s += std::string("\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 10);
    s += "MTrk";
    s += std::string("\x00\x00\x00", 3) + static_cast<char>(track.size());
    write_bytes(path, s + track);
}

bool make_mp3(const std::string& mp3_path, double seconds, int amplitude, int channels) {
    if (std::system("command -v lame >/dev/null 2>&1") != 0) return false;
    const int rate = 44100;
    const int frames = static_cast<int>(seconds * rate);
    std::string pcm;
    for (int i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2 * M_PI * 440.0 * i / rate);
        // Going through int first gives a negative sample its two's complement bits, so -1 is
        // stored as 0xffff; every channel gets the same value.
        for (int c = 0; c < channels; ++c) put16(pcm, static_cast<unsigned>(static_cast<int>(v)) & 0xffff);
    }
    const std::string wav_path = mp3_path + ".wav";
    write_bytes(wav_path, wav_image(rate, 16, channels, pcm));
    const std::string cmd = "lame --quiet -b 128 " + std::string(channels == 1 ? "-m m " : "") +
                            "'" + wav_path + "' '" + mp3_path + "'";
    const bool ok = std::system(cmd.c_str()) == 0;
    // The intermediate WAV goes away whether or not the encoder succeeded.
    std::remove(wav_path.c_str());
    return ok;
}
