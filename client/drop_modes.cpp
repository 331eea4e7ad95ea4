// The modes after an item was chosen in a list: the direction of a use,
// the count of a part-stack drop and the direction of a drop; and the
// mouse on the list panel, which picks, marks and drops rows.
#include <allegro.h>

#include <string>

#include "client/chat_line.h"
#include "client/client_host.h"
#include "client/command_helpers.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/list_keys.h"
#include "client/movement.h"
#include "client/play_commands.h"
#include "core/text.h"
#include "data/item_data.h"
#include "data/item_drop.h"
#include "data/item_list.h"
#include "display/display.h"
#include "net/socket.h"
#include "state/player.h"

namespace {

constexpr char CHAR_BACKSPACE = 8;
// The longest count the player may type.
constexpr std::size_t MAX_COUNT_DIGITS = 200;
// Used for each redraw of the count line, so the prompt stays the same while digits are typed.
const char* const COUNT_PROMPT = "How many? ";
const char* const READIED = "You can't drop a readied item!";

bool own_cell_key(int scancode) {
    return scancode == KEY_SPACE || scancode == KEY_ENTER || scancode == KEY_ENTER_PAD ||
           scancode == KEY_5_PAD;
}

// The cell a key names: the player's own for space, Enter and keypad 5,
// the neighbour for a direction key; false for any other key.
bool key_cell(const GameClient& c, int& x, int& y) {
    // Preset to the player's cell, which is already the answer for the own-cell keys. After a
    // false result the caller must not use x and y.
    x = me.x;
    y = me.y;
    if (own_cell_key(c.key_scancode)) return true;
    return key_to_target_cell(c.key_code, x, y, 5) != 0;
}

void use_direction(GameClient& c) {
    if (command::is_escape(c)) {
        c.host().print("Use cancelled!");
        gc_interface_mode = NORMAL;
        return;
    }
    int x = 0, y = 0;
    // A key that names no cell leaves the mode as it is, so the prompt goes on waiting.
    if (!key_cell(c, x, y)) return;
    use_at(c, c.selected_item, x, y);
    c.last_used_item = c.selected_item;
    c.last_use_dir = c.key_code;
    gc_interface_mode = NORMAL;
    command::restart(c.move_ready);
}

void show_count_line(GameClient& c) {
    // The cursor is put at the end after each change, as digits are only added or removed there.
    c.input_cursor = static_cast<int>(c.input_line.size());
    chat_host->show_input_line(COUNT_PROMPT, c.input_line, c.input_cursor);
}

// Edits the count until Enter or space ends it. Backspace on an empty line matches no branch and
// does nothing, as does a digit once the line is full.
void drop_count_key(GameClient& c) {
    const char ch = c.key_ascii;
    if (ch == CHAR_BACKSPACE && !c.input_line.empty()) {
        c.input_line.pop_back();
        show_count_line(c);
    } else if (command::is_escape(c)) {
        c.host().print("Cancelled!");
        gc_interface_mode = NORMAL;
        chat_host->hide_input_line();
    } else if (ch >= '0' && ch <= '9' && c.input_line.size() < MAX_COUNT_DIGITS) {
        c.input_line += ch;
        show_count_line(c);
    } else if (c.key_scancode == KEY_ENTER || c.key_scancode == KEY_ENTER_PAD ||
               c.key_scancode == KEY_SPACE) {
        // "12" gives 12; an empty line or one that parse_int32 refuses gives -1, which
        // drop_direction turns into the whole stack unless me.dm is set.
        int count = -1;
        if (!parse_int32(c.input_line, count)) count = -1;
        // Space means one, whatever digits were typed before it.
        if (c.key_scancode == KEY_SPACE) count = 1;
        c.drop_count = count;
        c.host().print("Drop ... which direction?");
        gc_interface_mode = DROPALL3;
        chat_host->hide_input_line();
    }
}

void drop_direction(GameClient& c) {
    if (command::is_escape(c)) {
        c.host().print("Cancelled!");
        gc_interface_mode = NORMAL;
        command::restart(c.move_ready);
        drop_selection.clear();
        return;
    }
    int x = 0, y = 0;
    if (!key_cell(c, x, y)) return;
    int count = 1;
    // DROP2 comes without a typed count and keeps the 1. With a stack of 5, a typed 3 stays 3,
    // while 0 or 9 becomes 5.
    if (gc_interface_mode == DROPALL3) {
        const int quantity = items.get_qty(c.selected_item);
        count = c.drop_count;
        // The typed count stays within the stack: nothing typed, 0 or too
        // many all drop the whole stack.
        if (!me.dm && (count < 1 || count > quantity)) count = quantity;
    }
    // Marked rows take precedence over selected_item and bring their own counts. Their requests
    // are gathered in one buffer and sent together.
    if (!drop_selection.empty()) {
        std::string buffer;
        for (const ItemDrop::Entry& e : drop_selection.entries())
            if (request_drop(e.item, e.count, items.get_qty(e.item), x, y, buffer))
                c.host().print(READIED);
        if (!buffer.empty()) net.sckSend(buffer);
        // Without this the next drop would find the same marks and request them again.
        drop_selection.clear();
    } else {
        std::string buffer = "x";
        if (request_drop(c.selected_item, count, items.get_qty(c.selected_item), x, y, buffer))
            c.host().print(READIED);
    }
    gc_interface_mode = NORMAL;
    command::restart(c.move_ready);
}

}  // namespace

void ask_drop_count(GameClient& c, int quantity) {
    // The mode sends the following keys to drop_count_key; the quantity is only shown here, and
    // the limit is applied later, in drop_direction.
    gc_interface_mode = DROPALL2;
    c.host().print(string_printf(
        "How many (max %d, hit space for one or enter to select all) ?", quantity));
    c.input_line.clear();
    show_count_line(c);
}

void do_inventory_list_mode(GameClient& c) {
    switch (gc_interface_mode) {
    case USEDIR: use_direction(c); break;
    case DROPALL2: drop_count_key(c); break;
    case DROP2: case DROPALL3: drop_direction(c); break;
    default: break;
    }
}

void GameClient::handle_inventory_mouse() {
    // -1 stands for no row. It is set on each call, so a click from an earlier pass is not taken
    // for a new one.
    clicked_item = Item(static_cast<std::uint32_t>(-1));
    if (d.curr_display == 0) return;
    const Item under = d.list_item_under_mouse(selection_list);
    if (left_clicked) {
        clicked_item = under;
        // A left click on a row ends here; one beside the rows falls through, so a right click in
        // the same pass still counts.
        if (under != -1) return;
    }
    if (!right_clicked || under == -1) return;
    if (gc_interface_mode == ABILITY) {
        clicked_item = under;
        return;
    }
    if (gc_interface_mode != DROPALL) return;
    clicked_item = under;
    if (!host().shift_held()) {
        // A plain right-click only flips the mark and redraws the list; the list stays open for
        // more.
        toggle_drop_mark(*this, d.get_selected_item(selection_list));
        d.draw_list(selection_list, -1, nullptr);
        return;
    }
    selected_item = d.get_selected_item(selection_list);
    const int quantity = items.get_qty(selected_item);
    // With fewer than two there is no count to ask for, so the direction comes next; a stack of 5
    // asks first, with 5 as the maximum.
    if (quantity < 2) {
        host().print("Drop ... which direction?");
        gc_interface_mode = DROP2;
    } else {
        ask_drop_count(*this, quantity);
    }
    // SHIFT with a right-click drops this one row. Marks left in place would make drop_direction
    // drop them instead of selected_item.
    drop_selection.clear();
    close_selection_list(*this);
}
