#pragma once
// The selection list: the picker the statbox shows when the player must
// choose an item, a ware or a spell. Its modes and rows, the filters and
// the search over its entries, the builders that fill it, and the reorder
// moves it queues. The drawing and the key handling are members of the
// Display (display/display.h).
#include <cstdint>
#include <string>
#include <vector>

#include "data/item.h"
#include "display/statbox_text.h"

class ItemList;
struct ItemNode;

// Statbox modes of the list (scripts see these names).
enum StatboxMode {
    SELECT_READY = 0,
    SELECT_BUY = 1,
    SELECT_SELL = 2,
    SELECT_NORMAL = 3,
    SELECT_MAKE = 4,
    SELECT_BANK = 5,
    SELECT_ABILITY = 6,
    SELECT_VIEW_INV = 7,
    SELECT_VIEW_BANK = 8,
};

constexpr int LIST_ROW_SLOTS = 50;
// The highlighted entry always stands in this row.
constexpr int LIST_HIGHLIGHT_ROW = 4;

// Rows a mode shows; every mode shows 19 with the doubled statbox. A mode
// outside the table (the pile list uses 9) counts as SELECT_NORMAL.
int list_rows_for(int mode, bool large_statbox);

// Answers of the list input besides a chosen item.
constexpr std::uint32_t LIST_NO_CHOICE = static_cast<std::uint32_t>(-2);
constexpr std::uint32_t LIST_CANCEL = static_cast<std::uint32_t>(-1);
inline Item list_no_choice() { return Item(LIST_NO_CHOICE); }
inline Item list_cancel() { return Item(LIST_CANCEL); }

// Pseudo-keys: open the list, refresh it after a rebuild.
constexpr int LIST_KEY_OPEN = '!';
constexpr int LIST_KEY_REFRESH = '$';

// One shown row.
struct ListRow {
    Item item{static_cast<std::uint32_t>(-1)};  // the plain code -1: empty row
    std::string name;
    int quantity = 0;
    int price = 0;
    StatColour colour{255, 255, 255};
    int drop_count = 0;
    bool empty() const { return item == -1; }
};

// The highlighted entry, held by its place in the list and its item so
// that a list rebuilt under it never leaves a pointer to a freed node.
struct ListMark {
    int index = -1;  // -1: none
    Item item;
    bool none() const { return index < 0; }
    void clear() { index = -1; item = Item(); }
    void set(const ItemList& list, const ItemNode* node);
    // The node marked: the one at the index when it still holds the item,
    // else the first one holding it; null when gone.
    ItemNode* node(const ItemList& list) const;
};

// A key as the list reads it: the code (scancode x 256 + character) and
// the modifiers held with it.
struct ListKey {
    int code = 0;
    bool shift = false, ctrl = false, alt = false;
    int ascii() const { return code & 0xff; }
    int scancode() const { return (code >> 8) & 0xff; }
};

// One reorder step of the inventory view: the item moved one place, up
// toward the head of the list or down.
struct ItemMove {
    Item item;
    bool up = false;
};
extern std::vector<ItemMove> item_move_queue;
// The last filter letter applied (0 none); the refresh key applies it again.
extern unsigned char list_last_filter;

// The name a row shows and the search looks at: the spell's full name in
// SELECT_ABILITY (the item code is the spell id), else the abbreviated
// medium item name.
std::string list_entry_name(const Item& item, int mode);

// The message of a filter letter; nullptr for a letter that is no filter.
const char* filter_message(int letter);
// Hides the entries the filter letter leaves out (any other letter shows
// all); on a card level the card filter keeps only blessed cards; 0.
int filter_item_list(ItemList& list, int letter, bool card_level = false);
// Shows the entries whose name holds the search text (after its leading
// '/'), in any capitals; an empty search shows all; 0.
int search_item_list(ItemList& list, const std::string& search, int mode);

// ---- builders: each clears the list and answers how many it added ----
// Item-list kinds.
enum ItemListKind {
    LIST_KIND_ALL = 0,      // every carried item
    LIST_KIND_DRINK = 1,
    LIST_KIND_READ = 2,
    LIST_KIND_EAT = 3,
    LIST_KIND_BANK = 4,     // every banked item
    LIST_KIND_USE = 5,
};
// Sets each entry's quantity of the selection list from the inventory.
void refresh_list_quantities();
int construct_trade_list(ItemList& list, char merchant, bool from_catalogue, bool include_worthless);
int construct_ready_list(ItemList& list);
int construct_item_list(ItemList& list, int kind);
int construct_item_list_sorted_weight(ItemList& list, int kind);
int construct_ability_list(ItemList& list);

// The marker squares (in the marker picture) of the slots where the player
// wears the item: the first of the hands and body, the second of the rings,
// neck, belt and quiver; -1 where none. False when it is not worn.
bool worn_markers(const Item& item, int& sx1, int& sy1, int& sx2, int& sy2);

// ---- the detail pane below the rows ----
// One thing the pane draws: a line of text, a word-wrapped text box or the
// item's icon, at a pixel position of the statbox picture.
struct PaneLine {
    enum Kind { Text, TextBox, Icon } kind = Text;
    int x = 0, y = 0;
    StatColour colour{255, 255, 255};
    std::string text;
    Item icon;
};
struct DetailPane {
    std::vector<PaneLine> lines;
    bool sets_card = false;  // the pane decided the listed card
    Item card{0};
};
// What the pane reads besides the list and the game's own tables.
struct DetailContext {
    int rows = 28;             // rows of the mode, which place the pane
    int base_tile = 32;        // lines beside the icon stand at base_tile + 14
    Item currency{256};        // the money of the open trade
    std::string recipe_text;   // SELECT_MAKE: the recipe entry's ingredients
};
// The pane for the entry of a row in a mode; the ability pane is drawn
// even for an empty row, the item pane only for an entry.
DetailPane build_list_detail(const ItemList& list, int mode, const ListRow& row, const DetailContext& ctx);
// Splits a recipe's ingredients ("item x count" pieces joined by ':') at
// the last 'x' of each piece; pieces that do not split are left out.
struct Ingredient {
    Item item;
    int count = 0;
};
std::vector<Ingredient> recipe_ingredients(const std::string& text);
