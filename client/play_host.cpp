#include "client/play_host.h"

#include <allegro.h>

#include "client/client_host.h"
#include "data/item_list.h"
#include "display/display.h"
#include "state/player.h"

bool PlayHost::crosshair_on() { return d.targeting; }

void PlayHost::set_crosshair(bool on) { d.targeting = on; }

int PlayHost::object_under_pointer() {
    // The view draws what the object list holds, so the object drawn on the
    // pointer's cell is the one the list has there. The player's own cell
    // holds the player.
    const int dx = client_host->mouse_cell_dx(), dy = client_host->mouse_cell_dy();
    if (dx == 0 && dy == 0) return -1;
    const ItemNode* n = g_objects.find_at(me.x + dx, me.y + dy, false);
    return n && n->id >= 0 ? n->id : -1;
}

void PlayHost::toggle_minimap_size() { d.toggle_minimap_size(); }

void PlayHost::turn_stat_page(bool back) { d.cycle_stat_page(back); }

void PlayHost::first_stat_page() { d.stat_page = 0; }

Item PlayHost::context_item() { return d.context_item; }

void PlayHost::scroll_view(int dx, int dy, bool smooth) {
    d.scroll_dx = dx;
    d.scroll_dy = dy;
    if (smooth) d.scroll_step = d.tile_size;
}

void PlayHost::stop_scroll() { d.scroll_step = 0; }

void PlayHost::open_help() {
    d.help_shown = true;
    d.help_page = 0;
    d.help_offset = 0;
}

void PlayHost::simulate_keypress(int key_code) {
    // Without the keyboard driver (no window yet) there is no buffer to fill.
    if (keyboard_driver) ::simulate_keypress(key_code);
}
