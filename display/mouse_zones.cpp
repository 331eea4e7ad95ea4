/*
 * Turns pointer positions, hours and tile properties into angles, cells, rows, slots and codes.
 * The pointer tests read a PointerFrame that the caller fills with the current layout, so they
 * hold no state of their own. The sun and moon positions share one wrapped hour.
 */
#include "display/mouse_zones.h"

#include <cmath>

#include "display/layout_math.h"

namespace {

int statbox_w(const PointerFrame& f) { return f.large_statbox ? LARGE_STATBOX_W : NORMAL_STATBOX_W; }

// The second step brings negative hours into range: -1 becomes 23, and 24 becomes 0.
int day_hour(int hour) { return ((hour % 24) + 24) % 24; }

}  // namespace

float pointer_angle(const PointerFrame& f, int mx, int my) {
    // Screen y grows downward, so it is subtracted to make up positive.
    const double up = f.play_h * 0.5 - my;
    const double right = mx - f.play_w * 0.5;
    return static_cast<float>(std::atan2(up, right) * 360.0 / 6.2831853);
}

int pointer_cell_dx(const PointerFrame& f, int mx) {
    const int t = f.tile_size > 0 ? f.tile_size : 32;
    const int half = f.play_w / 2;
    // The division truncates toward zero, so the offsets differ by side. With 32-pixel cells and a
    // play area 640 wide, x 297 to 327 gives 0, 328 gives 1 and 296 gives -1.
    const int b = mx < half ? -(t / 4) : 3 * t / 4;
    return (mx - half + b) / t;
}

int pointer_cell_dy(const PointerFrame& f, int my) {
    const int t = f.tile_size > 0 ? f.tile_size : 32;
    const double half = f.play_h * 0.5;
    const int b = my < half ? -(t / 4) : 3 * t / 4;
    return static_cast<int>((my - half + b) / t);
}

bool pointer_in_move_zone(const PointerFrame& f, int mx, int my) {
    return mx >= 60 && mx < f.res_x - statbox_w(f) - 60 && my >= 60 && my < f.play_h - 60;
}

bool pointer_over_statbox(const PointerFrame& f, int mx, int my) {
    return mx >= f.play_w && mx < f.play_w + statbox_w(f) && my >= f.statbox_y &&
           my < f.statbox_y + 449;
}

int statbox_row_at(const PointerFrame& f, int my, int rows) {
    const int k = f.large_statbox ? 2 : 1;
    // In the large panel, 60 pixels below its top is (60 - 38) / 20, row 1.
    const int row = (my - f.statbox_y - 19 * k) / (10 * k);
    // Truncation toward zero puts a few pixels above the first row in it;
    // anything further up, and anything below the rows in use, is no row.
    if (my - f.statbox_y - 19 * k <= -10 * k || row < 0 || row >= rows) return -1;
    return row;
}

int direction_pointer_slot(int kind) {
    // The pictures stand in the order 3, 2, 1, 8, 7, 6, 5, 4; the attack
    // pointers (kind + 10) follow in the same order.
    int base = kind;
    int row = 0;
    if (kind >= 11 && kind <= 18) {
        base = kind - 10;
        row = 8;
    } else if (kind < 1 || kind > 8) {
        return -1;
    }
    // Kind 3 gives slot 0, kind 4 slot 7, and kind 13 slot 8.
    return row + (11 - base) % 8;
}

int plain_pointer_slot(int kind) {
    switch (kind) {
    case -2: return 0;
    case -3: return 1;
    case -4: return 2;
    default: return -1;
    }
}

bool sun_is_up(int hour) {
    const int h = day_hour(hour);
    return h >= 6 && h <= 20;
}

// Moves leftward from 188 at hour 6 to 22 at hour 20. Other hours fall outside that path, so ask
// sun_is_up first.
int sun_x(int hour) { return 188 + (6 - day_hour(hour)) * 178 / 15; }

int moon_x(int hour) {
    const int h = day_hour(hour);
    // Counts across midnight: hour 21 is 0, hour 0 is 3 and hour 5 is 8, which puts the moon at
    // 30.
    const int since_dusk = h >= 21 ? h - 21 : h + 3;
    return 188 - since_dusk * 178 / 9;
}

// The first match wins, so a blocking tile 220 is 2, not 4. 0 is never returned, because the map
// drawings take it as nothing to draw.
int automap_code_of(unsigned tile, bool blocking, bool wet, bool marked_terrain) {
    if (blocking) return 2;
    if (wet) return 3;
    if (tile == 220) return 4;
    if (marked_terrain) return 5;
    if (tile == 64) return 6;
    if (tile == 221 || tile == 225 || tile == 240) return 7;
    return 1;
}
