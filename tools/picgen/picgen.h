#pragma once
// Drawing of the client's pictures for a game folder and for test fixtures.
// Every tile-sheet cell shows its number and carries a colour from which the
// number can be read back, so a test can tell which cell landed where.
//
// Cell picture, in units u = cell / 16 (masked where nothing is drawn):
//   row 0 and column 0           mask colour (the cell's own transparency)
//   rows 1-5, from column 1      the cell number in white digits (3u wide)
//   rows 6-9, columns 1-3        a yellow marker: shows left from right
//   rows 1-15, columns 1-15      otherwise the body colour (cell_colour)
//   rows 11-12, columns 4-15     grey 128 (tinted by item tints)
//   rows 13-14, columns 4-15     black (coloured by glows)
// The spare border pixels right of and below each cell are mask-coloured.

#include <string>

struct BITMAP;

namespace picgen {

struct Rgb {
    int r, g, b;
};

constexpr Rgb YELLOW{255, 255, 0};
constexpr Rgb GREY{128, 128, 128};
constexpr int GLYPH_ROWS = 5;

// The body colour of tile-sheet cell n (0 .. 4223); never grey, black or
// the mask colour.
Rgb cell_colour(int n);
// The cell number a body colour stands for, or -1.
int cell_from_colour(int r, int g, int b);

// The body colour of overlay cell (column, row).
Rgb overlay_colour(int column, int row);
// Column and row an overlay body colour stands for; false when it is none.
bool overlay_from_colour(int r, int g, int b, int& column, int& row);

// Colour of the pointer of kind k (-4 .. 18) in the special picture, and of
// effect icon n.
Rgb pointer_colour(int kind);
Rgb icon_colour(int n);

// Draws one cell of the kind above at (x, y) of bmp.
void draw_cell(BITMAP* bmp, int x, int y, int cell, Rgb body, int label);

// A tile sheet: 16 cells a row, each cell pixels square plus border spare
// pixels, rows rows; its cells are numbered from first_cell.
BITMAP* make_tile_sheet(int cell, int border, int rows, int first_cell);

// The overlay picture, drawn at 16-pixel cells with the given pitch
// (16 or 17): 16 columns, rows rows.
BITMAP* make_overlay(int pitch, int rows);

// The skin drawn over the top of the play area.
BITMAP* make_skin(int w, int h);

// "special.png": pointers at the places the display cuts them from, the
// worn-slot markers, the idle prompt glyph, the day clock's sun and moons,
// the arrow in flight in its eight directions, and 24 effect icons from
// row 238.
BITMAP* make_special();

// "title.png", the logo over the title screen (800 by 602, the size the
// forms line up with): mask colour around a logo block of TITLE_LOGO in
// rows 40-329, and the panel the forms restore their background from,
// TITLE_PANEL, at (95, 352), 610 by 170.
constexpr Rgb TITLE_LOGO{200, 160, 60};
constexpr Rgb TITLE_PANEL{40, 70, 40};
BITMAP* make_title();
// "titlebg.png", stretched over the whole screen: its left half
// TITLE_BG_LEFT, its right half TITLE_BG_RIGHT.
constexpr Rgb TITLE_BG_LEFT{20, 20, 60};
constexpr Rgb TITLE_BG_RIGHT{60, 20, 20};
BITMAP* make_title_background(int w, int h);

// The game look's "title.png" (800 by 602, same places as make_title's):
// the game's name TITLE_NAME in builtin glyphs enlarged TITLE_NAME_SCALE
// times, shaded from TITLE_NAME_TOP to TITLE_NAME_BOTTOM, with a shadow, on a
// starry gradient plate in rows 40-329 framed in gold; glyph i starts at
// (title_name_glyph_x(i), TITLE_NAME_Y). The forms' panel at (95, 352) is a
// dark gradient. "titlebg.png" is a dark starry gradient.
constexpr const char* TITLE_NAME = "VORQ";
constexpr int TITLE_NAME_SCALE = 14, TITLE_NAME_GAP = 16;
constexpr int TITLE_NAME_Y = 40 + (290 - 8 * TITLE_NAME_SCALE) / 2;
constexpr Rgb TITLE_NAME_TOP{255, 224, 130};
constexpr Rgb TITLE_NAME_BOTTOM{196, 120, 28};
int title_name_glyph_x(int i);
BITMAP* make_game_title();
BITMAP* make_game_title_background(int w, int h);

// The menu font, "pics/menu.dat": the builtin 8 by 8 glyphs of characters
// MENU_FONT_FIRST to MENU_FONT_LAST doubled in height and one column bolder,
// in cells of MENU_FONT_WIDTH by MENU_FONT_HEIGHT, as an Allegro datafile
// with one FONT object named "menu" (what load_datafile_object reads). The
// letters end on row 16, where the 8-pixel value font written 10 rows lower
// ends its letters: the forms' labels and values share one line.
constexpr int MENU_FONT_FIRST = 32, MENU_FONT_LAST = 255;
constexpr int MENU_FONT_WIDTH = 9, MENU_FONT_HEIGHT = 18;
// The builtin glyph row that row y of a menu glyph shows, -1 for a blank row.
int menu_font_source_row(int y);
std::string menu_font_datafile();
bool write_menu_font(const std::string& path);

// Saves a picture as a 24-bit PNG (a 32-bit picture would save with a zero
// alpha channel). Returns false when the file cannot be written.
bool save_picture(BITMAP* bmp, const std::string& path);

struct GameSet {
    int cell = 32;
    int border = 2;
    int sheets = 2;          // btiles20 .. btiles2(sheets - 1)
    int rows_per_sheet = 8;
    bool tiles32 = false;    // also the ".32" sheets, at 32-pixel cells
    int skin_w = 400, skin_h = 60;
    // Empty: the numbered cells above. A data folder ("dat/"): the game
    // look of game_look.h, each cell a picture chosen from that folder's
    // tile definitions.
    std::string game_dat;
};

// Writes btiles2N.png (and btiles2N.32.png), overlay.png, bg_t2.png,
// special.png, title.png and titlebg.png into folder, which must exist; in
// the game look also menu.dat, and the title pictures of the game look.
// Returns false on a write error, or when the game look's tile definitions
// cannot be read.
bool write_game_pictures(const std::string& folder, const GameSet& set);

}  // namespace picgen
