#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/salted_hash.h"
#include "data/item.h"

class TraceScope;

// One entry of an ItemList. The record is shared by all lists: the
// inventory uses the item, quantity and price; the object lists the id,
// cell, light (in quantity), health and alignment; events, missiles and
// particles the rest.
struct ItemNode {
    int id = 0;
    Item item;
    int x = 0, y = 0;
    int a = 0, b = 0, c = 0;
    float fx = 0, fy = 0;
    int kind = 0;
    int quantity = 0;
    int price = 0;
    int health = 0;
    int alignment = 0;
    bool hidden = false;
    bool large = false;      // covers 2 by 2 cells from its top-left cell
    std::string label;
    float angle = 0, distance = 0, travelled = 0;
    int age = 0;
    int lifetime = 0;
    float speed = 0;
    int param = 0;
    float weight = 0;        // this entry's part of the list's total_weight
    ItemNode* next = nullptr;
    ItemNode* prev = nullptr;
};

// A doubly linked list that owns its nodes. "Equal" below is Item equality
// over all four fields.
//
// A list that stacks items (add) keeps an index of its items, and a list of
// objects (add_object) one of its ids and cells, so that a server message of
// many entries costs a constant time per entry. Change the item, id or cell
// of a node only through the list's operations. No list grows past
// MAX_NODES: what a hostile server sends beyond it is dropped (logged once).
class ItemList {
public:
    static constexpr int MAX_NODES = 50000;

    ItemNode* head = nullptr;
    int count = 0;
    float total_weight = 0;   // weight of the carried (not banked) entries

    ItemList() = default;
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;
    ~ItemList() { clear(); }

    void init_unweighted() { clear(); }
    void init() { clear(); }
    void clear();

    // Searching.
    ItemNode* find_by_id(int id) const;
    bool has_id(int id) const;
    ItemNode* find(const Item& item) const;
    ItemNode* last() const;
    ItemNode* find_at(int x, int y, bool large_only) const;
    Item get_item_at(int x, int y) const;
    int get_id_at(int x, int y) const;
    int is_cell_free(int x, int y) const;
    bool has_locked_door_at(int x, int y) const;
    Item prev_visible(const Item& item) const;

    // Quantities, prices, weight.
    int get_qty(const Item& item) const;
    int get_qty_basecode(int base, bool blessed_only) const;
    int get_price(const Item& item) const;
    void set_price(const Item& item, int price);
    void update_weight();
    int count_banked() const;
    int count_carried() const;
    std::uint32_t checksum(bool banked) const;

    // Changing.
    ItemNode* add(const Item& item, int quantity, int price, bool separate);
    int add_object(int id, const Item& item, int x, int y, int quantity, int health,
                   int alignment, bool large, int price, int b);
    int add_object_default(int id, const Item& item, int x, int y, int quantity);
    // An object found by its id moves to a new cell and item.
    void move_object(ItemNode* n, int x, int y, const Item& item);
    int remove(const Item& item, int quantity);
    void remove_by_id(int id);
    void replace(const Item& old_item, const Item& new_item, bool whole);
    ItemNode* move_up(const Item& item);
    ItemNode* move_down(const Item& item);

    // Timed events, missiles and particles, the effect lists of the world
    // model (g_events, g_missiles, g_particles; state/effects.h).
    int add_event(int owner, int x, int y, int level, int x2, int y2, int type, int value);
    ItemNode* find_hit_event(int owner) const;
    void remove_event(int level, int x2, int y2, int type, int value);
    int deteriorate();
    int add_missile(int x1, int y1, int x2, int y2, int type);
    bool move_missiles(int dt);
    int add_particle(float x, float y, int tag, int flags, int lifetime, int colour, float angle,
                     float speed);
    bool move_particles(int dt);

private:
    struct ItemHash {
        std::size_t operator()(const Item& item) const;
    };
    struct CellItem {
        int x, y;
        Item item;
        bool operator==(const CellItem& o) const { return x == o.x && y == o.y && item == o.item; }
    };
    struct CellItemHash {
        std::size_t operator()(const CellItem& c) const;
    };
    // The first node in list order holding a key, and how many hold it.
    struct Slot {
        ItemNode* first = nullptr;
        int copies = 0;
    };

    // False (and one log line) when the list is full.
    bool has_room();
    void index_link(ItemNode* n, bool at_tail);
    void index_unlink(ItemNode* n);
    void set_weight(ItemNode* n, float weight);
    void reweigh(ItemNode* n);
    void change_item(ItemNode* n, const Item& item);

    void push_front(ItemNode* n, TraceScope& scope);
    void unlink_and_free(ItemNode* n);
    void append(ItemNode* n);
    void insert_after(ItemNode* at, ItemNode* n);
    void unlink(ItemNode* n);
    // Exchanges a node with its successor in the chain.
    void swap_with_next(ItemNode* n);

    ItemNode* tail_ = nullptr;
    double weight_sum_ = 0;
    bool full_logged_ = false;
    bool items_indexed_ = false;
    bool objects_indexed_ = false;
    std::unordered_map<Item, Slot, ItemHash> by_item_;
    std::unordered_map<int, Slot, tesk::SaltedIntHash> by_id_;
    std::unordered_map<CellItem, int, CellItemHash> by_cell_;
};

extern ItemList items;
extern ItemList selection_list;
extern ItemList offer_list;
extern ItemList g_objects;
extern ItemList target_list;
extern ItemList g_events;
extern ItemList g_missiles;
extern ItemList g_particles;
