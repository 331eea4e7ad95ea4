#include "client/play_host.h"

#include <allegro.h>

#include "display/display.h"

bool PlayHost::crosshair_on() { return d.targeting; }

void PlayHost::set_crosshair(bool on) { d.targeting = on; }

void PlayHost::scroll_view(int dx, int dy, bool smooth) {
    d.scroll_dx = dx;
    d.scroll_dy = dy;
    if (smooth) d.scroll_step = d.tile_size;
}

void PlayHost::stop_scroll() { d.scroll_step = 0; }

void PlayHost::open_help() {
    d.help_shown = true;
    d.help_page = 0;
}

void PlayHost::simulate_keypress(int key_code) {
    // Without the keyboard driver (no window yet) there is no buffer to fill.
    if (keyboard_driver) ::simulate_keypress(key_code);
}
