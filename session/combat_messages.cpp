/*
 * Handles the server's combat messages: the result of the player's own attack ("A"), damage the
 * player takes ("D"), and events on the map that are added ("E") or removed ("e"). The first two
 * parse into a struct, update the player's figures in me, print and play sounds, and then write
 * the other party's status into g_objects and refresh g_mapobjs. Events raised here are written as
 * "E" text and passed to receive_event, so they share its checks, its seam handling, the g_events
 * list and the choice of sound with those from the server.
 */
#include "session/combat_messages.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/config_file.h"
#include "core/numeric.h"
#include "core/packed_number.h"
#include "core/text.h"
#include "core/trace.h"
#include "data/item.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "platform/clock.h"
#include "session/message_fields.h"
#include "session/message_handlers.h"
#include "session/play_state.h"
#include "session/session_globals.h"
#include "session/session_host.h"
#include "sound/sound_events.h"
#include "state/cmap.h"
#include "state/effects.h"
#include "state/map_object_grid.h"
#include "state/player.h"
#include "state/truncate.h"

namespace {

// Widths of the text fields, as the server's formats limit them.
constexpr std::size_t NAME_WIDTH = 49;
constexpr std::size_t ITEM_TEXT_WIDTH = 1000;

// Attack results of "A".
constexpr int RESULT_MISSED = 0;
constexpr int RESULT_KILLED = 1;
constexpr int RESULT_HIT = 2;
constexpr int RESULT_NOTHING_THERE = 3;
constexpr int RESULT_INVALID_MONSTER = 5;
constexpr int RESULT_BLOCKED = 13;
constexpr int RESULT_PARRIED = 14;
constexpr int RESULT_DODGED = 17;

// Attack modes of "A": anything but these two is magic.
constexpr int MODE_WEAPON = 0;
constexpr int MODE_TURNING = 2;

// Bits of the attack flags.
constexpr int FLAG_MARKED_HIT = 8;
constexpr int FLAG_CRITICAL = 16;
constexpr int FLAG_DESTROYED = 32;

// "D": what the effect field asks for, the hit kinds, the drowning attacker.
constexpr int EFFECT_MESSAGES = 0;
constexpr int EFFECT_ANIMATION_ONLY = 2;
constexpr int HIT_KIND_MARKED = 1;
constexpr int HIT_KIND_TELEFRAG = 2;
constexpr int HIT_KIND_CRITICAL = 3;
constexpr int ATTACKER_DROWNING = -3;
constexpr int LAST_NAMED_ATTACKER = 99;

// Event types.
constexpr int EVENT_STEP = 0;
constexpr int EVENT_HIT = 2;
constexpr int EVENT_MISSILE = 6;
constexpr int EVENT_MARKED_HIT = 10;
constexpr int EVENT_CRITICAL_HIT = 25;

// The figure of the form whose weapon is its jaws.
constexpr int JAWS_FORM_CODE = 0x249;
// Attacks closer together than this count toward the damage rate.
constexpr std::int64_t RECENT_HIT_WINDOW_MS = 1000;
constexpr int HIT_SHAKE_STEPS = 10;
// Missiles are drawn only from cells the player sees within this range.
constexpr int MISSILE_SIGHT_RANGE = 9;
// Health percentages as the view messages can carry them.
constexpr int MAX_HEALTH_PERCENT = 127;

bool setting_on(const char* key) { return client_cfg.get_int(key) != 0; }

std::int64_t now_ms() { return platform::clock().now_ms(); }

// A coordinate the server may send for an event: a cell, or -1 for none.
bool valid_event_coordinate(int v) { return v >= -1 && v <= MAX_COORDINATE; }

// A short from the server, saturated rather than wrapped.
std::int16_t to_short(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

// A word of at most `width` bytes (the rest of a longer word is dropped).
bool scan_word(TextScan& scan, std::string& word, std::size_t width) {
    if (!scan.read_word(word)) return false;
    // The word is read whole before it is cut, so the next field still starts in the right place.
    if (word.size() > width) word.resize(width);
    return true;
}

// The cell offset of a compass direction 1..8; none for anything else. The
// figure leans by it, so it never wraps across the seam of a world map.
void direction_offset(int direction, std::int16_t& dx, std::int16_t& dy) {
    // Directions run clockwise from up: 1 is (0, -1), 3 is (1, 0), 5 is (0, 1) and 7 is (-1, 0).
    // Entry 0 is no offset, and values out of range are sent to it.
    static const int steps[9][2] = {{0, 0},  {0, -1}, {1, -1}, {1, 0}, {1, 1},
                                    {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
    if (direction < 1 || direction > 8) direction = 0;
    dx = static_cast<std::int16_t>(steps[direction][0]);
    dy = static_cast<std::int16_t>(steps[direction][1]);
}

void lean_toward(int direction) {
    // Without this return an unknown direction would clear the present nudge and still restart the
    // shake countdown.
    if (direction < 1 || direction > 8) return;
    direction_offset(direction, me.nudge_x, me.nudge_y);
    hit_shake_countdown = HIT_SHAKE_STEPS;
}

void post_event(int owner, int x, int y, int type, int value, int x2, int y2, int level) {
    // The field order must match the reads in receive_event: owner, first cell, type, value,
    // second cell, level.
    receive_event(string_printf("E %d %d %d %d %d %d %d %d", owner, x, y, type, value, x2, y2, level));
}

void post_damage_number(int x, int y, int damage, int level) {
    if (setting_on("no_splat_numbers")) return;
    post_event(me.id, x, y, EVENT_DAMAGE_NUMBER, damage, -1, -1, level);
}

bool in_werewolf_form() { return me.is_active(HN_WEREWOLF_FORM); }

// ---- "A" ----

struct AttackResult {
    int result = 0, damage = 0, target = 0, unused = 0;
    std::string target_name;
    int x = 0, y = 0, level = 0, mode = 0;
    char death_sound = 0;
    std::string weapon_text;
    int flags = 0, mana = 0, rage = 0, energy = 0, health = 0, magic_resistance = 0;
    std::string status;
};

bool read_attack_result(const std::string& message, AttackResult& a) {
    TextScan s(message);
    if (!s.literal('A')) return false;
    // The chain stops at the first field that cannot be read, so a message counts only when it is
    // complete. The order of the reads is the order of the fields on the wire.
    return scan_int(s, a.result) && scan_int(s, a.damage) && scan_int(s, a.target) &&
           scan_int(s, a.unused) && scan_word(s, a.target_name, NAME_WIDTH) && scan_int(s, a.x) &&
           scan_int(s, a.y) && scan_int(s, a.level) && scan_int(s, a.mode) &&
           s.read_char(a.death_sound) && scan_word(s, a.weapon_text, ITEM_TEXT_WIDTH) &&
           scan_int(s, a.flags) && scan_int(s, a.mana) && scan_int(s, a.rage) &&
           scan_int(s, a.energy) && scan_int(s, a.health) && scan_int(s, a.magic_resistance) &&
           scan_word(s, a.status, NAME_WIDTH);
}

// Feeds the damage rate lists and the running total. A weapon blow 400 ms after the last attack
// enters both lists; one after 1500 ms enters neither but still adds to g_dpst. Magic and turning
// enter whatever the gap.
void count_attack(const AttackResult& a) {
    const std::int64_t now = now_ms();
    // A negative time means no attack yet; the first one then gets a gap of 0 and counts as
    // recent.
    if (last_attack_time < 0) last_attack_time = now;
    const std::int64_t gap = now - last_attack_time;
    last_attack_time = now;
    if (gap < RECENT_HIT_WINDOW_MS || a.mode != MODE_WEAPON) {
        recent_hit_damage.push_back(a.damage);
        recent_hit_gaps.push_back(clamp_int(gap));
        // Damage and gap are pushed as a pair and trimmed to the same length from the front, so
        // the oldest pair goes first.
        while (recent_hit_damage.size() > static_cast<std::size_t>(RECENT_HIT_COUNT))
            recent_hit_damage.pop_front();
        while (recent_hit_gaps.size() > static_cast<std::size_t>(RECENT_HIT_COUNT))
            recent_hit_gaps.pop_front();
    }
    // The sum is made in long long because two int values could overflow before clamp_int limits
    // them.
    g_dpst = clamp_int(static_cast<long long>(g_dpst) + a.damage);
}

// The mode decides first, then the player's form, and the wielded item last, so a changed player
// is never reported with a weapon name. The jaws need both the polymorphed state and the matching
// form code; other polymorphs give claws.
std::string attack_weapon_name(int mode, const Item& weapon) {
    if (mode == MODE_TURNING) return "turn";
    if (mode != MODE_WEAPON) return "magic";
    const bool polymorphed = me.is_active(HN_POLYMORPHED);
    if (polymorphed && me.form_code == JAWS_FORM_CODE) return "jaws";
    if (polymorphed || in_werewolf_form()) return "claws";
    const std::string name = wl.get_name(weapon);
    return name == "NOTHING" ? "bare hands" : name;
}

int kill_sound(char death_sound) {
    switch (death_sound) {
        case 'F': return SOUND_DEATH_FEMALE;
        case 'M': return SOUND_DEATH_MALE;
        case 'W': return SOUND_DEATH_BEAST;
        default: return SOUND_DEATH_MONSTER;
    }
}

// The sound of a weapon blow that killed or hit; -1 for none.
int blow_sound(const AttackResult& a, const Item& weapon) {
    // The form outranks the weapon, so a werewolf's blow sounds the same whether it hits or kills.
    // For ranged weapons only type 'b' has sounds here, and its kill sound replaces the target's
    // death sound.
    if (in_werewolf_form()) return SOUND_WEREWOLF_ATTACK;
    if (wl.is_ranged(weapon)) {
        if (wl.get_weapon_type(weapon) != 'b') return -1;
        return a.result == RESULT_KILLED ? SOUND_BOW_KILL : SOUND_BOW_HIT;
    }
    if (a.result == RESULT_KILLED) return kill_sound(a.death_sound);
    return wl.get_weapon_damage_type(weapon) == 'e' ? SOUND_ENERGY_HIT : SOUND_HIT;
}

// Prints and sounds one attack result. combat_messages_shown governs only the text: sounds, the
// cell event and the damage number do not depend on it. cell_known must be false when the target
// cell is not valid, which leaves out the event and the number.
void report_attack(const AttackResult& a, const Item& weapon, bool cell_known) {
    SessionHost& host = *session_host;
    const std::string w = attack_weapon_name(a.mode, weapon);
    const std::string target = rm_us2(a.target_name);
    const bool weapon_mode = a.mode == MODE_WEAPON;
    const bool melee = weapon_mode && !wl.is_ranged(weapon);
    const bool show = combat_messages_shown;

    switch (a.result) {
        case RESULT_MISSED:
            // A turning attempt that does nothing says nothing.
            if (a.mode == MODE_TURNING) break;
            // The sound comes before the test of show, so a melee miss is heard even with combat
            // texts off.
            if (melee) host.play_sound(SOUND_MISS);
            if (!show) break;
            if (weapon_mode)
                session_print("Attack with %s: missed %s!", w.c_str(), target.c_str());
            else
                session_print("Attack with %s: no effect!", w.c_str());
            break;
        case RESULT_KILLED:
        case RESULT_HIT:
            // Only weapon blows raise a hit event and a blow sound; a spell that hits goes
            // straight to the text and the damage number.
            if (weapon_mode) {
                if (cell_known) add_cell_event(a.x, a.y, a.flags, a.damage);
                const int sound = blow_sound(a, weapon);
                if (sound >= 0) host.play_sound(sound);
            }
            if (show) {
                if (a.result == RESULT_KILLED)
                    session_print("Attack with %s: %s %s!  (%d damage)", w.c_str(),
                                  (a.flags & FLAG_DESTROYED) ? "destroyed" : "killed",
                                  target.c_str(), a.damage);
                else if (a.flags & FLAG_CRITICAL)
                    session_print("Attack with %s: Critical hit! (%d damage)", w.c_str(), a.damage);
                else
                    session_print("Attack with %s: hit %s! (%d damage)", w.c_str(), target.c_str(),
                                  a.damage);
            }
            if (cell_known) post_damage_number(a.x, a.y, a.damage, a.level);
            break;
        case RESULT_NOTHING_THERE:
            if (melee && show) session_print("Attack with %s: %s", w.c_str(), "Nothing there!");
            break;
        case RESULT_INVALID_MONSTER:
            if (show) session_print("Invalid monster!!!");
            break;
        case RESULT_BLOCKED:
        case RESULT_PARRIED:
            if (show)
                session_print("Attack with %s: %s %s!", w.c_str(),
                              a.result == RESULT_BLOCKED ? "blocked by" : "parried by",
                              target.c_str());
            break;
        case RESULT_DODGED:
            if (show) session_print("Attack with %s: dodged by %s!", w.c_str(), target.c_str());
            break;
        default: break;
    }
}

// Tells which results make the player lean toward the target: a blocked, parried or dodged blow
// does, a plain miss or an empty cell does not.
bool animates(int result) {
    return result == RESULT_KILLED || result == RESULT_HIT || result == RESULT_BLOCKED ||
           result == RESULT_PARRIED || result == RESULT_DODGED;
}

// ---- "D" ----

struct DamageTaken {
    int damage = 0, attacker = 0, effect = 0;
    std::string attacker_name;
    int hit_kind = 0, spell_damage = 0, hp = 0, mana = 0, rage = 0, energy = 0;
    std::string status;
    int facing = 0;
};

// The number of fields read, as the server's format counts them.
int read_damage_taken(const std::string& message, DamageTaken& m) {
    TextScan s(message);
    if (!s.literal('D')) return 0;
    int n = 0;
    if (!scan_int(s, m.damage)) return n;
    // The comma operator adds 1 for the field just read before the next is tried, so a failed read
    // returns the number of fields before it. "D 5 3 0 Orc" gives 4, the least
    // make_and_display_dmg_msg accepts; fields not reached keep their 0 or empty default.
    if (++n, !scan_int(s, m.attacker)) return n;
    if (++n, !scan_int(s, m.effect)) return n;
    if (++n, !scan_word(s, m.attacker_name, NAME_WIDTH)) return n;
    if (++n, !scan_int(s, m.hit_kind)) return n;
    if (++n, !scan_int(s, m.spell_damage)) return n;
    if (++n, !scan_int(s, m.hp)) return n;
    if (++n, !scan_int(s, m.mana)) return n;
    if (++n, !scan_int(s, m.rage)) return n;
    if (++n, !scan_int(s, m.energy)) return n;
    if (++n, !scan_word(s, m.status, NAME_WIDTH)) return n;
    if (++n, !scan_int(s, m.facing)) return n;
    return ++n;
}

// Keeps one marker per attacker: if g_events already has one, its item is set to the low 32 bits
// of the current time in milliseconds, and only otherwise is a new event posted. That event has no
// first cell and the player's cell as its second.
void restart_hit_marker(int attacker) {
    if (ItemNode* marker = g_events.find_hit_event(attacker)) {
        marker->item = Item(static_cast<std::uint32_t>(now_ms()));
        return;
    }
    post_event(attacker, -1, -1, EVENT_HIT_MARKER, 0, me.x, me.y, me.map_level);
}

int pain_sound() {
    if (in_werewolf_form()) return SOUND_WEREWOLF_PAIN;
    return me.gender == 'M' ? SOUND_PAIN_MALE : SOUND_PAIN_FEMALE;
}

void report_death(const DamageTaken& m, const std::string& attacker) {
    SessionHost& host = *session_host;
    // A telefrag has its own text and no death sound; clearing the states and refreshing the panel
    // below apply to every death.
    if (m.hit_kind == HIT_KIND_TELEFRAG) {
        session_print("You have been telefragged by %s!", attacker.c_str());
    } else {
        if (m.attacker == ATTACKER_DROWNING)
            session_print("You have drowned!");
        else
            session_print("You have been killed by %s! (%d damage)", attacker.c_str(), m.damage);
        // in_werewolf_form asks the player's states, so the sound is chosen before
        // clear_health_states is called.
        if (in_werewolf_form())
            host.play_sound(SOUND_DEATH_BEAST);
        else
            host.play_sound(me.gender == 'M' ? SOUND_DEATH_MALE : SOUND_DEATH_FEMALE);
    }
    me.clear_health_states(false);
    me.clear_bonuses();
    host.refresh_side_panel();
}

void report_damage(const DamageTaken& m, const std::string& attacker) {
    SessionHost& host = *session_host;
    const bool stone = me.is_active(HN_STONE_FORM);
    // Zero damage is a miss or an absorbed blow. The text needs an attacker from 0 to 99 and
    // combat texts switched on; the sound needs neither, but is left out for spells. In stone form
    // a blow sounds like a hit, since it landed and was absorbed.
    if (m.damage == 0) {
        if (m.attacker >= 0 && m.attacker <= LAST_NAMED_ATTACKER && combat_messages_shown) {
            if (m.spell_damage != 0)
                session_print("Spell damage from %s absorbed!", attacker.c_str());
            else if (stone)
                session_print("Damage from %s absorbed!", attacker.c_str());
            else
                session_print("%s attacks and misses!", attacker.c_str());
        }
        if (m.spell_damage == 0) host.play_sound(stone ? SOUND_HIT : SOUND_MISS);
        return;
    }
    // The sign of the attacker selects the wording: 0 and up is a named attacker, -3 is drowning,
    // and other negative numbers are damage from a source that may have no name. The drowning line
    // is printed even when combat texts are off.
    if (m.attacker >= 0) {
        if (combat_messages_shown)
            session_print("%sit by %s! (%d damage)",
                          m.hit_kind == HIT_KIND_CRITICAL ? "Critical h" : "H", attacker.c_str(),
                          m.damage);
    } else if (m.attacker == ATTACKER_DROWNING) {
        session_print("You are drowning!");
    } else if (combat_messages_shown) {
        // The raw name is compared, so "<nothing>" leaves the phrase out: "You took damage! (5
        // damage)" instead of "You took damage from lava! (5 damage)".
        const std::string from = m.attacker_name == "<nothing>" ? "" : " from " + attacker;
        session_print("You took damage%s! (%d damage)", from.c_str(), m.damage);
    }
    host.play_sound(pain_sound());
}

// ---- "E" ----

// Brings an event's cells to the copy of the world nearest the player on a
// level that wraps in x. A coordinate of -1 (no cell) stays as it is.
void wrap_toward_player(int& x, int& x2) {
    if (cmap.type != MAPTYPE_WRAPPING || cmap.width <= 0) return;
    const int w = cmap.width;
    // Taken before any shift, because a shifted x2 can be negative and would then look like no
    // cell.
    const bool has_second = x2 >= 0;
    // With a width of 100 and the player at 5, an event from 95 to 97 is 90 cells off, more than
    // 50, so both ends move by -100 to -5 and -3. Moving them together keeps the distance between
    // them.
    if (x >= 0 && std::abs(x - me.x) > w / 2) {
        const int shift = x > me.x ? -w : w;
        x += shift;
        if (has_second) x2 += shift;
    }
    // The ends may still lie on both sides of the seam. With a width of 100, the player at 5, x 2
    // and x2 98, the first end stays and the second becomes -2, four cells from it.
    if (has_second && std::abs(x - x2) > w / 2) x2 += x2 > x ? -w : w;
}

// The sound event an event of `type` plays, and whether it needs the
// factor above 0 and is left out for the player's own events; -1 none.
struct EventSound {
    int sound;
    bool if_audible;
    bool others_only;
};

// Looks up the sound for the types receive_event does not settle in its own switch. A type without
// an entry gets -1 and is silent, though it has been stored like the others.
EventSound event_sound(int type) {
    switch (type) {
        case EVENT_STEP: return {SOUND_STEP, true, true};
        case 3: return {SOUND_MISS, false, false};
        case EVENT_QUAKE_A: return {SOUND_QUAKE, false, false};
        case 7: return {29, true, false};
        case 8: return {18, true, true};
        case 9: return {28, true, true};
        case 12: return {19, true, false};
        case 13: return {20, true, false};
        case 14: return {SOUND_DEATH_FEMALE, true, true};
        case 15: return {SOUND_DEATH_MALE, true, true};
        case 16: return {SOUND_DEATH_BEAST, true, true};
        case 17: return {21, true, false};
        case 18:
        case 19: return {22, true, false};
        case 22: return {23, true, false};
        case 23: return {10, true, true};
        case 24: return {27, true, false};
        case EVENT_EXPLOSION: return {30, true, false};
        case 29: return {33, true, false};
        default: return {-1, false, false};
    }
}

}  // namespace

void add_player_event(int type) {
    post_event(me.id, me.x, me.y, type, 0, me.x, me.y, me.map_level);
}

void add_cell_event(int x, int y, int flags, int value) {
    // The marked bit wins over the critical one: flags 24 (8 and 16) give type 10, flags 16 give
    // 25, and flags with neither bit give 2.
    const int type = (flags & FLAG_MARKED_HIT)  ? EVENT_MARKED_HIT
                     : (flags & FLAG_CRITICAL) ? EVENT_CRITICAL_HIT
                                               : EVENT_HIT;
    receive_event(
        string_printf("E %d %d %d %d %d -1 -1 %d", me.id, x, y, type, value, me.map_level));
}

int receive_attack_result(const std::string& message) {
    AttackResult a;
    // An incomplete message, or one for a level the player is not on, is dropped before anything
    // is counted or changed.
    if (!read_attack_result(message, a) || a.level != me.map_level) return 0;
    count_attack(a);
    // These fields are shorts, so to_short holds a value such as 40000 at 32767 instead of letting
    // it turn negative.
    me.mana = to_short(a.mana);
    me.rage = to_short(a.rage);
    me.energy = to_short(a.energy);
    me.magic_resistance = a.magic_resistance;

    Item weapon;
    weapon.from_text(a.weapon_text);
    const bool cell_known = valid_cell(a.x, a.y);
    report_attack(a, weapon, cell_known);

    // The target may no longer be in the list, in which case this step is skipped. Its health is
    // held to 0..127, and both fields are written before copy_obj_list so that the copy includes
    // them.
    if (ItemNode* target = g_objects.find_by_id(a.target)) {
        target->health = std::clamp(a.health, 0, MAX_HEALTH_PERCENT);
        target->price = unpack_number(a.status);
        g_mapobjs.copy_obj_list();
    }

    // The lean is for melee weapon blows alone and needs a valid cell, since the direction is
    // worked out from the player's cell to the target's.
    if (a.mode == MODE_WEAPON && !wl.is_ranged(weapon) && animates(a.result) && cell_known &&
        !setting_on("no_attack_anims"))
        lean_toward(direction_between(me.x, me.y, a.x, a.y));
    return 1;
}

int make_and_display_dmg_msg(const std::string& message) {
    TraceScope scope("make_and_display_dmg_msg", true);
    DamageTaken m;
    const int fields = read_damage_taken(message, m);
    // The first four fields are damage, attacker, effect and attacker name; with fewer, nothing
    // has been changed yet and 0 is returned.
    if (fields < 4) return 0;
    // Each figure is taken over only if the message reached it, so a short message leaves the
    // others as they were instead of setting them to 0. Seven fields, for example, update hp and
    // nothing else.
    if (fields >= 7) me.hp = m.hp;
    if (fields >= 8) me.mana = to_short(m.mana);
    if (fields >= 9) me.rage = to_short(m.rage);
    if (fields >= 10) me.energy = to_short(m.energy);
    // A missing or invalid facing becomes 0, for which lean_toward does nothing.
    const int facing = fields >= 12 && m.facing >= 1 && m.facing <= 8 ? m.facing : 0;
    if (m.damage > 0) g_dtpst = clamp_int(static_cast<long long>(g_dtpst) + m.damage);

    // The hit kind is the fifth field, so without it no event is raised. A telefrag shows neither
    // a hit event nor a number on the player's cell.
    if (m.damage != 0 && m.hit_kind != HIT_KIND_TELEFRAG && fields >= 5) {
        add_player_event(m.hit_kind == HIT_KIND_MARKED     ? EVENT_MARKED_HIT
                         : m.hit_kind == HIT_KIND_CRITICAL ? EVENT_CRITICAL_HIT
                                                           : EVENT_HIT);
        post_damage_number(me.x, me.y, m.damage, me.map_level);
    }

    // A real attacker, or an effect other than 0, starts or restarts the hit marker. A nonzero
    // effect then ends here with 0, before any text, sound or status update, although the damage
    // above has already been added to g_dtpst.
    if (m.attacker >= 0 || m.effect != EFFECT_MESSAGES) {
        restart_hit_marker(m.attacker);
        if (m.effect == EFFECT_ANIMATION_ONLY && !setting_on("no_attack_anims")) lean_toward(facing);
        if (m.effect != EFFECT_MESSAGES) return 0;
    }

    const std::string attacker = rm_us2(m.attacker_name);
    // This relies on me.hp having been set above; with fewer than seven fields the earlier hp
    // decides between death and damage.
    if (me.hp < 1)
        report_death(m, attacker);
    else
        report_damage(m, attacker);

    // Negative attacker numbers stand for no object, so they are not looked up. Status and facing
    // are each written only when the message carried them, and the copy follows the writes.
    if (m.attacker >= 0) {
        if (ItemNode* o = g_objects.find_by_id(m.attacker)) {
            if (fields >= 11) o->price = unpack_number(m.status);
            if (fields >= 12) o->b = facing;
            g_mapobjs.copy_obj_list();
        }
    }
    return m.damage;
}

void receive_event(const std::string& message) {
    int owner = 0, x = 0, y = 0, type = 0, value = 0, x2 = 0, y2 = 0, level = 0;
    TextScan s(message);
    // All eight numbers must be present, or the event is ignored.
    if (!s.literal('E') || !scan_int(s, owner) || !scan_int(s, x) || !scan_int(s, y) ||
        !scan_int(s, type) || !scan_int(s, value) || !scan_int(s, x2) || !scan_int(s, y2) ||
        !scan_int(s, level))
        return;
    // Events for other levels and types outside 0..EVENT_TYPE_COUNT - 1 are dropped before they
    // reach g_events.
    if (level != me.map_level || type < 0 || type >= EVENT_TYPE_COUNT) return;
    if (!valid_event_coordinate(x) || !valid_event_coordinate(y) || !valid_event_coordinate(x2) ||
        !valid_event_coordinate(y2))
        return;

    // The shift comes before both the storing and the sound factor, so the two work with the same
    // copy of the cell near the player.
    wrap_toward_player(x, x2);
    g_events.add_event(owner, x, y, level, x2, y2, type, value);

    SessionHost& host = *session_host;
    float factor = host.sound_factor(x, y, me.x, me.y);
    if (x2 >= 0 && y2 >= 0) factor = std::max(factor, host.sound_factor(x2, y2, me.x, me.y));
    const bool audible = factor > 0.0f;
    const bool own = owner == me.id;

    switch (type) {
        case EVENT_SPELL:
            if (audible) host.play_spell_sound(value, factor);
            return;
        case EVENT_HIT:
        case EVENT_MARKED_HIT:
        case EVENT_CRITICAL_HIT:
            // A hit with value 2 is silent, and so is the player's own unless its value is 1. Hits
            // posted through add_player_event have value 0, so they add no second sound to the one
            // report_damage plays.
            if (value == 2 || (own && value != 1)) return;
            if (audible) host.play_sound_scaled(SOUND_HIT, factor);
            return;
        case EVENT_QUAKE_B:
            // The sound is requested at any factor, even 0; only the text depends on the quake
            // being audible.
            host.play_sound_scaled(SOUND_QUAKE, factor);
            if (audible) host.print("EARTHQUAKE!");
            return;
        case EVENT_MISSILE:
            // The player's own missiles are skipped unless their value is 2. For the rest the line
            // of sight is tested to the starting cell, and an unseen start means neither a missile
            // nor a throwing sound.
            if (own && value != 2) return;
            if (cmap.can_see_with_LOS(me.x, me.y, x, y, MISSILE_SIGHT_RANGE, false)) {
                g_missiles.add_missile(x, y, x2, y2, value);
                if (value == 2) host.play_sound_scaled(SOUND_THROW, factor);
            }
            return;
        default: break;
    }
    const EventSound e = event_sound(type);
    // A type marked others_only, such as a step, is silent for the player's own event, and one
    // marked if_audible needs a factor above 0. The remaining types are passed on whatever the
    // factor.
    if (e.sound < 0 || (e.others_only && own) || (e.if_audible && !audible)) return;
    host.play_sound_scaled(e.sound, factor);
}

void receive_event_removal(const std::string& message) {
    int level = 0, x2 = 0, y2 = 0, type = 0, value = 0;
    TextScan s(message);
    if (!s.literal('e') || !scan_int(s, level) || !scan_int(s, x2) || !scan_int(s, y2) ||
        !scan_int(s, type) || !scan_int(s, value))
        return;
    // The event is named by level, second cell, type and value, without owner or first cell. For a
    // spell the value is also what play_spell_sound was given, so the same number stops its sound.
    g_events.remove_event(level, x2, y2, type, value);
    if (type == EVENT_SPELL) session_host->stop_spell_sound(value);
}
