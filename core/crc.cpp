/*
 * Computes an unreflected CRC-32 sixteen bytes at a time from lookup tables built at compile time.
 * One routine advances a running state; the buffer and file functions start it from CRC_INITIAL
 * and complement the result. The state carries over between calls, so data can be fed in pieces,
 * as the file function does.
 */
#include "core/crc.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::uint32_t POLYNOMIAL = 0x04C11DB7u;

// tables[0] is the classic byte table; tables[k][b] is the effect of byte b
// followed by k zero bytes, so that sixteen bytes are folded in at once.
constexpr std::size_t SLICES = 16;

struct CrcTables {
    std::array<std::array<std::uint32_t, 256>, SLICES> t{};
    constexpr CrcTables() {
        for (std::uint32_t b = 0; b < 256; ++b) {
            std::uint32_t c = b << 24;
            // Byte 1 reaches the top bit after seven shifts, so the eighth step leaves POLYNOMIAL
            // itself: t[0][1] is 0x04C11DB7.
            for (int i = 0; i < 8; ++i) c = (c & 0x80000000u) ? (c << 1) ^ POLYNOMIAL : c << 1;
            t[0][b] = c;
        }
        for (std::size_t k = 1; k < SLICES; ++k)
            for (std::uint32_t b = 0; b < 256; ++b) {
                std::uint32_t prev = t[k - 1][b];
                // Appends one zero byte to the result of slice k - 1, which must therefore be
                // filled first.
                t[k][b] = (prev << 8) ^ t[0][prev >> 24];
            }
    }
};

constexpr CrcTables TABLES{};

inline std::uint32_t load_be32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

}  // namespace

std::uint32_t crc_update(std::uint32_t crc, const void* data, std::size_t size) {
    const auto& t = TABLES.t;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    while (size >= 16) {
        // The 32-bit state reaches only the first four bytes of a block. The first of them has
        // fifteen bytes behind it, hence t[15]; the block's last byte has none and uses t[0].
        std::uint32_t a = crc ^ load_be32(p);
        std::uint32_t b = load_be32(p + 4);
        std::uint32_t c = load_be32(p + 8);
        std::uint32_t d = load_be32(p + 12);
        crc = t[15][a >> 24] ^ t[14][(a >> 16) & 0xFF] ^ t[13][(a >> 8) & 0xFF] ^ t[12][a & 0xFF] ^
              t[11][b >> 24] ^ t[10][(b >> 16) & 0xFF] ^ t[9][(b >> 8) & 0xFF] ^ t[8][b & 0xFF] ^
              t[7][c >> 24] ^ t[6][(c >> 16) & 0xFF] ^ t[5][(c >> 8) & 0xFF] ^ t[4][c & 0xFF] ^
              t[3][d >> 24] ^ t[2][(d >> 16) & 0xFF] ^ t[1][(d >> 8) & 0xFF] ^ t[0][d & 0xFF];
        p += 16;
        size -= 16;
    }
    while (size--) crc = (crc << 8) ^ t[0][(crc >> 24) ^ *p++];
    return crc;
}

std::uint32_t buffer_crc(const void* data, std::size_t size) {
    return ~crc_update(CRC_INITIAL, data, size);
}

std::uint32_t file_crc(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 0xFFFFFFFFu;
    std::uint32_t crc = CRC_INITIAL;
    // Static to keep 64 KiB off the stack, and per thread so that concurrent calls do not share
    // it.
    static thread_local unsigned char buf[1 << 16];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) crc = crc_update(crc, buf, n);
    std::fclose(file);
    return ~crc;
}
