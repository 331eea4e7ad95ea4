#pragma once
// zlib streams (RFC 1950) for file chunks, grouped messages, book texts, the
// inventory list and map memory files. In our own namespace: zlib itself
// has functions named deflate and inflate.
#include <cstddef>
#include <string>

namespace tesk {

// Inputs to inflate stay below this size; what they decompress to is at
// most this size.
constexpr std::size_t INFLATE_LIMIT = 1000000;

// The zlib stream of `bytes` at level 9; "" (with a line in the client log)
// when compression fails.
std::string deflate(const std::string& bytes);

// The bytes a zlib stream decompresses to; "" when the input is empty,
// INFLATE_LIMIT bytes or more, broken, or would decompress to more than
// INFLATE_LIMIT bytes (each with a line in the client log).
std::string inflate(const std::string& stream);

}  // namespace tesk
