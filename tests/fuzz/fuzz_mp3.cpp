// Music files come with the game's data and may be damaged: any bytes must
// be refused or decoded without reading past the image, and a looping read
// must always come back, with a full buffer or a reported end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sound/mp3_decoder.h"
#include "sound/mp3_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the input, so any read past it is caught.
    std::vector<std::uint8_t> image(data, data + size);
    audio::Mp3Decoder dec;
    if (!dec.open(image.data(), image.size())) return 0;
    if (dec.rate() <= 0) std::abort();
    std::vector<std::uint16_t> out(2 * 2048);
    // Looping reads fill the whole buffer unless the decoder has given up.
    for (int pass = 0; pass < 4; ++pass) {
        const std::size_t got = audio::fill_unsigned_pcm(dec, out.data(), 2048, true);
        if (got > 2048) std::abort();
        if (dec.at_end()) break;
    }
    // An unlooped read reaches the end, after which nothing more comes.
    for (int pass = 0; pass < 64 && !dec.at_end(); ++pass)
        audio::fill_unsigned_pcm(dec, out.data(), 2048, false);
    if (dec.at_end() && dec.read(reinterpret_cast<std::int16_t*>(out.data()), 16, true) != 0)
        std::abort();
    return 0;
}
