#pragma once
// MP3 music played through an Allegro audio stream, decoded from a file
// image in memory. The calls follow the usual shape of an MP3 add-on:
// create from the image, play with a buffer size, volume, pan, speed and
// loop flag, poll every pass to keep the stream fed, adjust, destroy.
// Polling never waits: a stream the driver does not drain is simply left.
#include <cstddef>
#include <cstdint>

namespace audio {

class Mp3Decoder;
struct Mp3Stream;

constexpr int ALMP3_OK = 0;
constexpr int ALMP3_POLL_PLAYJUSTFINISHED = 1;
constexpr int ALMP3_POLL_NOTPLAYING = -1;
constexpr int ALMP3_PLAY_FAILED = -1;

// A stream over the image (which must outlive it); nullptr when the image
// holds no playable MP3.
Mp3Stream* almp3_create_mp3(const void* data, std::size_t size);
// Starts playing: `buffer_bytes` of 16-bit stereo sound per stream buffer,
// volume and pan 0..255, speed in thousandths (1000 = the file's own pitch).
// ALMP3_OK, or ALMP3_PLAY_FAILED when the sound driver gives no stream.
int almp3_play_ex_mp3(Mp3Stream* mp3, int buffer_bytes, int volume, int pan, int speed,
                      bool loop);
// Decodes into every stream buffer that is free now. ALMP3_OK while playing,
// ALMP3_POLL_PLAYJUSTFINISHED once when an unlooped file has ended (the
// stream stops), ALMP3_POLL_NOTPLAYING when it is not playing.
int almp3_poll_mp3(Mp3Stream* mp3);
void almp3_adjust_mp3(Mp3Stream* mp3, int volume, int pan, int speed, bool loop);
// Stops and frees the stream; nullptr is allowed.
void almp3_destroy_mp3(Mp3Stream* mp3);

// Fills `frames` stereo frames of Allegro's unsigned 16-bit samples from
// the decoder, silence after an unlooped end; answers the frames decoded.
std::size_t fill_unsigned_pcm(Mp3Decoder& decoder, std::uint16_t* out, std::size_t frames,
                              bool loop);

}  // namespace audio
