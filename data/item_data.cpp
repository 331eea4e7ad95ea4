/*
 * Answers questions about an item from the record of its base code, and builds the names of its
 * material, magic property, skill and spell. The getters go through get_record and give a fallback
 * value when the base has no record. The tests on type, grade and material class call those
 * getters, so a special case handled there reaches them too. Some answers also draw on sc, spells
 * and common_cfg, which must be filled first.
 */
#include "data/item_data.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/config_file.h"
#include "core/text.h"
#include "data/skills_classes.h"
#include "data/spells.h"

namespace {

// The position is the health state's number, so the order must be kept. A list shorter than
// HEALTH_STATE_COUNT would end in null pointers, which health_state_name would hand out.
const char* const HEALTH_STATE_NAMES[HEALTH_STATE_COUNT] = {
    "poison", "sleep", "blindness", "charm", "paralysis", "confusion", "invisibility",
    "polymorph", "meditation", "disease", "floatation", "hexation", "hallucination", "hiding",
    "criminal", "peering", "bad breath", "asphyxiation", "slowing", "lycanthropy", "werewolf",
    "cleavage", "xray vision", "speed", "res sickness", "rage", "jailed", "gagged", "in stocks",
    "sickness", "truesight", "protection", "disarmament", "wounding", "quivering", "turning",
    "bandaging", "drunkenness", "just been ressed", "regeneration", "health", "mana", "power",
    "piloting", "passage", "mountedness", "flying", "trading", "fishing", "MR cleavage",
    "trap detection", "disappearance", "stoneform", "hamstringing", "infravision", "tipsyness",
    "sun protection", "transparency", "death warding", "greening", "browning",
    "mountainwalking", "super saiyan"};

// Indexed by the kind of magic property. The trailing blank parts the label from the amount that
// follows; format_mag_prop takes the names of kinds 2 to 4 from sc instead.
const char* const MAG_PROP_LABELS[16] = {
    "ordinary ", "AS/Damage ", "intelligence ", "strength ", "dexterity ", "vigour ",
    "nightvision ", "defense ", "", "leech mana ", "magic resistance ", "", "", "", "", ""};

// This compares the whole item, so code 0 with a custom text or an extra word does not count. The
// weapon getters treat a plain zero as the empty hand.
bool plain_zero(const Item& i) { return i == 0; }

std::string signed_amount(const std::string& label, int value) {
    // The wider type lets the lowest int be negated without overflow. Zero gets a plus sign, as in
    // "+0".
    long long v = value;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%c%lld", v < 0 ? '-' : '+', v < 0 ? -v : v);
    return label + buf;
}

}  // namespace

const char* health_state_name(int n) {
    if (n < 0 || n >= HEALTH_STATE_COUNT) return "";
    return HEALTH_STATE_NAMES[n];
}

ItemRecord::ItemRecord(int base_code, const std::string& record_name, char record_type)
    : base(base_code), type(record_type), name(record_name) {}

// The name lists get their full size at once, so get_material_name can index them by material
// number even before names have been read.
ItemData::ItemData()
    : prefix_names(PREFIX_SLOTS), short_prefix_names(PREFIX_SLOTS),
      material_colours(MATERIAL_COUNT, 0) {
    for (auto& list : material_names) list.assign(MATERIAL_COUNT, std::string());
}

// The base code is masked to 12 bits, so the index runs from 0 to 4095 and the table needs a slot
// for each. The result is null when the base has no record, and the table keeps ownership.
const ItemRecord* ItemData::get_record(const Item& i) const {
    return records[static_cast<std::size_t>(get_base_code(i))].get();
}

ItemRecord* ItemData::get_record(const Item& i) {
    return records[static_cast<std::size_t>(get_base_code(i))].get();
}

bool ItemData::is_legit(const Item& i) const {
    // A recipe is legit only when what it makes is; the chain of products
    // ends after a few steps, the bound only guards against surprises.
    Item cur = i;
    // Each product is cut from the two words of the one before. The second product's code has only
    // 12 bits left, and by the fourth both words are 0, which is not a recipe base.
    for (int step = 0; step < 8; ++step) {
        if (!get_record(cur)) return false;
        if (get_base_code(cur) != BASE_RECIPE) return true;
        cur = get_recipe_product(cur);
    }
    return false;
}

// The answer is no only when the record says so: a missing record, a class number out of range or
// a class list that is too short all allow the item.
bool ItemData::check_class(const Item& i, int cls) const {
    const ItemRecord* r = get_record(i);
    if (!r || cls < 0 || cls >= sc.max_classes()) return true;
    if (static_cast<std::size_t>(cls) >= r->classes.size()) return true;
    return r->classes[static_cast<std::size_t>(cls)];
}

// A parent comes back as a bare code without material, modifier or text, while an item without a
// parent comes back whole.
Item ItemData::get_parent_code(const Item& i) const {
    const ItemRecord* r = get_record(i);
    if (r && r->parent != 0) return Item(static_cast<std::uint32_t>(r->parent));
    return i;
}

Item ItemData::get_ammo_type(const Item& i) const {
    const ItemRecord* r = get_record(i);
    return r ? Item(static_cast<std::uint32_t>(r->ammo)) : Item(0);
}

int ItemData::get_sprite_index(const Item& i) const {
    if (plain_zero(i)) return -1;
    const ItemRecord* r = get_record(i);
    return r ? r->sprite_row : -1;
}

// On the spell item base the modifier is the spell number, and a spell that needs a direction or
// finds its own target overrides the type in the record. 0 means there is no record.
char ItemData::get_type(const Item& i) const {
    const ItemRecord* r = get_record(i);
    if (!r) return 0;
    if (get_base_code(i) == BASE_SPELL_ITEM) {
        int spell = get_modifier(i);
        if (spells.is_directional(spell) || spells.is_autotargeting(spell)) return ITEM_USEDIR;
    }
    return r->type;
}

char ItemData::get_merch(const Item& i) const {
    const ItemRecord* r = get_record(i);
    return r ? r->merchant : 0;
}

char ItemData::get_usability(const Item& i) const {
    const ItemRecord* r = get_record(i);
    return r ? r->usability : 'n';
}

// The fallback 'a' counts as unarmoured in is_unarmoured, while get_grade_name shows it as "N/A".
char ItemData::get_grade(const Item& i) const {
    const ItemRecord* r = get_record(i);
    return r ? r->grade : 'a';
}

std::string ItemData::get_grade_name(const Item& i) const {
    switch (get_grade(i)) {
        case 'h': return "heavy";
        case 'l': return "light";
        case 'm': return "medium";
        case 'u': return "unarmoured";
        default: return "N/A";
    }
}

// The empty hand and an unknown item differ here: the first is unarmed, the second 'x', for which
// get_weapon_skill reports no skill.
char ItemData::get_weapon_type(const Item& i) const {
    if (plain_zero(i)) return W_UNARMED;
    const ItemRecord* r = get_record(i);
    return r ? r->weapon_type : 'x';
}

char ItemData::get_weapon_damage_type(const Item& i) const {
    if (plain_zero(i)) return WD_BLUDGEONING;
    const ItemRecord* r = get_record(i);
    return r ? r->damage_type : 'b';
}

std::string ItemData::get_wep_dmg_str(const Item& i) const {
    switch (get_weapon_damage_type(i)) {
        case 'b': return "bludgeoning";
        case 'm': return "mage";
        case 'p': return "piercing";
        case 's': return "slashing";
        default: return "N/A";
    }
}

char ItemData::get_diet_type(const Item& i) const {
    // This base has a fixed diet whatever its record says, and is_food accepts it in the same way.
    if (get_base_code(i) == 266) return 'c';
    const ItemRecord* r = get_record(i);
    return r ? r->diet : 'n';
}

char ItemData::get_material_class(const Item& i) const {
    const ItemRecord* r = get_record(i);
    return r ? r->material_class : 0;
}

bool ItemData::is_weapon(const Item& i) const { return get_type(i) == 'W'; }
bool ItemData::is_shield(const Item& i) const { return get_type(i) == 's'; }
bool ItemData::is_torso(const Item& i) const { return get_type(i) == 'a'; }
bool ItemData::is_hat(const Item& i) const { return get_type(i) == 'h'; }
bool ItemData::is_boots(const Item& i) const { return get_type(i) == 'b'; }
bool ItemData::is_gloves(const Item& i) const { return get_type(i) == 'g'; }
bool ItemData::is_belt(const Item& i) const { return get_type(i) == 'e'; }
bool ItemData::is_trousers(const Item& i) const { return get_type(i) == 't'; }
bool ItemData::is_ring(const Item& i) const { return get_type(i) == 'r'; }
bool ItemData::is_amulet(const Item& i) const { return get_type(i) == 'm'; }
bool ItemData::is_sigil(const Item& i) const { return get_type(i) == 'S'; }
bool ItemData::is_gem(const Item& i) const { return get_type(i) == 'G'; }

bool ItemData::is_jewelry(const Item& i) const {
    char t = get_type(i);
    return t == 'm' || t == 'r';
}

bool ItemData::is_armour(const Item& i) const {
    char t = get_type(i);
    // strchr also finds the end mark of the string, so without the test for 0 an item with no
    // record would pass as armour.
    return t != 0 && std::strchr("sahbgte", t) != nullptr;
}

bool ItemData::is_wearable(const Item& i) const {
    char t = get_type(i);
    // These are the armour letters plus 'm' and 'r', the two that is_jewelry accepts.
    return t != 0 && std::strchr("abeghmrst", t) != nullptr;
}

bool ItemData::is_food(const Item& i) const {
    return get_type(i) == 'F' || get_base_code(i) == 266;
}

bool ItemData::is_ranged(const Item& i) const {
    char w = get_weapon_type(i);
    return w == 'b' || w == 'e' || w == 'g' || w == 't';
}

bool ItemData::is_unarmoured(const Item& i) const {
    char g = get_grade(i);
    return g == 'a' || g == 'u';
}

bool ItemData::is_artifact(const Item& i) const {
    int b = get_base_code(i);
    return b >= ARTIFACT_FIRST && b <= ARTIFACT_LAST;
}

// The lesser artifacts are the upper part of the artifact range, so is_artifact is true for them
// as well.
bool ItemData::is_lesser_artifact(const Item& i) const {
    int b = get_base_code(i);
    return b >= LESSER_ARTIFACT_FIRST && b <= ARTIFACT_LAST;
}

bool ItemData::is_wooden(const Item& i) const { return get_material_class(i) == 'w'; }
bool ItemData::is_leather(const Item& i) const { return get_material_class(i) == 'l'; }
bool ItemData::is_cloth(const Item& i) const { return get_material_class(i) == 'c'; }
bool ItemData::is_metal(const Item& i) const { return get_material_class(i) == 'm'; }
bool ItemData::is_tool(const Item& i) const { return get_material_class(i) == 't'; }
bool ItemData::is_material_class_b(const Item& i) const { return get_material_class(i) == 'b'; }

bool ItemData::lets_pass(const Item& i) const {
    int b = get_base_code(i);
    return b == 344 || b == 1353;
}

// A custom text is enough, even for a base without a record.
bool ItemData::is_named(const Item& i) const {
    if (!i.text.empty()) return true;
    const ItemRecord* r = get_record(i);
    return r && r->named;
}

bool ItemData::is_stackable(const Item&) const { return true; }

// Weapons and shields never qualify, and the material must be ordinary or one of the six metals
// listed by number. Rings and two fixed bases then pass at once. Other items need a grade besides
// 'a', and in ordinary material only light or heavy will do: a medium piece passes in copper (3)
// but not in material 0.
bool ItemData::is_metal_food(const Item& i) const {
    if (!get_record(i)) return false;
    int m = get_material(i);
    if (!(m == 0 || m == 3 || m == 6 || m == 7 || m == 8 || m == 14 || m == 16)) return false;
    char t = get_type(i);
    if (t == 'W' || t == 's') return false;
    int b = get_base_code(i);
    char g = get_grade(i);
    return t == 'r' || b == 275 || b == 280 || (g != 'a' && (m != 0 || g == 'l' || g == 'h'));
}

float ItemData::get_weight(const Item& i) const {
    const ItemRecord* r = get_record(i);
    if (!r) return 0.0f;
    // Material 3 is copper, which weighs four fifths of the record's weight, so 10 becomes 8.
    return get_material(i) == 3 ? r->weight * 0.8f : r->weight;
}

// The empty hand has its own speed, different from the fallback for an unknown item.
float ItemData::get_speed(const Item& i) const {
    if (plain_zero(i)) return 1.5f;
    const ItemRecord* r = get_record(i);
    return r ? r->speed : 2.5f;
}

int ItemData::get_no_hands(const Item& i) const {
    const ItemRecord* r = get_record(i);
    // A shield takes one hand whatever its record holds.
    if (!r || r->type == 's') return 1;
    return r->hands;
}

// Together with get_no_sides this gives 1d2 for the empty hand, for unknown items and for records
// that are not weapons.
int ItemData::get_no_dice(const Item& i) const {
    if (plain_zero(i)) return 1;
    const ItemRecord* r = get_record(i);
    return r && r->type == 'W' ? r->dice : 1;
}

int ItemData::get_no_sides(const Item& i) const {
    if (plain_zero(i)) return 2;
    const ItemRecord* r = get_record(i);
    return r && r->type == 'W' ? r->sides : 2;
}

int ItemData::get_light(const Item& i) const {
    const ItemRecord* r = get_record(i);
    return r ? r->light : -1;
}

int ItemData::get_nutrition(const Item& i) const {
    const ItemRecord* r = get_record(i);
    return r ? r->nutrition : 0;
}

// The empty hand and gloves use the unarmed skill number from the configuration, and -1 means no
// skill applies.
int ItemData::get_weapon_skill(const Item& i) const {
    if (plain_zero(i) || is_gloves(i)) return common_cfg.get_int("skill_SK_UNARMED");
    const ItemRecord* r = get_record(i);
    if (!r || get_weapon_type(i) == 'x') return -1;
    // The other skill number applies only while is_blessed holds, so a cursed item that merely
    // shows the blessed bit keeps the skill of its record.
    if (is_blessed(i) && r->weapon_skill == 2) return 36;
    return r->weapon_skill;
}

std::string ItemData::get_wep_skill_name(const Item& i) const {
    int s = get_weapon_skill(i);
    // The number may come from the configuration or a record, so it is checked against the skill
    // table before use.
    if (s < 0 || s >= sc.max_skills()) return "N/A";
    return sc.get_skillname(s);
}

// The prefix is the high nibble of extra1's low byte left in place, so it moves in steps of 16: 32
// is slot 2. Slots 1 to 12 can be named; 0 means no prefix.
std::string ItemData::get_prefix_name(std::uint32_t prefix) const {
    std::size_t n = prefix / 16;
    if (prefix < 16 || prefix > 192 || n >= prefix_names.size()) return "";
    return prefix_names[n];
}

std::string ItemData::get_short_prefix_name(std::uint32_t prefix) const {
    std::size_t n = prefix / 16;
    if (prefix < 16 || prefix > 192 || n >= short_prefix_names.size()) return "";
    return short_prefix_names[n];
}

std::string ItemData::get_material_name(const Item& i) const {
    std::string prefix = get_prefix_name(i.get_material_prefix());
    int m = get_material(i);
    // An artifact's default material comes from the data files: anything
    // outside the 256 entries names no material.
    if (m <= 0 || m >= MATERIAL_COUNT) return prefix;
    std::size_t idx = static_cast<std::size_t>(m);
    // An artifact is sorted by the type and material class of its parent, but the material number
    // still comes from the artifact itself.
    Item t = is_artifact(i) ? get_parent_code(i) : i;
    auto entry = [&](int list) -> const std::string& { return material_names[list][idx]; };
    // List 0 holds the general names and lists 1 to 6 special ones for a category. The first
    // category that fits and has an entry for this material wins, so a wooden shield tries list 2,
    // then list 3, and falls back to list 0.
    int list = 0;
    if ((get_type(t) == 'W' || get_material_class(t) == 't') && !entry(1).empty()) list = 1;
    else if (is_armour(t) && !entry(2).empty()) list = 2;
    else if (is_wooden(t) && !entry(3).empty()) list = 3;
    else if (is_cloth(t) && !entry(4).empty()) list = 4;
    else if (is_leather(t) && !entry(5).empty()) list = 5;
    else if (is_food(t) && !entry(6).empty()) list = 6;
    const std::string& name = entry(list);
    if (!prefix.empty() && !name.empty()) return prefix + " " + name;
    return prefix + name;
}

// A name of up to four bytes is kept and a longer one is cut, so "copper" becomes "copp". With a
// prefix, the short prefix name is joined to the short name of the plain material. The copy has
// its prefix cleared, so the call to itself goes only one level deep.
std::string ItemData::get_short_material_name(const Item& i) const {
    std::string n = get_material_name(i);
    if (n.size() <= 4) return n;
    if (i.get_material_prefix() != 0) {
        Item plain(i);
        plain.clear_material_prefix();
        return get_short_prefix_name(i.get_material_prefix()) + " " +
               get_short_material_name(plain);
    }
    return n.substr(0, 4);
}

// A weapon bonus on a weapon and an armour bonus on armour add no words, and neither do the kinds
// that fall to the default. The phrases end in a blank so that more text can follow, but
// "ordinary" does not.
std::string ItemData::get_mag_prop(const Item& i) const {
    int k = get_to_mod(i);
    switch (k) {
        case 0: return "ordinary";
        case 1: return get_type(i) == 'W' ? "" : "of attack ";
        case 2:
        case 3:
        case 4: return "of " + sc.get_stat_name(to_mod_stat(k)) + " ";
        case 5: return "of vigour ";
        case 6: return "of nightvision ";
        case 7: return is_armour(i) ? "" : "of defense ";
        case 9: return "of leeching ";
        case 10: return "of magic resistance ";
        default: return "";
    }
}

// Unlike the long form, the ordinary kind gives an empty string here.
std::string ItemData::get_short_mag_prop(const Item& i) const {
    int k = get_to_mod(i);
    switch (k) {
        case 1: return get_type(i) == 'W' ? "" : "atk";
        case 2:
        case 3:
        case 4: return sc.get_stat_name(to_mod_stat(k)).substr(0, 3);
        case 5: return "vig";
        case 6: return "NV";
        case 7: return is_armour(i) ? "" : "def";
        case 9: return "lch";
        case 10: return "MR";
        default: return "";
    }
}

// What value means depends on the kind: a spell number for 8, a health state number for 12 and 14,
// and otherwise a signed amount. Kind 5 with 3 gives "vigour +3", and with 0 just the label. A
// negative kind has no label, so only the amount is left.
std::string ItemData::format_mag_prop(int kind, int value, char type) const {
    std::string label;
    if (kind >= 0) {
        // Only the low four bits matter, so kind 21 is treated as kind 5.
        int k = kind % 16;
        if (k == 1 && type == 's') return signed_amount("AS ", value);
        if (k == 8) return "Ench: " + spells.get_full_spell_name(value, false);
        if (k == 12 || k == 14) return std::string(k == 12 ? "+" : ">") + health_state_name(value);
        if (k >= 2 && k <= 4)
            label = sc.get_stat_name(to_mod_stat(k)) + " ";
        else
            label = MAG_PROP_LABELS[k];
    }
    return value != 0 ? signed_amount(label, value) : label;
}

std::string ItemData::get_scroll_name(const Item& i) const {
    const ItemRecord* r = get_record(i);
    if (!r) return "";
    // The modifier bits are read as the spell number, as get_type does for the spell item base.
    return r->name + " (" + spells.get_full_spell_name(get_modifier(i), false) + ")";
}

// The configuration can replace a number through a key such as "enchant_5", whose value is
// hexadecimal. A value of 0 means there is no replacement, so a number cannot be mapped to 0.
int ItemData::map_enchant(int n) const {
    char key[32];
    std::snprintf(key, sizeof key, "enchant_%d", n);
    std::uint32_t v = common_cfg.get_hex(key);
    return v == 0 ? n : static_cast<int>(v);
}

// The name must match the trimmed name from the file exactly. The pointer leads into the map and
// holds only until load_cards runs again; null means there is no such card.
const Card* ItemData::find_card(const std::string& name) const {
    auto it = cards.find(name);
    return it == cards.end() ? nullptr : &it->second;
}
