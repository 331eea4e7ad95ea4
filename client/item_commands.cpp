// The commands that act on one carried item: using it at a cell, using the
// item bound to a key slot, readying and taking off equipment with the
// rules for cursed items, and binding an item to a key slot. Readying is
// decided here: the equipment members change at once and the whole
// equipment is then sent to the server (send_arms_sync).
#include <allegro.h>

#include <string>

#include "client/client_host.h"
#include "client/command_helpers.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/play_commands.h"
#include "core/keymap.h"
#include "core/text.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "net/socket.h"
#include "state/health_state.h"
#include "state/player.h"

namespace {

// Requirement slots of the equipment.
constexpr int SLOT_MAIN_HAND = 0;
// These numbers belong to the same series as the slot column of WORN_SLOTS, and both are handed to
// requirements.
constexpr int SLOT_OFF_HAND = 1;
constexpr int SLOT_RING1 = 7;
constexpr int SLOT_RING2 = 8;

const char* const CURSED_TAKE_OFF = "That item is cursed and cannot be unreadied!";
const char* const DISARMED = "You cannot equip right now because you've been disarmed!";
const char* const WEAPON_CURSED = "The weapon you have already equipped is cursed!";

// Used to refuse keypad keys before they are turned into a slot, so they neither use nor bind an
// item.
bool is_keypad_scancode(int sc) {
    return (sc >= KEY_0_PAD && sc <= KEY_9_PAD) || (sc >= KEY_SLASH_PAD && sc <= KEY_ENTER_PAD);
}

bool is_f1_to_f8(int sc) { return sc >= KEY_F1 && sc <= KEY_F8; }

// Code 0 means nothing is worn; slots are cleared by assigning Item(0).
bool empty_slot(const Item& i) { return i.code == 0; }

// The item in that slot is cursed and the player may not override it.
bool stuck(const Item& worn) { return is_cursed(worn) && !me.dm; }

bool two_handed(const Item& i) { return wl.get_no_hands(i) >= 2; }

bool one_handed_weapon(const Item& i) { return wl.get_type(i) == 'W' && !two_handed(i); }

// The player may wear the item in the slot; otherwise says so.
bool requirements(GameClient& c, const Item& i, int slot) {
    // Both tests must pass, the one for this slot and the one for the item itself, where 0 means
    // no requirement is missing. The same message covers either failure.
    if (me.can_ready(i, slot) && me.check_requirement(i) == 0) return true;
    c.host().print("Item requirements not met.");
    return false;
}

// Prints and nothing more: the caller has already put the item in its slot. What holds a cursed
// item there is the stuck test on a later change. The message needs exactly one %s, for the name.
void weld(GameClient& c, const Item& i, const char* message) {
    if (is_cursed(i)) c.host().print(string_printf(message, wl.get_name(i).c_str()));
}

// Works on the player's own member through the reference. A refused removal leaves it unchanged,
// and the caller is not told.
void take_off(GameClient& c, Item& worn) {
    if (stuck(worn)) {
        c.host().print(CURSED_TAKE_OFF);
        return;
    }
    worn = Item(0);
}

// Whether the off hand holds something the new main-hand item leaves no
// room for: neither a shield nor a weapon the player may wield beside it.
bool off_hand_must_go(const Item& shield) {
    return !empty_slot(shield) && !wl.is_shield(shield) && !me.can_dual_wield(shield);
}

// Makes no checks and overwrites the weapon, so main_hand_free has to come first.
void wield(GameClient& c, const Item& i) {
    me.weapon = i;
    if (is_cursed(i))
        c.host().print(string_printf("The %s welds itself to your hand%s!", wl.get_name(i).c_str(),
                                     two_handed(i) ? "s" : ""));
}

// One row for each item type that has a single slot of its own. Weapons, shields and rings need
// choices between two slots and have their own functions.
struct WornSlot {
    char type;
    Item Player::*member;
    const char* refused;
    int slot;
    const char* welded;
};

// The type letters are case-sensitive: 'a' is armour and 'A' ammo. The refused text is printed
// when the item already worn is stuck, the welded text when the new one is cursed.
const WornSlot WORN_SLOTS[] = {
    {'a', &Player::armour, "The armour you are already wearing is cursed!", 3,
     "The %s welds itself to your body!"},
    {'b', &Player::boots, "The footwear you are already wearing is cursed!", 5,
     "The %s welds itself to your feet!"},
    {'g', &Player::gloves, "The gloves you are already wearing are cursed!", 6,
     "The %s weld themselves to your hands!"},
    {'h', &Player::hat, "The headpiece you are already wearing is cursed!", 2,
     "The %s welds itself to your head!"},
    {'t', &Player::trousers, "The trousers you are already wearing are cursed!", 4,
     "The %s weld themselves to your legs!"},
    {'m', &Player::amulet, "The neckpiece you are already wearing is cursed!", 9,
     "The %s welds itself to your neck and you begin choking!"},
    {'e', &Player::belt, "The belt you are already wearing is cursed!", 13,
     "The %s welds itself to your waist!"},
    {'A', &Player::ammo, "The ammo you have already equipped is cursed!", 14,
     "The %s welds itself to your quiver!"},
};

// Takes off a worn item equal to `i`: true when one was found (whatever
// the curse allowed).
bool take_off_worn(GameClient& c, const Item& i) {
    if (i == me.weapon) {
        // Readying a wielded weapon again puts a second copy in the free off hand if the player
        // owns one and can dual wield. With two equal uncursed daggers, four presses in a row
        // give: main hand, both hands, off hand alone, none.
        if (one_handed_weapon(i) && me.can_dual_wield(i) && empty_slot(me.shield) &&
            items.get_qty(i) > 1) {
            // Returns true even on failure, so that ready_item does not go on and treat the weapon
            // as a new one.
            if (!requirements(c, i, SLOT_OFF_HAND)) return true;
            me.shield = i;
            weld(c, i, "The %s welds itself to your hand!");
        } else {
            take_off(c, me.weapon);
        }
        return true;
    }
    for (Item* worn : {&me.shield, &me.armour, &me.boots, &me.gloves, &me.hat, &me.trousers}) {
        if (i != *worn) continue;
        take_off(c, *worn);
        return true;
    }
    // The second ring is looked at before the first, so an equal pair comes off together. With two
    // equal uncursed rings, three presses give one ring, two rings, none. A curse on the second
    // ring stops the whole removal.
    if (i == me.ring2) {
        if (stuck(me.ring2)) {
            c.host().print(CURSED_TAKE_OFF);
            return true;
        }
        me.ring2 = Item(0);
        if (me.ring1 == i) me.ring1 = Item(0);
        return true;
    }
    if (i == me.ring1) {
        // Here the second finger does not hold this ring. If it is free and the player owns
        // another copy, that copy goes on instead of the first coming off.
        if (empty_slot(me.ring2) && items.get_qty(i) > 1) {
            if (!requirements(c, i, SLOT_RING2)) return true;
            me.ring2 = i;
            weld(c, i, "The %s welds itself to your finger!");
        } else {
            take_off(c, me.ring1);
        }
        return true;
    }
    for (Item* worn : {&me.amulet, &me.belt, &me.ammo}) {
        if (i != *worn) continue;
        take_off(c, *worn);
        return true;
    }
    return false;
}

void ready_off_hand(GameClient& c, const Item& i) {
    // A worn item that is not stuck is simply replaced; the player need not take it off first.
    if (stuck(me.shield)) {
        c.host().print("The shield/offhand weapon you have equipped is cursed!");
        return;
    }
    if (!requirements(c, i, SLOT_OFF_HAND)) return;
    me.shield = i;
    weld(c, i, "The %s welds itself to your hand!");
}

// The main hand can take a new item: its weapon is not cursed to it and the
// character is not disarmed; otherwise says why.
bool main_hand_free(GameClient& c) {
    if (stuck(me.weapon)) {
        c.host().print(WEAPON_CURSED);
        return false;
    }
    if (command::active(HN_DISARMED)) {
        c.host().print(DISARMED);
        return false;
    }
    return true;
}

// All refusals come before the first change, so a refused weapon leaves both hands as they were.
void ready_weapon(GameClient& c, const Item& i) {
    if (!main_hand_free(c)) return;
    if (two_handed(i) && stuck(me.shield)) {
        c.host().print("Your offhand item is cursed!");
        return;
    }
    if (!requirements(c, i, SLOT_MAIN_HAND)) return;
    wield(c, i);
    // A two-handed weapon empties the off hand whatever is in it. A one-handed one leaves a shield
    // or a weapon the player can dual wield.
    if (off_hand_must_go(me.shield) || two_handed(i)) me.shield = Item(0);
}

void ready_ring(GameClient& c, const Item& i) {
    // The ring must be allowed on both fingers although it fills one. The second test is skipped
    // when the first fails, so the message appears once.
    if (!requirements(c, i, SLOT_RING1) || !requirements(c, i, SLOT_RING2)) return;
    // The first finger is filled before the second. Two worn rings are not replaced; the player
    // has to take one off.
    Item* into = empty_slot(me.ring1) ? &me.ring1 : empty_slot(me.ring2) ? &me.ring2 : nullptr;
    if (!into) {
        c.host().print("Unequip one of your readied rings first!");
        return;
    }
    *into = i;
    weld(c, i, "The %s welds itself to your finger!");
}

// Anything else with item data is held in the main hand.
void hold_as_weapon(GameClient& c, const Item& i) {
    if (!main_hand_free(c)) return;
    wield(c, i);
    if (off_hand_must_go(me.shield)) me.shield = Item(0);
}

}  // namespace

void use_at(GameClient&, const Item& item, int x, int y) {
    // The last number sent is 1 when the target is not the player's own cell. From 10,20 a use at
    // 11,20 ends in "11 20", the map level and 1.
    const bool elsewhere = x != me.x || y != me.y;
    net.sckSendf("U %s %d %d %d %d", item.str().c_str(), x, y, static_cast<int>(me.map_level),
                 elsewhere ? 1 : 0);
}

void use_here(GameClient& c, const Item& item) { use_at(c, item, me.x, me.y); }

void use_bound_item(GameClient& c, int key_code) {
    const int sc = (key_code >> 8) & 0xff;
    if (is_keypad_scancode(sc)) return;
    const int slot = scancode_to_slot(sc);
    // While a repeat mode runs, a slot key stops it and acts at once, without waiting for the
    // cooldown. In every other case the key is ignored until use_ready is ready.
    if (slot >= 0 && (c.repeat_use || c.repeat_cast || c.repeat_make))
        command::repeats_off(c);
    else if (!c.use_ready.ready)
        return;
    // The cooldown starts ahead of the checks below, so an unbound slot or an item that has run
    // out costs it too.
    command::restart(c.use_ready);
    if (slot < 0) return;
    const Item item = me.get_item_bind(slot);
    if (!item.is_valid()) {
        c.host().print(string_printf("No item bound to %s!", key_slot_name(slot).c_str()));
        return;
    }
    if (items.get_qty(item) <= 0) {
        c.host().print(
            string_printf("You don't have a %s to use/equip!", wl.get_full_name(item).c_str()));
        return;
    }
    // Shift asks for a direction, but not with F1 to F8, since do_function_keys gives Shift with
    // those keys to the binding of spell words.
    if (wl.get_type(item) == ITEM_USEDIR || (c.host().shift_held() && !is_f1_to_f8(sc))) {
        c.host().print(string_printf("Use %s in which direction?", wl.get_full_name(item).c_str()));
        gc_interface_mode = USEDIR;
        // Nothing is sent yet: the item waits in selected_item while the USEDIR mode asks for the
        // direction.
        c.selected_item = item;
    } else {
        use_here(c, item);
    }
    // Remembered for F9 and the repeat use, also when the direction is still to be chosen.
    c.last_used_item = item;
    command::repeats_off(c);
}

// Works as a toggle: a worn item comes off, or gains its second copy, and anything else goes on.
// It changes the player's members here and sends nothing, so send_arms_sync has to follow.
void ready_item(GameClient& c, const Item& i) {
    if (take_off_worn(c, i)) return;
    const char type = wl.get_type(i);
    // A shield belongs in the off hand, and so does a one-handed weapon when the main hand is
    // taken and the player can dual wield it.
    const bool off_hand = type == 's' || (one_handed_weapon(i) && me.can_dual_wield(i) &&
                                          !empty_slot(me.weapon));
    // With a two-handed weapon in the main hand this is skipped: a one-handed weapon then goes on
    // to ready_weapon and replaces it, while a shield reaches the refusal further down.
    if (off_hand && !two_handed(me.weapon)) {
        ready_off_hand(c, i);
        return;
    }
    // The perk forbids melee weapons alone, so two-handed ranged weapons pass.
    if (type == 'W' && two_handed(i) && !wl.is_ranged(i) && me.has_perk(PERK_NO_2H_MELEE)) {
        c.host().print("You may not use a two handed melee weapon.");
        return;
    }
    if (type == 'W') {
        ready_weapon(c, i);
        return;
    }
    for (const WornSlot& w : WORN_SLOTS) {
        if (w.type != type) continue;
        Item& worn = me.*w.member;
        // The curse on the old item is tested before the requirements of the new one, so the
        // player reads one reason at a time.
        if (stuck(worn)) {
            c.host().print(w.refused);
            return;
        }
        if (!requirements(c, i, w.slot)) return;
        worn = i;
        weld(c, i, w.welded);
        return;
    }
    if (type == 'r') {
        ready_ring(c, i);
        return;
    }
    if (type == 's') {
        c.host().print("You can't equip a shield when wielding a 2H weapon.");
        return;
    }
    // Reached by types without a rule above; an item without item data is ignored silently.
    if (wl.is_legit(i)) hold_as_weapon(c, i);
}

void send_arms_sync() { net.sckSend(me.mk_arms_sync()); }

void bind_item_to_key(GameClient& c, int key_code, const Item& item) {
    const int sc = (key_code >> 8) & 0xff;
    if (is_keypad_scancode(sc)) return;
    const int slot = scancode_to_slot(sc);
    if (slot < 0) return;
    // The digit keys need Alt to bind, while F1 to F8 bind without it.
    if (!c.host().alt_held() && !is_f1_to_f8(sc)) return;
    if (item.code == 0) return;
    const std::string slot_name = key_slot_name(slot);
    // Binding the same item to its slot again removes it, and the server is told with item 0.
    if (me.get_item_bind(slot) == item) {
        me.set_item_bind(slot, Item(0));
        net.sckSendf("n i %d 0", slot);
        c.host().print(slot_name + " key unbound");
        return;
    }
    net.sckSendf("n i %d %s", slot, item.str().c_str());
    c.host().print(wl.get_full_name(item) + " bound to key " + slot_name);
    me.set_item_bind(slot, item);
    // A slot holds an item or a spell, not both, so the spell bound to it is cleared with -1.
    me.set_spell_bind(slot, -1);
    // An item keeps one slot. Moving it from slot 3 to slot 12 sends the new binding for 12 first
    // and then "n i 3 0".
    for (int other = 0; other < NUM_BINDS; ++other) {
        if (other == slot || me.get_item_bind(other) != item) continue;
        me.set_item_bind(other, Item(0));
        net.sckSendf("n i %d 0", other);
    }
}
