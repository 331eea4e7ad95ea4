// MIDI music on Allegro's software MIDI player with the installed patch
// set, as the game folder indexes it. Each case runs in a process of its
// own (Allegro's sound starts once per process), with its own home folder
// whose ALSA settings send the sound to the null device.
#include <allegro.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/config_file.h"
#include "sound/sound_system.h"
#include "tests/support/temp_folder.h"
#include "tools/soundgen/music.h"
#include "tools/soundgen/patches.h"
#include "tools/soundgen/synth.h"

namespace {

const char* const PATCH_SET = "/etc/timidity/freepats.cfg";

enum Outcome { PLAYED_WITH_PATCHES = 10, PLAYED_WITHOUT_DIGMID, NO_DRIVER, NO_MUSIC, NO_NOTES, WRONG_DRIVER };

bool patch_set_installed() { return access(PATCH_SET, R_OK) == 0; }

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The game folder of one case: the level tune, the patch index when
// wanted, and a home whose Allegro settings may name patches of its own.
void prepare(bool index, const std::string& user_patches) {
    mkdir("sound", 0755);
    mkdir("home", 0755);
    soundgen::write_file("sound/0.mid", soundgen::midi_image(soundgen::country_tune()));
    if (index) soundgen::write_file(SOUND_PATCH_INDEX_FILE, soundgen::digmid_index(read_all(PATCH_SET)));
    soundgen::write_file("home/.asoundrc", "pcm.!default { type null }\n");
    if (!user_patches.empty())
        soundgen::write_file("home/.allegrorc", "[sound]\npatches = " + user_patches + "\n");
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) _exit(99);
    setenv("HOME", (std::string(cwd) + "/home").c_str(), 1);
    unsetenv("ULTRADIR");
}

// Starts the sound system as the client does, plays the level's tune for
// a moment and tells how it went.
[[noreturn]] void play_level_tune(bool want_digmid) {
    set_uformat(U_ASCII);
    if (allegro_init() != 0) _exit(NO_DRIVER);
    install_timer();
    client_cfg.set_int("music", 1);
    client_cfg.set_int("music_volume", 200);
    SoundSystem s;
    s.init();
    if (!digi_driver || digi_driver->id == DIGI_NONE) _exit(NO_DRIVER);
    const bool digmid = midi_driver && midi_driver->id == MIDI_DIGMID;
    if (digmid != want_digmid) _exit(WRONG_DRIVER);
    s.play_music(0, false);
    if (s.music_file != "sound/0.mid") _exit(NO_MUSIC);
    // The player moves on, and with patches its notes sound as voices.
    int voices = 0;
    for (int i = 0; i < 40 && voices == 0; ++i) {
        rest(25);
        for (int v = 0; v < 256; ++v)
            if (voice_check(v)) ++voices;
    }
    const bool moving = midi_pos > 0;
    s.play(2);  // play goes on
    s.release();
    if (!moving) _exit(NO_MUSIC);
    if (want_digmid && voices == 0) _exit(NO_NOTES);
    _exit(want_digmid ? PLAYED_WITH_PATCHES : PLAYED_WITHOUT_DIGMID);
}

TEST(MidiPatches, TheInstalledPatchSetPlaysTheTune) {
    if (!patch_set_installed()) GTEST_SKIP() << "no MIDI patch set in " << PATCH_SET;
    InTempFolder in;
    EXPECT_EXIT(
        {
            prepare(true, "");
            play_level_tune(true);
        },
        ::testing::ExitedWithCode(PLAYED_WITH_PATCHES), "");
}

TEST(MidiPatches, WithoutPatchesTheMusicGoesOnSilently) {
    InTempFolder in;
    EXPECT_EXIT(
        {
            prepare(false, "");
            play_level_tune(false);
        },
        ::testing::ExitedWithCode(PLAYED_WITHOUT_DIGMID), "");
}

TEST(MidiPatches, TheUsersOwnPatchSettingWins) {
    if (!patch_set_installed()) GTEST_SKIP() << "no MIDI patch set in " << PATCH_SET;
    InTempFolder in;
    EXPECT_EXIT(
        {
            prepare(true, "/nonexistent/patches/default.cfg");
            play_level_tune(false);
        },
        ::testing::ExitedWithCode(PLAYED_WITHOUT_DIGMID), "");
}

}  // namespace
