#include "data/item_list.h"

#include <climits>

#include "core/log.h"
#include "core/trace.h"
#include "data/item_data.h"

namespace {

constexpr int LOCKED_DOOR = 290;

int clamp_sum(long long v) {
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

}  // namespace

void ItemList::clear() {
    ItemNode* n = head;
    while (n) {
        ItemNode* next = n->next;
        delete n;
        n = next;
    }
    head = nullptr;
    count = 0;
}

void ItemList::append(ItemNode* n) {
    n->next = nullptr;
    ItemNode* tail = last();
    n->prev = tail;
    if (tail)
        tail->next = n;
    else
        head = n;
    ++count;
}

void ItemList::insert_after(ItemNode* at, ItemNode* n) {
    n->prev = at;
    n->next = at->next;
    if (at->next) at->next->prev = n;
    at->next = n;
    ++count;
}

void ItemList::unlink(ItemNode* n) {
    if (n->prev)
        n->prev->next = n->next;
    else
        head = n->next;
    if (n->next) n->next->prev = n->prev;
    n->next = n->prev = nullptr;
    --count;
}

void ItemList::swap_with_next(ItemNode* n) {
    ItemNode* m = n->next;
    if (!m) return;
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
    if (q) q->prev = n;
}

ItemNode* ItemList::find_by_id(int id) const {
    for (ItemNode* n = head; n; n = n->next)
        if (n->id == id) return n;
    return nullptr;
}

bool ItemList::has_id(int id) const { return find_by_id(id) != nullptr; }

ItemNode* ItemList::find(const Item& item) const {
    for (ItemNode* n = head; n; n = n->next)
        if (n->item == item) return n;
    return nullptr;
}

ItemNode* ItemList::last() const {
    ItemNode* n = head;
    while (n && n->next) n = n->next;
    return n;
}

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
    if (x > INT_MIN) n = find_at(x - 1, y, true);
    if (!n && x > INT_MIN && y > INT_MIN) n = find_at(x - 1, y - 1, true);
    if (!n && y > INT_MIN) n = find_at(x, y - 1, true);
    return n;
}

Item ItemList::get_item_at(int x, int y) const {
    ItemNode* n = find_at(x, y, false);
    return n ? n->item : Item(0xffffffffu);
}

int ItemList::get_id_at(int x, int y) const {
    ItemNode* n = find_at(x, y, false);
    return n ? n->id : -1;
}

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

Item ItemList::prev_visible(const Item& item) const {
    ItemNode* n = find(item);
    if (!n) return Item(0);
    for (ItemNode* p = n->prev; p; p = p->prev)
        if (!p->hidden) return p->item;
    return Item(0);
}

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
    float w = 0;
    for (ItemNode* n = head; n; n = n->next)
        if (!is_banked(n->item)) w += wl.get_weight(n->item) * static_cast<float>(n->quantity);
    total_weight = w;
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
    ItemNode* n = separate ? nullptr : find(item);
    if (n) {
        n->quantity = clamp_sum(static_cast<long long>(n->quantity) + quantity);
    } else {
        n = new ItemNode;
        n->item = item;
        n->quantity = quantity;
        n->price = price;
        append(n);
    }
    update_weight();
    return n;
}

int ItemList::add_object(int id, const Item& item, int x, int y, int quantity, int health,
                         int alignment, bool large, int price, int b) {
    for (ItemNode* n = head; n; n = n->next) {
        if (id >= 0 && !large && n->id == id) {
            n->x = x;
            n->y = y;
            n->item = item;
            return 1;
        }
        if (id < 0 && n->x == x && n->y == y && n->item == item) return 1;
    }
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

int ItemList::add_object_default(int id, const Item& item, int x, int y, int quantity) {
    return add_object(id, item, x, y, quantity, -1, 'n', false, 0, 0);
}

int ItemList::remove(const Item& item, int quantity) {
    ItemNode* n = find(item);
    while (n) {
        int take = quantity < 0 ? n->quantity : quantity;
        if (take < n->quantity) {
            n->quantity -= take;
            update_weight();
            return 0;
        }
        long long rest = static_cast<long long>(take) - n->quantity;
        unlink(n);
        delete n;
        update_weight();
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

void ItemList::replace(const Item& old_item, const Item& new_item, bool whole) {
    ItemNode* n = find(old_item);
    if (!n || n->quantity <= 0) return;
    if (n->quantity > 1 && !whole) {
        ItemNode* rest = new ItemNode;
        rest->item = old_item;
        rest->quantity = n->quantity - 1;
        rest->price = n->price;
        insert_after(n, rest);
        n->quantity = 1;
    }
    n->item = new_item;
    // The new item may weigh otherwise than the old one.
    update_weight();
}

ItemNode* ItemList::move_up(const Item& item) {
    ItemNode* n = find(item);
    if (!n) return nullptr;
    // Moves past hidden entries and entries of the other banked state until
    // one entry of its own kind has been passed.
    while (ItemNode* p = n->prev) {
        swap_with_next(p);
        if (!is_hidden_item(p->item) && is_banked(p->item) == is_banked(n->item)) break;
    }
    return n;
}

ItemNode* ItemList::move_down(const Item& item) {
    ItemNode* n = find(item);
    if (!n) return nullptr;
    while (ItemNode* m = n->next) {
        swap_with_next(n);
        if (!is_hidden_item(m->item) && is_banked(m->item) == is_banked(n->item)) break;
    }
    return n;
}
