/*
 * Keeps stacks of items and objects on map cells in a doubly linked chain, with hash indexes
 * beside it for quick lookup. The first add switches on the item index and the first add_object
 * the id and cell indexes, both built from the nodes already present; until then lookups walk the
 * chain. Operations that link a node, unlink it or change its key tell the indexes through
 * index_link and index_unlink. Weight is kept as a running sum that moves with each node's own
 * share. Chain, tail, count, indexes and sum must agree again when an operation ends.
 */
#include "data/item_list.h"

#include <climits>

#include "core/log.h"
#include "core/salted_hash.h"
#include "core/trace.h"
#include "data/item_data.h"

namespace {

constexpr int LOCKED_DOOR = 290;

int clamp_sum(long long v) {
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

}  // namespace

// Mixes in the same four fields that Item equality compares, so equal items get equal hashes; a
// field added to one must be added to the other.
std::size_t ItemList::ItemHash::operator()(const Item& item) const {
    std::uint64_t h = tesk::salted_hash(item.text);
    h = tesk::salted_mix(h, item.code);
    h = tesk::salted_mix(h, (static_cast<std::uint64_t>(item.extra1) << 32) | item.extra2);
    return static_cast<std::size_t>(h);
}

std::size_t ItemList::CellItemHash::operator()(const CellItem& c) const {
    // The casts through 32 bits stop sign extension: y = -1 fills only the lower half instead of
    // overwriting x with ones.
    const std::uint64_t cell =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.x)) << 32) |
        static_cast<std::uint32_t>(c.y);
    return static_cast<std::size_t>(tesk::salted_mix(ItemHash()(c.item), cell));
}

namespace {

// Counts a node that has just been linked into the chain under its key.
// `same` tells whether a node holds the key.
template <class Map, class Key, class Same>
void link_slot(Map& map, const Key& key, ItemNode* n, bool at_tail, Same same) {
    auto& slot = map[key];
    // The old count is tested. A sole holder is the first by itself, and a node at the tail cannot
    // stand before an equal one, so both cases do without the walk back.
    if (slot.copies++ == 0 || at_tail) {
        if (!slot.first) slot.first = n;
        return;
    }
    // An equal node before this one stays first; none makes this one first.
    for (ItemNode* p = n->prev; p; p = p->prev)
        if (same(p)) return;
    slot.first = n;
}

// Forgets a node that is about to leave the chain (or change its key).
template <class Map, class Key, class Same>
void unlink_slot(Map& map, const Key& key, ItemNode* n, Same same) {
    auto it = map.find(key);
    if (it == map.end()) return;
    if (--it->second.copies <= 0) {
        map.erase(it);
        return;
    }
    if (it->second.first != n) return;
    // Since n was the first holder, the next one can only stand behind it. The walk needs n->next,
    // so n must still be in the chain here.
    ItemNode* p = n->next;
    while (p && !same(p)) p = p->next;
    it->second.first = p;
}

}  // namespace

bool ItemList::has_room() {
    if (count < MAX_NODES) return true;
    if (!full_logged_)
        writelog("A list of the client is full at %d entries: further entries are dropped",
                 MAX_NODES);
    full_logged_ = true;
    return false;
}

// Call it once the node stands in the chain with its new keys. at_tail may be true only for the
// last node, as it skips the search for an equal node further forward.
void ItemList::index_link(ItemNode* n, bool at_tail) {
    if (items_indexed_) {
        const Item& item = n->item;
        link_slot(by_item_, item, n, at_tail, [&item](const ItemNode* p) { return p->item == item; });
    }
    if (objects_indexed_) {
        const int id = n->id;
        link_slot(by_id_, id, n, at_tail, [id](const ItemNode* p) { return p->id == id; });
        ++by_cell_[CellItem{n->x, n->y, n->item}];
    }
}

// Call it while the node is still chained and still has its old keys. If a key changed first, the
// entry under the old key would go on pointing at this node, even after it is deleted.
void ItemList::index_unlink(ItemNode* n) {
    if (items_indexed_) {
        const Item& item = n->item;
        unlink_slot(by_item_, item, n, [&item](const ItemNode* p) { return p->item == item; });
    }
    if (objects_indexed_) {
        const int id = n->id;
        unlink_slot(by_id_, id, n, [id](const ItemNode* p) { return p->id == id; });
        auto it = by_cell_.find(CellItem{n->x, n->y, n->item});
        // Cells at zero must go, because add_object takes the mere presence of a key as proof that
        // such an object exists.
        if (it != by_cell_.end() && --it->second <= 0) by_cell_.erase(it);
    }
}

// Moves the sum by the difference only: a node going from 5 to 3 takes 2 off the total.
void ItemList::set_weight(ItemNode* n, float weight) {
    weight_sum_ += static_cast<double>(weight) - static_cast<double>(n->weight);
    n->weight = weight;
    // An empty list weighs exactly nothing, so rounding left over from many additions ends here.
    if (!head) weight_sum_ = 0;
    total_weight = static_cast<float>(weight_sum_);
}

void ItemList::reweigh(ItemNode* n) {
    set_weight(n, is_banked(n->item) ? 0.0f
                                     : wl.get_weight(n->item) * static_cast<float>(n->quantity));
}

// Leaves the weight as it was; the caller has to reweigh the node.
void ItemList::change_item(ItemNode* n, const Item& item) {
    index_unlink(n);
    n->item = item;
    index_link(n, false);
}

// The indexed flags stay set, which is right because the emptied maps match the empty chain.
void ItemList::clear() {
    ItemNode* n = head;
    while (n) {
        ItemNode* next = n->next;
        delete n;
        n = next;
    }
    head = tail_ = nullptr;
    count = 0;
    weight_sum_ = 0;
    total_weight = 0;
    full_logged_ = false;
    by_item_.clear();
    by_id_.clear();
    by_cell_.clear();
}

void ItemList::append(ItemNode* n) {
    n->next = nullptr;
    n->prev = tail_;
    if (tail_)
        tail_->next = n;
    else
        head = n;
    tail_ = n;
    ++count;
    index_link(n, true);
}

void ItemList::insert_after(ItemNode* at, ItemNode* n) {
    n->prev = at;
    n->next = at->next;
    if (at->next) at->next->prev = n;
    at->next = n;
    if (tail_ == at) tail_ = n;
    ++count;
    index_link(n, false);
}

// Takes the node out without freeing it; the caller deletes it. The indexes come first, while the
// neighbours are intact, and the weight last, so that set_weight sees whether the list has become
// empty.
void ItemList::unlink(ItemNode* n) {
    index_unlink(n);
    if (n->prev)
        n->prev->next = n->next;
    else
        head = n->next;
    if (n->next)
        n->next->prev = n->prev;
    else
        tail_ = n->prev;
    n->next = n->prev = nullptr;
    --count;
    set_weight(n, 0);
}

void ItemList::swap_with_next(ItemNode* n) {
    ItemNode* m = n->next;
    if (!m) return;
    // Of two equal neighbours the later one becomes the first.
    if (items_indexed_ && n->item == m->item) {
        // Only equal neighbours need this: swapping different keys leaves the order among the
        // holders of each key as it was.
        auto it = by_item_.find(n->item);
        if (it != by_item_.end() && it->second.first == n) it->second.first = m;
    }
    if (objects_indexed_ && n->id == m->id) {
        auto it = by_id_.find(n->id);
        if (it != by_id_.end() && it->second.first == n) it->second.first = m;
    }
    ItemNode* p = n->prev;
    ItemNode* q = m->next;
    if (p)
        p->next = m;
    else
        head = m;
    m->prev = p;
    m->next = n;
    n->prev = m;
    n->next = q;
    if (q)
        q->prev = n;
    else
        tail_ = n;
}

ItemNode* ItemList::find_by_id(int id) const {
    if (objects_indexed_) {
        auto it = by_id_.find(id);
        return it == by_id_.end() ? nullptr : it->second.first;
    }
    for (ItemNode* n = head; n; n = n->next)
        if (n->id == id) return n;
    return nullptr;
}

bool ItemList::has_id(int id) const { return find_by_id(id) != nullptr; }

ItemNode* ItemList::find(const Item& item) const {
    if (items_indexed_) {
        auto it = by_item_.find(item);
        return it == by_item_.end() ? nullptr : it->second.first;
    }
    for (ItemNode* n = head; n; n = n->next)
        if (n->item == item) return n;
    return nullptr;
}

ItemNode* ItemList::last() const { return tail_; }

// Prefers the first node on the cell with an id of 0 or more, else takes the last one without: ids
// -1, 7, 9 give the node with 7.
ItemNode* ItemList::find_at(int x, int y, bool large_only) const {
    ItemNode* without_id = nullptr;
    for (ItemNode* n = head; n; n = n->next) {
        if (n->x != x || n->y != y || (large_only && !n->large)) continue;
        if (n->id >= 0) return n;
        without_id = n;
    }
    if (without_id || large_only) return without_id;
    // A large object anchored up or left of the cell may cover it.
    ItemNode* n = nullptr;
    // Looks left, up-left, then up; a large object at (4,4) is found from (5,5) by the second
    // look. large_only ended the nested call above, so the search goes one cell far, and the
    // INT_MIN tests keep the subtraction from overflowing.
    if (x > INT_MIN) n = find_at(x - 1, y, true);
    if (!n && x > INT_MIN && y > INT_MIN) n = find_at(x - 1, y - 1, true);
    if (!n && y > INT_MIN) n = find_at(x, y - 1, true);
    return n;
}

Item ItemList::get_item_at(int x, int y) const {
    ItemNode* n = find_at(x, y, false);
    return n ? n->item : Item(0xffffffffu);
}

// The result -1 can mean an empty cell or an object that itself has the id -1.
int ItemList::get_id_at(int x, int y) const {
    ItemNode* n = find_at(x, y, false);
    return n ? n->id : -1;
}

// Counts only nodes anchored on this very cell; unlike find_at, it does not look for large objects
// reaching in from a neighbour.
int ItemList::is_cell_free(int x, int y) const {
    for (ItemNode* n = head; n; n = n->next)
        if (n->x == x && n->y == y) return 0;
    return 1;
}

bool ItemList::has_locked_door_at(int x, int y) const {
    for (ItemNode* n = head; n; n = n->next)
        if (n->x == x && n->y == y && n->item == LOCKED_DOOR) return true;
    return false;
}

// Item(0) stands for both an item that is not in the list and one with no visible entry before it.
Item ItemList::prev_visible(const Item& item) const {
    ItemNode* n = find(item);
    if (!n) return Item(0);
    for (ItemNode* p = n->prev; p; p = p->prev)
        if (!p->hidden) return p->item;
    return Item(0);
}

// Sums over the whole chain because add with separate set can leave several entries of one item.
int ItemList::get_qty(const Item& item) const {
    long long sum = 0;
    for (ItemNode* n = head; n; n = n->next)
        if (n->item == item) sum += n->quantity;
    return clamp_sum(sum);
}

int ItemList::get_qty_basecode(int base, bool blessed_only) const {
    long long sum = 0;
    for (ItemNode* n = head; n; n = n->next) {
        const Item& it = n->item;
        if (get_base_code(it) != base || is_banked(it) || is_cursed(it)) continue;
        if (blessed_only && !is_blessed(it)) continue;
        sum += n->quantity;
    }
    return clamp_sum(sum);
}

int ItemList::get_price(const Item& item) const {
    ItemNode* n = find(item);
    return n ? n->price : 0;
}

void ItemList::set_price(const Item& item, int price) {
    if (ItemNode* n = find(item)) n->price = price;
}

void ItemList::update_weight() {
    weight_sum_ = 0;
    for (ItemNode* n = head; n; n = n->next) {
        n->weight = is_banked(n->item) ? 0.0f
                                       : wl.get_weight(n->item) * static_cast<float>(n->quantity);
        weight_sum_ += n->weight;
    }
    total_weight = static_cast<float>(weight_sum_);
}

int ItemList::count_banked() const {
    int k = 0;
    for (ItemNode* n = head; n; n = n->next)
        if (is_banked(n->item)) ++k;
    return k;
}

int ItemList::count_carried() const {
    int k = 0;
    for (ItemNode* n = head; n; n = n->next)
        if (!is_banked(n->item) && !is_hidden_item(n->item)) ++k;
    return k;
}

// Adds code times quantity, wrapping at 32 bits, so the order of entries does not matter: code 3
// twice and code 5 once give 11.
std::uint32_t ItemList::checksum(bool banked) const {
    TraceScope scope("checksum", false);
    std::uint32_t sum = 0;
    int k = 0;
    for (ItemNode* n = head; n; n = n->next) {
        if (is_hidden_item(n->item) || is_banked(n->item) != banked) continue;
        sum += n->item.code * static_cast<std::uint32_t>(n->quantity);
        ++k;
    }
    TraceScope::log(scope, "checksum=%u cnt=%d", static_cast<unsigned>(sum), k);
    return sum;
}

ItemNode* ItemList::add(const Item& item, int quantity, int price, bool separate) {
    if (quantity == 0) return nullptr;
    if (!items_indexed_) {
        items_indexed_ = true;
        // Going from head to tail, each node counts as the last so far, so the earliest holder of
        // an item stays first and the comparison is not called.
        for (ItemNode* p = head; p; p = p->next)
            link_slot(by_item_, p->item, p, true, [](const ItemNode*) { return false; });
    }
    ItemNode* n = separate ? nullptr : find(item);
    if (n) {
        n->quantity = clamp_sum(static_cast<long long>(n->quantity) + quantity);
    } else {
        // Only a new entry needs room; stacking onto an existing one works in a full list too.
        if (!has_room()) return nullptr;
        n = new ItemNode;
        n->item = item;
        n->quantity = quantity;
        n->price = price;
        append(n);
    }
    reweigh(n);
    return n;
}

// Returns 1 when the object was already known and 0 otherwise, which includes a full list that
// took nothing.
int ItemList::add_object(int id, const Item& item, int x, int y, int quantity, int health,
                         int alignment, bool large, int price, int b) {
    if (!objects_indexed_) {
        objects_indexed_ = true;
        for (ItemNode* p = head; p; p = p->next) {
            link_slot(by_id_, p->id, p, true, [](const ItemNode*) { return false; });
            ++by_cell_[CellItem{p->x, p->y, p->item}];
        }
    }
    if (id >= 0 && !large) {
        if (ItemNode* n = find_by_id(id)) {
            // A known id changes only its cell and item; the quantity, health and other arguments
            // are ignored.
            move_object(n, x, y, item);
            return 1;
        }
    }
    if (id < 0 && by_cell_.count(CellItem{x, y, item})) return 1;
    if (!has_room()) return 0;
    ItemNode* n = new ItemNode;
    n->id = id;
    n->item = item;
    n->x = x;
    n->y = y;
    n->quantity = quantity;
    n->health = health;
    n->alignment = alignment;
    n->large = large;
    n->price = price;
    n->b = b;
    append(n);
    return 0;
}

void ItemList::move_object(ItemNode* n, int x, int y, const Item& item) {
    index_unlink(n);
    n->x = x;
    n->y = y;
    n->item = item;
    index_link(n, false);
}

int ItemList::add_object_default(int id, const Item& item, int x, int y, int quantity) {
    return add_object(id, item, x, y, quantity, -1, 'n', false, 0, 0);
}

// A negative quantity removes the first matching entry whole. Otherwise the removal runs on
// through equal entries: taking 4 from entries of 3 and 5 deletes the first and leaves 4 in the
// second.
int ItemList::remove(const Item& item, int quantity) {
    ItemNode* n = find(item);
    while (n) {
        int take = quantity < 0 ? n->quantity : quantity;
        if (take < n->quantity) {
            n->quantity -= take;
            reweigh(n);
            return 0;
        }
        long long rest = static_cast<long long>(take) - n->quantity;
        unlink(n);
        delete n;
        if (rest <= 0) return 0;
        quantity = clamp_sum(rest);
        n = find(item);
    }
    return 0;
}

void ItemList::remove_by_id(int id) {
    if (ItemNode* n = find_by_id(id)) {
        unlink(n);
        delete n;
    }
}

// Without whole, one unit is turned into the new item and the rest is split off behind it: 5 old
// become 1 new and 4 old. The new item is not merged with an equal entry elsewhere.
void ItemList::replace(const Item& old_item, const Item& new_item, bool whole) {
    ItemNode* n = find(old_item);
    if (!n || n->quantity <= 0) return;
    if (n->quantity > 1 && !whole) {
        if (!has_room()) return;
        ItemNode* rest = new ItemNode;
        rest->item = old_item;
        rest->quantity = n->quantity - 1;
        rest->price = n->price;
        // n still holds the old item here and stays its first holder; change_item below then hands
        // that place on to rest.
        insert_after(n, rest);
        reweigh(rest);
        n->quantity = 1;
    }
    change_item(n, new_item);
    // The new item may weigh otherwise than the old one.
    reweigh(n);
}

ItemNode* ItemList::move_up(const Item& item) {
    ItemNode* n = find(item);
    if (!n) return nullptr;
    // Moves past hidden entries and entries of the other banked state until
    // one entry of its own kind has been passed.
    while (ItemNode* p = n->prev) {
        // After the swap p stands behind n, so the loop goes on with n's new predecessor. With A,
        // a hidden entry and B, all of one banked state, moving B up gives B, A, hidden.
        swap_with_next(p);
        if (!is_hidden_item(p->item) && is_banked(p->item) == is_banked(n->item)) break;
    }
    return n;
}

// The mirror of move_up: n is swapped with its successors, and an item already at the tail stays
// put.
ItemNode* ItemList::move_down(const Item& item) {
    ItemNode* n = find(item);
    if (!n) return nullptr;
    while (ItemNode* m = n->next) {
        swap_with_next(n);
        if (!is_hidden_item(m->item) && is_banked(m->item) == is_banked(n->item)) break;
    }
    return n;
}
