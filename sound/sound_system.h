#pragma once
// The sound system: the effect samples behind the sound events 0 to 33, the
// spell and mount samples, the looping ambient sounds, and the music of the
// title and of each level, from MP3 files when there are some and from MIDI
// files otherwise. Every call is silent until init() has run, and a missing
// driver or file only silences the sound concerned.
#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "sound/sound_events.h"
#include "state/world_sound.h"

struct SAMPLE;
struct MIDI;
namespace audio {
struct Mp3Stream;
}

// A spell's or a mount's sample.
struct SoundEntry {
    std::string name;  // the file path
    SAMPLE* sample = nullptr;
    bool loaded = false;
    int id = -1;  // the spell number; -1 for a mount sound
};

constexpr int SOUND_MIDI_TRACKS = 10;
constexpr int SOUND_SHOT_SLOTS = 80;
constexpr std::size_t SOUND_MP3_MAX_BYTES = 20000000;
constexpr int MUSIC_KIND_MP3 = 1;
constexpr int MUSIC_KIND_MIDI = 2;

class SoundSystem : public WorldSound {
public:
    SoundSystem() = default;
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Starts the sound driver (a failure is logged and the game goes on
    // silent), loads the effect samples, the first MIDI tune and a sample for
    // every spell. Runs once, after the spells are loaded. Answers 0.
    int init();
    // The effect and music volumes of the client settings (0..255).
    int volume() const;
    int music_volume() const;

    // Sound event 0 to 33 at the effect volume, or that volume times a factor.
    void play(int event);
    void play_scaled(int event, float factor) override;
    void play_event(int event, int volume);
    // A spell's own sound (the cast sample when it has none).
    void play_spell_scaled(int spell, float factor);
    void play_spell_sound(int spell, int volume);
    void stop_spell_sound(int spell);
    // The looping samples of events 9 and 24 to 26.
    void stop_loop(int event) override;
    void adjust_loop(int event, float factor) override;
    void stop_ambient() override;
    // Allegro's volumes, the music stream's and the ambient loop's from the
    // settings, after the volume menu changed them.
    void apply_volumes();
    // Music track -1 (the intro) to 9, falling back to lower tracks down to
    // the intro when a track has no file. `force` plays even while the
    // setting `music` is off. A track already playing goes on undisturbed.
    void play_music(int track, bool force);
    void stop_music();
    // Feeds the MP3 stream; the main loop and the login loops call it every pass.
    void poll_mp3();
    // A sample for every mount's sound, after the mounts are loaded.
    void load_mount_sounds();
    float volume_by_distance(int x1, int y1, int x2, int y2) override;
    // The fire command's sample "sound/w%x.wav" of a weapon base code below
    // 80, loaded on first use, at the effect volume. False when there is none
    // to play (the caller then plays a sound event).
    bool play_shot(int base_code);
    // Frees every sample, tune and stream; the client calls it before
    // Allegro shuts down, and the client log gets what was played (see
    // play_summary). Every later call is silent.
    void release();
    // "samples started: NAME COUNT, ...; music started: FILE, ..." for
    // everything started since init, names in order.
    std::string play_summary() const;

    SAMPLE* samples[SOUND_SAMPLE_COUNT] = {};
    audio::Mp3Stream* mp3 = nullptr;
    std::vector<unsigned char> mp3_buffer;  // the MP3 file playing, at most SOUND_MP3_MAX_BYTES
    MIDI* midis[SOUND_MIDI_TRACKS] = {};
    MIDI* intro_midi = nullptr;
    std::string music_file;
    bool installed = false;
    std::list<SoundEntry> entries;  // newest first
    int music_kind = MUSIC_KIND_MP3;
    SAMPLE* shots[SOUND_SHOT_SLOTS] = {};
    // What the drivers were asked to play since init: how often each sample
    // file started, and each music file as it started.
    std::map<std::string, int> started_samples;
    std::vector<std::string> started_music;

private:
    void play_sample_at(SAMPLE* sample, const std::string& name, int volume, bool loop);
    bool try_mp3(const std::string& path);
    bool try_midi(const std::string& path, int track);
    void stop_midi_tune();
    void free_samples();

    bool shot_tried_[SOUND_SHOT_SLOTS] = {};
    bool midi_playing_ = false;
};

extern SoundSystem sound_system;
