#pragma once
// Shared set-up of the world tests: a small tile table written to a fresh
// folder, and levels drawn as ASCII art.
#include <string>
#include <vector>

#include "state/cmap.h"
#include "tests/support/temp_folder.h"

// Map tiles of the test table, one per drawing character.
//   '.' 32 floor      '#' 12 wall (blocking, opaque, high)
//   'T' 64 forest (opaque)   'M' 94 mountain (blocking)
//   '~' 100 water     'w' 249 deep water     's' 101 blocking shore
//   ',' 102 shallows (shore kind -1)         'v' 225 void
//   'd' 46 dirt       'g' 50 grass           'r' 300 road (two-byte code)
//   'f' 110 fence (blocking, see-through)    'c' 120 curtain (opaque, passable)
//   'u' 130 bridge (an underlay tile)        'x' 140 altar (gets 46 underneath)
//   'y' 141 statue (gets 32 underneath)      'L' 220 lava  'S' 43 swamp
unsigned tile_for(char c);

// Makes `tiledata` the test table above, or the table of the shared fixture
// game folder (tests/data).
void load_test_tiles();
void load_shared_tiles();

struct Drawn {
    int ox = -1, oy = -1;  // 'O' in the drawing: the observer (a floor cell)
    int tx = -1, ty = -1;  // 'X' in the drawing: the target (a floor cell)
};

// Makes `map` the drawn level (rows top to bottom) with the given type and
// rebuilds its layers.
Drawn draw_level(CMap& map, const std::vector<std::string>& rows, int type = MAPTYPE_PLAIN);
