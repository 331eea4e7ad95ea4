/*
 * Derives a character's numbers from its stored fields, its health states and its buffs. State
 * checks go through is_active, which calls the virtual get_health, so a subclass that overrides
 * get_health also changes armour, dice, visibility and form stats here. The plain virtual getters
 * give base answers for subclasses to replace. Buff bonuses come from g_buffs applied to the buffs
 * map, which tick_buffs counts down.
 */
#include "state/sentient.h"

#include <algorithm>

#include "core/trace.h"
#include "data/buffs.h"
#include "data/spells.h"
#include "state/truncate.h"

namespace {

// Symmetric, so set_health never stores -32768 and a stored value can be negated within 16 bits.
constexpr int HEALTH_LIMIT = 32767;
constexpr int FULL_HUNGER = 2000;
// Buff kinds: resistance of damage kind i is kind i + 11.
constexpr int BUFF_RESISTANCE_FIRST = 11;

}  // namespace

Sentient::~Sentient() = default;

int Sentient::get_health(int n) const {
    return is_healthnum(n) ? healthnums[n] : 0;
}

void Sentient::set_health(int n, int value) {
    TraceScope ts("set_health", false);
    if (!is_healthnum(n)) return;
    int v = std::clamp(value, -HEALTH_LIMIT, HEALTH_LIMIT);
    healthnums[n] = static_cast<std::int16_t>(v);
    TraceScope::log(ts, "id=%d healthnum=%d newval=%d", id, n, v);
}

int Sentient::dec_health(int n) {
    if (!is_healthnum(n)) return 0;
    // Only positive values count down. A state held at -1 stays held, and 0 does not slip to -1,
    // which would make it endless.
    if (healthnums[n] > 0) --healthnums[n];
    return healthnums[n];
}

void Sentient::clear_health() {
    std::fill(std::begin(healthnums), std::end(healthnums), std::int16_t{0});
}

int Sentient::get_sight() const { return sight; }
bool Sentient::is_dm() const { return false; }
// The integer stats truncate the stored value (20.9 gives 20) and ignore forms; the get_float_
// methods apply them.
int Sentient::get_dex() const { return trunc_int(dex); }
int Sentient::get_str() const { return trunc_int(str); }
int Sentient::get_intel() const { return trunc_int(intel); }
int Sentient::get_magic_resistance() const { return 0; }
char Sentient::get_align() const { return 'n'; }
int Sentient::get_hp_max() const { return trunc_int(str); }
int Sentient::get_mana_max() const { return 0; }
int Sentient::get_magic_modifier(int) const { return 0; }
bool Sentient::fists_or_fist_weapons() const { return false; }

float Sentient::get_ac() const {
    float ac = base_ac;
    // Hexed is tested first and so overrides the polymorph form's armour.
    if (is_active(HN_HEXED))
        ac = 12.0f;
    else if (is_active(HN_POLYMORPHED))
        ac = static_cast<float>(form_ac);
    // Halves whichever value was chosen above: hexed and cleaved together give 12 / 2 = 6.
    if (is_active(HN_CLEAVED)) ac /= 2.0f;
    return ac;
}

int Sentient::get_dmg_dice() const { return is_active(HN_POLYMORPHED) ? form_dmg_dice : 0; }
int Sentient::get_dmg_sides() const { return is_active(HN_POLYMORPHED) ? form_dmg_sides : 0; }
int Sentient::get_thaco() const { return is_active(HN_POLYMORPHED) ? form_thaco : 0; }
bool Sentient::is_flying() const { return false; }
bool Sentient::is_vampyric() const { return false; }
bool Sentient::is_lycan() const { return is_active(HN_WEREWOLF_FORM); }
bool Sentient::is_organic() const { return true; }
bool Sentient::undead() const { return false; }

namespace {

// A stat as the current form makes it: a werewolf spreads the sum of the
// three stats over strength and dexterity, a polymorph form by its factor.
float form_stat(const Sentient& s, float stored, float werewolf_share, float form_factor) {
    // With 20, 20 and 20 the sum is 60, and a werewolf gets about 27, 27 and 6. The shares 0.45,
    // 0.45 and 0.1 add up to 1, so the total is kept. A form factor of 0 or less leaves the stored
    // stat in place.
    float sum = s.str + s.dex + s.intel;
    if (s.is_active(HN_WEREWOLF_FORM)) return sum * werewolf_share;
    if (s.is_active(HN_POLYMORPHED) && form_factor > 0.0f) return form_factor * sum;
    return stored;
}

}  // namespace

float Sentient::get_float_str() const { return form_stat(*this, str, 0.45f, form_str_factor); }
float Sentient::get_float_dex() const { return form_stat(*this, dex, 0.45f, form_dex_factor); }
float Sentient::get_float_intel() const {
    return form_stat(*this, intel, 0.1f, form_intel_factor);
}

bool Sentient::is_visible() const {
    // Riding overrides the three hiding states, so this test must come first.
    if (is_active(HN_PILOT) || is_active(HN_PASSENGER)) return true;
    return !(is_active(HN_INVISIBLE) || is_active(HN_HIDING) || is_active(HN_HIDDEN_CANT_MOVE));
}

bool Sentient::is_full() const { return hunger > FULL_HUNGER; }

bool Sentient::has_buff(int buff_id) const { return buffs.count(buff_id) != 0; }

bool Sentient::has_buff_effect(int kind) const {
    // The bonus is worked out on a base of 100.0; a result of 0 counts as no effect even while
    // buffs are held.
    return g_buffs.get_bonus(buffs, kind, 100.0) != 0;
}

int Sentient::get_resistance(int damage_type) const {
    int i = damage_type / 256;
    if (i < 0 || i >= NUM_RESISTANCES) return 0;
    // Damage type 512 reads slot 2 and buff kind 13. The slot's value is also the base for the
    // bonus, and the sum is formed wider than int before it is clamped.
    return clamp_int(static_cast<long long>(resistances[i]) +
                     g_buffs.get_bonus(buffs, i + BUFF_RESISTANCE_FIRST, resistances[i]));
}

void Sentient::set_resistance(int index, int value) {
    if (index < 0 || index >= NUM_RESISTANCES) return;
    // Clamping before the narrowing stores 40000 as 32767 instead of wrapping it to -25536.
    resistances[index] = static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

bool Sentient::has_spell(int spell) const {
    return std::find(known_spells.begin(), known_spells.end(), spell) != known_spells.end();
}

bool Sentient::has_spell(const std::string& spell_name) const {
    return has_spell(spells.get_spell_id(spell_name));
}

int Sentient::learn_spell(int spell) {
    // Refusing known spells here is what keeps known_spells free of duplicates.
    if (has_spell(spell) || !spells.is_valid_id(spell)) return 1;
    known_spells.push_back(spell);
    return 0;
}

void Sentient::tick_buffs() {
    for (auto it = buffs.begin(); it != buffs.end();) {
        // A buff with 1 turn left is erased on this call. Entries at 0 or below are neither
        // lowered nor removed. Erasing yields the next iterator, so only the other branch
        // advances.
        if (it->second > 0 && --it->second == 0)
            it = buffs.erase(it);
        else
            ++it;
    }
}

void Sentient::set_sight(int value) {
    sight = static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}
