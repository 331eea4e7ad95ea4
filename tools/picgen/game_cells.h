#pragma once
// Which picture each tile-sheet cell shows in the game look: read from a data
// folder's tile definitions, so the cell a map tile or an object draws gets a
// picture of what its description or label says it is (a wall, water, a
// tree, a man, a torch...). Plain code, no drawing.
#include <string>
#include <vector>

namespace picgen {

enum class Picture {
    EMPTY,  // no definition names the cell: all mask
    // Terrain.
    VOID, GRASS, MEADOW, FLOWERS, DIRT, WOOD_FLOOR, STONE_FLOOR, WATER, SHORE, SAND, WALL, TREE,
    BUSH, BOULDER, ROAD, CAVE,
    // Objects.
    PERSON, MONSTER, ANIMAL, FLAME, SWORD, DOOR, ITEM,
};

// Styles of a figure, from the words of its label.
constexpr int STYLE_FEMALE = 1, STYLE_ROBED = 2, STYLE_ELF = 4, STYLE_MULE = 8, STYLE_CAMPFIRE = 16;

struct CellLook {
    Picture picture = Picture::EMPTY;
    int frame = 0;             // animation frame: each is drawn a little differently
    int style = 0;             // STYLE_* bits of a figure
    bool mirrored = false;     // a "facing east" figure: drawn the other way round
    bool see_through = false;  // terrain drawn over another tile: only its feature, masked around
};

// The picture a map tile of this description (as in "dat/mtiles.txt", '_'
// or blanks between words) and terrain kind shows.
Picture terrain_picture(const std::string& description, int kind);
// The picture and style of an object by its label in "dat/tiles.txt".
Picture object_picture(const std::string& label, int& style);

// The look of every cell 0 .. cells - 1, from "mtiles.txt", "tiles.txt" and
// "underneath.txt" in dat_folder. Map tiles claim their cells first (their
// terrain fills the view), then objects with every frame of their animation;
// a cell claimed twice keeps its first claim. The cell objects without a
// definition draw (511) shows an item. False when "mtiles.txt" or
// "tiles.txt" cannot be read.
bool read_cell_looks(const std::string& dat_folder, int cells, std::vector<CellLook>& out);

}  // namespace picgen
