// Requests the modes and timers send about items: dropping one item or
// collecting several drops into one message, the marks of the drop list,
// making an item, ending a trade with its offer list, and the status report
// of the ten-second timer.
#include <string>

#include "client/client_host.h"
#include "client/game_client.h"
#include "client/play_commands.h"
#include "core/text.h"
#include "core/trace.h"
#include "data/item_data.h"
#include "data/item_drop.h"
#include "data/item_list.h"
#include "net/socket.h"
#include "state/cmap.h"
#include "state/player.h"
#include "state/truncate.h"

namespace {

constexpr int GOLD_BASE = 256;
// The most items one multi-drop takes.
constexpr std::size_t MAX_DROP_MARKS = 10;

}  // namespace


bool request_drop(const Item& item, int count, int quantity, int x, int y, std::string& buffer) {
    TraceScope scope("request drop");
    if (quantity == 0 && !me.dm) {
        TraceScope::log(scope, "no item!");
        return true;
    }
    const int worn = count_equipped_copies(item);
    if (worn != 0 && worn >= quantity && !me.dm) return true;
    if (worn != 0 && count > 1) --count;
    const std::string m = string_printf("d %d %d %s %d", x, y, item.str().c_str(), count);
    if (buffer == "x") {
        net.sckSend(m);
        return false;
    }
    if (!buffer.empty()) buffer += ':';
    buffer += m;
    return false;
}

void toggle_drop_mark(GameClient& c, const Item& item) {
    if (item.code == 0) return;
    const int marked = drop_selection.get_count(item);
    const int quantity = items.get_qty(item);
    if (marked > 1 || (marked == 1 && quantity == 1)) {
        drop_selection.set_count(item, 0);
        return;
    }
    if (marked == 0 && drop_selection.size() >= MAX_DROP_MARKS) {
        c.host().print("Max 10 items can be dropped at a time.");
        return;
    }
    drop_selection.set_count(item, marked == 1 ? quantity : 1);
}

void make_request(GameClient&, const Item& item) {
    repeat_item = item;
    if (!item.is_valid()) return;
    net.sckSendf("cm %s %d %s", item.str().c_str(), make_context_id,
                 make_context_item.str().c_str());
}

void end_trade(int partner_id, int balance, bool bank) {
    for (const ItemNode* n = offer_list.head; n; n = n->next)
        net.sckSendf("j %s %d %d %d %d %d", n->item.str().c_str(), n->quantity, partner_id,
                     n->price != 0 ? 1 : 0, bank ? 1 : 0, balance != 0 ? 1 : 0);
    net.sckSend("j 0 0 0 0 0 0");
    offer_list.clear();
}

void GameClient::send_status_report() {
    net.sckSendf("x %d %d %d %d %d %d %d", trunc_int(me.str), trunc_int(me.dex),
                 trunc_int(me.intel), 0, items.get_qty_basecode(GOLD_BASE, false), cmap.vis,
                 cmap.level);
}
