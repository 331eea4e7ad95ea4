#pragma once
// The server's half of the file-transfer dialogue: the header
// "FILE <name> <crc> <size>", then one compressed chunk for every "*" the
// client sends, then "_END_OF_FILE_", and finally the client's "**".
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "tools/serverlink/server_connection.h"

// Turns the bytes of one chunk into the zlib stream that travels.
using ChunkCompressor = std::function<std::string(const std::string&)>;

// The header of a transfer: "FILE %s %x %d". The name has no blank (the
// client reads it as one word); "" when it has one or is empty.
std::string file_header(const std::string& name, std::uint32_t crc, int size);

// One transfer as it goes out.
struct FileOffer {
    std::string name;      // for failure texts
    std::string header;    // usually file_header(name, crc, size)
    std::string contents;  // the bytes served in chunks
    int announced_size = 0;        // the size the header gives; 0: nothing is asked for
    std::size_t chunk_size = 8192;  // uncompressed bytes per chunk (at least 1)
};

// Sends the header and serves the contents chunk by chunk. False with
// `error` set when the dialogue breaks (time-out, closed connection, a reply
// other than "*" or "**").
bool serve_file(ServerConnection& c, const FileOffer& offer, const ChunkCompressor& compress,
                std::string& error);
