#pragma once
// Where the pointer stands in the play area and the side panel, which cell
// it points at, and the small arithmetic of the day clock and the automap.
// Plain functions, no pictures.

// The play area and the side panel as the pointer tests see them.
struct PointerFrame {
    int play_w = 0, play_h = 0;   // the play area
    int res_x = 0;                // the screen's width
    int tile_size = 32;           // pixels a cell on the screen
    int statbox_y = 0;
    bool large_statbox = false;
};

// The angle of the pointer around the centre of the play area in degrees:
// 0 east, 90 north, up to 180 and down to -180.
float pointer_angle(const PointerFrame& f, int mx, int my);

// The cell the pointer points at, counted from the player's cell in the
// middle of the play area. Cells about the centre are shifted a quarter
// cell so that the player's own cell is the one the figure covers.
int pointer_cell_dx(const PointerFrame& f, int mx);
int pointer_cell_dy(const PointerFrame& f, int my);

// Inside the play area with a 60-pixel margin on every side.
bool pointer_in_move_zone(const PointerFrame& f, int mx, int my);

// Over the side panel's picture (449 pixels high in both sizes).
bool pointer_over_statbox(const PointerFrame& f, int mx, int my);

// The side panel's text row under the pointer (10 pixels a row from 19
// below the top, doubled for the large panel); -1 when that is not one of
// the `rows` rows in use.
int statbox_row_at(const PointerFrame& f, int my, int rows);

// The slot of a pointer kind among the direction pointers (kinds 1 to 8 and
// 11 to 18), or among the plain ones (-2, -3, -4); -1 when it is not one.
int direction_pointer_slot(int kind);
int plain_pointer_slot(int kind);

// The day clock: the x of the sun in the strip for hours 6 to 20, of the
// moon for the others (hours outside 0..23 count as their place in a day).
bool sun_is_up(int hour);
int sun_x(int hour);
int moon_x(int hour);

// The automap code of a seen cell from what its tile is: 2 blocking, 3 wet,
// 4 tile 220, 5 marked terrain, 6 tile 64, 7 tiles 221, 225 and 240,
// 1 anything else.
int automap_code_of(unsigned tile, bool blocking, bool wet, bool marked_terrain);
