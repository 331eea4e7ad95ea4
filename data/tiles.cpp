/*
 * Fills two fixed-size tables, object pictures and map terrain, from text files and answers
 * lookups by number. load resets the pictures, then reads the files in turn; only a map tile file
 * that cannot be opened makes it report failure. Lookups outside a table return a shared default
 * record, so the inline terrain tests in the header need no range check. negative_heights, set
 * while map tiles are read, switches is_marked_terrain from a fixed list to the heights in the
 * data.
 */
#include "data/tiles.h"

#include "core/trace.h"
#include "core/text.h"
#include "data/field_scanner.h"
#include "data/table_text.h"

namespace {

// Map tiles that count as marked terrain when the data gives no heights for it.
const int FIXED_MARKED_TERRAIN[] = {60, 62, 65, 66, 67, 68, 70, 74, 195, 212, 239, 251, 252};

// Namespace-scope objects, because the lookups return references to them.
const TileInfo FALLBACK_TILE{};
const MapTileInfo FALLBACK_MAP_TILE{};

}  // namespace

bool Tiles::load(const std::string& base)
{
    // Puts the default pictures back first, so tiles dropped from the files do not keep a picture
    // from an earlier load.
    for (TileInfo& t : tiles)
        t.sprite = 511;
    for (MapTileInfo& m : map_tiles)
        m.picture = -1;

    TraceScope scope("Tiles::load", true);
    int tile_count = 0;
    if (std::FILE* f = data::open_game_file(base, "dat/tiles.txt")) {
        read_tiles(f, tile_count);
        std::fclose(f);
    } else {
        TraceScope::log(scope, "couldn't open tiles.txt");
    }

    std::FILE* f = data::open_game_file(base, "dat/mtiles.txt");
    // Returning here also skips underneath.txt, so its three lists keep their earlier contents.
    if (!f) {
        TraceScope::log(scope, "FATAL: couldn't open mtiles.txt");
        return true;
    }
    int map_tile_count = 0;
    read_map_tiles(f, map_tile_count);
    std::fclose(f);
    TraceScope::log(scope, "loaded %d tiles, %d maptiles", tile_count, map_tile_count);

    if (std::FILE* u = data::open_game_file(base, "dat/underneath.txt")) {
        read_underneath(u);
        std::fclose(u);
    }
    return false;
}

void Tiles::read_tiles(std::FILE* f, int& stored)
{
    std::string line;
    std::vector<std::string> fields;
    while (read_line(f, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        split(line, "\t", fields);
        // A line too short for its seven fields is not a tile definition.
        if (fields.size() < 7)
            continue;
        std::uint32_t code = static_cast<std::uint32_t>(data::column_hex(fields, 0));
        if (code >= static_cast<std::uint32_t>(NUM_TILES))
            continue;
        TileInfo& t = tiles[code];
        t.sprite = data::column_int(fields, 2);
        t.frames = data::column_int(fields, 3);
        t.frame_mode = data::column_char(fields, 4);
        t.held_overlay = data::column_int(fields, 5) != 0;
        t.mirrored = data::column_int(fields, 6) != 0;
        ++stored;
    }
}

void Tiles::read_map_tiles(std::FILE* f, int& stored)
{
    std::string line;
    while (read_line(f, line)) {
        if (!line.empty() && line[0] == '#')
            continue;
        data::FieldScanner in(line);
        int number = 0;
        if (!in.dec(number).ok() || number < 0 || number >= NUM_MAP_TILES)
            continue;
        MapTileInfo& m = map_tiles[static_cast<std::size_t>(number)];
        // Counted as soon as the number is valid, so repeated numbers and lines cut short count
        // too.
        ++stored;
        // A field that does not read stops the line; the rest keeps its value.
        if (!in.dec(m.picture).dec(m.kind).dec(m.opaque).dec(m.height).ok())
            continue;
        if (m.height < 0)
            negative_heights = true;
        m.description = rm_us2(in.optional_word());
        m.details = rm_us2(in.optional_word());
    }
}

void Tiles::read_underneath(std::FILE* f)
{
    underlay_tiles.clear();
    under_46_tiles.clear();
    under_32_tiles.clear();
    std::string line;
    std::vector<std::string> pieces;
    // A line's position gives its meaning, so a blank line still uses up a row. Zeros, which
    // include empty or non-numeric pieces, are dropped: "5,0,7" on the second line adds 5 and 7 to
    // both underlay_tiles and under_46_tiles.
    for (int row = 0; row < 3 && read_line(f, line); ++row) {
        split(line, ",", pieces);
        for (const std::string& p : pieces) {
            std::int32_t n = string_to_int(p);
            if (n == 0)
                continue;
            underlay_tiles.push_back(n);
            if (row == 1)
                under_46_tiles.push_back(n);
            else if (row == 2)
                under_32_tiles.push_back(n);
        }
    }
}

const TileInfo& Tiles::get_tile(int code) const
{
    if (code < 0 || code >= NUM_TILES)
        return FALLBACK_TILE;
    return tiles[static_cast<std::size_t>(code)];
}

const MapTileInfo& Tiles::get_map_tile(int t) const
{
    if (t < 0 || t >= NUM_MAP_TILES)
        return FALLBACK_MAP_TILE;
    return map_tiles[static_cast<std::size_t>(t)];
}

bool Tiles::is_shore(int t) const
{
    std::int32_t kind = get_map_tile(t).kind;
    return kind == 3 || kind == -1;
}

bool Tiles::is_known_tile(unsigned t) const
{
    return t < static_cast<unsigned>(NUM_MAP_TILES) && map_tiles[t].picture != -1;
}

bool Tiles::is_marked_terrain(int t) const
{
    // Heights decide only for a defined tile, and only once some negative height was read. Tile 60
    // with height 0 is marked through the list until then and unmarked afterwards; an undefined
    // tile goes by the list either way.
    if (t >= 0 && is_known_tile(static_cast<unsigned>(t)) && negative_heights)
        return map_tiles[static_cast<std::size_t>(t)].height < 0;
    for (int m : FIXED_MARKED_TERRAIN) {
        if (m == t)
            return true;
    }
    return false;
}

void Tiles::copy_tile_info(int from, int to)
{
    // The casts turn negative codes into large values, so one comparison per code covers both ends
    // of the range.
    std::uint32_t f = static_cast<std::uint32_t>(from);
    std::uint32_t t = static_cast<std::uint32_t>(to);
    if (f >= static_cast<std::uint32_t>(NUM_TILES) || t >= static_cast<std::uint32_t>(NUM_TILES))
        return;
    tiles[t].sprite = tiles[f].sprite;
    tiles[t].frames = tiles[f].frames;
    tiles[t].frame_mode = tiles[f].frame_mode;
}
