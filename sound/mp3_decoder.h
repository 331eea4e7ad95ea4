#pragma once
// MP3 decoding over a file image held in memory: signed 16-bit stereo PCM at
// the file's own sample rate. Mono files come out as two equal channels.
#include <cstddef>
#include <cstdint>

namespace audio {

class Mp3Decoder {
public:
    Mp3Decoder() = default;
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    // Starts decoding the image (which must outlive the decoder). False when
    // no MP3 frame can be found in it.
    bool open(const void* data, std::size_t size);
    void close();
    bool is_open() const { return handle_ != nullptr; }
    // Sample frames per second of the opened file.
    int rate() const { return rate_; }

    // Fills up to `frames` stereo frames (2 values each) and answers how many
    // were written. With `loop` the file starts over at its end; without, a
    // short count means the end was reached. A file that gives no sound from
    // a whole pass ends even when looping, so this never spins.
    std::size_t read(std::int16_t* out, std::size_t frames, bool loop);
    bool at_end() const { return at_end_; }

    // Reader over the image; public for the decoder library's callbacks.
    struct Image {
        const unsigned char* data = nullptr;
        std::size_t size = 0;
        std::size_t pos = 0;
    };

private:
    bool rewind();

    void* handle_ = nullptr;  // mpg123_handle
    Image image_;
    int rate_ = 0;
    std::size_t pass_bytes_ = 0;  // decoded since the file last started
    bool at_end_ = false;
};

}  // namespace audio
