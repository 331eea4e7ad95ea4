// The function keys of play (F9 uses the last item again, F10 and F11 with
// SHIFT start the repeat modes, F11 makes the last item again), the keys
// that bind a spell word to a slot, the message box's scroll keys and the
// screenshot key; and what the main loop does every pass for the repeat
// modes and the spell queue.
#include <allegro.h>
#include <cstdint>
#include <string>

#include "client/client_host.h"
#include "client/command_helpers.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/movement.h"
#include "client/play_commands.h"
#include "core/config_file.h"
#include "core/keymap.h"
#include "data/item_list.h"
#include "display/display.h"
#include "platform/clock.h"
#include "state/adjacent_cell.h"
#include "state/health_state.h"
#include "state/player.h"

namespace {

// The slots of F1 to F8 (the digit keys have 0 to 9).
constexpr int F_KEY_SLOT_FIRST = 10;
constexpr int F_KEY_SLOT_LAST = 17;
// queued_dx of a spell cast by name: the cast picks its own target.
constexpr int CAST_BY_NAME = 999;

using command::active;
using command::repeats_off;
using command::restart;
using command::transformed;

// F9 and the repeat use: the last item again, in the direction of its last
// use.
void use_last_item(GameClient& c) {
    restart(c.use_ready);
    int x = me.x, y = me.y;
    key_to_target_cell(c.last_use_dir, x, y, 5);
    if (items.get_qty(c.last_used_item) <= 0) {
        c.host().print("You no longer have that item!");
        return;
    }
    if (c.last_use_dir == 0) {
        x = me.x;
        y = me.y;
    }
    c.use_target_x = x;
    c.use_target_y = y;
    use_at(c, c.last_used_item, x, y);
}

bool may_use_last_item(const GameClient& c) {
    return me.hp > 0 && c.last_used_item != -1 && c.use_ready.ready;
}

void make_again(GameClient& c) {
    restart(c.make_ready);
    make_request(c, repeat_item);
}

// The key's slot when it is a digit key (0 to 9) or F1 to F8 (10 to 17),
// else -1.
int spell_word_slot(int scancode) {
    const bool digit = scancode >= KEY_0 && scancode <= KEY_9;
    const bool f_key = scancode >= KEY_F1 && scancode <= KEY_F8;
    if (!digit && !f_key) return -1;
    const int slot = scancode_to_slot(scancode);
    if (slot < 0 || slot > F_KEY_SLOT_LAST) return -1;
    return slot;
}

}  // namespace

void do_function_keys(GameClient& client) {
    GameClient& c = client;
    ClientHost& h = c.host();
    const bool shift = h.shift_held();
    const int sc = c.key_scancode;

    if (!active(HN_IN_STOCKS)) {
        if (sc == KEY_F9 && !shift && may_use_last_item(c)) use_last_item(c);
        if (!c.repeat_use) {
            if (sc == KEY_F9 && shift) {
                repeats_off(c);
                c.repeat_use = true;
                h.print("Repeat use on.");
            } else if (sc == KEY_F10 && shift) {
                repeats_off(c);
                c.repeat_cast = true;
                h.print("Repeat cast on.");
            }
        }
        if (!c.repeat_make && sc == KEY_F11 && shift && !transformed() && repeat_item.code != 0) {
            repeats_off(c);
            c.repeat_make = true;
            h.print("Repeat make on.");
        }
        if (sc == KEY_F11 && !shift && me.hp > 0 && c.make_ready.ready && !transformed() &&
            repeat_item.code != 0)
            make_again(c);
    }

    if (shift && common_cfg.get_int("cast_with_words") != 0 && me.hp > 0) {
        const int slot = spell_word_slot(sc);
        if (slot >= 0) {
            c.bind_slot = slot;
            c.begin_spell_bind(slot, slot >= F_KEY_SLOT_FIRST);
        }
    }

    if (sc == KEY_PGUP) d.scroll_messages_back();
    else if (sc == KEY_PGDN) d.scroll_messages_forward();
    else if (sc == KEY_END) d.scroll_messages_reset();

    if (sc == KEY_PRTSCR && c.use_ready.ready) {
        h.save_screenshot();
        restart(c.use_ready);
    }
}

void GameClient::do_auto_repeat() {
    if (active(HN_WEREWOLF_FORM)) {
        repeats_off(*this);
        return;
    }
    if (repeat_use && may_use_last_item(*this) &&
        (gc_interface_mode == NORMAL || gc_interface_mode == CHAT) && held_direction() == 5)
        use_last_item(*this);
    if (repeat_cast && me.hp > 0 && cast_ready.ready && !last_spell.empty()) {
        int x = me.x, y = me.y;
        adjacent_cell(last_cast_dir, x, y);
        cast_at_cell(*this, last_spell, x, y);
    }
    if (repeat_make && me.hp > 0 && make_ready.ready) make_again(*this);
}

void GameClient::cast_queued_spell() {
    if (queued_spell.empty() || !cast_ready.ready) return;
    if (queued_dx == CAST_BY_NAME) {
        if (cast_spell(*this, queued_spell, 1) == -1) gc_interface_mode = CASTDIR;
    } else {
        cast_at_cell(*this, queued_spell, me.x + queued_dx, me.y + queued_dy);
    }
    last_spell = queued_spell;
    queued_spell.clear();
}
