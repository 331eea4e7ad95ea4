// The interface modes that work through the selection list: viewing and
// rearranging the inventory and the bank, the item prompts, readying, the
// drop list and the ability list. The list itself (moving, searching,
// filtering, choosing) is the display's; here a choice gets its meaning.
#include <allegro.h>

#include <string>

#include "client/client_host.h"
#include "client/command_helpers.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/list_keys.h"
#include "client/play_commands.h"
#include "client/play_host.h"
#include "core/keymap.h"
#include "core/text.h"
#include "data/item_data.h"
#include "data/item_drop.h"
#include "data/item_list.h"
#include "data/spells.h"
#include "display/display.h"
#include "net/socket.h"
#include "platform/clock.h"
#include "state/player.h"

namespace {

// A rearrangement message is sent once its runs pass this length.
constexpr std::size_t MOVES_CHUNK = 900;

// The key slots of the right mouse button, alone and with CTRL.
constexpr int MOUSE_SLOT = 16;
constexpr int MOUSE_SLOT_CTRL = 17;

// The prompt kinds in their TAB order.
constexpr int PROMPT_USE = 1;
constexpr int PROMPT_READ = 4;

// Sends the reorder steps queued in the list as runs of one item each.
void send_moves(const GameClient& c) {
    if (item_move_queue.empty()) return;
    std::string text;
    auto flush = [&] {
        net.sckSend(string_printf("J\t%d\t", c.trade_id) + text);
        text.clear();
    };
    std::size_t i = 0;
    while (i < item_move_queue.size()) {
        const ItemMove& first = item_move_queue[i];
        int run = 0;
        for (; i < item_move_queue.size() && item_move_queue[i].item == first.item; ++i) {
            const ItemMove& m = item_move_queue[i];
            m.up ? items.move_up(m.item) : items.move_down(m.item);
            run += m.up ? 1 : -1;
        }
        text += string_printf("%s@%d:", first.item.str().c_str(), run);
        if (text.size() > MOVES_CHUNK && i < item_move_queue.size()) flush();
    }
    flush();
}

// ALT+key or F1 to F8 binds the current row's item to the key's slot.
void offer_bind(GameClient& c) {
    if (c.key_code == 0 || c.left_clicked) return;
    bind_item_to_key(c, c.key_code, d.get_selected_item(selection_list));
}

void view_mode(GameClient& c) {
    offer_bind(c);
    const bool bank = gc_interface_mode == VIEW_BANK;
    const bool escape = command::is_escape(c);
    if (!bank && escape) drop_selection.clear();
    const Item answer = list_key(c, bank ? SELECT_VIEW_BANK : SELECT_VIEW_INV, false);
    if (answer == static_cast<int>(LIST_NO_CHOICE)) return;
    // Leaving the bank with ESC keeps what was rearranged: it is "Done!".
    const bool cancelled = escape ? !bank : answer == -1;
    c.host().print(cancelled ? "Cancelled!" : "Done!");
    close_selection_list(c);
    send_moves(c);
    gc_interface_mode = NORMAL;
}

void item_prompt_mode(GameClient& c) {
    offer_bind(c);
    const Item answer = picked_or_key(c, SELECT_NORMAL, true);
    if (answer == static_cast<int>(LIST_NO_CHOICE)) return;
    if (answer == -1) {
        if (d.list_tab_next || d.list_tab_prev) {
            const bool back = d.list_tab_prev;
            d.list_tab_next = d.list_tab_prev = false;
            selection_list.clear();
            int kind = c.prompt_kind + (back ? -1 : 1);
            if (kind > PROMPT_READ) kind = PROMPT_USE;
            if (kind < PROMPT_USE) kind = PROMPT_READ;
            switch (kind) {
            case 1: c.prompt_use(); break;
            case 2: c.prompt_eat(); break;
            case 3: c.prompt_drink(); break;
            default: c.prompt_read(); break;
            }
            return;
        }
        c.host().print("Use cancelled!");
        close_selection_list(c);
        gc_interface_mode = NORMAL;
        return;
    }
    if (wl.get_type(answer) == ITEM_USEDIR || gc_interface_mode == FORCEUSEDIR) {
        c.host().print(
            string_printf("Use %s ... which direction?", wl.get_full_name(answer).c_str()));
        c.selected_item = answer;
        gc_interface_mode = USEDIR;
    } else {
        use_here(c, answer);
        c.last_used_item = answer;
        c.last_use_dir = 0;
        gc_interface_mode = NORMAL;
    }
    close_selection_list(c);
}

// One item readied at most this often, however fast the keys repeat.
constexpr std::int64_t READY_INTERVAL_MS = 300;

bool is_space_or_enter(const GameClient& c) {
    return c.key_scancode == KEY_SPACE || c.key_scancode == KEY_ENTER ||
           c.key_scancode == KEY_ENTER_PAD;
}

void ready_mode(GameClient& c) {
    offer_bind(c);
    const Item answer = list_key(c, SELECT_READY, false);
    const bool picked = c.clicked_item != -1;
    if (answer == -1 && !picked) {
        gc_interface_mode = NORMAL;
        send_arms_sync();
        if (wl.is_ranged(me.weapon)) play_host->set_crosshair(true);
        close_selection_list(c);
        c.host().print("Done!");
        return;
    }
    if (!is_space_or_enter(c) && !picked) {
        c.ready_clock = 0;
        return;
    }
    const std::int64_t now = platform::clock().now_ms();
    if (now - c.ready_clock <= READY_INTERVAL_MS) return;
    const Item item = picked ? c.clicked_item : answer;
    if (item != -1 && item != static_cast<int>(LIST_NO_CHOICE)) {
        ready_item(c, item);
        send_arms_sync();
    }
    d.draw_list(selection_list, -1, nullptr);
    c.ready_clock = now;
}

void drop_mode(GameClient& c) {
    ClientHost& h = c.host();
    if (keymap.is_key(ACTION_DROP, c.key_scancode) && !h.shift_held() && !h.alt_held() &&
        (h.ctrl_held() || d.list_search.empty())) {
        toggle_drop_mark(c, d.get_selected_item(selection_list));
        d.draw_list(selection_list, -1, nullptr);
        return;
    }
    const Item answer = picked_or_key(c, SELECT_NORMAL, false);
    if (answer == static_cast<int>(LIST_NO_CHOICE)) return;
    if (answer == -1) {
        h.print("Cancelled!");
        gc_interface_mode = NORMAL;
        drop_selection.clear();
        close_selection_list(c);
        return;
    }
    const int quantity = items.get_qty(answer);
    if (drop_selection.empty() && quantity < 1 && !me.dm) {
        // An entry the inventory no longer holds is not dropped.
        h.print("You don't have that item!");
        return;
    }
    c.selected_item = answer;
    if (drop_selection.size() == 1)
        h.print("Selected " + wl.get_full_name(drop_selection.entries().front().item));
    else if (drop_selection.size() > 1)
        h.print("Selected multiple items ...");
    else
        h.print("Selected " + wl.get_full_name(answer));
    if (!drop_selection.empty() || quantity == 1) {
        h.print("Drop ... which direction?");
        gc_interface_mode = DROP2;
    } else {
        ask_drop_count(c, quantity);
    }
    close_selection_list(c);
}

// The key slot the key of this pass binds the list's spell to, -1 when it
// binds none: F1 to F8 alone, any other slot's key with ALT, and a right
// click on an entry (the mouse-button slots, the second with CTRL).
int ability_bind_slot(GameClient& c) {
    ClientHost& h = c.host();
    const int slot = scancode_to_slot(c.key_scancode);
    const bool f_key = c.key_scancode >= KEY_F1 && c.key_scancode <= KEY_F8;
    if (slot >= 0 && !c.left_clicked && (f_key ? !h.alt_held() : h.alt_held())) return slot;
    if (c.right_clicked && c.clicked_item.code != 0xffffffffu)
        return h.ctrl_held() ? MOUSE_SLOT_CTRL : MOUSE_SLOT;
    return -1;
}

void bind_from_list(GameClient& c, int slot) {
    int spell = static_cast<int>(d.get_selected_item(selection_list).code);
    if (me.get_spell_bind(slot) == spell) {
        c.host().print("Spell/ability unbound!");
        spell = -1;
    } else {
        c.host().print(string_printf("Bind successful! (%s=%s, %s)", key_slot_name(slot).c_str(),
                                     spells.get_full_spell_name(spell, false).c_str(),
                                     modifier_slot_name(slot, false).c_str()));
    }
    bind_spell_to_slot(slot, spell);
    d.draw_list(selection_list, -1, nullptr);
}

void ability_mode(GameClient& c) {
    const int slot = ability_bind_slot(c);
    if (slot >= 0) {
        bind_from_list(c, slot);
        return;
    }
    const Item answer = list_key(c, SELECT_ABILITY, false);
    if (answer == static_cast<int>(LIST_NO_CHOICE)) return;
    if (answer == -1) {
        gc_interface_mode = NORMAL;
        c.host().print("Cancelled!");
        close_selection_list(c);
        return;
    }
    // A choice while the cast cooldown runs waits: the list stays open.
    if (!c.cast_ready.ready) return;
    gc_interface_mode = NORMAL;
    const std::string text = spells.get_spell_str(static_cast<int>(answer.code));
    if (me.hp > 0 && cast_spell(c, text, 1) == -1) gc_interface_mode = CASTDIR;
    else c.host().refresh_side_panel();
    c.last_spell = text;
    close_selection_list(c);
}

}  // namespace

void close_selection_list(GameClient& c) {
    d.curr_display = 0;
    c.host().playerstats(0);
    selection_list.clear();
    d.list_highlight.clear();
}

void GameClient::prompt_item(int filter, int kind, const char* title, const char* nothing_text,
                             const char* question, const char* force_text) {
    prompt_kind = kind;
    use_ready.ready = false;
    use_ready.stamp = platform::clock().now_ms();
    play_host->set_list_title(title);
    const int count = play_host->build_item_list(filter, false);
    if (count == 0) host().print(nothing_text);
    if (!play_host->open_list(SELECT_NORMAL)) return;
    if (count != 0) host().print(force_direction ? force_text : question);
    gc_interface_mode = force_direction ? FORCEUSEDIR : USE;
    repeat_use = repeat_cast = repeat_make = false;
}

void do_list_mode(GameClient& c) {
    switch (gc_interface_mode) {
    case VIEW_INV: case VIEW_BANK: view_mode(c); break;
    case USE: case FORCEUSEDIR: item_prompt_mode(c); break;
    case READY: ready_mode(c); break;
    case DROPALL: drop_mode(c); break;
    case ABILITY: ability_mode(c); break;
    default: break;
    }
}
