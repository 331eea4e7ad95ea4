/*
 * Sends one file over a connection in steps the client paces: header, chunks each asked for with
 * "*", end mark, final "**".
 */
#include "tools/serverlink/file_serving.h"

#include <algorithm>
#include <cstdio>

std::string file_header(const std::string& name, std::uint32_t crc, int size) {
    // Spaces separate the header's fields, so a name containing one would shift them; such names
    // give an empty string.
    if (name.empty() || name.size() > 1000 ||
        name.find_first_of(" \t\r\n") != std::string::npos)
        return std::string();
    // The 1000-character limit leaves ample room for the other fields.
    char text[1100];
    std::snprintf(text, sizeof text, "FILE %s %x %d", name.c_str(), static_cast<unsigned>(crc),
                  size);
    return text;
}

bool serve_file(ServerConnection& c, const FileOffer& offer, const ChunkCompressor& compress,
                std::string& error) {
    if (!c.send(offer.header)) {
        error = "could not send the file header";
        return false;
    }
    if (offer.announced_size == 0) return true;  // the client asks for nothing
    const std::size_t piece = std::max<std::size_t>(1, offer.chunk_size);
    std::size_t at = 0;
    for (;;) {
        // The end mark also waits for a "*": 10 bytes in pieces of 4 take three chunks and four
        // requests.
        if (!c.expect("*", error)) {
            error = "expected [*] in the transfer of " + offer.name + ": " + error;
            return false;
        }
        if (at >= offer.contents.size()) break;
        const std::string chunk = offer.contents.substr(at, piece);
        // Counts bytes before compression.
        at += chunk.size();
        if (!c.send(compress(chunk))) {
            error = "could not send a chunk";
            return false;
        }
    }
    if (!c.send("_END_OF_FILE_")) {
        error = "could not send the end mark";
        return false;
    }
    if (!c.expect("**", error)) {
        error = "expected [**] after the transfer of " + offer.name + ": " + error;
        return false;
    }
    return true;
}
