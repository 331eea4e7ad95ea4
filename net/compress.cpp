/*
 * Packs and unpacks byte strings through zlib's one-shot calls. Both functions report failure as
 * an empty string, but inflate also returns one, without a log line, for a valid stream that holds
 * no bytes.
 */
#include "net/compress.h"

#include <vector>
#include <zlib.h>

#include "core/log.h"
#include "core/trace.h"

namespace tesk {

std::string deflate(const std::string& bytes) {
    TraceScope scope("deflate");
    // compressBound is the largest stream zlib can make of this many bytes.
    uLongf out_size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(out_size, '\0');
    int rc = compress2(reinterpret_cast<Bytef*>(&out[0]), &out_size,
                       reinterpret_cast<const Bytef*>(bytes.data()),
                       static_cast<uLong>(bytes.size()), 9);
    if (rc != Z_OK) {
        if (rc == Z_BUF_ERROR)
            writelog("deflate error: buffer not big enough");
        else
            writelog("deflate error: other %d", rc);
        return std::string();
    }
    // compress2 has replaced out_size with the length it really wrote, so this cuts off the unused
    // tail of the worst-case buffer.
    out.resize(out_size);
    TraceScope::log(scope, "in=[%d] out=[%d]", static_cast<int>(bytes.size()),
                    static_cast<int>(out.size()));
    return out;
}

std::string inflate(const std::string& stream) {
    TraceScope scope("inflate");
    // The limit itself is refused here: 999999 bytes pass, 1000000 do not.
    if (stream.size() >= INFLATE_LIMIT) {
        writelog("source packet is way too big!");
        return std::string();
    }
    if (stream.empty()) {
        writelog("source packet empty!");
        return std::string();
    }
    // One scratch buffer per thread, reused: grouped messages pass through
    // here several times a second.
    thread_local std::vector<Bytef> scratch(INFLATE_LIMIT);
    // Goes in as the room in scratch and comes back as the bytes written; it must be set anew for
    // each call.
    uLongf out_size = static_cast<uLongf>(scratch.size());
    int rc = uncompress(scratch.data(), &out_size, reinterpret_cast<const Bytef*>(stream.data()),
                        static_cast<uLong>(stream.size()));
    if (rc != Z_OK) {
        writelog("decompression error %d ... destlen was %d, src size was %d", rc,
                 static_cast<int>(out_size), static_cast<int>(stream.size()));
        return std::string();
    }
    TraceScope::log(scope, "rc=%d in=[%d] out=[%d]", rc, static_cast<int>(stream.size()),
                    static_cast<int>(out_size));
    // The length is passed because the data may contain zero bytes and scratch may still hold
    // older output beyond out_size.
    return std::string(reinterpret_cast<const char*>(scratch.data()), out_size);
}

}  // namespace tesk
