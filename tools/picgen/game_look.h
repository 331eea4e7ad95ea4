#pragma once
// The game look of the tile sheets, for a person playing: every cell a small
// picture of what it stands for. Terrain fills its whole cell (a feature
// drawn over another tile only itself, masked around); figures and items
// stand on the mask colour. The sheets have the geometry of the numbered
// ones.
//
// Probe rule: at (PROBE_X, PROBE_Y) in units of cell / 16 from a cell's top
// left corner, every picture shows its main colour, probe_colour(look).
// Ground (grass, meadow, floor, water, shore, wall, road...) shows that
// colour over most of its cell, so a view of it shows the colour in plenty;
// a feature (tree, bush, boulder, flowers) shows it on its feature.
#include <vector>

#include "tools/picgen/game_cells.h"
#include "tools/picgen/picgen.h"

struct BITMAP;

namespace picgen {

constexpr int PROBE_X = 10, PROBE_Y = 8;

// The colour a picture shows at the probe point; the mask colour for an
// empty cell.
Rgb probe_colour(const CellLook& look);

// Draws one cell's picture at (x, y) of bmp, cell pixels square.
void draw_game_cell(BITMAP* bmp, int x, int y, int cell, const CellLook& look);

// A tile sheet as make_tile_sheet's, its cells drawn from looks (numbered
// from first_cell; cells beyond the table stay mask-coloured).
BITMAP* make_game_tile_sheet(int cell, int border, int rows, int first_cell,
                             const std::vector<CellLook>& looks);

// The effect icons of the game look: icon n is the 32-pixel square at
// (32 (n mod 8), EFFECT_ICON_Y + 32 (n / 8)) of the special picture, a small
// picture on the mask colour (a splash where a blow lands, a spark, a puff,
// a flying bolt...). The icons the view never draws stay mask-coloured. The
// probe rule holds for them as for the cells.
constexpr int EFFECT_ICON_Y = 238, EFFECT_ICONS = 48;
Rgb effect_icon_probe(int n);
void draw_effect_icon(BITMAP* bmp, int x, int y, int n);

// "special.png" of the game look: make_special's pictures above
// EFFECT_ICON_Y and, from there down, the effect icons.
BITMAP* make_game_special();

}  // namespace picgen
