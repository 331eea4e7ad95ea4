#pragma once
// Cells drawn on each side of the player: the view is 2 view_radius + 1
// cells square, of which 2 view_radius - 1 are shown. The display sets it
// from the screen layout; the sounds of the world fade over it.
extern int view_radius;
