/*
 * Gives the world tests a known tile table and turns ASCII drawings into map levels. The tile
 * table is the global tiledata, shared by all tests of a program, so a flag remembers which of the
 * two tables it holds and a repeated request costs nothing. draw_level takes its tile codes from
 * tile_for, and a test loads the table it wants before it draws. Bad input or a failed load is
 * reported by an exception.
 */
#include "tests/support/world_fixture.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "data/tiles.h"

unsigned tile_for(char c) {
    switch (c) {
        case '.': case 'O': case 'X': return 32;
        case '#': return 12;
        case 'T': return 64;
        case 'M': return 94;
        case '~': return 100;
        case 'w': return 249;
        case 's': return 101;
        case ',': return 102;
        case 'v': return 225;
        case 'd': return 46;
        case 'g': return 50;
        case 'r': return 300;
        case 'f': return 110;
        case 'c': return 120;
        case 'u': return 130;
        case 'x': return 140;
        case 'y': return 141;
        case 'L': return 220;
        case 'S': return 43;
    }
    throw std::invalid_argument(std::string("no tile for drawing character ") + c);
}

namespace {
enum class Table { NONE, TEST, SHARED };
// Changes only after a load succeeded, and makes the next call for the same table return at once.
Table g_loaded = Table::NONE;
}  // namespace

void load_shared_tiles() {
    if (g_loaded == Table::SHARED) return;
    // Starting from an empty table keeps entries of the previously loaded one from mixing in.
    tiledata = Tiles();
    if (tiledata.load(TESK_TEST_DATA_DIR)) throw std::runtime_error("shared tile table did not load");
    g_loaded = Table::SHARED;
}

void load_test_tiles() {
    if (g_loaded == Table::TEST) return;
    tiledata = Tiles();
    TempFolder dir;
    std::filesystem::create_directory(dir / "dat");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load reads it.
    std::ofstream(dir / "dat/mtiles.txt") <<
        "# number picture kind opaque height description\n"
        "32 1 0 0 0 floor\n"
        "12 2 1 1 1 wall\n"
        "64 3 0 1 0 forest\n"
        "94 4 1 1 1 mountain\n"
        "100 5 2 0 0 water\n"
        "249 6 2 0 0 deep_water\n"
        "101 7 3 0 0 rocky_shore\n"
        "102 8 -1 0 0 shallows\n"
        "225 9 4 0 0 void\n"
        "46 10 0 0 0 dirt\n"
        "50 11 0 0 0 grass\n"
        "300 12 0 0 0 road\n"
        "110 13 1 0 0 fence\n"
        "120 14 0 1 0 curtain\n"
        "130 15 0 0 0 bridge\n"
        "140 16 0 0 0 altar\n"
        "141 17 0 0 0 statue\n"
        "220 18 0 0 0 lava\n"
        "43 19 0 0 0 swamp\n";
    std::ofstream(dir / "dat/underneath.txt") << "130\n140\n141\n";
    if (tiledata.load(dir.path())) throw std::runtime_error("test tile table did not load");
    g_loaded = Table::TEST;
}

// The first row sets the width and the others must match it. The map's old overrides and regions
// are dropped, so one CMap can be drawn on again and again.
Drawn draw_level(CMap& map, const std::vector<std::string>& rows, int type) {
    Drawn d;
    const int h = static_cast<int>(rows.size());
    const int w = h ? static_cast<int>(rows[0].size()) : 0;
    if (map.set_size(w, h, false) != 0) throw std::invalid_argument("bad drawing size");
    map.type = type;
    map.overrides.clear();
    map.regions.clear();
    for (int y = 0; y < h; ++y) {
        if (static_cast<int>(rows[y].size()) != w) throw std::invalid_argument("ragged drawing");
        for (int x = 0; x < w; ++x) {
            char c = rows[y][x];
            // 'O' and 'X' mark places and lie on floor tiles. If a mark is repeated, the last one
            // in reading order counts; without it the coordinates stay -1.
            if (c == 'O') d.ox = x, d.oy = y;
            if (c == 'X') d.tx = x, d.ty = y;
            if (map.set_tile(x, y, tile_for(c)) != 0) throw std::invalid_argument("tile refused");
        }
    }
    // The layers are rebuilt last, once every tile is in place.
    map.build_layers();
    return d;
}

