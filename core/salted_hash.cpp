/*
 * Hashes numbers and texts by repeated 64-bit mixing with a salt drawn once per run. The results
 * differ from run to run, so they suit tables in memory but must not be saved or sent.
 */
#include "core/salted_hash.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace tesk {

namespace {

std::uint64_t salt() {
    // Initialised on the first call and then fixed: if the salt changed, keys already placed in a
    // table could no longer be found.
    static const std::uint64_t value = [] {
        std::random_device source;
        return (static_cast<std::uint64_t>(source()) << 32) ^ source();
    }();
    return value;
}

// The finaliser of splitmix64.
std::uint64_t finalise(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

std::uint64_t salted_mix(std::uint64_t hash, std::uint64_t value) {
    return finalise(hash ^ salt() ^ finalise(value));
}

std::uint64_t salted_hash(const std::string& text) {
    // The length goes in first because the last piece is padded with zero bytes; without it "a"
    // and "a" followed by a NUL would hash alike.
    std::uint64_t h = salted_mix(0, text.size());
    for (std::size_t at = 0; at < text.size(); at += 8) {
        std::uint64_t piece = 0;
        std::memcpy(&piece, text.data() + at, std::min<std::size_t>(8, text.size() - at));
        h = salted_mix(h, piece);
    }
    return h;
}

}  // namespace tesk
