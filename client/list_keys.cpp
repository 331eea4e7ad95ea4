#include "client/list_keys.h"

#include "client/client_host.h"
#include "client/game_client.h"
#include "data/item_list.h"
#include "display/display.h"

namespace {

constexpr int STATBOX_W = 232;
constexpr int STATBOX_H = 449;

}  // namespace

int statbox_row_at(int mx, int my, int play_w, int statbox_y, bool large_statbox) {
    const int f = large_statbox ? 2 : 1;
    if (mx < play_w || mx >= play_w + STATBOX_W * f || my < statbox_y || my >= statbox_y + STATBOX_H) return -1;
    return (my - statbox_y - 19 * f) / (10 * f);
}

void update_list_pointer() {
    const MouseSample m = client_host->read_mouse();
    d.list_pointer_row = statbox_row_at(m.x, m.y, d.play_w, d.statbox_y, d.large_statbox);
}

Item list_key(GameClient& client, int mode, bool allow_switching) {
    ClientHost& h = client.host();
    update_list_pointer();
    ListKey key;
    key.code = client.key_code;
    key.shift = h.shift_held();
    key.ctrl = h.ctrl_held();
    key.alt = h.alt_held();
    const Item answer = d.list_input(selection_list, key, mode, allow_switching);
    if (d.list_pointer_hide) h.hide_mouse();
    return answer;
}
