/*
 * Finds the cell one step from the player, wrapping only x; y is not checked against the level, so
 * stepping north from row 0 answers -1.
 */
#include "state/adjacent_cell.h"

#include "state/cmap.h"
#include "state/player.h"

int adjacent_cell(int direction, int& x, int& y) {
    static const int steps[9][2] = {{0, 0},  {0, -1}, {1, -1}, {1, 0}, {1, 1},
                                    {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
    x = me.x;
    y = me.y;
    if (direction < 1 || direction > 8) return 0;
    const int dx = steps[direction][0];
    if (cmap.type == MAPTYPE_WRAPPING && dx > 0 && x + 1 >= cmap.width)
        x = 0;
    else if (cmap.type == MAPTYPE_WRAPPING && dx < 0 && x <= 0)
        x = cmap.width - 1;
    else
        x += dx;
    y += steps[direction][1];
    return direction;
}
