#pragma once
// Hashing of keys that come from the server (item codes and texts, object
// ids) for the client's lookup tables. The mix is salted with a random value
// per run, so that a server cannot choose keys that all fall into one bucket
// and turn every lookup into a walk.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tesk {

// One round of the mix over the running hash and a further value.
std::uint64_t salted_mix(std::uint64_t hash, std::uint64_t value);
// The salted hash of a text.
std::uint64_t salted_hash(const std::string& text);

// For std::unordered_map keyed by ids.
struct SaltedIntHash {
    std::size_t operator()(int v) const {
        return static_cast<std::size_t>(salted_mix(0, static_cast<std::uint32_t>(v)));
    }
};

}  // namespace tesk
