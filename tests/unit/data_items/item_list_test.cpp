/*
 * Drives ItemList in its two uses, as an inventory of stacks and as a set of objects on map cells,
 * and compares it with a plain walk along its chain. Fixed scenarios check exact contents after
 * each change, and two random runs check that the indexed lookups and the chain agree. Weights
 * come from the global wl, so the fixture tables must be loaded before anything is added. The
 * helpers use ASSERTs, which leave only the helper, so the long loops test HasFailure themselves
 * to stop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "game_files.h"

namespace {

// The tables are loaded once, but each test gets a fixture object of its own and so begins with an
// empty list.
class ItemListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { load_fixture_game(); }
    ItemList list;
};

// Links both ways, head without prev, count right, and the weight that the
// carried entries really have.
void check_invariants(const ItemList& l) {
    SCOPED_TRACE("invariants");
    ASSERT_TRUE(l.head == nullptr || l.head->prev == nullptr);
    int n = 0;
    float weight = 0;
    for (const ItemNode* p = l.head; p; p = p->next) {
        ++n;
        // This also ends the walk if the chain ever runs in a circle, since n would pass the
        // count.
        ASSERT_LE(n, l.count);
        if (p->next) {
            ASSERT_EQ(p->next->prev, p);
        }
        // Banked entries stay in the chain and in the count, but weigh nothing.
        if (!is_banked(p->item)) weight += wl.get_weight(p->item) * static_cast<float>(p->quantity);
    }
    EXPECT_EQ(n, l.count);
    // The comparison allows only a few units in the last place, so rounding errors that pile up in
    // the kept total would show.
    EXPECT_FLOAT_EQ(l.total_weight, weight);
}

// Only code and quantity are compared. Price, text and flags need checks of their own.
struct Entry {
    std::uint32_t code;
    int qty;
};

std::vector<Entry> contents(const ItemList& l) {
    std::vector<Entry> out;
    for (const ItemNode* p = l.head; p; p = p->next) out.push_back({p->item.code, p->quantity});
    return out;
}

// EXPECT_EQ on vectors of entries needs this, and the operator below lets a failure print them
// readably, as in 1a2x3.
bool operator==(const Entry& a, const Entry& b) { return a.code == b.code && a.qty == b.qty; }

// Back to decimal after the code, so that the quantity and later output on the stream are not in
// hexadecimal.
std::ostream& operator<<(std::ostream& os, const Entry& e) {
    return os << std::hex << e.code << std::dec << "x" << e.qty;
}

// At namespace scope these can be used in lambdas without a capture. The copper sword below is
// local and has to be captured.
const Item SWORD(LONG_SWORD), BOW(SHORT_BOW), MAIL(CHAIN_MAIL), COIN(GOLD_COIN);

TEST_F(ItemListTest, InventoryOperationsKeepLinksCountAndWeight) {
    Item copper_sword = make_code(LONG_SWORD, 3, 0, 0);
    // The steps share one list, so each begins with what the last one left and their order cannot
    // change. Removing 5 swords from stacks of 3 and 4 uses up the first and leaves 2 in the
    // second. Replacing one of those 2 puts the new item in front and leaves a stack of 1.
    // Replacing or removing an absent item changes nothing.
    struct Step {
        const char* what;
        std::function<void(ItemList&)> op;
        std::vector<Entry> after;
    } steps[] = {
        {"add", [](ItemList& l) { l.add(SWORD, 2, 40, false); }, {{LONG_SWORD, 2}}},
        {"add equal", [](ItemList& l) { l.add(SWORD, 1, 99, false); }, {{LONG_SWORD, 3}}},
        {"add separate", [](ItemList& l) { l.add(SWORD, 4, 0, true); },
         {{LONG_SWORD, 3}, {LONG_SWORD, 4}}},
        {"add other", [](ItemList& l) { l.add(MAIL, 1, 0, false); },
         {{LONG_SWORD, 3}, {LONG_SWORD, 4}, {CHAIN_MAIL, 1}}},
        {"add zero", [](ItemList& l) { EXPECT_EQ(l.add(BOW, 0, 0, false), nullptr); },
         {{LONG_SWORD, 3}, {LONG_SWORD, 4}, {CHAIN_MAIL, 1}}},
        {"remove across stacks", [](ItemList& l) { l.remove(SWORD, 5); },
         {{LONG_SWORD, 2}, {CHAIN_MAIL, 1}}},
        {"replace one of a stack",
         [copper_sword](ItemList& l) { l.replace(SWORD, copper_sword, false); },
         {{copper_sword.code, 1}, {LONG_SWORD, 1}, {CHAIN_MAIL, 1}}},
        {"replace whole", [](ItemList& l) { l.replace(MAIL, make_banked(MAIL), true); },
         {{copper_sword.code, 1}, {LONG_SWORD, 1}, {CHAIN_MAIL | ITEM_BIT_BANKED, 1}}},
        {"replace absent", [](ItemList& l) { l.replace(BOW, COIN, false); },
         {{copper_sword.code, 1}, {LONG_SWORD, 1}, {CHAIN_MAIL | ITEM_BIT_BANKED, 1}}},
        {"remove whole first", [copper_sword](ItemList& l) { l.remove(copper_sword, -1); },
         {{LONG_SWORD, 1}, {CHAIN_MAIL | ITEM_BIT_BANKED, 1}}},
        {"remove absent", [](ItemList& l) { l.remove(BOW, 1); },
         {{LONG_SWORD, 1}, {CHAIN_MAIL | ITEM_BIT_BANKED, 1}}},
        {"remove last of it", [](ItemList& l) { l.remove(SWORD, 1); },
         {{CHAIN_MAIL | ITEM_BIT_BANKED, 1}}},
        {"clear", [](ItemList& l) { l.clear(); l.update_weight(); }, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.op(list);
        EXPECT_EQ(contents(list), s.after);
        check_invariants(list);
    }
}

// A quantity of -1 means the whole stack, but only the first equal one, so the separate stack of 4
// stays.
TEST_F(ItemListTest, RemoveWithMinusOneTakesOnlyTheFirstStack) {
    list.add(SWORD, 3, 0, false);
    list.add(SWORD, 4, 0, true);
    list.remove(SWORD, -1);
    EXPECT_EQ(contents(list), (std::vector<Entry>{{LONG_SWORD, 4}}));
    check_invariants(list);
}

TEST_F(ItemListTest, AddKeepsThePriceOfTheEntry) {
    list.add(SWORD, 1, 40, false);
    // The add merges into the existing entry and returns that node, so the price of 99 is dropped
    // and 40 stays.
    ItemNode* n = list.add(SWORD, 1, 99, false);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->price, 40);
    EXPECT_EQ(list.get_price(SWORD), 40);
    list.set_price(SWORD, 12);
    EXPECT_EQ(list.get_price(SWORD), 12);
    // An item that is not in the list has price 0, the same answer as for one entered at 0.
    EXPECT_EQ(list.get_price(BOW), 0);
}

// Only one sword is exchanged. The bow becomes a new entry in front, and the remaining two keep
// their node's price of 7.
TEST_F(ItemListTest, ReplaceOnAStackOfThree) {
    list.add(SWORD, 3, 7, false);
    list.replace(SWORD, BOW, false);
    EXPECT_EQ(contents(list), (std::vector<Entry>{{SHORT_BOW, 1}, {LONG_SWORD, 2}}));
    EXPECT_EQ(list.head->next->price, 7);
    check_invariants(list);
}

TEST_F(ItemListTest, MoveUpAndDownPassHiddenAndOtherBankedEntries) {
    const Item hidden(BASE_HIDDEN_ITEM), banked = make_banked(COIN);
    list.add(SWORD, 1, 0, false);
    list.add(hidden, 1, 0, false);
    list.add(banked, 1, 0, false);
    list.add(BOW, 1, 0, false);
    // One move goes past the nearest visible carried entry. The bow skips the banked coin and the
    // hidden item, then passes the sword, and so ends up first.
    EXPECT_EQ(list.move_up(BOW)->item, BOW);
    EXPECT_EQ(contents(list), (std::vector<Entry>{{SHORT_BOW, 1},
                                                  {LONG_SWORD, 1},
                                                  {BASE_HIDDEN_ITEM, 1},
                                                  {banked.code, 1}}));
    check_invariants(list);
    list.move_up(BOW);  // already first
    EXPECT_EQ(list.head->item, BOW);
    // No visible carried entry follows the sword, so it moves behind the hidden and the banked one
    // to the end.
    list.move_down(SWORD);
    EXPECT_EQ(contents(list), (std::vector<Entry>{{SHORT_BOW, 1},
                                                  {BASE_HIDDEN_ITEM, 1},
                                                  {banked.code, 1},
                                                  {LONG_SWORD, 1}}));
    check_invariants(list);
    // Moving an item that is not in the list returns null and leaves the order as it was.
    EXPECT_EQ(list.move_down(MAIL), nullptr);
    EXPECT_EQ(list.last()->item, SWORD);
}

TEST_F(ItemListTest, QuantitiesCountsAndChecksums) {
    Item blessed(SWORD), cursed(SWORD);
    set_blessed_bit(blessed);
    curse(cursed);
    list.add(SWORD, 2, 0, false);
    list.add(blessed, 3, 0, false);
    list.add(cursed, 5, 0, false);
    list.add(make_banked(SWORD), 7, 0, false);
    list.add(Item(BASE_HIDDEN_ITEM), 1, 0, false);
    list.add(SWORD, 1, 0, true);
    // An exact match adds up all equal stacks, 2 and 1, but not the blessed, cursed or banked
    // swords.
    EXPECT_EQ(list.get_qty(SWORD), 3);
    // By base the blessed swords count as well: 2 + 3 + 1 = 6. The 5 cursed and the 7 banked ones
    // stay out.
    EXPECT_EQ(list.get_qty_basecode(LONG_SWORD, false), 6);
    EXPECT_EQ(list.get_qty_basecode(LONG_SWORD, true), 3);
    // These count entries, not pieces. The 7 banked swords are one, and the four carried entries
    // leave out the hidden item.
    EXPECT_EQ(list.count_banked(), 1);
    EXPECT_EQ(list.count_carried(), 4);
    // The checksum adds code times quantity in 32 unsigned bits, where an overflow simply wraps.
    // The hidden item is not part of it.
    std::uint32_t carried = LONG_SWORD * 2 + blessed.code * 3 + cursed.code * 5 + LONG_SWORD;
    EXPECT_EQ(list.checksum(false), carried);
    EXPECT_EQ(list.checksum(true), make_banked(SWORD).code * 7u);
    check_invariants(list);
}

// Here the flag on the node hides the entry, so the search from c skips b and gives a. With
// nothing visible before the item, or no such item, the answer is code 0.
TEST_F(ItemListTest, PrevVisible) {
    const Item a(1), b(2), c(3);
    list.add(a, 1, 0, false);
    list.add(b, 1, 0, false)->hidden = true;
    list.add(c, 1, 0, false);
    EXPECT_EQ(list.prev_visible(c), a);
    EXPECT_EQ(list.prev_visible(a), 0);
    EXPECT_EQ(list.prev_visible(Item(9)), 0);
}

// add_object returns 1 when it found an existing object and 0 when it did not. An id of 0 or more
// identifies an object by itself, while a negative one leaves cell and item to do so.
TEST_F(ItemListTest, ObjectsByIdAndByCell) {
    EXPECT_EQ(list.add_object_default(5, SWORD, 3, 4, 0), 0);
    EXPECT_EQ(list.add_object_default(5, BOW, 6, 7, 0), 1);  // same id: moved and changed
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.head->item, BOW);
    EXPECT_EQ(list.head->x, 6);
    EXPECT_EQ(list.head->health, -1);
    EXPECT_EQ(list.head->alignment, 'n');
    EXPECT_EQ(list.add_object_default(-1, COIN, 6, 7, 0), 0);
    EXPECT_EQ(list.add_object_default(-1, COIN, 6, 7, 0), 1);  // already there
    // The new large object shares id 5 with the bow. Lookups and removal by id take the first in
    // the chain, so the mail is found only once the bow is gone.
    EXPECT_EQ(list.add_object(5, MAIL, 1, 1, 0, 10, 'g', true, 0, 0), 0);  // large: never by id
    EXPECT_EQ(list.count, 3);
    EXPECT_TRUE(list.has_id(5));
    EXPECT_EQ(list.find_by_id(5)->item, BOW);
    list.remove_by_id(5);
    EXPECT_EQ(list.find_by_id(5)->item, MAIL);
    // An unknown id removes nothing, which the count of 2 confirms.
    list.remove_by_id(77);
    EXPECT_EQ(list.count, 2);
    check_invariants(list);
}

// Of several objects on one cell, the one with an id wins, wherever it stands in the chain.
TEST_F(ItemListTest, FindAtPrefersIdsAndWidensLargeObjects) {
    ItemList objs;
    objs.add_object_default(-1, COIN, 2, 2, 0);
    objs.add_object_default(5, SWORD, 2, 2, 0);
    objs.add_object_default(-1, BOW, 2, 2, 0);
    EXPECT_EQ(objs.get_id_at(2, 2), 5);
    EXPECT_EQ(objs.get_item_at(2, 2), SWORD);
    objs.remove_by_id(5);
    EXPECT_EQ(objs.get_item_at(2, 2), BOW);  // the last one without id

    // A large object at 10,10 answers for the square of four cells up to 11,11, and 12,11 is
    // already outside.
    objs.add_object(9, MAIL, 10, 10, 0, -1, 'n', true, 0, 0);
    for (auto cell : {std::pair<int, int>{10, 10}, {11, 10}, {10, 11}, {11, 11}})
        EXPECT_EQ(objs.get_id_at(cell.first, cell.second), 9) << cell.first << "," << cell.second;
    EXPECT_EQ(objs.get_id_at(12, 11), -1);
    EXPECT_EQ(objs.get_item_at(9, 9), Item(0xffffffffu));
    // Only the object's own cell is taken. The other cells that the lookup assigns to it still
    // count as free.
    EXPECT_EQ(objs.is_cell_free(11, 11), 1);
    EXPECT_EQ(objs.is_cell_free(10, 10), 0);
    EXPECT_EQ(objs.find_at(2, 2, true), nullptr);
    // Cells at the edge of the integer range do not wrap.
    EXPECT_EQ(objs.get_id_at(-2147483647 - 1, -2147483647 - 1), -1);

    objs.add_object_default(-1, Item(290), 4, 4, 0);
    // A text on the item is enough for it to no longer count as a locked door, although the base
    // is the same.
    Item named_door(290);
    named_door.text = "gate";
    objs.add_object_default(-1, named_door, 5, 5, 0);
    EXPECT_TRUE(objs.has_locked_door_at(4, 4));
    EXPECT_FALSE(objs.has_locked_door_at(5, 5));
}

// Two swords of 3.0 each make 6.0. The total is read straight after the adds, so add itself has to
// keep it current.
TEST_F(ItemListTest, UpdateWeightLeavesBankedEntriesOut) {
    list.add(SWORD, 2, 0, false);
    list.add(make_banked(MAIL), 1, 0, false);
    EXPECT_FLOAT_EQ(list.total_weight, 6.0f);
}

// The first equal node and the tail that a walk along the chain finds.
const ItemNode* walk_find(const ItemList& l, const Item& item) {
    for (const ItemNode* p = l.head; p; p = p->next)
        if (p->item == item) return p;
    return nullptr;
}

// Entries without an id carry a negative number and are matched like the others, so the first of
// them in the chain is the answer for that number.
const ItemNode* walk_find_id(const ItemList& l, int id) {
    for (const ItemNode* p = l.head; p; p = p->next)
        if (p->id == id) return p;
    return nullptr;
}

// Gives null for an empty list, which last() has to match.
const ItemNode* walk_last(const ItemList& l) {
    const ItemNode* p = l.head;
    while (p && p->next) p = p->next;
    return p;
}

// Stacks, separate entries, splits, reorders and removals in a random mix:
// the lookups that answer from the list's index always give the first equal
// node of the chain, and the kept weight stays the sum of the entries.
TEST_F(ItemListTest, IndexedLookupsAgreeWithTheChainThroughMixedChanges) {
    // The banked mail and the copper sword share a base with other entries but are not equal to
    // them, so an index that looked at the base alone would fail.
    const Item pool[] = {SWORD, BOW, MAIL, make_banked(MAIL), make_code(LONG_SWORD, 3, 0, 0)};
    // A fixed seed repeats the same run each time, so a reported step number can be reached again.
    std::mt19937 rng(29);
    auto pick = [&]() { return pool[rng() % 5]; };
    for (int step = 0; step < 3000; ++step) {
        const Item a = pick(), b = pick();
        switch (rng() % 7) {
        case 0: list.add(a, 1 + static_cast<int>(rng() % 3), 0, false); break;
        case 1: list.add(a, 1 + static_cast<int>(rng() % 3), 0, true); break;
        // The quantity runs from -1, the whole first stack, to 3.
        case 2: list.remove(a, static_cast<int>(rng() % 5) - 1); break;
        case 3: list.replace(a, b, rng() % 2 == 0); break;
        case 4: list.move_up(a); break;
        case 5: list.move_down(a); break;
        // A clear happens in about one step of 350, so the list grows long between clears and is
        // still emptied several times.
        case 6: if (rng() % 50 == 0) list.clear(); break;
        }
        SCOPED_TRACE(step);
        // Node addresses are compared, not items. Finding a later equal node would be an error.
        for (const Item& item : pool) ASSERT_EQ(list.find(item), walk_find(list, item));
        ASSERT_EQ(list.last(), walk_last(list));
        check_invariants(list);
        if (HasFailure()) return;
    }
}

TEST_F(ItemListTest, IndexedObjectLookupsAgreeWithTheChain) {
    std::mt19937 rng(7);
    for (int step = 0; step < 3000; ++step) {
        // Ids run from -2 to 3, few enough that repeats are frequent.
        const int id = static_cast<int>(rng() % 6) - 2;
        const Item item(static_cast<std::uint32_t>(rng() % 3));
        const int x = static_cast<int>(rng() % 3), y = static_cast<int>(rng() % 2);
        const bool large = rng() % 5 == 0;
        // The expected result is worked out from the chain before anything changes. A small object
        // with an id matches by id, one with a negative id by cell and item, and a large one with
        // an id counts as new.
        int expected = 0;
        if (id >= 0 && !large) {
            expected = walk_find_id(list, id) ? 1 : 0;
        } else if (id < 0) {
            for (const ItemNode* p = list.head; p; p = p->next)
                if (p->x == x && p->y == y && p->item == item) expected = 1;
        }
        SCOPED_TRACE(step);
        // Two of the four cases add, so the list outgrows the removals.
        switch (rng() % 4) {
        case 0:
        case 1:
            ASSERT_EQ(list.add_object(id, item, x, y, 0, -1, 'n', large, 0, 0), expected);
            break;
        case 2: list.remove_by_id(id); break;
        case 3:
            // The move changes both cell and item while the id stays, so lookups by id must still
            // find the same node.
            if (ItemNode* n = list.find_by_id(id)) list.move_object(n, x, y, item);
            break;
        }
        for (int k = -2; k < 4; ++k) ASSERT_EQ(list.find_by_id(k), walk_find_id(list, k));
        ASSERT_EQ(list.last(), walk_last(list));
        if (HasFailure()) return;
    }
}

// The search resumes one character after each match, so overlapping matches are counted as well.
int occurrences(const std::string& text, const std::string& what) {
    int k = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++k;
    return k;
}

// A server that names more entries than any game has cannot grow a list
// without end; the drop is logged once, and an emptied list fills again.
TEST_F(ItemListTest, AFullListDropsFurtherEntriesAndLogsOnce) {
    InTempFolder here;
    const int cap = ItemList::MAX_NODES;
    // Each add asks for a separate entry, so the list reaches its limit without any merging.
    for (int i = 0; i < cap; ++i) ASSERT_NE(list.add(Item(static_cast<std::uint32_t>(i)), 1, 0, true), nullptr);
    // The code must lie above those used in the loop, or the add would merge into an existing
    // entry and succeed.
    EXPECT_EQ(list.add(Item(1u << 20), 1, 0, false), nullptr);
    EXPECT_EQ(list.add(Item(1u << 21), 1, 0, true), nullptr);
    ASSERT_NE(list.add(Item(5), 2, 0, false), nullptr);  // a stack still grows
    EXPECT_EQ(list.get_qty(Item(5)), 3);
    // The result of 0 is the same as for a stored new object, so only the count shows that it was
    // dropped.
    EXPECT_EQ(list.add_object_default(-1, Item(7), 1, 1, 0), 0);
    EXPECT_EQ(list.count, cap);
    // Three entries were refused by now, two by add and one by add_object_default, for a single
    // log line.
    EXPECT_EQ(occurrences(slurp("cl_log.txt"), "full at"), 1);

    list.clear();
    EXPECT_NE(list.add(Item(1u << 20), 1, 0, false), nullptr);
    EXPECT_EQ(list.count, 1);
}

}  // namespace
