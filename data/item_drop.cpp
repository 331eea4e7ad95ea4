/*
 * Looks up and updates drop counts by a linear search over the marked items.
 */
#include "data/item_drop.h"

int ItemDrop::get_count(const Item& item) const {
    for (const Entry& e : entries_)
        if (e.item == item) return e.count;
    return 0;
}

void ItemDrop::set_count(const Item& item, int count) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->item != item) continue;
        if (count != 0)
            it->count = count;
        else
            entries_.erase(it);
        // Leaving at once matters, since erase has invalidated the iterator.
        return;
    }
    entries_.push_back(Entry{item, count});
}
