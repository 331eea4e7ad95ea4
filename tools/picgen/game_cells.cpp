/*
 * Turns the text definitions of map tiles and objects into one CellLook for each tile-sheet cell.
 * read_cell_looks loads both tables into maps keyed by number, then lets the map tiles and after
 * them the objects claim cells; a cell stays with its first claimant. What a cell shows comes from
 * words: terrain_picture and object_picture search lower-cased text for substrings, so the order
 * of their tests decides when a description matches several. Lines that do not parse are passed
 * over without an error.
 */
#include "tools/picgen/game_cells.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace picgen {

namespace {

constexpr int MAP_TILES = 2560;
constexpr int OBJECT_CODES = 4096;
// A larger frame count is refused like a bad number, so such an object claims one cell only.
constexpr int MAX_FRAMES = 64;
// The cell every object code without a line of its own draws.
constexpr int DEFAULT_OBJECT_CELL = 511;
// The display animates water from the cell of this map tile on: four
// frames each of plain water and of two more water tiles after it.
constexpr int WATER_TILE = 126;
constexpr int WATER_CELLS = 12;

std::string plain_words(const std::string& text) {
    std::string s = text;
    for (char& c : s) c = c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

bool read_long(const std::string& text, int base, long lo, long hi, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol reports overflow through errno and does not clear it on success, so it is reset
    // first. The test of *end then rejects trailing text such as "12x". On failure out keeps its
    // old value.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, base);
    if (errno || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> f;
    std::string::size_type start = 0;
    for (;;) {
        // Two tabs in a row give an empty field between them, so the later columns keep their
        // index.
        const auto tab = line.find('\t', start);
        f.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return f;
        start = tab + 1;
    }
}

bool skipped(std::string& line) {
    // getline leaves the '\r' of a Windows line ending in place. Removing it changes the caller's
    // line, which keeps it out of the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line.empty() || line[0] == '#';
}

struct MapTile {
    int picture;
    int kind;
    std::string description;
};

struct Object {
    int sprite;
    int frames;
    std::string label;
};

// The pictures that game_look.cpp draws on a ground of their own, which it can leave out.
bool is_feature(Picture p) {
    return p == Picture::FLOWERS || p == Picture::BUSH || p == Picture::TREE || p == Picture::BOULDER;
}

}  // namespace

Picture terrain_picture(const std::string& description, int kind) {
    const std::string d = plain_words(description);
    if (kind == 4 || has(d, "void")) return Picture::VOID;
    if (kind == 2 || has(d, "water")) return Picture::WATER;
    if (kind == 3 || kind == -1 || has(d, "shore")) return Picture::SHORE;
    // The order matters from here on: "cave_wall" gives WALL because wall is tested before cave,
    // and "flower_meadow" gives FLOWERS.
    if (has(d, "floor")) return has(d, "wood") ? Picture::WOOD_FLOOR : Picture::STONE_FLOOR;
    if (has(d, "wall")) return Picture::WALL;
    if (has(d, "entrance") || has(d, "cave")) return Picture::CAVE;
    if (has(d, "tree") || has(d, "oak")) return Picture::TREE;
    if (has(d, "bush")) return Picture::BUSH;
    if (has(d, "boulder") || has(d, "rock")) return Picture::BOULDER;
    if (has(d, "road") || has(d, "cobble")) return Picture::ROAD;
    if (has(d, "path") || has(d, "dirt")) return Picture::DIRT;
    if (has(d, "flower")) return Picture::FLOWERS;
    if (has(d, "meadow")) return Picture::MEADOW;
    if (has(d, "grass")) return Picture::GRASS;
    if (has(d, "sand")) return Picture::SAND;
    // Without a known word the kind decides. The result is never EMPTY, which read_cell_looks
    // takes to mean an unclaimed cell.
    return kind == 1 ? Picture::WALL : Picture::DIRT;
}

Picture object_picture(const std::string& label, int& style) {
    const std::string l = plain_words(label);
    style = 0;
    if (has(l, "door")) return Picture::DOOR;
    if (has(l, "torch") || has(l, "fire") || has(l, "flame")) {
        // "campfire" contains "fire" and so lands here too; the bit tells it from a torch.
        if (has(l, "campfire")) style |= STYLE_CAMPFIRE;
        return Picture::FLAME;
    }
    // Weapons are tested before people, so a label with both "elf" and "sword" gives SWORD.
    if (has(l, "sword") || has(l, "blade") || has(l, "dagger")) return Picture::SWORD;
    if (has(l, "human") || has(l, "elf") || has(l, "dwarf")) {
        // The bits add up: "female robed elf" gives 1 + 2 + 4 = 7.
        if (has(l, "female")) style |= STYLE_FEMALE;
        if (has(l, "robed")) style |= STYLE_ROBED;
        if (has(l, "elf")) style |= STYLE_ELF;
        return Picture::PERSON;
    }
    if (has(l, "horse") || has(l, "mule") || has(l, "pony")) {
        if (has(l, "mule")) style |= STYLE_MULE;
        return Picture::ANIMAL;
    }
    if (has(l, "golem") || has(l, "troll") || has(l, "orc") || has(l, "goblin")) return Picture::MONSTER;
    return Picture::ITEM;
}

bool read_cell_looks(const std::string& dat_folder, int cells, std::vector<CellLook>& out) {
    std::ifstream mtiles(dat_folder + "/mtiles.txt"), tiles(dat_folder + "/tiles.txt");
    if (!mtiles || !tiles) return false;
    // out is first touched here, so a false return leaves it as it was. A negative count gives an
    // empty list.
    out.assign(cells > 0 ? cells : 0, CellLook{});

    // A later line for the same number replaces the earlier one, as the
    // client reads them.
    std::map<int, MapTile> map_tiles;
    std::string line;
    while (std::getline(mtiles, line)) {
        if (skipped(line)) continue;
        std::istringstream in(line);
        std::string n, picture, kind, opaque, height, description;
        in >> n >> picture >> kind >> opaque >> height >> description;
        long t = 0, p = 0, k = 0;
        // Fields missing from a short line stay empty, and read_long refuses empty text, so the
        // whole line is dropped.
        if (!read_long(n, 10, 0, MAP_TILES - 1, t) || !read_long(picture, 10, -1, 1L << 30, p) ||
            !read_long(kind, 10, -100, 100, k))
            continue;
        map_tiles[static_cast<int>(t)] = {static_cast<int>(p), static_cast<int>(k), description};
    }
    std::map<int, Object> objects;
    while (std::getline(tiles, line)) {
        if (skipped(line)) continue;
        const std::vector<std::string> f = split_tabs(line);
        long code = 0, sprite = 0, frames = 0;
        if (f.size() < 3 || !read_long(f[0], 16, 0, OBJECT_CODES - 1, code) ||
            !read_long(f[2], 10, -(1L << 30), 1L << 30, sprite))
            continue;
        // A missing or bad frame count does not lose the object: it becomes 0 and is raised to one
        // frame when claiming.
        if (f.size() < 4 || !read_long(f[3], 10, 0, MAX_FRAMES, frames)) frames = 0;
        objects[static_cast<int>(code)] = {static_cast<int>(sprite), static_cast<int>(frames), f[1]};
    }
    std::vector<int> underlay;
    // This file is optional. If it cannot be opened, getline fails at once, underlay stays empty
    // and no tile is see-through.
    std::ifstream underneath(dat_folder + "/underneath.txt");
    for (int i = 0; i < 3 && std::getline(underneath, line); ++i) {
        std::istringstream pieces(line);
        std::string piece;
        long t = 0;
        while (std::getline(pieces, piece, ','))
            if (read_long(piece, 10, 1, MAP_TILES - 1, t)) underlay.push_back(static_cast<int>(t));
    }

    auto claim = [&](long cell, const CellLook& look) {
        // EMPTY marks a free cell, and numbers outside the sheet are ignored.
        if (cell >= 0 && cell < cells && out[cell].picture == Picture::EMPTY) out[cell] = look;
    };
    // The map runs in rising tile number, so of two tiles naming the same cell the lower number
    // wins.
    for (const auto& [t, m] : map_tiles) {
        CellLook look;
        look.picture = terrain_picture(m.description, m.kind);
        look.see_through = is_feature(look.picture) &&
                           std::find(underlay.begin(), underlay.end(), t) != underlay.end();
        // With picture 300, the water tile claims cells 300 to 311 as frames 0 to 11.
        const int count = t == WATER_TILE ? WATER_CELLS : 1;
        for (int i = 0; i < count; ++i) {
            look.frame = i;
            claim(static_cast<long>(m.picture) + i, look);
        }
    }
    for (const auto& [code, o] : objects) {
        CellLook look;
        look.picture = object_picture(o.label, look.style);
        look.mirrored = has(plain_words(o.label), "facing east");
        for (int i = 0; i < std::max(o.frames, 1); ++i) {
            look.frame = i;
            claim(static_cast<long>(o.sprite) + i, look);
        }
    }
    CellLook item;
    item.picture = Picture::ITEM;
    // Claimed last, so it only fills the cell if nothing else took it, and does nothing on a sheet
    // of fewer than 512 cells.
    claim(DEFAULT_OBJECT_CELL, item);
    return true;
}

}  // namespace picgen
