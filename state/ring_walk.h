#pragma once
// The order in which sight spreads out from an observer: ring after ring of
// the cells at distance k (the larger of |dx| and |dy|), each ring walked
// clockwise from its north-west corner. A cell is hidden when both of the
// cells that shade it, one ring nearer, are blocked.
#include <cstdlib>

#include "core/numeric.h"

// Cells in the ring at distance k.
constexpr int ring_length(int k) { return 8 * k; }

// The offset of cell `step` (0 to ring_length(k) - 1) of the ring at
// distance k: along the north side, down the east side, back along the south
// side and up the west side.
inline void ring_offset(int k, int step, int& dx, int& dy) {
    const int side = 2 * k;
    if (step < side) {
        dx = -k + step, dy = -k;
    } else if (step < 2 * side) {
        dx = k, dy = -k + (step - side);
    } else if (step < 3 * side) {
        dx = k - (step - 2 * side), dy = k;
    } else {
        dx = -k, dy = k - (step - 3 * side);
    }
}

// The two cells one ring nearer that shade (dx, dy): the straight neighbour
// along the longer axis and the diagonal one; on a diagonal both are the
// diagonal neighbour.
inline void shading_cells(int dx, int dy, int& ax, int& ay, int& bx, int& by) {
    const int sx = sign(dx), sy = sign(dy);
    bx = dx - sx, by = dy - sy;
    ax = bx, ay = by;
    if (std::abs(dx) > std::abs(dy))
        ay = dy;
    else if (std::abs(dx) < std::abs(dy))
        ax = dx;
}
