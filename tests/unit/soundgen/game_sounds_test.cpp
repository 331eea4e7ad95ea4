// The generated sound folder against what the client really loads: the
// sound system's own start-up over the fixture's data finds every sample,
// spell and mount sound and every music track, and the samples are short,
// audible and told apart.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/mounts.h"
#include "data/spells.h"
#include "sound/mp3_decoder.h"
#include "sound/sound_system.h"
#include "tests/support/temp_folder.h"
#include "tests/support/sound_files.h"
#include "tools/soundgen/effects.h"
#include "tools/soundgen/game_sounds.h"

namespace {

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool lame_installed() { return std::system("command -v lame >/dev/null 2>&1") == 0; }

// A sound folder made by the generator from the fixture's data files, in a
// temporary working folder; the client's tables hold the same data.
class GeneratedSounds : public ::testing::Test {
protected:
    void SetUp() override {
        ensure_allegro();
        saved_spells_ = spells.records;
        saved_mounts_ = g_mounts.records;
        mkdir("sound", 0755);
        mkdir("wav", 0755);
        std::string error;
        ASSERT_TRUE(soundgen::write_game_sounds("sound", TESK_TEST_DATA_DIR, "wav", error)) << error;
        spells.load(TESK_TEST_DATA_DIR);
        g_mounts.records.clear();
        ASSERT_GT(g_mounts.load(TESK_TEST_DATA_DIR), 0);
    }
    void TearDown() override {
        s.release();
        spells.records = saved_spells_;
        g_mounts.records = saved_mounts_;
    }

    InTempFolder in_;
    SoundSystem s;
    std::vector<SpellInfo> saved_spells_;
    std::map<std::int32_t, MountInfo> saved_mounts_;
};

TEST_F(GeneratedSounds, TheClientFindsEverySampleItLoads) {
    ASSERT_EQ(s.init(), 0);
    for (int slot = 0; slot < SOUND_SAMPLE_COUNT; ++slot)
        EXPECT_NE(s.samples[slot], nullptr) << SOUND_SAMPLE_FILES[slot];
    int spell_sounds = 0;
    for (const SoundEntry& e : s.entries) {
        if (spells.records[static_cast<std::size_t>(e.id)].name.empty()) continue;  // no spell
        EXPECT_TRUE(e.loaded) << e.name;
        ++spell_sounds;
    }
    EXPECT_GE(spell_sounds, 10);
    s.load_mount_sounds();
    bool horse = false;
    for (const SoundEntry& e : s.entries)
        if (e.id == -1) {
            EXPECT_TRUE(e.loaded) << e.name;
            horse = horse || e.name == "sound/horse.wav";
        }
    EXPECT_TRUE(horse);
}

TEST_F(GeneratedSounds, EveryMusicTrackPlaysFromItsOwnFile) {
    ASSERT_EQ(s.init(), 0);
    EXPECT_NE(s.midis[0], nullptr);  // the tune kept loaded from the start
    // MIDI only: the title and the level track each from their own file,
    // not by falling back.
    s.play_music(-1, true);
    EXPECT_EQ(s.music_file, "sound/intro.mid");
    s.play_music(0, true);
    EXPECT_EQ(s.music_file, "sound/0.mid");
    EXPECT_EQ(s.music_kind, MUSIC_KIND_MIDI);

    if (!lame_installed()) GTEST_SKIP() << "no lame: the MP3 music is not made";
    for (const char* track : {"intro", "0"}) {
        const std::string cmd = std::string("lame --quiet -b 64 wav/") + track + ".wav sound/" + track + ".mp3";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    s.play_music(0, true);
    EXPECT_EQ(s.music_file, "sound/0.mp3");
    EXPECT_NE(s.mp3, nullptr);
    // The stream holds the tune: a while into it the decoder gives sound.
    const std::string image = read_all("sound/intro.mp3");
    audio::Mp3Decoder dec;
    ASSERT_TRUE(dec.open(image.data(), image.size()));
    std::vector<std::int16_t> pcm(2 * 44100);
    ASSERT_EQ(dec.read(pcm.data(), 44100, false), 44100u);
    int loudest = 0;
    for (std::int16_t v : pcm) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    EXPECT_GT(loudest, 4000);
}

TEST_F(GeneratedSounds, SamplesAreShortAudibleAndToldApart) {
    std::set<std::string> effect_images;
    for (const soundgen::SampleName& name : soundgen::sample_names(TESK_TEST_DATA_DIR)) {
        const std::string path = "sound/" + name.file;
        SAMPLE* sample = load_sample(path.c_str());
        ASSERT_NE(sample, nullptr) << path;
        const double seconds = static_cast<double>(sample->len) / sample->freq;
        const bool loop = soundgen::is_loop_sound(name.file);
        EXPECT_GT(seconds, 0.05) << path;
        EXPECT_LT(seconds, loop ? 2.0 : 1.0) << path;
        ASSERT_EQ(sample->bits, 16);
        const auto* data = static_cast<const std::uint16_t*>(sample->data);
        int loudest = 0;
        for (unsigned long i = 0; i < sample->len; ++i)
            loudest = std::max(loudest, std::abs(static_cast<int>(data[i]) - 0x8000));
        EXPECT_GT(loudest, 12000) << path;
        if (loop) {
            // A loop's end runs into its start without a click: the step
            // across the seam is no larger than the steps inside.
            auto step = [data](unsigned long a, unsigned long b) {
                return std::abs(static_cast<int>(data[a]) - static_cast<int>(data[b]));
            };
            int inner = 0;
            for (unsigned long i = 1; i < sample->len; ++i) inner = std::max(inner, step(i - 1, i));
            EXPECT_LE(step(sample->len - 1, 0), inner) << path;
        }
        destroy_sample(sample);
        if (name.what.empty()) effect_images.insert(read_all(path));
    }
    // Each effect sample, numbered variants included, sounds different.
    EXPECT_EQ(effect_images.size(), static_cast<std::size_t>(SOUND_SAMPLE_COUNT));
}

TEST(SpellSounds, TellWhatTheSpellDoes) {
    // Spells of one kind share a sound, spells of different kinds do not.
    auto image = [](const char* file, const char* what) {
        return soundgen::wav_image(soundgen::effect_sound(file, what));
    };
    EXPECT_EQ(image("sp_a.wav", "fireball"), image("sp_b.wav", "flame_wave"));
    EXPECT_EQ(image("sp_c.wav", "fireball"), image("fireball.wav", ""));
    EXPECT_NE(image("sp_a.wav", "fireball"), image("sp_d.wav", "heal"));
    EXPECT_NE(image("sp_e.wav", "wisp"), image("sp_f.wav", "light"));
    EXPECT_EQ(image("ride.wav", "Horse"), image("x.wav", "pony"));
}

}  // namespace
