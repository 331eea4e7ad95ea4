/*
 * Takes a sound system through start-up, music choice and release over a temporary game folder,
 * judging it by its fields and not by what is heard. The fixture writes the samples and settings
 * before each test, and each test adds the music or mount files it needs before the call that
 * looks for them. Playing has an effect only between init and release.
 */
#include <gtest/gtest.h>

#include "sound_fixture.h"

namespace {

TEST_F(SoundSystemTest, InitLoadsWhatIsThere) {
    ASSERT_EQ(s.init(), 0);
    EXPECT_TRUE(s.installed);
    EXPECT_NE(s.samples[0], nullptr);
    EXPECT_NE(s.samples[8], nullptr);
    EXPECT_NE(s.samples[41], nullptr);
    EXPECT_EQ(s.samples[3], nullptr);  // broken file
    EXPECT_EQ(s.samples[4], nullptr);  // missing file
    EXPECT_EQ(s.ambient_event, -1);
    EXPECT_EQ(s.ambient_factor, -1.0f);
    EXPECT_EQ(s.music_kind, MUSIC_KIND_MP3);
    EXPECT_EQ(s.music_file, "");
    // Every event, known or not, plays or stays silent without a fault.
    for (int event = -3; event < 40; ++event) s.play(event);
}

TEST_F(SoundSystemTest, MountSoundsAddEntriesOnce) {
    ASSERT_EQ(s.init(), 0);
    write_wav("sound/hoof.wav");
    g_mounts.records[1].sound = "hoof.wav";
    g_mounts.records[2].sound = "wings.wav";  // missing
    s.load_mount_sounds();
    // The second call must find both names already listed, the missing one included, or there
    // would be four entries.
    s.load_mount_sounds();
    ASSERT_EQ(s.entries.size(), 2u);
    for (const SoundEntry& e : s.entries) {
        // Mount entries share the id -1, whereas spell entries carry the index of their spell.
        EXPECT_EQ(e.id, -1);
        EXPECT_EQ(e.loaded, e.name == "sound/hoof.wav") << e.name;
    }
}

TEST_F(SoundSystemTest, MusicFallsBackToLowerTracks) {
    write_midi("sound/2.mid");
    write_midi("sound/4.mid");
    write_bytes("sound/4.mp3", std::string(4000, 'x'));  // no MP3 inside
    write_midi("sound/intro.mid");
    ASSERT_EQ(s.init(), 0);

    // Track 3 has no file of either kind, so the search steps down to track 2.
    s.play_music(3, false);
    EXPECT_EQ(s.music_file, "sound/2.mid");
    EXPECT_EQ(s.music_kind, MUSIC_KIND_MIDI);
    // Kept to show that asking for the same track again leaves the loaded tune in place.
    MIDI* tune = s.midis[2];
    EXPECT_NE(tune, nullptr);
    s.play_music(3, false);  // already playing: nothing changes
    EXPECT_EQ(s.music_file, "sound/2.mid");
    EXPECT_EQ(s.midis[2], tune);

    // A broken MP3 gives way to the same track's MIDI.
    s.play_music(4, false);
    EXPECT_EQ(s.music_file, "sound/4.mid");
    EXPECT_EQ(s.mp3, nullptr);

    // Neither track 1 nor track 0 has a file, so the search runs down to the intro.
    s.play_music(1, false);
    EXPECT_EQ(s.music_file, "sound/intro.mid");
    EXPECT_NE(s.intro_midi, nullptr);

    // Out of range, or music off without force: nothing.
    s.play_music(10, true);
    s.play_music(-2, true);
    client_cfg.set_int("music", 0);
    s.play_music(2, false);
    EXPECT_EQ(s.music_file, "sound/intro.mid");
    s.play_music(2, true);
    EXPECT_EQ(s.music_file, "sound/2.mid");

    s.stop_music();
    EXPECT_EQ(s.music_file, "");
    // With the intro gone nothing is left below track 1. The stop before it emptied music_file, so
    // an empty name here shows that nothing was started.
    std::remove("sound/intro.mid");
    s.play_music(1, true);
    EXPECT_EQ(s.music_file, "");
}

TEST_F(SoundSystemTest, Mp3Music) {
    if (!make_mp3("sound/5.mp3", 0.3, 8000, 2)) GTEST_SKIP() << "lame is not installed";
    write_midi("sound/3.mid");
    ASSERT_EQ(s.init(), 0);
    // Falling back works for MP3 files too: track 6 has no file, so 5 plays.
    s.play_music(6, false);
    EXPECT_EQ(s.music_file, "sound/5.mp3");
    EXPECT_EQ(s.music_kind, MUSIC_KIND_MP3);
    ASSERT_NE(s.mp3, nullptr);
    for (int i = 0; i < 500; ++i) s.poll_mp3();
    client_cfg.set_int("music_volume", 40);
    s.apply_volumes();

    s.play_music(3, false);
    EXPECT_EQ(s.music_file, "sound/3.mid");
    EXPECT_EQ(s.mp3, nullptr);
    // The change to a MIDI track has closed the stream, so this poll must cope with having none.
    s.poll_mp3();
}

TEST_F(SoundSystemTest, SilentBeforeInitAndAfterRelease) {
    write_midi("sound/1.mid");
    // Not started: nothing plays and no music is chosen.
    s.play(0);
    s.play_music(1, true);
    EXPECT_EQ(s.music_file, "");
    EXPECT_FALSE(s.play_shot(1));

    ASSERT_EQ(s.init(), 0);
    s.play_music(1, true);
    EXPECT_EQ(s.music_file, "sound/1.mid");
    // Starts a looping sample beside the music, so that release has to deal with both while they
    // are in use.
    s.play_scaled(24, 1.0f);
    s.release();
    EXPECT_FALSE(s.installed);
    EXPECT_EQ(s.music_file, "");
    // Pointers left behind would let later calls reach freed samples, so each slot must be null
    // again.
    for (SAMPLE* sample : s.samples) EXPECT_EQ(sample, nullptr);
    for (MIDI* tune : s.midis) EXPECT_EQ(tune, nullptr);
    // Calls after release must do nothing. The fixture's teardown also releases a second time, so
    // release has to bear repeating.
    s.play(24);
    s.play_music(1, true);
    s.stop_ambient();
    s.apply_volumes();
    EXPECT_EQ(s.music_file, "");
}

}  // namespace
