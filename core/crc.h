#pragma once
// The CRC-32 by which client and server compare files: polynomial
// 0x04C11DB7, most significant bit first (no reflection), initial value
// 0xFFFFFFFF, final complement ("123456789" gives 0xFC891918). This is not
// zlib's crc32, which is the reflected CRC-32.
#include <cstddef>
#include <cstdint>
#include <string>

constexpr std::uint32_t CRC_INITIAL = 0xFFFFFFFFu;

// Feeds bytes into a running CRC state (start from CRC_INITIAL; the CRC is
// the complement of the final state).
std::uint32_t crc_update(std::uint32_t state, const void* data, std::size_t size);
// The CRC of one buffer.
std::uint32_t buffer_crc(const void* data, std::size_t size);
// The CRC of a whole file; 0xFFFFFFFF when it cannot be opened (an empty
// file gives 0).
std::uint32_t file_crc(const std::string& path);
