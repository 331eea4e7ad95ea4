/*
 * Keeps the automap's seen cells on disk, one file per character and level. Saving compresses the
 * host's grid behind a mark; loading clears the grid first, then accepts a marked or a raw file
 * and lays its cells over the start of the grid. Both sides build the path from `me.name` and
 * `cmap.level`, so these must belong to the grid at the time of the call.
 */
#include "session/map_memory.h"

#include <algorithm>
#include <cstring>

#include "core/text.h"
#include "net/compress.h"
#include "platform/fs.h"
#include "session/session_host.h"
#include "state/cmap.h"
#include "state/player.h"

namespace {

// One byte per automap cell.
constexpr std::size_t GRID_BYTES = SessionHost::AUTOMAP_CELLS;
// A map memory file is the grid raw or compressed; nothing larger is read.
constexpr std::size_t MAX_FILE_BYTES = GRID_BYTES + 4096;

bool name_byte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == ' ' || c == '-' || c == '_';
}

}  // namespace

std::string map_memory_name(const std::string& character_name) {
    std::string out;
    for (char c : strip_clan_tag(character_name)) {
        if (out.size() >= MAP_MEMORY_NAME_LIMIT) break;
        // Other bytes are dropped, not replaced: "A.B/C" becomes "ABC". The limit counts the bytes
        // kept.
        if (name_byte(c)) out += c;
    }
    return out;
}

std::string map_memory_path() {
    return string_printf("cmaps/%s.%03d.mm", map_memory_name(me.name).c_str(), cmap.level);
}

std::string encode_map_memory(const std::string& grid) {
    const std::string packed = tesk::deflate(grid);
    // An empty result tells `save_map_memory` to write nothing, which leaves an earlier file in
    // place.
    if (packed.empty()) return std::string();
    return MAP_MEMORY_MARK + packed;
}

std::string decode_map_memory(const std::string& file_bytes) {
    const std::size_t mark = std::strlen(MAP_MEMORY_MARK);
    std::string grid = file_bytes.compare(0, mark, MAP_MEMORY_MARK) == 0
                           ? tesk::inflate(file_bytes.substr(mark))
                           : file_bytes;
    // A longer grid is cut so that it fits the host's buffer; a shorter one stays short, and the
    // cells beyond it keep the 0 from clearing.
    if (grid.size() > GRID_BYTES) grid.resize(GRID_BYTES);
    // The minimap colours cells by their code: anything else reads unseen.
    for (char& c : grid)
        if (static_cast<unsigned char>(c) > MAX_AUTOMAP_CODE) c = 0;
    return grid;
}

void save_map_memory() {
    if (cmap.level < 0) return;
    const std::uint8_t* seen = session_host->automap_seen();
    if (!seen) return;
    const std::string bytes =
        encode_map_memory(std::string(reinterpret_cast<const char*>(seen), GRID_BYTES));
    if (!bytes.empty()) platform::write_file_atomic(map_memory_path(), bytes);
}

void clear_automap_grid() {
    session_host->clear_automap();
    if (std::uint8_t* seen = session_host->automap_seen()) std::fill(seen, seen + GRID_BYTES, 0);
}

void load_map_memory() {
    // Done before reading, so a missing file leaves an empty automap instead of the last level's.
    clear_automap_grid();
    std::uint8_t* seen = session_host->automap_seen();
    if (!seen) return;
    std::string bytes;
    if (!platform::read_file(map_memory_path(), bytes, MAX_FILE_BYTES)) return;
    const std::string grid = decode_map_memory(bytes);
    std::copy(grid.begin(), grid.end(), seen);
}
