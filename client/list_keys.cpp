/*
 * Gives the selection list the current pass's key with its modifiers, first matching the pointer
 * row to the mouse so both describe the same moment.
 */
#include "client/list_keys.h"

#include "client/client_host.h"
#include "client/game_client.h"
#include "data/item_list.h"
#include "display/display.h"

void update_list_pointer() {
    d.list_pointer_row = d.mouse_over_statbox() ? d.statbox_row_under_mouse() : -1;
}

Item list_key(GameClient& client, int mode, bool allow_switching) {
    ClientHost& h = client.host();
    update_list_pointer();
    ListKey key;
    key.code = client.key_code;
    key.shift = h.shift_held();
    key.ctrl = h.ctrl_held();
    key.alt = h.alt_held();
    return d.list_input(selection_list, key, mode, allow_switching);
}

Item picked_or_key(GameClient& client, int mode, bool allow_switching) {
    // A click wins, and the pass's key then never reaches the list.
    if (client.clicked_item != -1) return client.clicked_item;
    return list_key(client, mode, allow_switching);
}
