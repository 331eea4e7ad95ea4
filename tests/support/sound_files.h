#pragma once
// Small sound files written by the tests: PCM WAVs, a MIDI tune, and MP3s
// made with the "lame" encoder when it is installed.
#include <string>

// An 8-bit mono WAV of `frames` samples at 11025 Hz (long enough by default
// to be still playing when a test looks).
void write_wav(const std::string& path, int frames = 4 * 11025);
// A format-0 MIDI file of one note.
void write_midi(const std::string& path);
void write_bytes(const std::string& path, const std::string& bytes);

// 16-bit WAV of a sine (amplitude 0 for silence) at 44100 Hz, then encoded
// to `mp3_path` by lame. False when lame is missing or fails.
bool make_mp3(const std::string& mp3_path, double seconds, int amplitude, int channels);

// Allegro and its sound, once per test program: the headless system driver
// with the silent sound driver, or (under a virtual X server) the real one
// with ALSA's null device.
void ensure_allegro();
