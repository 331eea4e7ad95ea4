// picgen [--game DAT] FOLDER [cell border sheets rows [tiles32]]
// Draws the pictures the client loads from "pics/" into FOLDER. The tile
// cells are numbered, for tests, unless --game names a data folder: then
// each cell shows a picture of what that folder's tile definitions say it
// is, for a person playing.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/picgen/picgen.h"

namespace {

bool read_int(const char* text, int lo, int hi, int& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno || end == text || *end || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    picgen::GameSet set;
    if (argc >= 3 && std::strcmp(argv[1], "--game") == 0) {
        set.game_dat = argv[2];
        argc -= 2;
        argv += 2;
    }
    if (argc < 2 || argc > 7 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: picgen [--game DAT] FOLDER [cell border sheets rows [tiles32]]\n");
        return 2;
    }
    if (argc >= 6) {
        int tiles32 = 0;
        if (!read_int(argv[2], 16, 32, set.cell) || (set.cell != 16 && set.cell != 32) ||
            !read_int(argv[3], 0, 2, set.border) || !read_int(argv[4], 1, 9, set.sheets) ||
            !read_int(argv[5], 1, 64, set.rows_per_sheet) ||
            (argc == 7 && !read_int(argv[6], 0, 1, tiles32))) {
            std::fprintf(stderr, "picgen: cell 16 or 32, border 0-2, sheets 1-9, rows 1-64\n");
            return 2;
        }
        set.tiles32 = tiles32 != 0;
    }
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(32);
    if (!picgen::write_game_pictures(argv[1], set)) {
        if (!set.game_dat.empty())
            std::fprintf(stderr, "picgen: cannot read the tile definitions in %s or write the pictures into %s\n",
                         set.game_dat.c_str(), argv[1]);
        else
            std::fprintf(stderr, "picgen: cannot write the pictures into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
