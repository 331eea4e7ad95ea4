/*
 * Feeds decoded MP3 sound into an Allegro audio stream. An Mp3Stream is created from an image,
 * play opens the Allegro stream and polls once to fill its first buffers, and further polls refill
 * whatever buffers have become free. The stream pointer doubles as the playing state: it is null
 * before play and after the end. Nothing here runs by itself, so the caller has to keep polling.
 */
#include "sound/mp3_stream.h"

#include <allegro.h>


#include "sound/mp3_decoder.h"

namespace audio {

struct Mp3Stream {
    Mp3Decoder decoder;
    AUDIOSTREAM* stream = nullptr;
    std::size_t frames = 0;  // per stream buffer
    bool loop = false;
};

namespace {

constexpr int MIN_BUFFER_FRAMES = 256;
constexpr int MAX_BUFFER_FRAMES = 1 << 20;
// Stream buffers filled in one poll at most: Allegro keeps only a few.
constexpr int MAX_FILLS_PER_POLL = 8;

int clamp_byte(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Scales the rate by speed: 44100 at 1500 gives 66150. A speed of 0 or less counts as 1000, and
// the product is taken in long long so that a large speed cannot overflow before the clamp.
int stream_frequency(int rate, int speed) {
    if (speed <= 0) speed = 1000;
    const long long f = static_cast<long long>(rate) * speed / 1000;
    return f < 1 ? 1 : f > 1000000 ? 1000000 : static_cast<int>(f);
}

}  // namespace

std::size_t fill_unsigned_pcm(Mp3Decoder& decoder, std::uint16_t* out, std::size_t frames,
                              bool loop) {
    // Allegro's 16-bit samples are unsigned; the decoder's are signed, so
    // the decoded values are written in place and their sign bit flipped.
    static_assert(sizeof(std::int16_t) == sizeof(std::uint16_t), "16-bit samples");
    const std::size_t got = decoder.read(reinterpret_cast<std::int16_t*>(out), frames, loop);
    // Flipping the top bit moves the middle of the range: signed 0 becomes 0x8000, -32768 becomes
    // 0 and 32767 becomes 0xFFFF. Silence is therefore 0x8000 in the padding loop, not 0.
    for (std::size_t i = 0; i < got * 2; ++i) out[i] ^= 0x8000u;
    for (std::size_t i = got * 2; i < frames * 2; ++i) out[i] = 0x8000u;
    return got;
}

Mp3Stream* almp3_create_mp3(const void* data, std::size_t size) {
    auto* mp3 = new Mp3Stream;
    if (!mp3->decoder.open(data, size)) {
        delete mp3;
        return nullptr;
    }
    return mp3;
}

int almp3_play_ex_mp3(Mp3Stream* mp3, int buffer_bytes, int volume, int pan, int speed,
                      bool loop) {
    if (!mp3) return ALMP3_PLAY_FAILED;
    // A stream already playing is stopped and replaced. The decoder is not rewound, so sound goes
    // on from where it stands.
    if (mp3->stream) {
        stop_audio_stream(mp3->stream);
        mp3->stream = nullptr;
    }
    // A stereo frame takes 4 bytes: 16384 bytes make 4096 frames, while 100 bytes make 25 and are
    // raised to 256.
    int frames = buffer_bytes / 4;
    if (frames < MIN_BUFFER_FRAMES) frames = MIN_BUFFER_FRAMES;
    if (frames > MAX_BUFFER_FRAMES) frames = MAX_BUFFER_FRAMES;
    mp3->stream = play_audio_stream(frames, 16, TRUE, stream_frequency(mp3->decoder.rate(), speed),
                                    clamp_byte(volume), clamp_byte(pan));
    if (!mp3->stream) return ALMP3_PLAY_FAILED;
    mp3->frames = static_cast<std::size_t>(frames);
    mp3->loop = loop;
    almp3_poll_mp3(mp3);
    return ALMP3_OK;
}

int almp3_poll_mp3(Mp3Stream* mp3) {
    if (!mp3 || !mp3->stream) return ALMP3_POLL_NOTPLAYING;
    // Checked before filling, so the end is reported by a poll after the one that filled the last
    // buffer. Clearing the pointer makes the next poll answer ALMP3_POLL_NOTPLAYING.
    if (mp3->decoder.at_end()) {
        stop_audio_stream(mp3->stream);
        mp3->stream = nullptr;
        return ALMP3_POLL_PLAYJUSTFINISHED;
    }
    for (int i = 0; i < MAX_FILLS_PER_POLL; ++i) {
        void* buf = get_audio_stream_buffer(mp3->stream);
        // Null means Allegro has no buffer free yet, so the poll returns instead of waiting.
        if (!buf) break;
        fill_unsigned_pcm(mp3->decoder, static_cast<std::uint16_t*>(buf), mp3->frames, mp3->loop);
        // Hands the filled buffer back to Allegro for playing; it must not be written after this.
        free_audio_stream_buffer(mp3->stream);
        if (mp3->decoder.at_end()) break;
    }
    return ALMP3_OK;
}

void almp3_adjust_mp3(Mp3Stream* mp3, int volume, int pan, int speed, bool loop) {
    if (!mp3) return;
    mp3->loop = loop;
    if (!mp3->stream) return;
    // Volume, pan and frequency are set on the voice directly, so the change is heard without
    // restarting the stream.
    const int voice = mp3->stream->voice;
    voice_set_volume(voice, clamp_byte(volume));
    voice_set_pan(voice, clamp_byte(pan));
    voice_set_frequency(voice, stream_frequency(mp3->decoder.rate(), speed));
}

void almp3_destroy_mp3(Mp3Stream* mp3) {
    if (!mp3) return;
    // The stream is stopped first; deleting the object then closes its decoder.
    if (mp3->stream) stop_audio_stream(mp3->stream);
    delete mp3;
}

}  // namespace audio
