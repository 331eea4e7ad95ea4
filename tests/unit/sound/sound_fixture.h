#pragma once
// The fixture of the sound system tests: a sound system of its own over a
// game folder holding a few of the effect samples.
#include <allegro.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/support/temp_folder.h"
#include "core/config_file.h"
#include "data/mounts.h"
#include "data/spells.h"
#include "sound/sound_system.h"
#include "tests/support/sound_files.h"

// The volume of the voice playing `sample`, -1 when none plays it.
inline int playing_volume(SAMPLE* sample) {
    if (!sample) return -1;
    for (int v = 0; v < 256; ++v)
        if (voice_check(v) == sample) return voice_get_volume(v);
    return -1;
}

// The settings and data tables the sound system reads are put back afterwards.
class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensure_allegro();
        saved_cfg_ = client_cfg.values;
        saved_spells_ = spells.records;
        mkdir("sound", 0755);
        for (const char* f : {"sound/sword1.wav", "sound/sword2.wav", "sound/sword3.wav",
                              "sound/cast.wav", "sound/quake.wav", "sound/clock.wav",
                              "sound/fountain.wav", "sound/whit1.wav", "sound/whit2.wav",
                              "sound/whit3.wav", "sound/scratch.wav"})
            write_wav(f);
        write_bytes("sound/miss.wav", "RIFF, but nothing after it");
        client_cfg.set_int("volume", 200);
        client_cfg.set_int("music_volume", 100);
        client_cfg.set_int("music", 1);
        client_cfg.set_int("mute", 0);
    }
    void TearDown() override {
        s.release();
        client_cfg.values = saved_cfg_;
        spells.records = saved_spells_;
        g_mounts.records.clear();
    }

    InTempFolder in_;
    SoundSystem s;
    std::map<std::string, std::string> saved_cfg_;
    std::vector<SpellInfo> saved_spells_;
};

