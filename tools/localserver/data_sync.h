#pragma once
// Keeping the client's data files in step with the server's own copies:
// the client's checksum line names the CRC of each of its 21 data files,
// and every file whose copy in the server's folder differs is sent.
#include <cstdint>
#include <string>
#include <vector>

#include "net/data_files.h"

// Data files larger than this are not sent (and logged): the demo's are a
// few hundred bytes each.
constexpr std::size_t DATA_FILE_LIMIT = 4u << 20;

// Reads the client's "Y crc:crc:..." line into DATA_FILE_COUNT CRCs. A
// missing or unreadable CRC counts as 0xFFFFFFFF (the client's mark of a
// missing file). False when the text is not a checksum line.
bool read_checksum_line(const std::string& line, std::vector<std::uint32_t>& crcs);

// The numbers of the data files to send: those whose copy under `folder`
// exists and has another CRC than the client's.
std::vector<int> files_to_send(const std::vector<std::uint32_t>& client_crcs,
                               const std::string& folder);

// The whole file, or false when it cannot be read or is larger than `limit`.
bool read_whole_file(const std::string& path, std::size_t limit, std::string& out);
