// The builders of the selection list: the trade lists, the ready list,
// the item lists by kind or by weight and the ability list.
#include <vector>

#include "core/trace.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "display/selection_list.h"
#include "state/player.h"

namespace {

constexpr int BASE_CODES = 4096;
constexpr int BASE_GOLD_WRAPPER = 1333;
constexpr int MAX_CIRCLE = 10;

// Whether an inventory entry belongs to an item list of the kind.
bool in_item_list(const Item& item, int kind) {
    if (is_hidden_item(item) && !me.is_dm()) return false;
    const bool bank = kind == LIST_KIND_BANK;
    if (is_banked(item) != bank) return false;
    if (kind == LIST_KIND_ALL || bank) return true;
    const char use = wl.get_usability(item);
    return (use == 'd') == (kind == LIST_KIND_DRINK) && wl.is_food(item) == (kind == LIST_KIND_EAT) &&
           (use == 'y') == (kind == LIST_KIND_USE) && (use == 'r') == (kind == LIST_KIND_READ);
}

}  // namespace

void refresh_list_quantities() {
    for (ItemNode* n = selection_list.head; n; n = n->next) n->quantity = items.get_qty(n->item);
}

int construct_trade_list(ItemList& list, char merchant, bool from_catalogue, bool include_worthless) {
    TraceScope scope("construct_trade_list");
    list.clear();
    int added = 0;
    if (from_catalogue) {
        for (int base = 0; base < BASE_CODES; ++base) {
            const Item item(static_cast<std::uint32_t>(base));
            if (!wl.is_legit(item) || wl.get_merch(item) != merchant) continue;
            if (wl.get_price(item) <= 0) continue;
            list.add(item, merchant == 'h' ? 1 : -1, wl.get_buy_price(item), false);
            TraceScope::log(scope, "added %x to trade list", static_cast<unsigned>(base));
            ++added;
        }
        return added;
    }
    if (merchant == 'h') return 0;
    const bool keeper = merchant == 'B' || merchant == 'P';
    for (const ItemNode* n = items.head; n; n = n->next) {
        const Item& item = n->item;
        if (is_banked(item) || get_base_code(item) == BASE_GOLD_WRAPPER || is_hidden_item(item)) continue;
        if (is_no_drop(item) && merchant != 'B') continue;
        if (count_equipped_copies(item) > 0 && items.get_qty(item) <= 1) continue;
        if (wl.get_merch(item) != merchant && !keeper && !(merchant == 'Z' && wl.is_enchanted(item)))
            continue;
        if (wl.get_sell_price(item) <= 0 && !keeper && !include_worthless) continue;
        list.add(item, n->quantity, 1, false);
        TraceScope::log(scope, "added %s to trade list", item.str().c_str());
        ++added;
    }
    return added;
}

int construct_ready_list(ItemList& list) {
    TraceScope scope("construct_ready_list");
    list.clear();
    int added = 0;
    for (char type : {'W', 's', 'h', 'a', 'g', 'e', 't', 'b', 'r', 'm', 'A'}) {
        for (const ItemNode* n = items.head; n; n = n->next) {
            if (is_banked(n->item) || wl.get_type(n->item) != type) continue;
            list.add(n->item, n->quantity, 1, false);
            ++added;
        }
    }
    return added;
}

int construct_item_list(ItemList& list, int kind) {
    TraceScope scope("construct_item_list");
    list.clear();
    int added = 0;
    for (const ItemNode* n = items.head; n; n = n->next) {
        if (!in_item_list(n->item, kind)) continue;
        list.add(n->item, n->quantity, 1, false);
        ++added;
    }
    return added;
}

int construct_item_list_sorted_weight(ItemList& list, int kind) {
    TraceScope scope("construct_item_list_sorted_weight");
    list.clear();
    struct Entry {
        const ItemNode* node;
        float weight;
        bool taken;
    };
    std::vector<Entry> entries;
    for (const ItemNode* n = items.head; n; n = n->next)
        if (in_item_list(n->item, kind)) entries.push_back({n, wl.get_weight(n->item) * n->quantity, false});
    int added = 0;
    for (std::size_t round = 0; round < entries.size(); ++round) {
        Entry* best = nullptr;
        // An equal weight later in the inventory wins over an earlier one.
        for (Entry& e : entries)
            if (!e.taken && (!best || e.weight >= best->weight)) best = &e;
        best->taken = true;
        list.add(best->node->item, best->node->quantity, 1, false);
        ++added;
    }
    return added;
}

int construct_ability_list(ItemList& list) {
    TraceScope scope("construct_ability_list");
    list.clear();
    int added = 0;
    const int skills = static_cast<int>(sc.skills.size());
    const int slots = spells.get_num_spells();
    for (int s = -1; s < skills; ++s)
        for (int c = 0; c <= MAX_CIRCLE; ++c)
            for (int i = 0; i < slots; ++i) {
                if (spells.get_skill(i) != s || spells.get_circle(i) != c || !me.has_spell(i)) continue;
                list.add(Item(static_cast<std::uint32_t>(i)), 1, c, false);
                ++added;
            }
    return added;
}
