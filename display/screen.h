#pragma once
// The screen globals shared with the game state and the controls.

// Screen size in pixels (800 by 600 at start).
extern int res_x;
extern int res_y;
// The size of one view cell in the view picture: always 32.
extern int base_tile;
// Cells drawn on each side of the player: the view is 2 view_radius + 1
// cells square, of which 2 view_radius - 1 are shown.
extern int view_radius;
