/*
 * Decodes an MP3 image in memory by giving mpg123 a pair of callbacks that read and seek in it
 * like a file. open sets up the handle and fixes the output format, read then pulls samples and
 * rewinds when looping, and close returns the object to its unopened state. The handle, the read
 * position in image_ and the end flag are shared by these calls without a lock, so one decoder
 * must not be used from two threads at once.
 */
#include "sound/mp3_decoder.h"

#include <mpg123.h>

#include <cstring>
#include <mutex>
#include <sys/types.h>

namespace audio {

namespace {

mpg123_handle* mh(void* h) { return static_cast<mpg123_handle*>(h); }

// Copies at most what is left of the image. At the end it returns 0, which mpg123 takes as end of
// file.
mpg123_ssize_t image_read(void* handle, void* buf, size_t count) {
    auto* im = static_cast<Mp3Decoder::Image*>(handle);
    const std::size_t left = im->size - im->pos;
    const std::size_t n = count < left ? count : left;
    if (n > 0) std::memcpy(buf, im->data + im->pos, n);
    im->pos += n;
    return static_cast<mpg123_ssize_t>(n);
}

off_t image_seek(void* handle, off_t offset, int whence) {
    auto* im = static_cast<Mp3Decoder::Image*>(handle);
    long long base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<long long>(im->pos);
    else if (whence == SEEK_END)
        base = static_cast<long long>(im->size);
    else if (whence != SEEK_SET)
        return -1;
    const long long to = base + static_cast<long long>(offset);
    // The position just past the last byte is allowed, as in a file. With a size of 1000, offset
    // -128 from SEEK_END gives 872; a target outside 0..1000 returns -1 and leaves pos unchanged.
    if (to < 0 || to > static_cast<long long>(im->size)) return -1;
    im->pos = static_cast<std::size_t>(to);
    return static_cast<off_t>(to);
}

}  // namespace

Mp3Decoder::~Mp3Decoder() { close(); }

// May be called repeatedly or when nothing is open. It serves the destructor, a second open and a
// failed open alike.
void Mp3Decoder::close() {
    if (handle_) {
        mpg123_close(mh(handle_));
        mpg123_delete(mh(handle_));
    }
    handle_ = nullptr;
    rate_ = 0;
    pass_bytes_ = 0;
    at_end_ = false;
}

bool Mp3Decoder::open(const void* data, std::size_t size) {
    close();
    if (!data || size == 0) return false;
    static std::once_flag once;
    // mpg123_init is run once per process, even if several decoders open at the same time.
    std::call_once(once, [] { mpg123_init(); });

    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) return false;
    // Stored before the steps that can fail, so that close() below frees the handle.
    handle_ = h;
    image_ = Image{static_cast<const unsigned char*>(data), size, 0};

    // Quiet about broken frames; always two channels of signed 16-bit
    // samples, whatever the file holds.
    mpg123_param(h, MPG123_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO, 0.0);
    // The default formats are dropped and each supported rate is allowed again with stereo 16-bit
    // output only. This must precede opening the stream, and leaves the file's own rate in use.
    mpg123_format_none(h);
    const long* rates = nullptr;
    size_t rate_count = 0;
    mpg123_rates(&rates, &rate_count);
    for (size_t i = 0; i < rate_count; ++i)
        mpg123_format(h, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16);

    long rate = 0;
    int channels = 0, encoding = 0;
    // The reader must be in place before the handle is opened. mpg123 keeps the address of image_,
    // so this object must stay where it is while open.
    if (mpg123_replace_reader_handle(h, image_read, image_seek, nullptr) != MPG123_OK ||
        mpg123_open_handle(h, &image_) != MPG123_OK ||
        mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        channels != 2 || encoding != MPG123_ENC_SIGNED_16) {
        close();
        return false;
    }
    rate_ = static_cast<int>(rate);
    return true;
}

bool Mp3Decoder::rewind() {
    // Each pass counts its own bytes, so read can tell when a whole pass gave nothing.
    pass_bytes_ = 0;
    return handle_ && mpg123_seek(mh(handle_), 0, SEEK_SET) >= 0;
}

std::size_t Mp3Decoder::read(std::int16_t* out, std::size_t frames, bool loop) {
    if (!handle_ || at_end_) return 0;
    constexpr std::size_t FRAME_BYTES = 2 * sizeof(std::int16_t);
    unsigned char* dst = reinterpret_cast<unsigned char*>(out);
    const std::size_t want = frames * FRAME_BYTES;
    std::size_t got = 0;
    while (got < want) {
        size_t done = 0;
        const int r = mpg123_read(mh(handle_), dst + got, want - got, &done);
        // Bytes are counted before the result is looked at, because a call may deliver data
        // together with an end or error code.
        got += done;
        pass_bytes_ += done;
        if (r == MPG123_OK || r == MPG123_NEW_FORMAT) {
            if (done == 0 && r == MPG123_OK) break;  // nothing more to give now
            continue;
        }
        // The end of the file, or a stream broken beyond repair. A pass that
        // gave no sound at all ends even a loop, so this never spins.
        if (!loop || pass_bytes_ == 0 || !rewind()) {
            // Set in the same call that hands out the last samples. Later reads return 0 until the
            // decoder is opened again.
            at_end_ = true;
            break;
        }
    }
    // A stereo frame is never split: a stray odd byte count is dropped.
    return got / FRAME_BYTES;
}

}  // namespace audio
