/*
 * Works out which data files a client needs and reads them for sending. read_checksum_line fills a
 * list by file number, files_to_send compares it with the server's copies at the same positions,
 * and 0xFFFFFFFF marks a missing file on both sides.
 */
#include "tools/localserver/data_sync.h"

#include <cstdio>

#include "core/crc.h"
#include "core/numeric.h"
#include "core/text.h"

bool read_checksum_line(const std::string& line, std::vector<std::uint32_t>& crcs) {
    crcs.assign(DATA_FILE_COUNT, 0xFFFFFFFFu);
    if (line.size() < 2 || line[0] != 'Y' || line[1] != ' ') return false;
    std::vector<std::string> pieces;
    split(line.substr(2), ":", pieces);
    for (std::size_t i = 0; i < pieces.size() && i < crcs.size(); ++i) {
        std::uint32_t v = 0;
        std::size_t used = 0;
        // A piece with anything after its hex digits keeps the missing mark.
        if (parse_hex32(pieces[i], v, &used) && used == pieces[i].size()) crcs[i] = v;
    }
    return true;
}

std::vector<int> files_to_send(const std::vector<std::uint32_t>& client_crcs,
                               const std::string& folder) {
    std::vector<int> out;
    for (int i = 0; i < DATA_FILE_COUNT; ++i) {
        // The CRC alone cannot tell an absent file from one that really has this CRC, so
        // file_exists decides.
        const std::uint32_t mine = file_crc(folder + "/" + DATA_FILES[i]);
        // A file the server lacks cannot be sent; the client keeps its own.
        if (mine == 0xFFFFFFFFu && !file_exists(folder + "/" + DATA_FILES[i])) continue;
        const std::uint32_t theirs =
            static_cast<std::size_t>(i) < client_crcs.size() ? client_crcs[i] : 0xFFFFFFFFu;
        if (mine != theirs) out.push_back(i);
    }
    return out;
}

bool read_whole_file(const std::string& path, std::size_t limit, std::string& out) {
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buffer[65536];
    std::size_t n;
    bool ok = true;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        // Tested before appending, so out stays within the limit; a file of exactly that size
        // passes.
        if (out.size() + n > limit) {
            ok = false;
            break;
        }
        out.append(buffer, n);
    }
    if (std::ferror(f)) ok = false;
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}
