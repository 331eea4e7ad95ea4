// Runs with a real mixing driver (ALSA's null device), whose voices play and
// whose streams drain, so what plays and how loud can be checked.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/file_text.h"
#include "sound/mp3_stream.h"
#include "sound_fixture.h"

namespace {

TEST_F(SoundSystemTest, LoopsFollowTheVolumesAndStayStopped) {
    ASSERT_EQ(s.init(), 0);
    s.play_scaled(24, 0.5f);
    EXPECT_EQ(playing_volume(s.samples[41]), 100);
    s.ambient_event = 24;
    s.ambient_factor = 0.5f;

    // A volume change re-applies the playing loop's volume.
    client_cfg.set_int("volume", 150);
    s.apply_volumes();
    EXPECT_EQ(playing_volume(s.samples[41]), 75);
    client_cfg.set_int("mute", 1);
    s.apply_volumes();
    EXPECT_EQ(playing_volume(s.samples[41]), 0);
    client_cfg.set_int("mute", 0);

    s.play(9);
    EXPECT_EQ(playing_volume(s.samples[21]), 150);
    s.stop_loop(9);
    EXPECT_EQ(playing_volume(s.samples[21]), -1);

    s.stop_ambient();
    EXPECT_EQ(playing_volume(s.samples[41]), -1);
    EXPECT_EQ(s.ambient_event, -1);
    EXPECT_EQ(s.ambient_factor, -1.0f);
    s.apply_volumes();
    EXPECT_EQ(playing_volume(s.samples[41]), -1);
}

TEST_F(SoundSystemTest, EffectVolumes) {
    ASSERT_EQ(s.init(), 0);
    struct Case {
        int setting, mute, expected;
    };
    const Case cases[] = {{300, 0, 255}, {200, 1, 0}, {77, 0, 77}};
    for (const Case& c : cases) {
        client_cfg.set_int("volume", c.setting);
        client_cfg.set_int("mute", c.mute);
        s.play(3);  // the cast sample
        EXPECT_EQ(playing_volume(s.samples[8]), c.expected) << c.setting;
        stop_sample(s.samples[8]);
    }
    // The whip at 101: a crack at 151, the scratch at 50.
    client_cfg.set_int("volume", 101);
    client_cfg.set_int("mute", 0);
    s.play(15);
    EXPECT_EQ(playing_volume(s.samples[31]), 50);
    int cracks = 0;
    for (int slot = 28; slot <= 30; ++slot)
        if (playing_volume(s.samples[slot]) == 151) ++cracks;
    EXPECT_EQ(cracks, 1);
}

TEST_F(SoundSystemTest, KeepsCountOfWhatStarted) {
    write_midi("sound/intro.mid");
    ASSERT_EQ(s.init(), 0);
    s.play(0);  // one of the three sword samples
    s.play(3);
    s.play(3);
    s.play(2);  // no step samples here: nothing starts
    s.play_music(-1, true);
    int swords = 0;
    for (const auto& started : s.started_samples)
        if (started.first.rfind("sound/sword", 0) == 0) swords += started.second;
    EXPECT_EQ(swords, 1);
    EXPECT_EQ(s.started_samples["sound/cast.wav"], 2);
    EXPECT_EQ(s.started_samples.count("sound/step1.wav"), 0u);
    const std::string summary = s.play_summary();
    EXPECT_NE(summary.find("sound/cast.wav 2"), std::string::npos) << summary;
    EXPECT_NE(summary.find("music started: sound/intro.mid"), std::string::npos) << summary;
    // A new start counts afresh.
    ASSERT_EQ(s.init(), 0);
    EXPECT_EQ(s.play_summary(), "samples started: none; music started: none");
}

TEST_F(SoundSystemTest, SpellAndShotSamples) {
    // Spell 0 has its own sample, spell 1 names one that is missing, spells 2
    // and 3 have exclusive sounds.
    spells.records.assign(4, SpellInfo{});
    spells.records[0].name = "ab";
    spells.records[1].name = "cd";
    spells.records[2].sound = "ring_.wav";
    spells.records[3].sound = "hum_.wav";
    write_wav("sound/sp_ab.wav");
    write_wav("sound/ring_.wav");
    write_wav("sound/hum_.wav");
    write_wav("sound/w1f.wav");
    ASSERT_EQ(s.init(), 0);
    ASSERT_EQ(s.entries.size(), 4u);
    EXPECT_EQ(s.entries.front().id, 3);  // newest first
    SAMPLE* own = nullptr;
    SAMPLE* ring = nullptr;
    SAMPLE* hum = nullptr;
    for (const SoundEntry& e : s.entries) {
        if (e.id == 0) own = e.sample;
        if (e.id == 1) {
            EXPECT_FALSE(e.loaded);
        }
        if (e.id == 2) ring = e.sample;
        if (e.id == 3) hum = e.sample;
    }
    ASSERT_TRUE(own && ring && hum);

    s.play_spell_scaled(0, 0.5f);
    EXPECT_EQ(playing_volume(own), 100);
    s.play_spell_sound(1, 90);
    EXPECT_EQ(playing_volume(s.samples[8]), 90);  // the cast sample instead
    s.stop_spell_sound(0);
    EXPECT_EQ(playing_volume(own), -1);

    // An exclusive sound stops the other exclusive ones first.
    s.play_spell_sound(2, 80);
    EXPECT_EQ(playing_volume(ring), 80);
    s.play_spell_sound(3, 70);
    EXPECT_EQ(playing_volume(ring), -1);
    EXPECT_EQ(playing_volume(hum), 70);

    EXPECT_TRUE(s.play_shot(0x1f));
    EXPECT_EQ(playing_volume(s.shots[0x1f]), 200);
    for (int code : {0x20, 80, -1, 1000}) EXPECT_FALSE(s.play_shot(code)) << code;
}

TEST(Mp3StreamDrained, UnloopedFileFinishes) {
    ensure_allegro();
    TempFolder folder;
    if (!make_mp3(folder / "t.mp3", 0.2, 8000, 2)) GTEST_SKIP() << "lame is not installed";
    const std::string image = slurp(folder / "t.mp3");
    audio::Mp3Stream* s = audio::almp3_create_mp3(image.data(), image.size());
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(audio::almp3_play_ex_mp3(s, 8192, 200, 128, 1000, false), audio::ALMP3_OK);
    // The driver drains the stream, the poll feeds it, and the end of the
    // file is reported once; the wait is bounded.
    int finished = 0;
    for (int i = 0; i < 1000 && finished == 0; ++i) {
        if (audio::almp3_poll_mp3(s) == audio::ALMP3_POLL_PLAYJUSTFINISHED) ++finished;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(audio::almp3_poll_mp3(s), audio::ALMP3_POLL_NOTPLAYING);
    audio::almp3_destroy_mp3(s);
}

}  // namespace
