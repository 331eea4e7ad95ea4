#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/card.h"
#include "data/item.h"

class TraceScope;

// Item types (ItemRecord::type); 0 means no record.
constexpr char ITEM_INVALID = 0;
constexpr char ITEM_NOTHING = '0';
constexpr char ITEM_HAT = 'h';
constexpr char ITEM_TORSO = 'a';
constexpr char ITEM_SHIELD = 's';
constexpr char ITEM_WEAPON = 'W';
constexpr char ITEM_BOOTS = 'b';
constexpr char ITEM_GLOVES = 'g';
constexpr char ITEM_AMULET = 'm';
constexpr char ITEM_TROUSERS = 't';
constexpr char ITEM_RING = 'r';
constexpr char ITEM_MISC = 'x';
constexpr char ITEM_FOOD = 'F';
constexpr char ITEM_FURNISHING = 'f';
constexpr char ITEM_USEDIR = 'i';
constexpr char ITEM_PSEUDO = 'X';
constexpr char ITEM_IMMOVABLE = 'I';
constexpr char ITEM_BOOK = 'B';
constexpr char ITEM_SIGIL = 'S';
constexpr char ITEM_BELT = 'e';
constexpr char ITEM_GEM = 'G';

// Weapon types.
constexpr char W_GUNS = 'g';
constexpr char W_ENERGY = 'e';
constexpr char W_MELEE = 'm';
constexpr char W_UNARMED = 'u';
constexpr char W_THROWN = 't';
constexpr char W_MAGE = 'p';
constexpr char W_BOWS = 'b';
constexpr char W_NOTAWEAPON = 'x';

// Damage types.
constexpr char WD_MAGE = 'm';
constexpr char WD_BLUDGEONING = 'b';
constexpr char WD_SLASHING = 's';
constexpr char WD_PIERCING = 'p';
constexpr char WD_ENERGY = 'e';
constexpr char WD_GUN = 'g';

// Armour grades.
constexpr char A_LIGHT = 'l';
constexpr char A_MEDIUM = 'm';
constexpr char A_HEAVY = 'h';
constexpr char A_NA = 'a';
constexpr char A_UNARMOURED = 'u';

constexpr int ITEM_RECORD_SLOTS = 4096;
constexpr int MATERIAL_COUNT = 256;
constexpr int MATERIAL_LISTS = 7;
constexpr int PREFIX_SLOTS = 15;
constexpr int HEALTH_STATE_COUNT = 63;

// The name of health state n (0..62), "" outside.
const char* health_state_name(int n);

// The definition of one base code.
struct ItemRecord {
    int base = 0;
    char type = 0;
    char merchant = 'x';
    std::string name;
    std::string short_name;   // "" or "x": use the name
    std::string article;      // "": "a" or "an" from the full name
    int value = 0;
    int light = 0;
    float weight = 0;
    int parent = 0;
    bool named = false;
    char usability = 'n';
    int level_req = 0;
    int default_material = 0;
    char material_class = 'x';
    int sprite_row = -1;
    std::string description;
    // One flag per class, sized by the class table when the letters were
    // read. Empty means every class; a class beyond the end (the class table
    // grew after the record was made) may use the item too.
    std::vector<bool> classes;
    char weapon_type = 'x';
    char damage_type = 'b';
    int dice = 0;
    int sides = 0;
    int hands = 1;
    float speed = 2.5f;
    int ammo = 0;
    int weapon_skill = -1;
    char diet = 0;
    int nutrition = 300;
    float defence = 0;
    char grade = 'a';
    std::vector<int> effect_ids;
    std::vector<int> effect_values;

    ItemRecord(int base_code, const std::string& record_name, char record_type);
};

// The table of item definitions and the texts around them. One instance,
// `wl`. Nothing may keep an ItemRecord* or Card* across a reload.
class ItemData {
public:
    float avg_weapon_speed = 0.0f;
    std::array<std::vector<std::string>, MATERIAL_LISTS> material_names;
    std::vector<std::string> prefix_names;
    std::vector<std::string> short_prefix_names;
    std::array<std::unique_ptr<ItemRecord>, ITEM_RECORD_SLOTS> records;
    std::map<int, std::string> creature_names;
    std::vector<int> material_colours;
    std::map<std::string, Card> cards;

    ItemData();
    ItemData(const ItemData&) = delete;
    ItemData& operator=(const ItemData&) = delete;

    // Loading from the item files under base (the working folder when "").
    int reload(const std::string& base = "");
    int load(const std::string& base = "");
    void load_cards(const std::string& base = "");

    // Record access.
    const ItemRecord* get_record(const Item& i) const;
    ItemRecord* get_record(const Item& i);
    bool is_legit(const Item& i) const;
    bool check_class(const Item& i, int cls) const;
    Item get_parent_code(const Item& i) const;
    Item get_ammo_type(const Item& i) const;
    int get_sprite_index(const Item& i) const;

    // Letters.
    char get_type(const Item& i) const;
    char get_merch(const Item& i) const;
    char get_usability(const Item& i) const;
    char get_grade(const Item& i) const;
    std::string get_grade_name(const Item& i) const;
    char get_weapon_type(const Item& i) const;
    char get_weapon_damage_type(const Item& i) const;
    std::string get_wep_dmg_str(const Item& i) const;
    char get_diet_type(const Item& i) const;
    char get_material_class(const Item& i) const;

    // Predicates.
    bool is_weapon(const Item& i) const;
    bool is_shield(const Item& i) const;
    bool is_torso(const Item& i) const;
    bool is_hat(const Item& i) const;
    bool is_boots(const Item& i) const;
    bool is_gloves(const Item& i) const;
    bool is_belt(const Item& i) const;
    bool is_trousers(const Item& i) const;
    bool is_ring(const Item& i) const;
    bool is_amulet(const Item& i) const;
    bool is_sigil(const Item& i) const;
    bool is_gem(const Item& i) const;
    bool is_jewelry(const Item& i) const;
    bool is_armour(const Item& i) const;
    bool is_wearable(const Item& i) const;
    bool is_food(const Item& i) const;
    bool is_ranged(const Item& i) const;
    bool is_unarmoured(const Item& i) const;
    bool is_artifact(const Item& i) const;
    bool is_lesser_artifact(const Item& i) const;
    bool is_wooden(const Item& i) const;
    bool is_leather(const Item& i) const;
    bool is_cloth(const Item& i) const;
    bool is_metal(const Item& i) const;
    bool is_tool(const Item& i) const;
    bool is_material_class_b(const Item& i) const;
    bool lets_pass(const Item& i) const;
    bool is_named(const Item& i) const;
    bool is_stackable(const Item& i) const;
    bool is_metal_food(const Item& i) const;

    // Numbers.
    float get_weight(const Item& i) const;
    float get_speed(const Item& i) const;
    float get_avg_wep_speed() const { return avg_weapon_speed; }
    int get_no_hands(const Item& i) const;
    int get_no_dice(const Item& i) const;
    int get_no_sides(const Item& i) const;
    int get_light(const Item& i) const;
    int get_nutrition(const Item& i) const;
    int get_weapon_skill(const Item& i) const;
    std::string get_wep_skill_name(const Item& i) const;

    // Material and magic-property texts.
    std::string get_prefix_name(std::uint32_t prefix) const;
    std::string get_short_prefix_name(std::uint32_t prefix) const;
    std::string get_material_name(const Item& i) const;
    std::string get_short_material_name(const Item& i) const;
    std::string get_mag_prop(const Item& i) const;
    std::string get_short_mag_prop(const Item& i) const;
    std::string format_mag_prop(int kind, int value, char type) const;
    std::string get_scroll_name(const Item& i) const;
    int map_enchant(int n) const;

    // ---- Effects, defence, magic resistance, prices and requirements
    //      (data/item_effects.cpp) ----

    // Whether the item has the effect `kind` (numbered as to_mod); its
    // strength through `value` when given.
    bool get_effect(const Item& i, int kind, int* value = nullptr) const;
    bool has_effect(const Item& i, int kind, int value) const;
    bool is_enchanted(const Item& i) const;
    float get_ac(const Item& i) const;
    // With `mithril_counts`, mithril adds to the resistance as crystal does.
    int get_magic_resistance(const Item& i, bool mithril_counts) const;
    // With `silver_counts`, silver hits harder (1.5).
    float get_material_dmg_mult(const Item& i, bool silver_counts) const;
    int get_price(const Item& i) const;  // -1 without a record
    int get_buy_price(const Item& i) const;
    int get_sell_price(const Item& i) const;
    int req_level_skill(int kind, int value) const;
    int get_level_req(const Item& i) const;
    int get_min_id_skill(const Item& i) const;  // 0..100
    float get_stat_influence(const Item& i) const;

    // ---- Names (data/item_names.cpp) ----

    std::string get_name(const Item& i) const;
    std::string get_short_name(const Item& i) const;
    std::string get_article(const Item& i) const;
    std::string get_full_name(const Item& i, bool capitalise = false) const;
    // With `abbreviate`, a long name gives way to a shorter form.
    std::string get_med_name(const Item& i, bool abbreviate) const;
    std::string get_med_name_abbrev(const Item& i) const;
    std::string get_trophy_name(const Item& i) const;
    std::string get_spell_item_name(const Item& i) const;
    std::string make_tile_name(const Item& i) const;
    std::string get_recipe_name(const Item& recipe, bool medium) const;
    std::string get_description(const Item& i) const;

    // Cards.
    const Card* find_card(const std::string& name) const;

private:
    void clear_records();
    void load_materials(const std::string& base);
    void load_weapons(const std::string& base, TraceScope& trace);
    void load_wearables(const std::string& base, TraceScope& trace);
    void load_misc(const std::string& base, const char* file);
    void load_food(const std::string& base);
    void load_named(const std::string& base, TraceScope& trace);
    bool parent_chain_reaches(int parent_base, int base) const;
    void load_creature_names(const std::string& base);
    void store(std::unique_ptr<ItemRecord> r);
};

extern ItemData wl;
