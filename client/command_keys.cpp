// The keys of play bound to the command actions: each sends a short
// message, or opens a direction prompt or a selection list by switching
// the interface mode.
#include <allegro.h>
#include <cstdint>
#include <string>

#include "client/chat_line.h"
#include "client/client_host.h"
#include "client/command_helpers.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/play_commands.h"
#include "client/play_host.h"
#include "core/config_file.h"
#include "core/keymap.h"
#include "core/options.h"
#include "core/text.h"
#include "data/item_data.h"
#include "data/item_drop.h"
#include "data/item_list.h"
#include "data/skills_classes.h"
#include "net/socket.h"
#include "platform/clock.h"
#include "session/play_state.h"
#include "session/session_globals.h"
#include "state/health_state.h"
#include "state/player.h"
#include "state/target.h"

namespace {

// The level-up row is bound to F2, not to an action.
constexpr int NO_ACTION = -1;

// Statbox modes the lists open in.
constexpr int LIST_READY = 0;
constexpr int LIST_NORMAL = 3;
constexpr int LIST_ABILITY = 6;

// List kinds: every carried item, every banked item.
constexpr int LIST_CARRIED = 0;
// Value 4, not 1: these kinds are passed straight to build_item_list.
constexpr int LIST_BANKED = 4;

// Target kinds the Crosshair key cycles through: all, good, evil, party.
constexpr int TARGET_KINDS = 4;
// The last kind in the cycle; it has its own message and no entry in the kinds table of
// cycle_target_type.
constexpr int TARGET_PARTY = 3;

// Which modifiers a row takes.
enum class Mods {
    None,              // SHIFT, ALT and CTRL all up
    NoAltNoCtrl,
    NoShiftNoCtrl,
    NoAlt,
    NoCtrl,
    ShiftNoCtrl,
    AltNoCtrl,
    ShiftNoAltNoCtrl,
    AltOrCtrlNoShift,
};

struct Keys {
    bool shift, ctrl, alt;
};

// A modifier that the value does not name is ignored, not required to be up. NoCtrl, for instance,
// matches with SHIFT, with ALT, with both or with neither.
bool mods_match(Mods m, const Keys& k) {
    switch (m) {
    case Mods::None: return !k.shift && !k.alt && !k.ctrl;
    case Mods::NoAltNoCtrl: return !k.alt && !k.ctrl;
    case Mods::NoShiftNoCtrl: return !k.shift && !k.ctrl;
    case Mods::NoAlt: return !k.alt;
    case Mods::NoCtrl: return !k.ctrl;
    case Mods::ShiftNoCtrl: return k.shift && !k.ctrl;
    case Mods::AltNoCtrl: return k.alt && !k.ctrl;
    case Mods::ShiftNoAltNoCtrl: return k.shift && !k.alt && !k.ctrl;
    case Mods::AltOrCtrlNoShift: return (k.alt || k.ctrl) && !k.shift;
    }
    return false;
}

using command::active;
using command::repeats_off;
using command::restart;
using command::transformed;

// The game rule that switches a command key off.
bool key_disabled(int action) {
    // The action number is part of the setting's name, so action 7 would read disable_keymap_7; a
    // nonzero value disables the key.
    return common_cfg.get_int(string_printf("disable_keymap_%d", action)) != 0;
}

// The mode and the question go together: the mode decides how do_direction_mode reads the next
// key, and which message ESC prints.
void ask_direction(GameClient& c, int mode, const char* question) {
    gc_interface_mode = mode;
    c.host().print(question);
}

// Called after a new target has been selected, so that show_target and the time stamp belong to
// the new one.
void show_target_change(GameClient& c) {
    c.target_switched = true;
    play_host->show_target();
    c.target_switch_time = platform::clock().now_ms();
}

// ---- the rows' effects ----

void activate(GameClient& c, const Keys&) { ask_direction(c, ACTIVATE, "Activate ... which direction?"); }

// With cast_with_words set, the plain key asks for typed words and SHIFT brings the list instead;
// without it both give the list. Neither path casts yet, which is why the row only checks
// cast_ready and does not restart it.
void cast(GameClient& c, const Keys& k) {
    if (common_cfg.get_int("cast_with_words") != 0 && !k.shift) {
        gc_interface_mode = CAST;
        // Text and cursor are emptied together before the line is shown, so the prompt does not
        // begin with leftovers from an earlier input.
        c.input_line.clear();
        c.input_cursor = 0;
        c.chosen_spell.clear();
        c.chat_prompt = "Spell/ability: ";
        chat_host->show_input_line(c.chat_prompt, c.input_line, c.input_cursor);
        return;
    }
    if (play_host->build_ability_list() == 0) {
        c.host().print("You have no abilities!");
        return;
    }
    // The mode changes only once the list is open; otherwise keys would go to a list that is not
    // on the screen.
    if (play_host->open_list(LIST_ABILITY)) {
        c.host().print("Select spell/ability to use ...");
        gc_interface_mode = ABILITY;
    }
}

// Moves to the next target kind and picks a target of it. A stored 7 has remainder 3 and steps to
// 0, "all"; a stored -1 becomes 3 after adding 4 and steps to 0 too. The second remainder is
// needed because % keeps the sign of a negative number in C++.
void cycle_target_type(GameClient& c, const Keys&) {
    ClientHost& h = c.host();
    // The stored setting may hold anything; the cycle stays within 0 to 3.
    target_type = ((target_type % TARGET_KINDS + TARGET_KINDS) % TARGET_KINDS + 1) % TARGET_KINDS;
    // Three names for four kinds: the party kind must be caught before the table is indexed, or
    // index 3 would read past its end.
    static const char* const kinds[TARGET_KINDS - 1] = {"all", "good", "evil"};
    if (target_type == TARGET_PARTY)
        h.print("Targeting party members.");
    else
        h.print(string_printf("Targeting %s creatures.", kinds[target_type]));
    // The old target was chosen under the previous kind, so it is dropped before a new one is
    // selected.
    curr_target_id = -1;
    client_cfg.set_int("target_type", target_type);
    h.redraw_play_view();
    // The crosshair's state is read before it is switched on below. With it off, the first press
    // starts at the first target; later presses move on to the next.
    if (play_host->crosshair_on()) select_next_target();
    else select_first_target();
    show_target_change(c);
    play_host->set_crosshair(true);
    h.refresh_side_panel();
}

// The current target's id is recorded on unlocking as well as on locking; target_locked tells the
// two states apart.
void lock_target(GameClient& c, const Keys&) {
    target_locked = !target_locked;
    c.host().print(string_printf("Target %s", target_locked ? "locked" : "unlocked"));
    locked_target_id = curr_target_id;
}

void flip_crosshair(GameClient& c, const Keys&) {
    const bool on = !play_host->crosshair_on();
    play_host->set_crosshair(on);
    c.host().print(string_printf("Crosshair %s", on ? "on" : "off"));
    // Switching off ends here and leaves curr_target_id as it was; only switching on selects
    // afresh.
    if (!on) return;
    select_first_target();
    show_target_change(c);
    c.host().refresh_side_panel();
}

// The SHIFT state is stored before the prompt and overwritten on each press, so a forced direction
// does not carry over to the next plain press. Eat, read and use work the same way.
void drink(GameClient& c, const Keys& k) {
    c.force_direction = k.shift;
    c.prompt_drink();
}

void eat(GameClient& c, const Keys& k) {
    c.force_direction = k.shift;
    c.prompt_eat();
}

void read(GameClient& c, const Keys& k) {
    c.force_direction = k.shift;
    c.prompt_read();
}

void use(GameClient& c, const Keys& k) {
    c.force_direction = k.shift;
    c.prompt_use();
}

void drop(GameClient& c, const Keys& k) {
    ClientHost& h = c.host();
    play_host->set_list_title("DROP");
    if (play_host->build_item_list(LIST_CARRIED, k.alt) == 0) {
        h.print("You don't have anything to drop!");
        return;
    }
    // When the list does not open, the mode, the input line and the marks from before stay
    // untouched.
    if (!play_host->open_list(LIST_NORMAL)) return;
    c.input_line.clear();
    c.input_cursor = 0;
    h.print("Drop ... select item ...");
    const std::string key = keymap.describe(ACTION_DROP, false);
    h.print(string_printf("To multi-drop, hit %s (or CTRL+%s when /searching) or right-click to "
                          "flag items to drop, then hit Enter to finish or ESC to cancel.",
                          key.c_str(), key.c_str()));
    // In DROPALL a right-click on a row marks it through handle_inventory_mouse. The marks start
    // empty, so nothing flagged in an earlier list is dropped with this one.
    gc_interface_mode = DROPALL;
    drop_selection.clear();
}

// Fire / shoot: the ship's cannons, or the wielded ranged weapon, or a
// bound one swapped in for the shot.
void fire(GameClient& c, const Keys&) {
    ClientHost& h = c.host();
    if (active(HN_PILOT)) {
        ask_direction(c, FIRE, "Fire cannons ... which direction?");
        return;
    }
    bool swapped = false, welded = false;
    // A copy taken before ready_item can change me.weapon; it is what gets put back if no shot is
    // made.
    Item wielded = me.weapon;
    if (!wl.is_ranged(me.weapon)) {
        const Item ranged = me.get_bound_ranged_weapon();
        // The bound weapon is swapped in only if it is ranged, not cursed and still carried.
        if (wl.is_ranged(ranged) && !is_cursed(ranged) && items.get_qty(ranged) > 0) {
            if (is_cursed(me.weapon)) {
                // Remembered so that the general "Shooting requires" message does not follow this
                // more exact one.
                welded = true;
                h.print("You can't shoot your " + wl.get_full_name(ranged) + " because your " +
                        wl.get_full_name(me.weapon) + " is welded to your hand!");
            } else {
                ready_item(c, ranged);
                // The swap counts only if the weapon in hand really is the bound one now.
                // Otherwise shoot is not told of a swap and nothing is put back later.
                swapped = me.weapon == ranged;
            }
        }
    }
    int shot = 0;
    if (wl.is_ranged(me.weapon))
        shot = shoot(c, swapped ? 1 : 0);
    else if (!welded)
        h.print("Shooting requires ranged weapon or captaincy of ship!");
    // With a sword in hand and a bow bound, the bow is readied and shoot gets 1; if it returns 0,
    // the sword is readied again. After any other result the bow stays in hand here.
    if (swapped && shot == 0) ready_item(c, wielded);
}

// OPT_SWAP_GET_KEYS exchanges the plain and the SHIFT key. With it off, SHIFT sends "G" at once
// and the plain key asks for a direction; with it on, the reverse. CTRL matters only for the
// prompt, where GETONE makes the later request carry 0 instead of 1 as its last number.
void get(GameClient& c, const Keys& k) {
    const bool swap_keys = options.get(OPT_SWAP_GET_KEYS);
    if (k.shift != swap_keys) {
        // Only the immediate request restarts the cooldown here; opening the prompt leaves it
        // ready.
        restart(c.get_ready);
        net.sckSend("G");
        return;
    }
    ask_direction(c, k.ctrl ? GETONE : GET, "Get ... which direction?");
}

void hide(GameClient& c, const Keys&) {
    // Tested before the cooldown is touched, so a press that does nothing does not make the player
    // wait.
    if (active(HN_HIDING) || key_disabled(ACTION_HIDE)) return;
    restart(c.hide_ready);
    net.sckSend("I 1");
    repeats_off(c);
}

// This row has no cooldown, so the player can stop hiding while hide_ready is still running.
void stop_hiding(GameClient&, const Keys&) {
    if (!active(HN_HIDING) || key_disabled(ACTION_HIDE)) return;
    net.sckSend("I 0");
}

void ignite(GameClient&, const Keys& k) { net.sckSendf("z %d", k.shift ? 0 : 1); }

void inventory(GameClient& c, const Keys& k) {
    ClientHost& h = c.host();
    const bool bank = k.shift;
    const char* place = bank ? "bank vault" : "inventory";
    play_host->clear_list_moves();
    // Marks left from a drop list would otherwise still be there when the next drop reads
    // drop_selection.
    drop_selection.clear();
    play_host->set_list_title("VIEW INVENTORY");
    // A list with rows ends inside this block, whether or not it opened; the messages below are
    // for an empty one.
    if (play_host->build_item_list(bank ? LIST_BANKED : LIST_CARRIED, false) != 0) {
        if (!play_host->open_list(LIST_NORMAL)) return;
        h.print(string_printf(
            "Rearranging %s (use shift+arrow or shift+wheel to move an item) ...", place));
        gc_interface_mode = bank ? VIEW_BANK : VIEW_INV;
        c.trade_id = -1;
        return;
    }
    // Before the bank is synced, an empty list does not prove that the vault is empty, so the
    // player gets a hint instead of that claim.
    if (bank && !bank_synced)
        h.print("TIP: you need to go to the bank first to sync your bank account before you "
                "can sort it!");
    else
        h.print(string_printf("You have nothing in your %s.", place));
}

void look(GameClient& c, const Keys&) { ask_direction(c, LOOK, "Look ... which direction?"); }

void meditate(GameClient& c, const Keys&) {
    // As with hide, a refused press returns before the cooldown restarts and before the repeat
    // modes are switched off.
    if (active(HN_WEREWOLF_FORM) || key_disabled(ACTION_MEDITATE)) return;
    restart(c.get_ready);
    repeats_off(c);
    net.sckSend("e");
}

void ready(GameClient& c, const Keys& k) {
    ClientHost& h = c.host();
    play_host->set_list_title("READY");
    if (transformed()) {
        h.print("Must be in non-polymorphed form!");
        return;
    }
    // SHIFT lists everything carried, the plain key only what build_ready_list offers; the two
    // empty messages follow the same split.
    const int count =
        k.shift ? play_host->build_item_list(LIST_CARRIED, false) : play_host->build_ready_list();
    if (count == 0) {
        h.print(k.shift ? "You have nothing at all to equip." : "You have nothing to equip.");
        return;
    }
    if (play_host->open_list(LIST_READY)) {
        h.print("Readying arms ...");
        gc_interface_mode = READY;
    }
}

void search(GameClient& c, const Keys& k) {
    // The mode carries the choice to the direction prompt, which sends 1 for OPEN and 0 for
    // SEARCH.
    gc_interface_mode = k.shift ? OPEN : SEARCH;
    c.host().print(
        string_printf("%s ... which direction?", k.shift ? "Open" : "Search (and open)"));
}

void bank_list(GameClient&, const Keys&) {
    // The casts make the arguments match %lu exactly, which a variable argument list does not do
    // by itself.
    net.sckSendf("B %lu %lu", static_cast<unsigned long>(items.checksum(false)),
                 static_cast<unsigned long>(items.checksum(true)));
}

void talk(GameClient& c, const Keys&) { ask_direction(c, TALK, "Talk ... which direction?"); }

void level_up(GameClient& c, const Keys&) {
    // Cleared while the points are being given, so F2 does not match again; ESC in the level-up
    // mode sets it back.
    level_up_pending = false;
    gc_interface_mode = LEVEL_UP;
    c.host().print(string_printf(
        "Press %c to bump %s, %c to bump %s, and %c to bump %s. You have %d point(s) to "
        "distribute. Press ESC to cancel.",
        sc.get_stat_key(1), sc.get_stat_name(1).c_str(), sc.get_stat_key(2),
        sc.get_stat_name(2).c_str(), sc.get_stat_key(3), sc.get_stat_name(3).c_str(),
        me.level_up_points));
    // The counts are sent as totals when the points run out, so those of a cancelled attempt must
    // not remain.
    for (int& bump : c.stat_bumps) bump = 0;
}

// What a row asks of the cooldowns before it runs. Hide and Meditate
// restart theirs themselves, only when they act.
enum class Gate {
    // The only gate that may go with a null cooldown, because the pointer is not followed for it.
    Free,
    Ready,       // the cooldown must be ready
    Restarted,   // ready, and the command restarts it
};

struct Row {
    int action;
    Mods mods;
    // A pointer to member lets the constant table name a cooldown without having a client;
    // do_command_keys applies it to the one it is given.
    Cooldown GameClient::*cooldown;
    Gate gate;
    // Printed when the binding and the modifiers match but the cooldown does not.
    const char* not_ready;
    void (*run)(GameClient&, const Keys&);
};

// Order matters where rows share an action. The NoCtrl row of Crosshair also accepts SHIFT and
// ALT, so placed first it would hide the two above it. SHIFT+ALT reaches cycle_target_type,
// because ShiftNoCtrl does not look at ALT and comes before AltNoCtrl.
const Row ROWS[] = {
    {ACTION_ACTIVATE, Mods::None, &GameClient::get_ready, Gate::Restarted, nullptr, activate},
    {ACTION_CAST, Mods::NoAltNoCtrl, &GameClient::cast_ready, Gate::Ready,
     "You must wait before using another ability.", cast},
    {ACTION_CROSSHAIR, Mods::ShiftNoCtrl, nullptr, Gate::Free, nullptr, cycle_target_type},
    {ACTION_CROSSHAIR, Mods::AltNoCtrl, nullptr, Gate::Free, nullptr, lock_target},
    {ACTION_CROSSHAIR, Mods::NoCtrl, nullptr, Gate::Free, nullptr, flip_crosshair},
    {ACTION_DRINK, Mods::NoAltNoCtrl, &GameClient::use_ready, Gate::Ready, nullptr, drink},
    {ACTION_DROP, Mods::NoShiftNoCtrl, nullptr, Gate::Free, nullptr, drop},
    {ACTION_EAT, Mods::NoAltNoCtrl, &GameClient::use_ready, Gate::Ready, nullptr, eat},
    {ACTION_FIRE, Mods::None, &GameClient::ability_ready, Gate::Ready, nullptr, fire},
    {ACTION_GET, Mods::NoAlt, &GameClient::get_ready, Gate::Ready, nullptr, get},
    {ACTION_HIDE, Mods::None, &GameClient::hide_ready, Gate::Ready, nullptr, hide},
    {ACTION_HIDE, Mods::ShiftNoAltNoCtrl, nullptr, Gate::Free, nullptr, stop_hiding},
    {ACTION_IGNITE, Mods::NoAltNoCtrl, &GameClient::use_ready, Gate::Restarted, nullptr, ignite},
    {ACTION_INVENTORY, Mods::NoAltNoCtrl, nullptr, Gate::Free, nullptr, inventory},
    {ACTION_LOOK, Mods::None, &GameClient::get_ready, Gate::Restarted, nullptr, look},
    {ACTION_MEDITATE, Mods::None, &GameClient::get_ready, Gate::Ready, nullptr, meditate},
    {ACTION_READ, Mods::NoAltNoCtrl, nullptr, Gate::Free, nullptr, read},
    {ACTION_READY, Mods::NoAltNoCtrl, nullptr, Gate::Free, nullptr, ready},
    {ACTION_SEARCH, Mods::NoAltNoCtrl, &GameClient::get_ready, Gate::Restarted, nullptr, search},
    {ACTION_BUY, Mods::ShiftNoAltNoCtrl, &GameClient::get_ready, Gate::Restarted, nullptr,
     bank_list},
    {ACTION_TALK, Mods::None, nullptr, Gate::Free, nullptr, talk},
    {ACTION_USE, Mods::NoAltNoCtrl, &GameClient::use_ready, Gate::Ready, nullptr, use},
    {NO_ACTION, Mods::AltOrCtrlNoShift, nullptr, Gate::Free, nullptr, level_up},
};

bool row_key(const Row& row, int scancode) {
    // Handled before the keymap is asked, since NO_ACTION is no action it could look up. Without a
    // pending level the row does not match, and F2 is left to other rows.
    if (row.action == NO_ACTION) return scancode == KEY_F2 && level_up_pending;
    return keymap.is_key(row.action, scancode);
}

}  // namespace

// Runs at most one command per key. A row whose cooldown is not ready is passed over, not treated
// as the end, so a later row that fits the same key can still run.
void do_command_keys(GameClient& client) {
    ClientHost& h = client.host();
    // The modifiers are read once, so the matching and the command see the same state.
    const Keys k{h.shift_held(), h.ctrl_held(), h.alt_held()};
    for (const Row& row : ROWS) {
        if (!row_key(row, client.key_scancode) || !mods_match(row.mods, k)) continue;
        if (row.gate != Gate::Free) {
            Cooldown& cd = client.*row.cooldown;
            if (!cd.ready) {
                if (row.not_ready) h.print(row.not_ready);
                continue;
            }
            // Restarted before the command runs, so a prompt that is opened and then cancelled has
            // still used the cooldown.
            if (row.gate == Gate::Restarted) restart(cd);
        }
        row.run(client, k);
        return;
    }
}
