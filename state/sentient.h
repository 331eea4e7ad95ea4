#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/item.h"
#include "state/health_state.h"

// Number of resistance slots: one per damage kind (damage type / 256).
constexpr int NUM_RESISTANCES = 8;

// A character of the game world. The client holds one, the player's own
// (`me`, a Player); the server is the authority on every value here.
class Sentient {
public:
    float str = 20.0f, dex = 20.0f, intel = 20.0f;
    std::int16_t base_ac = 0;
    // 0 = not active, a positive value counts down, -1 = held without end.
    std::int16_t healthnums[MAXHEALTHNUMS] = {};
    std::int16_t sight = 0;
    std::int16_t resistances[NUM_RESISTANCES] = {};
    std::string name;
    std::vector<int> known_spells;  // in learning order, no number twice
    int hp = 0;
    int code = 0;  // figure drawn for the character (an item code word)
    int tmp_code = 0;
    Item weapon, shield, ring1, ring2, amulet, belt, sigil1, sigil2, sigil3;
    std::int16_t lvl = 1;
    std::int16_t mana = 0;
    std::int16_t summon_slots = 0;
    std::int16_t rage = 0;
    int id = 0;
    std::int16_t speed = 0;
    std::int16_t x = 0, y = 0;
    std::int16_t map_level = 0;
    std::int16_t hunger = 0;
    int xp = 0;
    int target_id = 0;
    std::int16_t bandage_hp_gain = 0;
    bool large = false;  // drawn over two by two cells
    std::int16_t direction = 0;  // 1 (north) clockwise to 8 (north-west)
    std::int16_t nudge_x = 0, nudge_y = 0;
    int thaco_bonus = 0;
    // The creature form held while polymorphed; set only by the form message.
    int form_dmg_dice = 0, form_dmg_sides = 0, form_thaco = 0, form_ac = 0, form_code = 0;
    int form_attack_delay = 0;  // ms, 0 = none
    int form_delay = 0;         // ms
    int form_magic_resistance = 0;
    float form_str_factor = 0.0f, form_dex_factor = 0.0f, form_intel_factor = 0.0f;
    std::map<int, int> buffs;  // buff id -> remaining turns

    Sentient() = default;

    // The virtual operations, in this order.
    virtual ~Sentient();
    // Value of health state n; 0 for a number outside the table.
    virtual int get_health(int n) const;
    // Stores value clamped to -32767..32767; a number outside the table is ignored.
    virtual void set_health(int n, int value);
    // Lowers a positive state by one and answers the new value.
    virtual int dec_health(int n);
    virtual void clear_health();
    virtual int get_sight() const;
    virtual bool is_dm() const;
    virtual int get_dex() const;
    virtual int get_str() const;
    virtual int get_intel() const;
    virtual int get_magic_resistance() const;
    virtual char get_align() const;
    virtual int get_hp_max() const;
    virtual int get_mana_max() const;
    virtual int get_magic_modifier(int property) const;
    virtual bool fists_or_fist_weapons() const;
    virtual float get_ac() const;
    virtual int get_dmg_dice() const;
    virtual int get_dmg_sides() const;
    virtual int get_thaco() const;
    virtual bool is_flying() const;
    virtual bool is_vampyric() const;
    virtual bool is_lycan() const;
    virtual bool is_organic() const;
    virtual bool undead() const;

    // A state is active when get_health answers non-zero.
    bool is_active(int n) const { return get_health(n) != 0; }

    float get_float_str() const;
    float get_float_dex() const;
    float get_float_intel() const;
    bool is_visible() const;
    bool is_full() const;  // hunger above 2000
    bool has_buff(int buff_id) const;
    bool has_buff_effect(int kind) const;
    // Resistance against damage type t (index t / 256); 0 outside the table.
    int get_resistance(int damage_type) const;
    // Stores resistance slot i; an index outside the table is ignored.
    void set_resistance(int index, int value);
    bool has_spell(int spell) const;
    bool has_spell(const std::string& spell_name) const;
    // 0 learned, 1 refused (already known or no such spell).
    int learn_spell(int spell);
    // One second passes for the buffs.
    void tick_buffs();
    void set_sight(int value);
};
