// One key for the selection list: list switching, refresh, search, cancel,
// reordering with SHIFT, navigation, the filter letters and the choice.
#include <allegro.h>

#include <cctype>

#include "core/keymap.h"
#include "core/options.h"
#include "data/item_list.h"
#include "display/display.h"

namespace {

constexpr int PAGE = 10;
// More places than a real list has, used for HOME and END. Its negative also fits an int. When
// reordering, the loop ends at the edge of the list long before it counts this far.
constexpr int ALL = 1 << 30;

// Scancode 0 marks a pseudo key and must not be looked up as a key binding.
bool north_key(int sc) { return sc != 0 && keymap.is_key(ACTION_NORTH, sc); }
bool south_key(int sc) { return sc != 0 && keymap.is_key(ACTION_SOUTH, sc); }

// Places a navigation key moves: positive toward the end; 0 for no
// navigation key.
int nav_steps(const ListKey& k) {
    const int sc = k.scancode();
    switch (sc) {
    case KEY_DOWN: case KEY_2_PAD: return 1;
    case KEY_UP: case KEY_8_PAD: return -1;
    case KEY_PGDN: return PAGE;
    case KEY_PGUP: return -PAGE;
    case KEY_END: return ALL;
    case KEY_HOME: return -ALL;
    default: break;
    }
    // ALT turns off the bound movement keys but not the fixed navigation keys above.
    if (!k.alt && south_key(sc)) return 1;
    if (!k.alt && north_key(sc)) return -1;
    return 0;
}

bool is_nav_scancode(int sc) {
    return sc == KEY_DOWN || sc == KEY_UP || sc == KEY_2_PAD || sc == KEY_8_PAD || sc == KEY_PGDN ||
           sc == KEY_PGUP || sc == KEY_END || sc == KEY_HOME;
}

// Either the scancode or the character is enough, so a key that arrives with just one of them is
// still recognised.
bool is_escape(const ListKey& k) { return k.scancode() == KEY_ESC || k.ascii() == 27; }
bool is_enter(const ListKey& k) {
    return k.scancode() == KEY_ENTER || k.scancode() == KEY_ENTER_PAD || k.ascii() == '\r';
}
bool is_backspace(const ListKey& k) { return k.scancode() == KEY_BACKSPACE || k.ascii() == 8; }

ItemNode* first_visible(ItemList& list) {
    ItemNode* n = list.head;
    while (n && n->hidden) n = n->next;
    return n;
}

// Needs a non-null n. The result is null when no visible entry lies in that direction.
ItemNode* step_visible(ItemNode* n, bool forward) {
    for (n = forward ? n->next : n->prev; n && n->hidden; n = forward ? n->next : n->prev) {}
    return n;
}

}  // namespace

// Takes the key through fixed stages: list switching, refresh, search, cancel and opening,
// navigation, filters, choice. A stage either returns or lets the key fall through, so their order
// decides what a key means. The result is a chosen item, list_cancel() or list_no_choice().
Item Display::list_input(ItemList& list, const ListKey& key, int mode, bool allow_switching) {
    const int sc = key.scancode();
    const int ch = key.ascii();
    const bool pseudo = sc == 0;
    auto draw = [&] { draw_list(list, mode, nullptr); };
    auto highlight_first_visible = [&] { list_highlight.set(list, first_visible(list)); };

    if (is_nav_scancode(sc)) hide_mouse();
    // Leaves through the cancel result; the flag set here is what tells a switch to the next or
    // previous list from a real cancel.
    if (allow_switching && sc == KEY_TAB) {
        (key.shift ? list_tab_prev : list_tab_next) = true;
        return list_cancel();
    }
    const bool refresh = pseudo && ch == LIST_KEY_REFRESH;
    // Does not return, so the new highlight is drawn further down.
    if (refresh) {
        curr_display = 1;
        list_highlight.set(list, list.head);
    }

    // Set when the key has already been used by the search; it bypasses the rest of the search
    // stage and the cancel and opening stage, so the opening '/' is not also treated as typed
    // text.
    bool skip_to_reorder = false;
    if (ch == '/' && list_search.empty()) {
        list_search = "/";
        post_text("Search by item name ...");
        highlight_first_visible();
        skip_to_reorder = true;
    }
    if (!skip_to_reorder && !list_search.empty()) {
        if (is_escape(key)) {
            list_search.clear();
            // When lists open straight into a search, ESC closes the list at once; otherwise it
            // ends the search, shows the hidden entries again and keeps the list open.
            if (options.get(OPT_INV_START_WITH_SEARCH)) {
                curr_display = 0;
                return list_cancel();
            }
            search_item_list(list, "", mode);
            highlight_first_visible();
            draw();
            post_text("Search cancelled.");
            return list_no_choice();
        }
        // The range test comes first because isalnum is defined only for EOF and unsigned char
        // values. '$' counts as typed but adds no character; it just runs the search again.
        const bool typed = (ch > 0 && ch < 128 && std::isalnum(ch)) || ch == ' ' || ch == '+' || ch == '_' ||
                           ch == '$' || is_backspace(key);
        if (typed) {
            // Backspace must not remove the leading '/', since a non-empty list_search is what
            // marks the search as active.
            if (is_backspace(key) && list_search.size() <= 1) {
                skip_to_reorder = true;
            } else {
                if (is_backspace(key)) list_search.pop_back();
                else if (ch == '_') list_search += ' ';
                else if (ch != '$') list_search += static_cast<char>(ch);
                // The whole list is tested again after each key, so backspace brings entries back.
                // The highlight has to move before draw(), as its entry may now be hidden.
                search_item_list(list, list_search, mode);
                highlight_first_visible();
                draw();
            }
        }
    }
    if (!skip_to_reorder) {
        // ESC during a search has already returned above, so here it closes the list.
        if (is_escape(key)) {
            curr_display = 0;
            return list_cancel();
        }
        if (pseudo && ch == LIST_KEY_OPEN) {
            curr_display = 1;
            list_highlight.set(list, list.head);
            list_last_filter = 0;
            list_search = options.get(OPT_INV_START_WITH_SEARCH) ? "/" : "";
            draw();
            list_tab_next = list_tab_prev = false;
            return list_no_choice();
        }
    }

    const int steps = nav_steps(key);
    if (steps != 0 && key.shift && (mode == SELECT_VIEW_INV || mode == SELECT_VIEW_BANK)) {
        // Reorder: the selected entry moves, the highlight keeps its screen row.
        const bool up = steps < 0;
        // Copied once before the loop: the entry is looked up again by item for every place, while
        // the highlight moves along.
        const Item moving = get_selected_item(list);
        for (int place = 0; place < (up ? -steps : steps); ++place) {
            ItemNode* high = list_highlight.node(list);
            ItemNode* m = list.find(moving);
            if (!high || !m || (up ? !m->prev : !m->next)) break;
            // Has to be read before the move, which can change the head. With the highlight
            // already at the top the list cannot scroll, so the entry goes up one row and the
            // pointer is moved up ten pixels with it.
            const bool high_was_first = high == list.head;
            // The entries between the moved one and the highlight before the
            // move tell whether the move passes the highlight.
            int high_index = 0, m_index = 0, i = 0;
            for (ItemNode* p = list.head; p; p = p->next, ++i) {
                if (p == high) high_index = i;
                if (p == m) m_index = i;
            }
            // The new position is measured afterwards and not assumed to be one place away.
            up ? list.move_up(moving) : list.move_down(moving);
            int new_m_index = 0;
            i = 0;
            for (ItemNode* p = list.head; p; p = p->next, ++i)
                if (p == m) new_m_index = i;
            ItemNode* new_high = high;
            // The highlight is chosen so that the moved entry keeps its screen row. Highlight 4
            // and entry 5 moving up to 4: the entry passes the highlight, which goes to the entry
            // before it, now at 3, so the entry is still one row below. Highlight 4 and entry 7
            // moving to 6: the highlight steps to 3 and the distance stays three. At the end of
            // the list the highlight stays where it is.
            if (high == m) {
                new_high = m;
            } else if (up ? (high_index >= new_m_index && high_index < m_index)
                          : (high_index > m_index && high_index <= new_m_index)) {
                new_high = up ? m->prev : m->next;
                if (!new_high) new_high = high;
            } else {
                ItemNode* s = step_visible(high, !up);
                if (s) new_high = s;
            }
            list_highlight.set(list, new_high);
            item_move_queue.push_back({moving, up});
            // The entry stays under the pointer as the list scrolls.
            if (up && high_was_first && mouse_driver) position_mouse(mouse_x, mouse_y - 10);
            // Ends a longer move once the highlight has no visible neighbour left in that
            // direction.
            if (!step_visible(new_high, !up)) break;
        }
    } else if (steps != 0) {
        ItemNode* high = list_highlight.node(list);
        // HOME and END start from the first visible entry and so work without a highlight; the
        // other steps need one.
        if (steps == ALL || steps == -ALL) {
            ItemNode* n = first_visible(list);
            if (steps == ALL)
                for (ItemNode* s = n; s; s = step_visible(s, true)) n = s;
            if (n) list_highlight.set(list, n);
        } else if (high) {
            const bool forward = steps > 0;
            for (int k = 0; k < (forward ? steps : -steps); ++k) {
                ItemNode* s = step_visible(high, forward);
                // A page step near the end stops at the last visible entry instead of being
                // dropped.
                if (!s) break;
                high = s;
            }
            list_highlight.set(list, high);
        }
    }

    // The filter letters.
    if ((list_search.empty() || key.ctrl) && !key.alt && mode != SELECT_ABILITY && !north_key(sc) &&
        !south_key(sc)) {
        int letter = ch;
        // CTRL with a letter arrives as 1 to 26: CTRL-W is 23 and gives 'w', with SHIFT 'W'. This
        // is how a filter can be chosen while a search is active.
        if (key.ctrl && ch >= 1 && ch <= 26) letter = (key.shift ? 'A' : 'a') + ch - 1;
        const bool again = letter == '$';
        if (again) letter = list_last_filter;
        // Letter 0, from '$' with no filter used before, finds no message, and the key goes on to
        // the choice.
        if (const char* message = letter ? filter_message(letter) : nullptr) {
            if (!again) post_text(message);
            // A filter overwrites the hidden flags of the search, so the search text is dropped
            // with them.
            list_search.clear();
            filter_item_list(list, letter, frame_context.card_level);
            highlight_first_visible();
            draw();
            if (!again) list_last_filter = static_cast<unsigned char>(letter);
            return list_no_choice();
        }
    }

    // The choice.
    const bool blank = ch == ' ' && list_search.empty();
    const Item under = list_item_under_mouse(list);
    const ItemNode* high = list_highlight.node(list);
    // In this mode TAB does not choose, and a choice without any entry cancels; in the other modes
    // it returns no choice and the list stays in use.
    if (mode == SELECT_READY) {
        if (is_enter(key) || blank) {
            if (under != -1) return under;
            return high ? high->item : list_cancel();
        }
    } else if (sc == KEY_TAB || is_enter(key) || blank || (ch == '=' && mode == SELECT_BUY)) {
        if (under != -1) return under;
        return high ? high->item : list_no_choice();
    }
    // Keys that only moved the highlight or an entry get here, and this call makes the change
    // visible.
    draw();
    return list_no_choice();
}
