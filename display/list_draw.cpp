// The selection list in the statbox: the rows around the highlighted
// entry, the header, the markers, key names and quantities, and the entry
// under the pointer.
#include <allegro.h>

#include <algorithm>

#include "core/keymap.h"
#include "core/options.h"
#include "core/text.h"
#include "data/item_data.h"
#include "data/item_drop.h"
#include "data/item_list.h"
#include "display/display.h"
#include "display/statbox_colours.h"
#include "state/player.h"

namespace {

// Row i has its text at y = ROW_TOP + ROW_H * i, so row 3 is written at 50. Names longer than
// NAME_CHARS are cut when drawn, not when stored.
constexpr int NAME_CHARS = 22;
constexpr int ROW_TOP = 20;
constexpr int ROW_H = 10;
constexpr int MARKER = 8;

bool visible(const ItemNode* n) { return n && !n->hidden; }

// Steps off n before looking, so n itself is not returned even when it is visible. Null in gives
// null out, and null also means that no visible entry follows.
const ItemNode* next_visible(const ItemNode* n) {
    for (n = n ? n->next : nullptr; n && n->hidden; n = n->next) {}
    return n;
}

const ItemNode* prev_visible(const ItemNode* n) {
    for (n = n ? n->prev : nullptr; n && n->hidden; n = n->prev) {}
    return n;
}

// Copies what one row needs out of the node, which must not be null. In ability mode the item's
// code serves as the spell number for both the name and the colour.
ListRow row_of(const ItemNode* n, int mode) {
    ListRow r;
    r.item = n->item;
    r.name = list_entry_name(n->item, mode);
    r.quantity = n->quantity;
    r.price = n->price;
    if (mode == SELECT_ABILITY) {
        r.colour = spell_school_rgb(static_cast<int>(n->item.code));
    } else {
        r.colour = item_rgb(n->item, me.get_health(HN_DETECT_TRAPS) != 0);
        // This overrides the item's own colour, so it has to come after item_rgb.
        if (mode == SELECT_MAKE && n->b == 0) r.colour = {120, 120, 120};
    }
    r.drop_count = drop_selection.get_count(n->item);
    return r;
}

bool shows_markers(int mode) {
    return mode == SELECT_READY || mode == SELECT_BUY || mode == SELECT_SELL || mode == SELECT_NORMAL ||
           mode == SELECT_BANK || mode == SELECT_VIEW_INV || mode == SELECT_VIEW_BANK;
}

// The pixel value depends on the colour depth of the bitmap, so a value made here fits only
// bitmaps of that same depth. Components are clamped first, so 300 is taken as 255.
int rgb_pixel(BITMAP* b, StatColour c) {
    return makecol_depth(bitmap_color_depth(b), std::clamp(c.r, 0, 255), std::clamp(c.g, 0, 255),
                         std::clamp(c.b, 0, 255));
}

}  // namespace

// The source squares in the marker picture of what the player wears. The
// combined slots (the same item in both hands, on both rings) come before
// the single ones, so that they can show at all.
bool worn_markers(const Item& item, int& sx1, int& sy1, int& sx2, int& sy2) {
    struct Slot {
        bool worn;
        int sx, sy;
    };
    // Without the combined entry at the front of the table, an item held as both weapon and shield
    // would stop the search at the weapon square and the shield would go unshown.
    const bool both_hands = me.weapon == item && me.shield == item;
    const Slot first[] = {
        {both_hands, 8, 16},           {me.weapon == item, 0, 0},  {me.armour == item, 8, 0},
        {me.shield == item, 16, 0},    {me.gloves == item, 24, 0}, {me.hat == item, 16, 8},
        {me.boots == item, 24, 8},     {me.trousers == item, 0, 16},
    };
    const bool both_rings = me.ring1 == item && me.ring2 == item;
    const Slot second[] = {
        {both_rings, 16, 16}, {me.ring1 == item || me.ring2 == item, 0, 8}, {me.amulet == item, 8, 8},
        {me.belt == item, 24, 16}, {me.ammo == item, 0, 24},
    };
    // -1 stands for "no square from this group". The two groups are searched separately, so one
    // item can give a square from each; an item worn as both rings gives only 16,16 from the
    // second group.
    sx1 = sy1 = sx2 = sy2 = -1;
    for (const Slot& s : first)
        if (s.worn) {
            sx1 = s.sx, sy1 = s.sy;
            break;
        }
    for (const Slot& s : second)
        if (s.worn) {
            sx2 = s.sx, sy2 = s.sy;
            break;
        }
    return sx1 >= 0 || sx2 >= 0;
}

// Stops at the first missing entry and leaves the rows beyond it untouched, so draw_list has to
// blank the slots beforehand.
void Display::fill_rows_below(int row, const ItemNode* node, int mode) {
    for (int r = row + 1; r < list_rows; ++r) {
        node = next_visible(node);
        if (!node) {
            list_row_slots[r] = ListRow();
            return;
        }
        list_row_slots[r] = row_of(node, mode);
    }
}

// The walk runs backwards from the highlight, so rows are filled from the nearest one up to the
// top. When the list begins lower down, the rows above stay as draw_list blanked them.
void Display::fill_rows_above(int row, const ItemNode* node, int mode) {
    for (int r = row - 1; r >= 0; --r) {
        node = prev_visible(node);
        if (!node) {
            list_row_slots[r] = ListRow();
            return;
        }
        list_row_slots[r] = row_of(node, mode);
    }
}

// Turns a screen row into an entry by counting visible entries from the highlight, which is always
// shown at LIST_HIGHLIGHT_ROW. With the pointer two rows above it, prev_visible runs twice.
// Without a highlight, or when the walk leaves the list, the result is null. list_rows is the
// value set by the last draw_list.
ItemNode* Display::list_node_under_mouse(ItemList& list) const {
    if (!options.get(OPT_MOUSE) || !mouse_shown) return nullptr;
    // Only a row of the list chooses: not the pane below it, not the header.
    if (list_pointer_row < 0 || list_pointer_row >= list_rows) return nullptr;
    ItemNode* n = list_highlight.node(list);
    if (!n) return nullptr;
    for (int r = LIST_HIGHLIGHT_ROW; r > list_pointer_row && n; --r)
        n = const_cast<ItemNode*>(prev_visible(n));
    for (int r = LIST_HIGHLIGHT_ROW; r < list_pointer_row && n; ++r)
        n = const_cast<ItemNode*>(next_visible(n));
    return n;
}

// With no entry under the pointer the item has all bits of its code set; list_input tests for this
// as -1 before it falls back to the highlight.
Item Display::list_item_under_mouse(ItemList& list) const {
    const ItemNode* n = list_node_under_mouse(list);
    return n ? n->item : Item(static_cast<std::uint32_t>(-1));
}

// The entry under the pointer wins over the highlighted one. Item(0) is returned when there is
// neither.
Item Display::get_selected_item(ItemList& list) const {
    if (const ItemNode* n = list_node_under_mouse(list)) return n->item;
    if (const ItemNode* n = list_highlight.node(list)) return n->item;
    return Item(0);
}

// Picks the first entry with an equal item, hidden or not, and redraws. If none matches, the
// highlight and the picture stay as they were.
void Display::highlight_item(ItemList& list, const Item& item, int mode) {
    for (const ItemNode* n = list.head; n; n = n->next)
        if (n->item == item) {
            list_highlight.set(list, n);
            draw_list(list, mode, nullptr);
            return;
        }
}

// Rebuilds the row slots around the highlight, then paints them into statbox_bmp. The statbox is
// passed on to show_statbox only when target is the back buffer; with a null target just the
// bitmap is brought up to date.
void Display::draw_list(ItemList& list, int mode, BITMAP* target) {
    // Mode -1 means "draw again in the mode used last".
    if (mode != -1) statbox_mode = mode;
    // A mode outside the table (the pile list's) is drawn as the plain list.
    mode = statbox_mode >= SELECT_READY && statbox_mode <= SELECT_VIEW_BANK ? statbox_mode : SELECT_NORMAL;
    // Must be set before the rows are filled and the pointer is looked up, as both use it as their
    // limit.
    list_rows = list_rows_for(mode, large_statbox);

    if (list_highlight.none()) list_highlight.set(list, list.head);
    const ItemNode* high = list_highlight.node(list);
    // An empty list or a hidden entry leaves no highlight, and then no row is filled. Code that
    // hides entries therefore has to move the mark to a visible entry before drawing, as
    // list_input does with highlight_first_visible.
    if (!visible(high)) {
        list_highlight.clear();
        high = nullptr;
    }
    // Clears what the last drawing left behind; the fill functions do not reach the rows past the
    // ends of the list.
    for (ListRow& r : list_row_slots) r = ListRow();
    if (high) {
        list_row_slots[LIST_HIGHLIGHT_ROW] = row_of(high, mode);
        fill_rows_below(LIST_HIGHLIGHT_ROW, high, mode);
        fill_rows_above(LIST_HIGHLIGHT_ROW, high, mode);
    }
    // The slots are filled even when there is no bitmap to paint on.
    if (!statbox_bmp) return;
    clear_statbox();

    // The entry under the pointer takes the bar, the arrow and the detail pane away from the
    // highlight. A node from list_node_under_mouse also proves that list_pointer_row is a valid
    // row, so it is tested before the slot is read.
    int detail = LIST_HIGHLIGHT_ROW;
    if (list_node_under_mouse(list) && !list_row_slots[list_pointer_row].empty()) detail = list_pointer_row;

    BITMAP* b = statbox_bmp;
    FONT* f = main_font ? main_font : font;
    FONT* nf = names_font ? names_font : f;
    // The bar is ten pixels high and starts one pixel above the text: for row 3 it covers 49 to
    // 58, with the text at 50. It is painted before the rows so that their text lies on top.
    rectfill(b, 2, 19 + ROW_H * detail, 231, 28 + ROW_H * detail, rgb_pixel(b, {0, 0, 0}));
    textout_ex(b, f, ">", 2, 21 + ROW_H * detail, rgb_pixel(b, {254, 0, 0}), -1);

    const int header = rgb_pixel(b, {51, 153, 255});
    if (mode == SELECT_ABILITY) {
        textout_ex(b, f, "LVL", 9, 7, header, -1);
        textout_ex(b, f, "ABILITY", 49, 7, header, -1);
    } else if (!list_search.empty()) {
        textout_ex(b, f, ("Search: " + list_search).c_str(), 9, 7, header, -1);
    } else {
        textout_ex(b, f, "QTY", 9, 7, header, -1);
        textout_ex(b, f, "ITEM", 49, 7, header, -1);
        textout_right_ex(b, f, list_title.c_str(), 226, 7, rgb_pixel(b, {153, 204, 255}), -1);
    }

    const int green = rgb_pixel(b, {102, 255, 102});
    for (int i = 0; i < list_rows; ++i) {
        const ListRow& r = list_row_slots[i];
        if (r.empty()) continue;
        const int y = ROW_TOP + ROW_H * i;
        const int colour = rgb_pixel(b, r.colour);
        std::string name = r.name.substr(0, NAME_CHARS);
        std::replace(name.begin(), name.end(), '_', ' ');
        // A background of -1 makes Allegro draw the text transparently, so the black bar shows
        // through. An item chosen once for dropping gets dark red, one chosen more often bright
        // red.
        const int back = r.drop_count == 1  ? rgb_pixel(b, {128, 0, 0})
                         : r.drop_count > 1 ? rgb_pixel(b, {254, 0, 0})
                                            : -1;
        textout_ex(b, f, name.c_str(), 49, y, colour, back);
        if (shows_markers(mode)) {
            int sx1, sy1, sx2, sy2;
            if (special_pic && worn_markers(r.item, sx1, sy1, sx2, sy2)) {
                // Both squares go to the same place, so the second is laid over the first and its
                // masked pixels let the first show through.
                for (int k = 0; k < 2; ++k) {
                    const int sx = k ? sx2 : sx1, sy = k ? sy2 : sy1;
                    // Leaves out the -1 of an absent square and squares that reach beyond the
                    // loaded picture.
                    if (sx >= 0 && sx + MARKER <= special_pic->w && sy + MARKER <= special_pic->h)
                        masked_blit(special_pic, b, sx, sy, 35, y, MARKER, MARKER);
                }
            }
            // Key names start at x = 44, five pixels before the item name. Those of slots 10 to 17
            // start at 39 and so have ten pixels.
            const int slot = me.find_item_bind(r.item);
            if (slot >= 0)
                textout_ex(b, nf, key_slot_name(slot).c_str(), slot >= 10 && slot <= 17 ? 39 : 44, y, green, -1);
        }
        if (mode == SELECT_ABILITY) {
            // In ability mode the number under the "LVL" heading is taken from the entry's price.
            textout_ex(b, f, string_printf("%3d", r.price).c_str(), 9, y, colour, -1);
            const int slot = me.find_spell_bind(static_cast<int>(r.item.code));
            if (slot >= 0)
                textout_ex(b, nf, key_slot_name(slot).c_str(), slot >= 10 && slot <= 17 ? 39 : 44, y, green, -1);
        } else {
            // Keeps the column three characters wide: 999 is printed, while 1000 and negative
            // quantities become "xxx".
            const std::string q = r.quantity >= 0 && r.quantity <= 999 ? string_printf("%3d", r.quantity) : "xxx";
            textout_ex(b, f, q.c_str(), 9, y, colour, -1);
        }
    }

    // The row passed here is empty when nothing is highlighted.
    draw_list_detail(list, mode, list_row_slots[detail]);
    if (target && target == back_buffer) show_statbox(target);
}
