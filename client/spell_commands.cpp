// Casting: the checks a cast passes before it is sent (the spell, the
// class and level, what the player knows and can pay, the skill and the
// failure roll), the cast cooldown it sets, the casts at a cell or a
// target, and the start of binding a spell to a key slot.
#include <string>

#include "client/chat_line.h"
#include "client/client_host.h"
#include "client/command_helpers.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/movement.h"
#include "client/play_commands.h"
#include "core/config_file.h"
#include "core/keymap.h"
#include "core/text.h"
#include "core/trace.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "display/display.h"
#include "net/socket.h"
#include "platform/clock.h"
#include "session/session_globals.h"
#include "sound/sound_events.h"
#include "state/health_state.h"
#include "state/player.h"
#include "state/session_globals.h"
#include "state/target.h"
#include "state/world_random.h"

// cast_checked stores a spell here only after it has passed the checks, which is why
// cast_at_target sends it without checking again.
int pending_spell = -1;

namespace {

using command::active;
using command::restart;

// The cast delay while the checks run. It stays for a dungeon master and for an early refusal;
// player_checks replaces it with the spell's own cooldown.
constexpr int CHECKS_COOLDOWN = 500;
constexpr int NO_TARGET_COOLDOWN = 250;
constexpr int STAFF_WOOD = 3;  // the material of the quickest staves
constexpr int SURE_CHANCE = 99;
// Slot 10 is F1, so a slot's key number is the slot minus 9.
constexpr int F_KEY_SLOT_FIRST = 10;

// Drops the leading character of the stored line so that the rest can be compared with a text as
// it was given to print. The empty check is needed because substr(1) throws on an empty string.
std::string newest_message() {
    if (d.messages.empty()) return std::string();
    const std::string& text = d.messages.back().text;
    return text.empty() ? text : text.substr(1);
}

// Prints a refusal unless it already is the newest line of the message box.
void print_once(GameClient& c, const std::string& text) {
    if (newest_message() != text) c.host().print(text);
}

void print_spell_name(GameClient& c, int spell) {
    if (combat_messages_shown)
        c.host().print("Spell/ability: " + spells.get_full_spell_name(spell, false));
}

// One test for both staff benefits, the lower cost in affordable and the shorter delay in
// spell_cooldown, so the two always apply to the same spells.
bool staff_cast(int spell) {
    return spells.get_power_type(spell) == 'm' && me.has_staff() &&
           spells.is_staff_school(spells.get_skill(spell));
}

// Whether the player can pay the spell's power; a refusal is printed.
bool affordable(GameClient& c, int spell) {
    // The cost is compared with energy for power type 'e', rage for 'r' and mana for any other.
    // The staff discount truncates: a factor of 0.75 turns a cost of 15 into 11. Having exactly
    // the cost is enough.
    int cost = spells.get_mana_req(spell);
    const char power = spells.get_power_type(spell);
    if (staff_cast(spell))
        cost = static_cast<int>(static_cast<float>(cost) * common_cfg.get_float("staff_mana_discount"));
    int have = me.mana;
    const char* name = "mana";
    if (power == 'e') {
        have = me.energy;
        name = "energy";
    } else if (power == 'r') {
        have = me.rage;
        name = "rage";
    }
    if (have >= cost) return true;
    const std::string text = string_printf("Not enough %s!", name);
    // Holding the cast key would repeat the refusal, so text, sound and server message are all
    // skipped while it is the newest line.
    if (newest_message() != text) {
        c.host().print(text);
        c.host().play_sound(SOUND_NOT_ENOUGH_POWER);
        net.sckSendf("M %d %d", -1, 0);
    }
    return false;
}

int spell_cooldown(int spell) {
    int delay = spells.get_cooloff(spell);
    if (staff_cast(spell)) {
        // For delays above 1000 only the part over 1000 is divided: 3250 becomes 2250 / 2.25 +
        // 1000 = 2000, and a wooden staff brings that to 1700.
        delay = static_cast<int>((delay - 1000) / 2.25 + 1000);
        if (get_material(me.weapon) == STAFF_WOOD) delay = static_cast<int>(delay * 0.85);
    }
    return delay;
}

// The failure roll; true when the cast is spoilt (and reported).
bool spoilt(GameClient& c, int spell) {
    // Circle 0 spells cannot be spoilt, nor can any spell while the setting is off.
    if (common_cfg.get_int("casting_failure") == 0 || spells.get_circle(spell) == 0) return false;
    const int skill = spells.get_skill(spell);
    const int chance = skill < 0 ? 0 : spells.get_success_chance(spell, me.get_skill(skill));
    // With a chance of 70, a roll of 69 lets the cast go on and a roll of 70 spoils it. A chance
    // of 99 or more skips the roll entirely.
    if (chance >= SURE_CHANCE || world_random().below(100) < chance) return false;
    c.host().refresh_side_panel();
    // The closing 0 reports a failed cast, where a successful one sends 1. Restarting the timer
    // makes the failure cost the full cooldown.
    net.sckSendf("M %d %d", spell, 0);
    restart(c.cast_ready);
    print_spell_name(c, spell);
    c.host().print("Casting failed!");
    last_cast_ok = false;
    c.host().play_sound(SOUND_CAST_FAILED);
    return true;
}

// The checks only a dungeon master skips; 0 when the cast may go on.
int player_checks(GameClient& c, int spell) {
    // Knowledge, power and skill come before the roll, so a cast refused by them neither restarts
    // the cooldown nor risks a failure. Each refusal has its own code, which cast_spell hands to
    // its caller.
    if (!me.has_spell(spell)) {
        print_once(c, "You do not know that spell!");
        return 6;
    }
    if (!affordable(c, spell)) return 2;
    const int skill = spells.get_skill(spell);
    const int minimum = spells.get_min_skill(spell);
    // Spells without a minimum or without a skill pass this test.
    if (minimum > 0 && skill >= 0 && me.get_skill(skill) < static_cast<float>(minimum)) {
        c.host().print(string_printf("Requires %d%% in %s!", minimum, sc.get_skillname(skill).c_str()));
        return 4;
    }
    // Must be set before the roll, because spoilt starts the cooldown that this delay governs.
    cast_delay = spell_cooldown(spell);
    if (spoilt(c, spell)) return 5;
    return 0;
}

// The common path of a cast: find the spell, refuse it or let it through, then send it at once,
// send it at the current target, or return -1 to wait for a direction. 0 means sent; a positive
// result is a refusal.
int cast_checked(GameClient& c, const std::string& text, int ask) {
    // Repeated using and making stop even when the cast is refused below.
    c.repeat_use = false;
    c.repeat_make = false;
    const int s = spells.get_spell_id(text);
    if (s < 0) {
        c.host().print("No such spell!");
        return 1;
    }
    // Only spells tied to a skill are barred in this form, and a dungeon master is not exempt.
    if (active(HN_WEREWOLF_FORM) && spells.get_skill(s) >= 0) {
        c.host().print("You cannot cast that when in werewolf form!");
        return 8;
    }
    if (!me.is_dm() && !spells.class_can_use(s, me.cls)) {
        c.host().print(string_printf("You can't use this ability - incorrect %s!",
                                     common_cfg.get_string("class_label").c_str()));
        return 8;
    }
    if (PLAYER_LEVELS && !me.is_dm() && me.lvl < spells.get_lvl(s)) {
        c.host().print(string_printf("You need to be level %d to use this ability!", spells.get_lvl(s)));
        return 8;
    }
    cast_delay = CHECKS_COOLDOWN;
    if (!me.is_dm()) {
        const int refused = player_checks(c, s);
        if (refused != 0) return refused;
    }
    last_cast_ok = true;

    if (spells.is_directional(s)) {
        // Nothing is sent yet and the cooldown timer is not started; both happen in cast_at_target
        // once a cell is known. Callers that already have the cell pass ask as 0 to suppress the
        // question.
        if (ask) c.host().print("Which direction? (press enter to target self)");
        pending_spell = s;
        return -1;
    }
    if (spells.is_autotargeting(s)) {
        pending_spell = s;
        // Either call may leave no target, so the id is tested again before the cast is sent.
        if (curr_target_id == -1) select_first_target();
        else confirm_target();
        if (curr_target_id == -1) {
            if (newest_message() != "No target!") {
                c.host().print("No target!");
                cast_delay = NO_TARGET_COOLDOWN;
            }
            return 1;
        }
        cast_at_target(c, curr_target_x, curr_target_y, curr_target_id);
        return 0;
    }
    restart(c.cast_ready);
    print_spell_name(c, s);
    net.sckSendf("M %d %d", s, 1);
    return 0;
}

}  // namespace

int cast_spell(GameClient& client, const std::string& spell, int ask) {
    TraceScope scope("cast spell");
    return cast_checked(client, spell, ask);
}

// Sends the waiting spell and starts its cooldown. The message also carries the milliseconds since
// the move timer's stamp, and the player then turns to the cell, which last_cast_dir records.
int cast_at_target(GameClient& c, int x, int y, int id) {
    if (pending_spell < 0) return 1;
    restart(c.cast_ready);
    print_spell_name(c, pending_spell);
    const double since_step = static_cast<double>(platform::clock().now_ms() - c.move_ready.stamp);
    net.sckSendf("M %d %d %d %d %d %.0f", pending_spell, 1, x, y, id, since_step);
    face_cell(x, y);
    c.last_cast_dir = direction_to(x, y);
    return 0;
}

// Goes on only when cast_spell returns -1. Any other result means the spell was already sent or
// was refused, and casting again here would be wrong.
void cast_at_cell(GameClient& c, const std::string& spell, int x, int y) {
    if (cast_spell(c, spell, 0) != -1) return;
    const ItemNode* n = g_objects.find_at(x, y, false);
    cast_at_target(c, x, y, n ? n->id : -1);
}

void bind_spell_to_slot(int slot, int spell) {
    net.sckSendf("n s %d %x", slot, static_cast<unsigned>(spell));
    me.set_spell_bind(slot, spell);
    // bound_key tries the item before the spell, so an item left in the slot would hide the new
    // spell.
    me.set_item_bind(slot, Item(0));
    // Emptying a slot stops here; otherwise -1 would match every other empty slot and send a
    // pointless message for each.
    if (spell == -1) return;
    for (int other = 0; other < NUM_BINDS; ++other) {
        // Keeps a spell in one slot at most: binding it to slot 4 while slot 7 holds it empties
        // slot 7 here and on the server.
        if (other == slot || me.get_spell_bind(other) != spell) continue;
        me.set_spell_bind(other, -1);
        net.sckSendf("n s %d -1", other);
    }
}

// Shows what the slot holds now and opens an empty input line. BIND_KEY mode then routes the
// following keys to do_spell_word_mode, which reads the spell's words.
void GameClient::begin_spell_bind(int slot, bool f_key) {
    gc_interface_mode = BIND_KEY;
    std::string current = "none";
    const Item item = me.get_item_bind(slot);
    const int spell = me.get_spell_bind(slot);
    // The item is named first, matching the order in which bound_key uses the slot.
    if (item.is_valid()) current = wl.get_full_name(item);
    else if (spell >= 0 && spells.is_valid_id(spell)) current = spells.get_full_spell_name(spell, false);
    // Slot 12 is shown as F3, since 12 - (10 - 1) = 3; slots of other keys show their own number.
    if (f_key)
        host().print(string_printf("Binding spell to F%d (%s): currently %s", slot - (F_KEY_SLOT_FIRST - 1),
                                   modifier_slot_name(slot, false).c_str(), current.c_str()));
    else
        host().print(string_printf("Binding spell to %d: currently %s", slot, current.c_str()));
    // Old text or an earlier spell choice must not leak into the new binding.
    input_line.clear();
    input_cursor = 0;
    chosen_spell.clear();
    chat_prompt = "Bind spell: ";
    chat_host->show_input_line(chat_prompt, input_line, input_cursor);
}
