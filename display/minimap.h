#pragma once
// The arithmetic of the minimap and the world map: which cells the minimap
// shows, where its picture goes in its square, how the world map fits the
// play area. Plain functions, no pictures.

class CMap;
struct BITMAP;

// The world map: four pixels a cell of the whole level, made anew by
// Display::draw_world_map(true); nullptr until then.
extern BITMAP* world_map_bmp;
// Raised by 0.2 at every world-map drawing; the dots blink with its sine.
extern float world_map_phase;

// Side of the minimap's square on the screen, in pixels.
constexpr int MINIMAP_SIZE = 96;

// Cells [x0, x1) by [y0, y1) of the level; empty when the player stands
// outside every box the level has.
struct MinimapWindow {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int w() const { return x1 - x0; }
    int h() const { return y1 - y0; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The box of the player's region (every rectangle of that region together,
// or the box of region 0), right and bottom exclusive, cut to the level.
MinimapWindow minimap_region_box(const CMap& map, int px, int py);

// Up to span by span cells of the box around the player, moved inside it.
MinimapWindow minimap_window(const CMap& map, int px, int py, int span);

// Where a window of w by h cells goes within the minimap's square, offsets
// from its top left. A window smaller than half the span in either direction
// keeps its proportions on a black square (letterbox set).
struct MinimapPlacement {
    int dx = 0, dy = 0, w = MINIMAP_SIZE, h = MINIMAP_SIZE;
    bool letterbox = false;
};
MinimapPlacement minimap_placement(int w, int h);

// The colour of an automap code as (r, g, b); the codes 4, 5 and 7 take the
// palette's red, gold and black. False for codes that are not drawn (0 and
// anything unknown).
enum class MinimapInk { NONE, RGB, RED, GOLD, BLACK };
struct MinimapColour {
    MinimapInk ink = MinimapInk::NONE;
    int r = 0, g = 0, b = 0;
};
MinimapColour minimap_code_colour(int code);

// The world map picture of w by h pixels stretched into the play area of
// area_w by area_h: its offset and stretched size.
struct WorldMapFit {
    int x = 0, y = 0, w = 0, h = 0;
};
WorldMapFit world_map_fit(int w, int h, int area_w, int area_h);

// The blinking brightness of the world map's dots, 64 to 254.
int world_map_blink(float phase);
