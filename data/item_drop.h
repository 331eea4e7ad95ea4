#pragma once
#include <cstddef>
#include <vector>

#include "data/item.h"

// The items marked in the inventory for one drop of several at once, each
// with the count to drop, in the order they were first marked.
class ItemDrop {
public:
    struct Entry {
        Item item;
        int count = 0;
    };

    virtual ~ItemDrop() = default;

    // Count of the first entry equal to the item; 0 when it is not marked.
    int get_count(const Item& item) const;
    // Replaces the count of a marked item (0 unmarks it); an item not yet
    // marked is appended with the count, whatever it is.
    void set_count(const Item& item, int count);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

extern ItemDrop drop_selection;
