#pragma once
// The screen globals shared with the game state and the controls.
#include "state/view_radius.h"

// Screen size in pixels (800 by 600 at start).
extern int res_x;
extern int res_y;
// The size of one view cell in the view picture: always 32.
extern int base_tile;
