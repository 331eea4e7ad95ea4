// The selection list's modes, its highlight mark, the names its rows show,
// and the filters and the search that hide entries.
#include <cctype>
#include <cstring>

#include "core/text.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/spells.h"
#include "display/selection_list.h"

// list_input adds one element for each single place an entry moves, so a move by several places is
// a run of elements in the order they were made.
std::vector<ItemMove> item_move_queue;
// The letter that '$' applies again in list_input; 0 means there is none, as after the list is
// opened.
unsigned char list_last_filter = 0;

// The large statbox fixes the count at 19 whatever the mode; otherwise the mode decides.
int list_rows_for(int mode, bool large_statbox) {
    if (large_statbox) return 19;
    switch (mode) {
    case SELECT_READY: return 25;
    case SELECT_MAKE: return 21;
    default: return 28;
    }
}

// Stores the position and the item instead of the node's address, so node() can find the entry
// again after the list has changed. A null node, or one that is not in this list, leaves the mark
// cleared.
void ListMark::set(const ItemList& list, const ItemNode* n) {
    clear();
    if (!n) return;
    int i = 0;
    for (const ItemNode* p = list.head; p; p = p->next, ++i) {
        if (p == n) {
            index = i;
            item = n->item;
            return;
        }
    }
}

// The position tells equal items apart, and the item guards against a shifted list. If the mark is
// at 4 and an entry before it goes away, the item is now at 3: nothing matches at 4, so the first
// equal entry is returned. Null means that the item is gone or nothing was marked.
ItemNode* ListMark::node(const ItemList& list) const {
    if (index < 0) return nullptr;
    int i = 0;
    ItemNode* first_equal = nullptr;
    for (ItemNode* p = list.head; p; p = p->next, ++i) {
        if (!(p->item == item)) continue;
        if (i == index) return p;
        if (!first_equal) first_equal = p;
    }
    return first_equal;
}

std::string list_entry_name(const Item& item, int mode) {
    if (mode == SELECT_ABILITY) return spells.get_full_spell_name(static_cast<int>(item.code), false);
    return wl.get_med_name(item, true);
}

namespace {

struct Filter {
    char letter;
    const char* message;
    // True keeps the entry visible. A plain function pointer cannot carry captured values, which
    // is why card_level is passed to every test, though only the card filter reads it.
    bool (*keeps)(const Item& item, bool card_level);
};

char type_of(const Item& i) { return wl.get_type(i); }
char use_of(const Item& i) { return wl.get_usability(i); }

// Letters are case-sensitive: 'w' keeps weapons, 'W' wearables. Each letter must be unique,
// because find_filter stops at the first match.
const Filter FILTERS[] = {
    {'A', "Filter: off", [](const Item&, bool) { return true; }},
    {'v', "Filter: off", [](const Item&, bool) { return true; }},
    {'w', "Filter: weapons", [](const Item& i, bool) { return type_of(i) == 'W'; }},
    {'W', "Filter: wearables", [](const Item& i, bool) { return wl.is_wearable(i); }},
    {'p', "Filter: potions & drinks", [](const Item& i, bool) { return use_of(i) == 'd'; }},
    {'s', "Filter: shields", [](const Item& i, bool) { return type_of(i) == 's'; }},
    {'u', "Filter: usable", [](const Item& i, bool) { return use_of(i) == 'y'; }},
    {'j', "Filter: jewellery", [](const Item& i, bool) { return type_of(i) == 'm' || type_of(i) == 'r'; }},
    {'f', "Filter: food", [](const Item& i, bool) { return wl.is_food(i); }},
    {'U', "Filter: unidentified", [](const Item& i, bool) { return is_unidentified(i); }},
    {'h', "Filter: slot-head", [](const Item& i, bool) { return type_of(i) == 'h'; }},
    {'t', "Filter: slot-torso", [](const Item& i, bool) { return type_of(i) == 'a'; }},
    {'l', "Filter: slot-legs", [](const Item& i, bool) { return type_of(i) == 't'; }},
    {'b', "Filter: slot-boots", [](const Item& i, bool) { return type_of(i) == 'b'; }},
    {'B', "Filter: slot-belts", [](const Item& i, bool) { return type_of(i) == 'e'; }},
    {'g', "Filter: slot-gloves", [](const Item& i, bool) { return type_of(i) == 'g'; }},
    {'r', "Filter: slot-rings", [](const Item& i, bool) { return type_of(i) == 'r'; }},
    {'n', "Filter: slot-neck", [](const Item& i, bool) { return type_of(i) == 'm'; }},
    {'S', "Filter: spells & scrolls", [](const Item& i, bool) { return use_of(i) == 'r'; }},
    {'G', "Filter: gems", [](const Item& i, bool) { return wl.is_gem(i); }},
    {'R', "Filter: reagents, etc",
     [](const Item& i, bool) { return wl.get_merch(i) == 'a' && use_of(i) != 'd'; }},
    {'a', "Filter: ammo", [](const Item& i, bool) { return type_of(i) == 'A'; }},
    {'c', "Filter: cards",
     [](const Item& i, bool card_level) {
         // With card_level set, only the blessed ones stay; otherwise blessing makes no
         // difference.
         return get_base_code(i) == 2065 && (!card_level || is_blessed(i));
     }},
};

// The letter stays an int, so a code such as 321 is not cut down to 65 and mistaken for 'A'.
const Filter* find_filter(int letter) {
    for (const Filter& f : FILTERS)
        if (f.letter == letter) return &f;
    return nullptr;
}

}  // namespace

// Null for a letter without a filter; list_input uses this to tell filter keys from the rest.
const char* filter_message(int letter) {
    const Filter* f = find_filter(letter);
    return f ? f->message : nullptr;
}

// Rewrites the hidden flag of every entry, so a filter replaces an earlier filter or search and
// does not narrow it. An unknown letter shows everything. The highlight is not touched and may end
// up on a hidden entry.
int filter_item_list(ItemList& list, int letter, bool card_level) {
    const Filter* f = find_filter(letter);
    for (ItemNode* n = list.head; n; n = n->next) n->hidden = f && !f->keeps(n->item, card_level);
    return 0;
}

int search_item_list(ItemList& list, const std::string& search, int mode) {
    // The first character is the '/' that opens a search and is dropped: "/ring" looks for "RING"
    // anywhere in the upper-cased name. "/" alone and an empty text show all entries.
    const std::string wanted = search.size() > 1 ? to_upper(search.substr(1)) : std::string();
    for (ItemNode* n = list.head; n; n = n->next)
        n->hidden = !wanted.empty() &&
                    to_upper(list_entry_name(n->item, mode)).find(wanted) == std::string::npos;
    return 0;
}
