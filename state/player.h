#pragma once
#include <cstdint>
#include <string>

#include "data/item.h"
#include "state/sentient.h"

struct RaceInfo;

// Equipment slot numbers, as the item commands and scripts name them. 10 to 12
// are not used; the sigils have no slot number.
enum slots : int {
    SLOT_WEAPON = 0,
    SLOT_SHIELD = 1,
    SLOT_HAT = 2,
    SLOT_ARMOUR = 3,
    SLOT_TROUSERS = 4,
    SLOT_BOOTS = 5,
    SLOT_GLOVES = 6,
    SLOT_RING1 = 7,
    SLOT_RING2 = 8,
    SLOT_AMULET = 9,
    SLOT_BELT = 13,
    SLOT_AMMO = 14,
};

// Perks by number.
enum Perk : int {
    PERK_LYCANTHROPY_IMMUNITY = 0,
    PERK_DUAL_WIELD = 1,
    PERK_BLOCK = 2,
    PERK_HEAVY_ARMOUR_AFFINITY = 3,
    PERK_NO_2H_MELEE = 4,
    PERK_LIVING_OFF_THE_LAND = 5,
    PERK_LEECHING_ATTACKS = 6,
    PERK_RAGE_TO_MR = 7,
    PERK_DETECT_CHEST_TRAPS = 8,
    PERK_DRUNKEN_IMMUNITY = 9,
    PERK_MITHRIL_AFFINITY = 10,
    PERK_UNDEAD = 11,
    PERK_INORGANIC = 12,
    PERK_INFRAVISION = 13,
    PERK_NO_MANA = 14,
    PERK_RES_SICKNESS_IMMUNITY = 15,
    PERK_HIDING_WEAPONS = 16,
    PERK_VAMPIRE = 17,
};

constexpr int NUM_PERKS = 18;
constexpr int NUM_PLAYER_SKILLS = 100;  // size of the skill tables
constexpr int NUM_COUNTERS = 14;
constexpr int NUM_BINDS = 60;            // key bind slots 0 to 59
constexpr int COUNTER_COMBAT_COOLOFF = 4;

// Display name of perk i as the perks page shows it; "" outside the table.
const char* perk_name(int perk);

// The player's own character, the global `me`.
class Player : public Sentient {
public:
    int mana_max = 0;
    int hp_max = 0;
    float ac = 0.0f;
    int thaco = 0;
    bool dm = false;
    bool dm_xray = false;
    bool pvp = false;
    std::int16_t light = 0;
    float skills[NUM_PLAYER_SKILLS] = {};
    int magic_resistance = 0;
    signed char gender = 0;
    int age = 0;
    std::int16_t race = 0, cls = 0;
    const RaceInfo* race_info = nullptr;  // taken again after every data reload
    std::int16_t energy = 0;
    Item armour, boots, gloves, hat, trousers, ammo;
    Item ammo_in_use;  // the ammunition the damage text counts while it is built
    int ac_bonus = 0, dmg_bonus = 0, str_bonus = 0, dex_bonus = 0, intel_bonus = 0,
        sight_bonus = 0, health_bonus = 0, mana_bonus = 0, load_bonus = 0;
    int level_up_points = 0;
    int remort_level = 0;
    int bind_level = -1;
    int mount_id = 0;
    int mount_offset = 0;
    int permanent_hp_bonus = 0, permanent_mana_bonus = 0, class_cap_bonus = 0;
    std::string clan, account_name, title;
    float skill_bonus[NUM_PLAYER_SKILLS] = {};
    int counters[NUM_COUNTERS] = {};  // index 4: the combat cool-off
    bool perks[NUM_PERKS] = {};
    Item item_binds[NUM_BINDS];
    int spell_binds[NUM_BINDS];  // -1 = empty

    Player();
    ~Player() override;

    // Virtual operations answered by the player.
    int get_health(int n) const override;
    int get_sight() const override;
    bool is_dm() const override { return dm; }
    int get_dex() const override;
    int get_str() const override;
    int get_intel() const override;
    int get_magic_resistance() const override { return magic_resistance; }
    char get_align() const override { return 'g'; }
    int get_hp_max() const override { return hp_max; }
    int get_mana_max() const override { return mana_max; }
    int get_magic_modifier(int property) const override;
    bool fists_or_fist_weapons() const override;
    float get_ac() const override;
    int get_dmg_dice() const override;
    int get_dmg_sides() const override;
    int get_thaco() const override { return thaco; }
    bool is_flying() const override { return false; }
    bool is_vampyric() const override { return perks[PERK_VAMPIRE]; }
    bool is_organic() const override { return !perks[PERK_INORGANIC]; }
    bool undead() const override { return perks[PERK_UNDEAD]; }

    // Start state of every session, before the login.
    void reset();
    // Clears every health state; with keep, the states that outlive death
    // (criminal, lycanthropy, werewolf form, res sickness, jailed, gagged,
    // in stocks, trading) come back afterwards.
    void clear_health_states(bool keep);
    int get_draw_code() const;
    void get_name_and_title(std::string& out_name, std::string& out_title) const;
    std::string mk_display_name() const;
    bool has_xray() const;
    bool has_infravision() const;
    bool can_pvp() const;
    int find_item_bind(const Item& item) const;
    int find_spell_bind(int spell) const;

    // Bounded access to the indexed tables: reads outside answer the neutral
    // value (false, 0, the empty item, -1), writes outside are ignored.
    bool has_perk(int perk) const;
    void set_perk(int perk, bool on);
    int get_counter(int i) const;
    void set_counter(int i, int value);
    Item get_item_bind(int slot) const;
    void set_item_bind(int slot, const Item& item);
    int get_spell_bind(int slot) const;
    void set_spell_bind(int slot, int spell);

    // Stats and combat numbers.
    int get_unscaled_str() const;
    int get_unscaled_dex() const;
    int get_unscaled_intel() const;
    int get_str_bonus() const;
    int get_dex_bonus() const;
    int get_intel_bonus() const;
    bool check_mag_prop(int property) const;
    int get_item_nightvision() const;
    int get_item_vigour() const;
    int get_light() const;
    bool is_unarmoured() const;
    float stat_damage_multiplier() const;
    // 1 with both bonuses written; 0 for a dungeon master holding a cursed
    // weapon (or cursed gloves when unarmed), the outputs then untouched.
    int get_damage_bonus(float& item_bonus, float& stat_bonus) const;
    std::string mk_damage_str(bool use_worn_ammo);

    // Delays, load and requirements.
    int get_delay(bool weapon_action, float carried_weight) const;
    int get_item_weapon_delay(const Item& item) const;
    int get_weapon_delay() const { return get_item_weapon_delay(weapon); }
    float get_stealth_delay() const;
    float get_armour_weight() const;
    int get_carry_str() const;
    bool is_encumbered(float carried_weight) const;
    // 0 usable, 1 level too low, 2 the class may not use it.
    int check_requirement(const Item& item) const;
    bool can_ready(const Item& item, int slot) const;
    float get_req_ready_str(const Item& item, int slot) const;
    bool can_dual_wield(const Item& item) const;
    bool has_staff() const;
    Item get_bound_ranged_weapon() const;
    float get_raw_skill(int skill) const;
    float get_skill(int skill) const;
    float get_total_skill_points(bool only_counting) const;
    float get_class_skill(int cls) const;

    // Readers of the server's texts and the arms line writer.
    // 0 read, 1 refused (fewer than all fields converted).
    int parse_status(const std::string& msg, bool keep_position, int* out_x = nullptr,
                     int* out_y = nullptr);
    void parse_stats(const std::string& msg);
    void sync_arms(const std::string& msg);
    std::string mk_arms_sync() const;
    int parse_skills(const std::string& text, bool bonus);
    void set_skill(int skill, float value);
    void clear_bonuses();

private:
    // The item held in an equipment slot, or null for an unused slot number.
    const Item* slot_item(int slot) const;
    // Number of skills both the skill table and the player's tables hold.
    static int skill_count();
};

extern Player me;

// How many of weapon, shield, armour, hat, gloves, trousers, boots, amulet,
// belt, ring1 and ring2 of `me` equal the item.
int count_equipped_copies(const Item& item);
