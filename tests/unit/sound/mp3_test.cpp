#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"
#include "sound/mp3_decoder.h"
#include "sound/mp3_stream.h"
#include "tests/support/sound_files.h"

using audio::Mp3Decoder;

namespace {

constexpr int RATE = 44100;

class Mp3Test : public ::testing::Test {
protected:
    // An MP3 of `seconds` of a 440 Hz tone, or skip when it cannot be made.
    std::string mp3(double seconds, int amplitude, int channels) {
        const std::string path = folder_ / ("t" + std::to_string(made_++) + ".mp3");
        if (!make_mp3(path, seconds, amplitude, channels)) return "";
        return slurp(path);
    }

    TempFolder folder_;
    int made_ = 0;
};

#define MAKE_MP3(var, seconds, amplitude, channels)                     \
    const std::string var = mp3(seconds, amplitude, channels);          \
    if (var.empty()) GTEST_SKIP() << "lame is not installed";

std::size_t decode_all(Mp3Decoder& dec, std::vector<std::int16_t>& pcm) {
    std::int16_t buf[2 * 1000];
    std::size_t total = 0;
    for (int guard = 0; guard < 100000; ++guard) {
        const std::size_t got = dec.read(buf, 1000, false);
        pcm.insert(pcm.end(), buf, buf + 2 * got);
        total += got;
        if (got < 1000) break;
    }
    return total;
}

TEST_F(Mp3Test, DecodesToneAtItsLengthAndLevel) {
    for (int channels : {1, 2}) {
        MAKE_MP3(image, 0.5, 10000, channels);
        Mp3Decoder dec;
        ASSERT_TRUE(dec.open(image.data(), image.size()));
        EXPECT_EQ(dec.rate(), RATE);
        std::vector<std::int16_t> pcm;
        const std::size_t frames = decode_all(dec, pcm);
        // The encoder pads a little at both ends, never a whole extra tenth.
        EXPECT_GE(frames, static_cast<std::size_t>(RATE / 2));
        EXPECT_LE(frames, static_cast<std::size_t>(RATE / 2 + RATE / 10));
        EXPECT_TRUE(dec.at_end());
        EXPECT_EQ(dec.read(pcm.data(), 10, false), 0u);
        const int peak = std::abs(*std::max_element(pcm.begin(), pcm.end(), [](int a, int b) {
            return std::abs(a) < std::abs(b);
        }));
        EXPECT_GT(peak, 8000) << channels;
        EXPECT_LT(peak, 12500) << channels;
        if (channels == 1) {
            // A mono file comes out as two equal channels.
            for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) ASSERT_EQ(pcm[i], pcm[i + 1]) << i;
        }
    }
}

TEST_F(Mp3Test, LoopingStartsOverAndNeverEnds) {
    MAKE_MP3(image, 0.1, 8000, 2);
    Mp3Decoder dec;
    ASSERT_TRUE(dec.open(image.data(), image.size()));
    // A buffer several times the file's length is filled whole.
    std::vector<std::int16_t> buf(2 * RATE);
    EXPECT_EQ(dec.read(buf.data(), RATE, true), static_cast<std::size_t>(RATE));
    EXPECT_FALSE(dec.at_end());
    EXPECT_EQ(dec.read(buf.data(), RATE, true), static_cast<std::size_t>(RATE));
}

TEST_F(Mp3Test, RefusesWhatIsNoMp3AndEndsBrokenOnes) {
    const std::string not_mp3[] = {"", std::string(5000, '\0'), "ID3", "hello, this is not sound",
                                   std::string(20000, '\xff')};
    for (const std::string& image : not_mp3) {
        Mp3Decoder dec;
        EXPECT_FALSE(dec.open(image.data(), image.size())) << image.size();
        std::int16_t buf[20];
        EXPECT_EQ(dec.read(buf, 10, true), 0u);
        EXPECT_EQ(audio::almp3_create_mp3(image.data(), image.size()), nullptr);
    }

    MAKE_MP3(image, 0.5, 10000, 2);
    // The first part of a file plays that part; looping it neither hangs nor
    // reads past the image.
    const std::string cut = image.substr(0, image.size() / 3);
    Mp3Decoder dec;
    ASSERT_TRUE(dec.open(cut.data(), cut.size()));
    std::vector<std::int16_t> pcm;
    const std::size_t frames = decode_all(dec, pcm);
    EXPECT_GT(frames, 0u);
    EXPECT_LT(frames, static_cast<std::size_t>(RATE / 2));
    Mp3Decoder loop;
    ASSERT_TRUE(loop.open(cut.data(), cut.size()));
    std::vector<std::int16_t> buf(2 * RATE);
    EXPECT_EQ(loop.read(buf.data(), RATE, true), static_cast<std::size_t>(RATE));

    // Junk after the frames is skipped at the end of a pass.
    const std::string tail = image + std::string(3000, '\x55');
    Mp3Decoder junk;
    ASSERT_TRUE(junk.open(tail.data(), tail.size()));
    EXPECT_EQ(junk.read(buf.data(), RATE, true), static_cast<std::size_t>(RATE));
}

TEST_F(Mp3Test, AllegroSamplesAreUnsigned) {
    MAKE_MP3(silence, 0.2, 0, 2);
    Mp3Decoder dec;
    ASSERT_TRUE(dec.open(silence.data(), silence.size()));
    std::vector<std::uint16_t> out(2 * RATE, 0);
    const std::size_t got = audio::fill_unsigned_pcm(dec, out.data(), RATE, false);
    EXPECT_GT(got, 0u);
    EXPECT_LT(got, static_cast<std::size_t>(RATE));
    // Decoded silence sits at the middle of the unsigned range, and the end
    // of an unlooped file is padded with exact silence.
    for (std::size_t i = 0; i < 2 * got; ++i) ASSERT_NEAR(out[i], 0x8000, 64) << i;
    for (std::size_t i = 2 * got; i < out.size(); ++i) ASSERT_EQ(out[i], 0x8000) << i;

    MAKE_MP3(tone, 0.2, 12000, 2);
    ASSERT_TRUE(dec.open(tone.data(), tone.size()));
    audio::fill_unsigned_pcm(dec, out.data(), RATE / 10, false);
    const auto [lo, hi] = std::minmax_element(out.begin(), out.begin() + 2 * (RATE / 10));
    EXPECT_LT(*lo, 0x8000 - 8000);
    EXPECT_GT(*hi, 0x8000 + 8000);
}

TEST_F(Mp3Test, StreamOnTheSilentDriverNeverWaits) {
    ensure_allegro();
    MAKE_MP3(image, 0.3, 6000, 2);
    audio::Mp3Stream* s = audio::almp3_create_mp3(image.data(), image.size());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(audio::almp3_poll_mp3(s), audio::ALMP3_POLL_NOTPLAYING);
    // The silent driver gives a stream that is soon no longer drained;
    // polling it returns at once every time.
    ASSERT_EQ(audio::almp3_play_ex_mp3(s, 65536, 200, 128, 1000, true), audio::ALMP3_OK);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(audio::almp3_poll_mp3(s), audio::ALMP3_OK);
    audio::almp3_adjust_mp3(s, 10, 128, 1000, true);
    audio::almp3_destroy_mp3(s);
    audio::almp3_destroy_mp3(nullptr);
    EXPECT_EQ(audio::almp3_poll_mp3(nullptr), audio::ALMP3_POLL_NOTPLAYING);
}

}  // namespace
