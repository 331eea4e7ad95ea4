// The pointer: its picture by kind, showing and hiding it, and where it
// stands over the play area and the side panel.
#include <allegro.h>

#include "display/display.h"
#include "display/mouse_zones.h"

PointerFrame Display::pointer_frame() const {
    PointerFrame f;
    f.play_w = play_w;
    f.play_h = play_h;
    f.res_x = res_x;
    f.tile_size = tile_size;
    f.statbox_y = statbox_y;
    f.large_statbox = large_statbox;
    return f;
}

void Display::set_mouse_cursor(int kind) {
    // Without a mouse driver (no window) there is no pointer to change on the
    // screen; the picture is still chosen, and the frame draws it.
    const bool on_screen = mouse_driver && screen;
    if (kind == 0) {
        mouse_sprite = nullptr;
        if (on_screen) ::show_mouse(nullptr);
        return;
    }
    const int dir = direction_pointer_slot(kind);
    const int plain = plain_pointer_slot(kind);
    if (dir >= 0 && direction_pointers[dir])
        mouse_sprite = direction_pointers[dir];
    else if (plain >= 0 && plain_pointers[plain])
        mouse_sprite = plain_pointers[plain];
    if (mouse_shown) show_pointer();
}

void Display::show_pointer() {
    if (!mouse_driver || !screen) return;
    if (mouse_sprite) set_mouse_sprite(mouse_sprite);
    ::show_mouse(screen);
}

void Display::hide_mouse() {
    if (mouse_driver && screen) ::show_mouse(nullptr);
    mouse_shown = false;
}

float Display::mouse_angle() const { return pointer_angle(pointer_frame(), mouse_x, mouse_y); }

int Display::mouse_cell_dx() const { return pointer_cell_dx(pointer_frame(), mouse_x); }

int Display::mouse_cell_dy() const { return pointer_cell_dy(pointer_frame(), mouse_y); }

bool Display::mouse_in_move_zone() const {
    return pointer_in_move_zone(pointer_frame(), mouse_x, mouse_y);
}

bool Display::mouse_over_statbox() const {
    return pointer_over_statbox(pointer_frame(), mouse_x, mouse_y);
}

int Display::statbox_row_under_mouse() const {
    return statbox_row_at(pointer_frame(), mouse_y, list_rows);
}
