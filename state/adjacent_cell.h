#pragma once

// The cell next to the player (`me`) in compass direction 1 (north) clockwise
// to 8 (north-west); across the seam of a wrapping level in x. Answers the
// direction, or 0 with the player's own cell for any other number.
int adjacent_cell(int direction, int& x, int& y);
