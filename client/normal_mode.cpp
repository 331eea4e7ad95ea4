// The key of a main-loop pass handed to the current interface mode: the
// keys of play (mode NORMAL) here, every other mode to its own handler.
#include <allegro.h>
#include <cstdint>
#include <string>

#include "client/client_host.h"
#include "client/command_helpers.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/list_keys.h"
#include "client/movement.h"
#include "client/play_commands.h"
#include "client/play_host.h"
#include "core/config_file.h"
#include "core/keymap.h"
#include "core/text.h"
#include "core/trace.h"
#include "data/item_list.h"
#include "data/spells.h"
#include "net/socket.h"
#include "platform/clock.h"
#include "state/health_state.h"
#include "state/player.h"

namespace {

constexpr char KEY_CHAR_ESC = 27;
// The colour byte of the help hint.
constexpr char HINT_COLOUR = 9;

using command::active;
using command::restart;

// Relies on Allegro numbering KEY_F1 to KEY_F8 consecutively.
bool is_f1_to_f8(int scancode) { return scancode >= KEY_F1 && scancode <= KEY_F8; }

// Step 1: a key slot with a bound item or spell, and F10's repeat of the
// last spell. True when the key was used up.
bool bound_key(GameClient& c, bool shift) {
    // Cleared first because an empty chosen_spell is the later test for a key with nothing to
    // cast; a leftover name would be cast again.
    c.chosen_spell.clear();
    const int slot = scancode_to_slot(c.key_scancode);
    int spell = -1;
    Item item(0);
    if (slot >= 0) {
        spell = me.get_spell_bind(slot);
        item = me.get_item_bind(slot);
    }
    // A valid spell bound to the same key still replaces this choice below.
    if (c.key_scancode == KEY_F10 && me.hp > 0 && !shift) c.chosen_spell = c.last_spell;
    // The item is tried before the spell. Shift with F1 to F8 leaves it alone: Shift+F3 falls
    // through to the return below and reaches the later key steps, while Shift with another slot
    // key still uses the item.
    if (item.is_valid() && (!shift || !is_f1_to_f8(c.key_scancode))) {
        use_bound_item(c, c.key_code);
        return true;
    }
    if (shift) return false;
    if (spells.is_valid_id(spell)) c.chosen_spell = spells.get_spell_str(spell);
    if (c.chosen_spell.empty()) return false;
    cast_chosen_spell(c);
    return true;
}

// Step 2: the dungeon master's see-through toggle and the panel keys; one
// of them at most.
void panel_keys(GameClient& c, bool shift, bool ctrl, bool alt) {
    ClientHost& h = c.host();
    const int sc = c.key_scancode;
    if (h.key_down(KEY_V) && alt && me.is_dm()) {
        me.dm_xray = !me.dm_xray;
    } else if (keymap.is_key(ACTION_BUY, sc)) {
        // The request goes out only on the plain key and once the timer is ready; restarting the
        // timer spaces repeated presses.
        if (shift || alt || ctrl || !c.get_ready.ready) return;
        restart(c.get_ready);
        net.sckSendf("b %lu %lu", static_cast<unsigned long>(items.checksum(false)),
                     static_cast<unsigned long>(items.checksum(true)));
    } else if (keymap.is_key(ACTION_STATS, sc)) {
        // Ctrl alone resizes the minimap, Alt alone flips the page reset, and the plain or shifted
        // key turns the page, backwards with Shift.
        if (ctrl && !alt && !shift) {
            play_host->toggle_minimap_size();
        } else if (alt && !ctrl && !shift) {
            c.stat_page_reset = !c.stat_page_reset;
        } else if (!alt && !ctrl) {
            // With the reset set, this press shows page 0 and clears it, so the next press turns
            // the page normally.
            if (c.stat_page_reset) play_host->first_stat_page();
            else play_host->turn_stat_page(shift);
            h.refresh_side_panel();
            c.stat_page_reset = false;
        }
    } else if (keymap.is_key(ACTION_MAP, sc)) {
        h.view_map();
    }
}

// Step 3: ESC, the space bar and '?'.
void character_keys(GameClient& c) {
    ClientHost& h = c.host();
    if (c.key_ascii == KEY_CHAR_ESC) {
        // The hint appears only when no repeat was running: the first ESC stops a repeat quietly,
        // a second one prints the hint.
        if (!c.repeat_use && !c.repeat_make && !c.repeat_cast)
            h.print(string_printf("Help: %c%s", HINT_COLOUR, "Press F12 for menu."));
        c.repeat_use = c.repeat_make = c.repeat_cast = false;
    } else if (c.key_ascii == ' ') {
        if (!c.space_ready.ready) return;
        restart(c.space_ready);
        net.sckSendf("^ k %d", static_cast<int>(me.map_level));
        play_host->stop_scroll();
    } else if (c.key_ascii == '?') {
        h.print("Viewing help ... press ESC when done.");
        // From the next key on, do_non_normal_mode passes input to do_menu_mode, so the mode and
        // the opened viewer must be set together.
        gc_interface_mode = HELP;
        play_host->open_help();
    }
}

}  // namespace

// Runs the steps in a fixed order, and each early return removes a group of keys. Several steps
// may look at the same key, since only bound_key reports it as used up.
void do_normal_mode(GameClient& client) {
    ClientHost& h = client.host();
    const bool shift = h.shift_held();
    const bool ctrl = h.ctrl_held();
    const bool alt = h.alt_held();

    // bound_key stands last in the condition because it has effects: it must not run for a player
    // who is dead, not free to act, or holding Ctrl or Alt.
    if (player_free_to_act() && me.hp > 0 && !ctrl && !alt && bound_key(client, shift)) return;
    panel_keys(client, shift, ctrl, alt);
    character_keys(client);
    // A held or sleeping player keeps the panel keys, ESC, space and help, but nothing below.
    if (active(HN_HELD) || active(HN_ASLEEP)) return;
    do_function_keys(client);
    client.handle_special_keys();
    do_chat_keys(client);
    // A dead player can still chat and use the function keys; only the command keys are cut off.
    if (me.hp < 1) return;
    if (!active(HN_IN_STOCKS)) do_command_keys(client);
}

// Chooses the handler by the mode at the time of the call, so a mode that a handler sets takes
// effect with the next key. A new mode needs a case here, or its keys are dropped by the default.
void do_non_normal_mode(GameClient& client) {
    TraceScope scope("do non normal mode");
    switch (gc_interface_mode) {
    case VIEW_INV: case VIEW_BANK: case USE: case FORCEUSEDIR: case READY: case DROPALL:
    case ABILITY:
        do_list_mode(client);
        break;
    case USEDIR: case DROP2: case DROPALL2: case DROPALL3:
        do_inventory_list_mode(client);
        break;
    case BUY: case SELL: case MAKE: case MAKE_CHOOSE_MAT: case GETLIST:
        do_trade_mode(client);
        break;
    case TALK: case GET: case LOOK: case ACTIVATE: case CASTDIR: case SEARCH: case LEVEL_UP:
    case OPEN: case EXIT_MOUNT: case FIRE: case GETONE:
        do_direction_mode(client);
        break;
    case CHAT: case NPCTALK:
        do_text_line_mode(client);
        break;
    case BIND_KEY: case CAST:
        do_spell_word_mode(client);
        break;
    case HELP: case KEYS: case BOOK: case VORQMENU: case OPTIONS: case VOLUME: case RESOLUTION:
    case BOXCOLOURS: case MAP: case BIND_HOTBAR:
        do_menu_mode(client);
        break;
    default:
        // NORMAL has its own handler; QUIT and CCAST are never stored.
        break;
    }
}
