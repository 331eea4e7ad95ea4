/*
 * Plays effects, spell sounds and music through Allegro and an MP3 stream, and owns all the
 * samples and tunes it loads. init() fills the tables, the play calls work out a volume and end in
 * play_sample_at(), and release() logs and frees everything. Music goes through play_music(),
 * which tries an MP3 and then a MIDI file for each track; music_file remembers what is playing, so
 * a repeated request changes nothing. The `installed` flag gates the play calls, and the MP3
 * stream reads from mp3_buffer, so the two must be replaced together.
 */
#include "sound/sound_system.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>

#include "core/config_file.h"
#include "core/log.h"
#include "core/numeric.h"
#include "data/mounts.h"
#include "data/sound_name.h"
#include "data/spells.h"
#include "sound/mp3_stream.h"
#include "state/cmap.h"
#include "state/truncate.h"
#include "state/view_radius.h"

namespace {

constexpr int PAN_CENTRE = 127;
constexpr int MP3_PAN = 128;
constexpr int SAME_PITCH = 1000;
constexpr int MP3_BUFFER_BYTES = 65536;
constexpr int SPELL_SCAN = 256;

// Callers may pass more than Allegro's 0 to 255: event 15 plays its first sample at one and a half
// times the volume, so 255 becomes 382 before it is cut back.
int clamp_volume(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Allegro's MIDI player runs on a timer; without a system driver (the
// headless tests) starting it would install a timer that cannot run.
bool midi_player_usable() { return system_driver && system_driver->id != SYSTEM_NONE; }

bool readable_file(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// Allegro's software MIDI player needs instrument patches, which Allegro
// looks for only in places of its own. Unless the user's Allegro settings
// or ULTRADIR name a patch set, the game folder's index of the installed
// one is used.
void use_game_midi_patches() {
    // A patch set chosen in the configuration or the environment wins, and nothing is overridden
    // then.
    if (get_config_string("sound", "patches", nullptr) || std::getenv("ULTRADIR")) return;
    if (!readable_file(SOUND_PATCH_INDEX_FILE)) return;
    static const std::string cfg = std::string("[sound]\npatches = ") + SOUND_PATCH_INDEX_FILE + "\n";
    override_config_data(cfg.c_str(), static_cast<int>(cfg.size()));
}

}  // namespace

int SoundSystem::init() {
    // Frees what an earlier run loaded, so that calling init() again does not leak samples or
    // double the entries.
    free_samples();
    // Set before the driver is tried and left set when it fails, so loading and the later calls
    // take the same path with or without sound hardware.
    installed = true;
    // Has to come before install_sound(), which chooses the MIDI driver and reads the
    // configuration for it.
    use_game_midi_patches();
    if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) != 0) writelog("sound init error\n");

    for (int i = 0; i < SOUND_SAMPLE_COUNT; ++i) samples[i] = load_sample(SOUND_SAMPLE_FILES[i]);
    midis[0] = load_midi(SOUND_FIRST_TUNE_FILE);

    const int n = spells.get_num_spells();
    for (int id = 0; id < n; ++id) {
        SoundEntry e;
        // A spell without a file name still gets an entry, with no sample and `loaded` false;
        // play_spell_sound() passes over it and uses the cast sample.
        e.name = spells.get_wav_name(id);
        e.sample = e.name.empty() ? nullptr : load_sample(e.name.c_str());
        e.loaded = e.sample != nullptr;
        e.id = id;
        entries.push_front(std::move(e));
    }

    music_file.clear();
    mp3 = nullptr;
    // Minus one in both fields means that no ambient loop is active; apply_volumes() tests the
    // event for it.
    ambient_factor = -1.0f;
    ambient_event = -1;
    music_kind = MUSIC_KIND_MP3;
    started_samples.clear();
    started_music.clear();
    return 0;
}

int SoundSystem::volume() const {
    return volume_setting(client_cfg.get_int("volume"), client_cfg.get_int("mute"));
}

int SoundSystem::music_volume() const {
    return volume_setting(client_cfg.get_int("music_volume"), client_cfg.get_int("mute"));
}

void SoundSystem::play_sample_at(SAMPLE* sample, const std::string& name, int vol, bool loop) {
    if (!sample) return;
    // play_sample() answers a negative number when no voice could be had, so only samples that
    // really started are counted for play_summary().
    if (play_sample(sample, clamp_volume(vol), PAN_CENTRE, SAME_PITCH, loop ? 1 : 0) >= 0)
        ++started_samples[name];
}

void SoundSystem::play(int event) { play_event(event, volume()); }

void SoundSystem::play_scaled(int event, float factor) {
    play_event(event, trunc_int(static_cast<double>(volume()) * factor));
}

void SoundSystem::play_event(int event, int vol) {
    if (!installed) return;
    // The second callback guards the array bound as well as the null pointer. An empty slot in the
    // finished plan is harmless, since play_sample_at() returns on a null sample.
    const EventPlan plan = plan_sound_event(
        event, vol, [](int n) { return rand_below(n); },
        [this](int slot) { return slot >= 0 && slot < SOUND_SAMPLE_COUNT && samples[slot]; });
    for (int i = 0; i < plan.count; ++i) {
        const SamplePlay& p = plan.plays[i];
        if (p.slot >= 0 && p.slot < SOUND_SAMPLE_COUNT)
            play_sample_at(samples[p.slot], SOUND_SAMPLE_FILES[p.slot], p.volume, p.loop);
    }
}

void SoundSystem::play_spell_scaled(int spell, float factor) {
    play_spell_sound(spell, trunc_int(static_cast<double>(volume()) * factor));
}

void SoundSystem::play_spell_sound(int spell, int vol) {
    if (!installed) return;
    // All exclusive sounds are stopped before the new one starts, this spell's own included, so
    // casting it again restarts it rather than layering it. Spell numbers from SPELL_SCAN up are
    // not searched.
    if (is_exclusive_sound_name(spells.get_wav_name(spell))) {
        for (int other = 0; other < SPELL_SCAN; ++other)
            if (is_exclusive_sound_name(spells.get_wav_name(other))) stop_spell_sound(other);
    }
    // Only entries with a loaded sample match, so a spell whose file is missing falls through to
    // the cast sample below.
    for (const SoundEntry& e : entries) {
        if (e.loaded && e.id == spell) {
            play_sample_at(e.sample, e.name, vol, false);
            return;
        }
    }
    play_sample_at(samples[SOUND_SLOT_CAST], SOUND_SAMPLE_FILES[SOUND_SLOT_CAST], vol, false);
}

void SoundSystem::stop_spell_sound(int spell) {
    for (const SoundEntry& e : entries) {
        if (e.loaded && e.id == spell) {
            if (e.sample) stop_sample(e.sample);
            return;
        }
    }
}

void SoundSystem::stop_loop(int event) {
    if (!installed) return;
    const int slot = loop_slot(event);
    if (slot >= 0 && samples[slot]) stop_sample(samples[slot]);
}

// Changes the volume of the sample in place, so the loop goes on from where it is. The final 1
// keeps it looping.
void SoundSystem::adjust_loop(int event, float factor) {
    if (!installed) return;
    const int slot = loop_slot(event);
    if (slot < 0 || !samples[slot]) return;
    adjust_sample(samples[slot], clamp_volume(trunc_int(static_cast<double>(volume()) * factor)),
                  PAN_CENTRE, SAME_PITCH, 1);
}

// Stops all three ambient loops without asking which one is active, then clears the markers so
// that apply_volumes() leaves them alone.
void SoundSystem::stop_ambient() {
    stop_loop(24);
    stop_loop(25);
    stop_loop(26);
    ambient_factor = -1.0f;
    ambient_event = -1;
}

void SoundSystem::apply_volumes() {
    // The digital side stays at full because each effect already carries its own volume; scaling
    // here as well would apply the setting twice. The MIDI side has no such volume per tune and
    // gets the setting here.
    if (installed) set_volume(255, music_volume());
    if (mp3) audio::almp3_adjust_mp3(mp3, music_volume(), MP3_PAN, SAME_PITCH, true);
    if (ambient_event != -1) adjust_loop(ambient_event, ambient_factor);
}

void SoundSystem::stop_midi_tune() {
    if (midi_playing_ && midi_player_usable()) stop_midi();
    midi_playing_ = false;
}

bool SoundSystem::try_mp3(const std::string& path) {
    // The file is opened before anything is stopped, so a missing MP3 leaves the current music
    // playing.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // The old stream goes first: it was created on mp3_buffer, which is overwritten and perhaps
    // reallocated below.
    audio::almp3_destroy_mp3(mp3);
    mp3 = nullptr;
    stop_midi_tune();
    // A larger file plays only its first SOUND_MP3_MAX_BYTES.
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    std::rewind(f);
    // A failed seek or an empty file gives 0 bytes, and nothing is read.
    const std::size_t want = size <= 0 ? 0
                             : static_cast<unsigned long>(size) > SOUND_MP3_MAX_BYTES
                                 ? SOUND_MP3_MAX_BYTES
                                 : static_cast<std::size_t>(size);
    mp3_buffer.assign(want, 0);
    const std::size_t got = want ? std::fread(mp3_buffer.data(), 1, want, f) : 0;
    std::fclose(f);
    // After a short read the buffer shrinks to the bytes that arrived, so the decoder is not
    // handed the zero filling.
    mp3_buffer.resize(got);
    mp3 = audio::almp3_create_mp3(mp3_buffer.data(), mp3_buffer.size());
    if (!mp3) return false;
    audio::almp3_play_ex_mp3(mp3, MP3_BUFFER_BYTES, music_volume(), MP3_PAN, SAME_PITCH, true);
    music_kind = MUSIC_KIND_MP3;
    music_file = path;
    started_music.push_back(path);
    return true;
}

// Like try_mp3(), leaves the current music alone when the file cannot be read. A tune is loaded
// once per track and kept until free_samples(); track 0 finds the one init() already put in
// midis[0].
bool SoundSystem::try_midi(const std::string& path, int track) {
    if (!readable_file(path)) return false;
    music_kind = MUSIC_KIND_MIDI;
    audio::almp3_destroy_mp3(mp3);
    mp3 = nullptr;
    stop_midi_tune();
    MIDI*& cached = track == -1 ? intro_midi : midis[track];
    if (!cached) cached = load_midi(path.c_str());
    if (!cached) return false;
    // Without a usable player the tune still counts as started, so play_music() does not fall back
    // further and the summary lists it.
    if (midi_player_usable()) {
        play_midi(cached, 1);
        midi_playing_ = true;
    }
    music_file = path;
    started_music.push_back(path);
    return true;
}

void SoundSystem::play_music(int track, bool force) {
    if (!installed) return;
    if (client_cfg.get_int("music") == 0 && !force) return;
    // Tracks index midis[], with -1 standing for the separate intro tune, so the range is checked
    // before any lookup.
    if (track < -1 || track >= SOUND_MIDI_TRACKS) return;
    // Track 1 without files is searched as 1.mp3, 1.mid, 0.mp3, 0.mid, intro.mp3, intro.mid. The
    // name is compared before each attempt, so falling back to the tune already playing does not
    // restart it.
    for (int n = track; n >= -1; --n) {
        const std::string name = music_track_name(n);
        const std::string mp3_path = "sound/" + name + ".mp3";
        if (mp3_path == music_file) return;
        if (try_mp3(mp3_path)) return;
        const std::string midi_path = "sound/" + name + ".mid";
        if (midi_path == music_file) return;
        if (try_midi(midi_path, n)) return;
    }
    // Forgets the name so that a later request tries the files again.
    music_file.clear();
}

void SoundSystem::stop_music() {
    stop_midi_tune();
    audio::almp3_destroy_mp3(mp3);
    mp3 = nullptr;
    music_file.clear();
}

void SoundSystem::poll_mp3() {
    if (music_kind == MUSIC_KIND_MP3 && mp3) audio::almp3_poll_mp3(mp3);
}

void SoundSystem::load_mount_sounds() {
    std::vector<std::string> names;
    g_mounts.get_sound_names(names);
    for (const std::string& name : names) {
        // The name becomes part of a file path, so only names that pass this test are used.
        if (!data::is_plain_sound_name(name)) continue;
        const std::string path = "sound/" + name;
        // Every data reload names the same sounds again: a sample already
        // held is not loaded a second time.
        bool held = false;
        // The comparison ignores `loaded`, so a file that failed to load is not tried again on the
        // next reload either.
        for (const SoundEntry& e : entries)
            if (e.id == -1 && e.name == path) held = true;
        if (held) continue;
        SoundEntry e;
        e.name = path;
        e.sample = load_sample(path.c_str());
        e.loaded = e.sample != nullptr;
        e.id = -1;
        entries.push_front(std::move(e));
    }
}

float SoundSystem::volume_by_distance(int x1, int y1, int x2, int y2) {
    // Wrapping is passed on only with a positive width, since the measure across the seam shifts x
    // by that width.
    return distance_factor(x1, y1, x2, y2, cmap.type == MAPTYPE_WRAPPING && cmap.width > 0, cmap.width, view_radius);
}

bool SoundSystem::play_shot(int base_code) {
    if (!installed || base_code < 0 || base_code >= SOUND_SHOT_SLOTS) return false;
    char path[32];
    // The code is written in hexadecimal: base code 31 reads "sound/w1f.wav".
    std::snprintf(path, sizeof path, "sound/w%x.wav", static_cast<unsigned>(base_code));
    if (!shot_tried_[base_code]) {
        // Marked as tried whether or not the load succeeds, so a weapon without a file costs one
        // disk access rather than one per shot.
        shot_tried_[base_code] = true;
        shots[base_code] = load_sample(path);
    }
    if (!shots[base_code]) return false;
    play_sample_at(shots[base_code], path, volume(), false);
    return true;
}

void SoundSystem::free_samples() {
    // Music stops before the tunes and the buffer it plays from are freed.
    stop_music();
    // Taken by reference so that the null is written back into the array; a second call then finds
    // nothing to free.
    for (SAMPLE*& s : samples) {
        if (s) destroy_sample(s);
        s = nullptr;
    }
    for (SAMPLE*& s : shots) {
        if (s) destroy_sample(s);
        s = nullptr;
    }
    // Cleared along with the samples, or play_shot() would not load them again after another
    // init().
    for (bool& t : shot_tried_) t = false;
    for (SoundEntry& e : entries) {
        if (e.sample) destroy_sample(e.sample);
        e.sample = nullptr;
        e.loaded = false;
    }
    entries.clear();
    for (MIDI*& m : midis) {
        if (m) destroy_midi(m);
        m = nullptr;
    }
    if (intro_midi) destroy_midi(intro_midi);
    intro_midi = nullptr;
    mp3_buffer.clear();
    // clear() alone keeps the capacity, which can be as much as SOUND_MP3_MAX_BYTES.
    mp3_buffer.shrink_to_fit();
}

std::string SoundSystem::play_summary() const {
    std::string text = "samples started:";
    // The separator starts as a space and turns into a comma after the first item, giving "samples
    // started: sound/miss.wav 2, sound/step1.wav 5".
    const char* sep = " ";
    for (const auto& s : started_samples) {
        text += sep + s.first + " " + std::to_string(s.second);
        sep = ", ";
    }
    if (started_samples.empty()) text += " none";
    text += "; music started:";
    sep = " ";
    for (const std::string& m : started_music) {
        text += sep + m;
        sep = ", ";
    }
    if (started_music.empty()) text += " none";
    return text;
}

void SoundSystem::release() {
    // The log line is written while the flag is still set, so a second release() logs nothing.
    if (installed) {
        auto name = [](const char* n) { return n && *n ? n : "none"; };
        writelog("sound on %s, music on %s: %s", name(digi_driver ? digi_driver->ascii_name : nullptr),
                 name(midi_driver ? midi_driver->ascii_name : nullptr), play_summary().c_str());
    }
    free_samples();
    ambient_event = -1;
    ambient_factor = -1.0f;
    installed = false;
}
