// Receiving a file from the server: the "FILE" header, then one compressed
// chunk for each "*" the client sends, then "_END_OF_FILE_", answered with
// "**".
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

#include "core/crc.h"
#include "core/log.h"
#include "core/text.h"
#include "core/trace.h"
#include "net/compress.h"
#include "net/socket.h"
#include "platform/end_request.h"
#include "platform/replacing_file.h"

namespace {

// Longest file name the header may carry.
constexpr std::size_t MAX_HEADER_PATH = 1000;
// Largest file the server may announce (bytes).
constexpr int MAX_TRANSFER_BYTES = 64 * 1024 * 1024;
// Messages in a row that bring nothing (broken, empty, undecompressible)
// before the transfer is given up.
constexpr int MAX_IDLE_ROUNDS = 100;

struct FileHeader {
    std::string path;
    std::uint32_t crc = 0;
    int size = 0;
};

// Reads "FILE <path> <crc in hex> <size>". False for anything else, a path
// longer than MAX_HEADER_PATH, a negative size or one above the limit.
bool read_file_header(const std::string& message, FileHeader& h) {
    std::string_view text(message);
    if (text.substr(0, 4) != "FILE") return false;
    std::size_t at = 4;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    std::size_t start = at;
    while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    if (at == start || at - start > MAX_HEADER_PATH) return false;
    h.path.assign(text.substr(start, at - start));
    std::size_t used = 0;
    if (!parse_hex32(text.substr(at), h.crc, &used)) return false;
    at += used;
    if (!parse_int32(text.substr(at), h.size, &used)) return false;
    return h.size >= 0 && h.size <= MAX_TRANSFER_BYTES;
}

}  // namespace

int Socket::recv_file(const FileTarget& allowed) {
    TraceScope scope("recv_file");
    std::string message;
    if (sckRecv(message) <= 0) return -1;
    FileHeader header;
    if (!read_file_header(message, header)) {
        TraceScope::log(scope, "file xfer invalid header");
        return 1;
    }
    if (header.size == 0) return 0;
    // A backslash separates the parts of a name as '/' does.
    std::replace(header.path.begin(), header.path.end(), '\\', '/');

    TraceScope::log(scope, "getting %s", header.path.c_str());
    platform::ReplacingFile file;
    if (!allowed.permits(header.path) || !file.open(header.path)) {
        TraceScope::log(scope, "couldn't open file for write");
        return -2;
    }

    long long total = 0;
    int idle = 0;
    for (;;) {
        // The close button and the end signals stop a transfer between chunks.
        if (platform::end_requested) {
            TraceScope::log(scope, "transfer given up: the program ends");
            return -1;
        }
        if (sckSend("*") != 0) {
            TraceScope::log(scope, "got error mid transfer");
            return -1;
        }
        int rc = sckRecv(message);
        TraceScope::log(scope, "rc=%d", rc);
        if (rc < 0) {
            TraceScope::log(scope, "got error mid transfer");
            return -1;  // the temporary file goes; the old file stays
        }
        if (rc == 0) {
            TraceScope::log(scope, "packing error in xfer");
            if (++idle > MAX_IDLE_ROUNDS) return -1;
            continue;
        }
        if (message == "_END_OF_FILE_") {
            const std::uint32_t mine = file_crc(file.temp_path());
            int result = 1;
            if (total != header.size) {
                TraceScope::log(scope, "post xfer size mismatch! mine=%lld shouldbe=%d", total,
                                header.size);
            } else if (mine != header.crc) {
                TraceScope::log(scope, "post xfer crc mismatch! mine=%x shouldbe=%x",
                                static_cast<unsigned>(mine), static_cast<unsigned>(header.crc));
            } else {
                TraceScope::log(scope, "post xfr crc - OK");
                result = 0;
            }
            if (result == 0 && !file.commit()) result = -2;
            TraceScope::log(scope, "xfer complete - rc=%d", result);
            sckSend("**");
            return result;  // a file not committed is removed with `file`
        }
        std::string bytes = tesk::inflate(message);
        if (bytes.empty()) {
            if (++idle > MAX_IDLE_ROUNDS) return -1;
            continue;
        }
        idle = 0;
        total += static_cast<long long>(bytes.size());
        if (total > header.size) {
            TraceScope::log(scope, "file xfer larger than announced");
            return -1;
        }
        if (!file.write(bytes)) {
            TraceScope::log(scope, "couldn't write file");
            return -2;
        }
        TraceScope::log(scope, "got %s", header.path.c_str());
    }
}
