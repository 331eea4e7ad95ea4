#include "client/play_host.h"

#include <allegro.h>

#include "client/client_host.h"
#include "client/list_keys.h"
#include "data/item_list.h"
#include "display/display.h"
#include "platform/clock.h"
#include "state/player.h"

bool GamePlayHost::crosshair_on() { return d.targeting; }

void GamePlayHost::set_crosshair(bool on) { d.targeting = on; }

int GamePlayHost::object_under_pointer() {
    // The view draws what the object list holds, so the object drawn on the
    // pointer's cell is the one the list has there. The player's own cell
    // holds the player.
    const int dx = client_host->mouse_cell_dx(), dy = client_host->mouse_cell_dy();
    if (dx == 0 && dy == 0) return -1;
    const ItemNode* n = g_objects.find_at(me.x + dx, me.y + dy, false);
    return n && n->id >= 0 ? n->id : -1;
}

void GamePlayHost::toggle_minimap_size() { d.toggle_minimap_size(); }

void GamePlayHost::turn_stat_page(bool back) { d.cycle_stat_page(back); }

void GamePlayHost::first_stat_page() { d.stat_page = 0; }

Item GamePlayHost::context_item() { return d.context_item; }

void GamePlayHost::scroll_view(int dx, int dy, bool smooth) {
    d.scroll_dx = dx;
    d.scroll_dy = dy;
    if (smooth) {
        d.scroll_step = d.tile_size;
        d.scroll_start = platform::clock().now_ms();
    }
}

void GamePlayHost::stop_scroll() { d.scroll_step = 0; }

void GamePlayHost::open_help() {
    d.help_shown = true;
    d.help_page = 0;
    d.help_offset = 0;
}

void GamePlayHost::simulate_keypress(int key_code) {
    // Without the keyboard driver (no window yet) there is no buffer to fill.
    if (keyboard_driver) ::simulate_keypress(key_code);
}

// The crosshair follows the target every frame: showing it is drawing the
// view again.
void GamePlayHost::show_target() { client_host->redraw_play_view(); }

int GamePlayHost::build_item_list(int kind, bool by_weight) {
    return by_weight ? construct_item_list_sorted_weight(selection_list, kind)
                     : construct_item_list(selection_list, kind);
}

int GamePlayHost::build_ready_list() { return construct_ready_list(selection_list); }

int GamePlayHost::build_ability_list() { return construct_ability_list(selection_list); }

void GamePlayHost::set_list_title(const std::string& title) {
    list_title = title;
    d.list_title = title;
}

bool GamePlayHost::open_list(int statbox_mode) {
    update_list_pointer();
    ListKey open;
    open.code = LIST_KEY_OPEN;
    return d.list_input(selection_list, open, statbox_mode, false) == static_cast<int>(LIST_NO_CHOICE);
}

void GamePlayHost::clear_list_moves() { item_move_queue.clear(); }
