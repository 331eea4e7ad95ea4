#pragma once
// The help viewer's text: the lines of "dat/help.txt" and the codes inside
// them that change the colour or jump to a column. Plain functions, so the
// layout is checked without a screen.
#include <string>
#include <vector>

// The help lines, read once: the first time the viewer is drawn while the
// list is empty (display/globals.cpp).
extern std::vector<std::string> help_lines;

// The file is the game's own, but it is still read with bounds: no more
// lines than this, and each line cut to this many bytes.
constexpr std::size_t HELP_MAX_LINES = 5000;
constexpr std::size_t HELP_MAX_LINE = 1000;

// Reads every line of the file at path into lines (replacing them); false
// when the file cannot be opened (lines then unchanged).
bool read_help_file(const std::string& path, std::vector<std::string>& lines);

// The colours of the help codes: white, then the five colours of "\1" to "\5".
enum HelpColour { HELP_WHITE = 0, HELP_GREEN, HELP_RED, HELP_TEAL, HELP_GOLD, HELP_SKY_BLUE };

// One character to draw: the byte, its column and its colour.
struct HelpGlyph {
    char ch;
    int column;
    int colour;
};

// The characters of one help line with their columns and colours. colour is
// the colour at the start of the line and is left at the colour its end.
std::vector<HelpGlyph> help_line_glyphs(const std::string& line, int& colour);

// The first line shown, kept within 0 and the number of lines.
int clamp_help_offset(int offset, int line_count);

// The rows of text that fit a view of view_h pixels (10 pixels a row, the
// view enlarged from base_tile to tile_size pixels a tile).
int help_rows(int view_h, int tile_size, int base_tile);
