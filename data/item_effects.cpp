// What an item's record and code word add up to: its effects, defence,
// magic resistance, damage factor, prices and the levels and skills it asks
// for.
#include <math.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/config_file.h"
#include "core/trace.h"
#include "data/item_data.h"
#include "data/skills_classes.h"
#include "data/spells.h"

namespace {

// An artifact's price is summed from prices of items made from its parent;
// a data file can make a parent chain that leads back to the artifact. Past
// this depth the chain is taken as worth nothing.
constexpr int MAX_PRICE_DEPTH = 8;
// Counts the artifact prices being worked out inside one another on this thread; get_price raises
// it before pricing the parent items and lowers it afterwards.
thread_local int price_depth = 0;

// Adds in 64 bits and stops at the int limits, so INT_MAX plus 1 stays INT_MAX and a later cast to
// int loses nothing.
std::int64_t add_saturated(std::int64_t sum, std::int64_t value) {
    const std::int64_t r = sum + value;  // both stay far inside 64 bits
    if (r > INT_MAX) return INT_MAX;
    if (r < INT_MIN) return INT_MIN;
    return r;
}

// Truncates towards zero like a cast, but NaN reads as 0 and values beyond
// the int range stop at its ends: data files and settings can hold any real.
int real_to_int(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return INT_MAX;
    if (x <= -2147483648.0) return INT_MIN;
    return static_cast<int>(x);
}

// The powers of these rules are taken in single precision.
double power(float x, float y) { return ::powf(x, y); }

// get_price handles these bases before it looks for a record, so they have a price even without
// one.
bool is_spell_item_base(int base) { return base == 286 || base == 1295 || base == 1309 || base == 1462; }

bool is_weapon_or_gloves_type(char type) { return type == ITEM_WEAPON || type == ITEM_GLOVES; }

// The trace lines name the item; the name is built only when they are written.
bool tracing() { return trace_enabled && !trace_file_name.empty(); }

float multiplier_setting() { return common_cfg.get_float("level_req_multiplier"); }

}  // namespace

// Gathers the strength from an artifact's record entries, then from the code word's own modifier,
// then from the extra weapon bonus. The result tells whether the effect is present, even at
// strength 0; value receives 0 when it is absent.
bool ItemData::get_effect(const Item& i, int kind, int* value) const {
    std::int64_t v = 0;
    bool has = false;
    const int base = get_base_code(i);
    const int to_mod = get_to_mod(i);
    const int modifier = get_modifier(i);

    if (base >= ARTIFACT_FIRST) {
        if (const ItemRecord* r = get_record(i)) {
            // Ids and values are parallel lists; an entry without its partner is ignored.
            const std::size_t n = std::min(r->effect_ids.size(), r->effect_values.size());
            for (std::size_t k = 0; k < n; ++k) {
                if (r->effect_ids[k] != kind) continue;
                // These kinds are not added up: the last matching entry wins. Entries of 3 and 7
                // give 7 here, but 10 for the other kinds.
                if (kind == MP_ENCHANTED || kind == MP_HEALTH_STATUS || kind == MP_INFLICT_STATUS)
                    v = r->effect_values[k];
                else
                    v = add_saturated(v, r->effect_values[k]);
                has = true;
            }
        }
    }
    if (to_mod == kind) {
        // The modifier of an enchanted item is an index that map_enchant translates, so it
        // replaces the record's value instead of adding to it.
        if (kind == MP_ENCHANTED)
            v = map_enchant(modifier);
        else
            v = add_saturated(v, modifier);
        has = true;
    }
    if (kind == MP_WEAPON_BONUS) {
        // Enchanted and leeching weapons and gloves also hit harder.
        if (is_weapon_or_gloves_type(get_type(i))) {
            if (to_mod == MP_ENCHANTED) {
                v = add_saturated(v, 5);
                has = true;
            } else if (to_mod == MP_LEECHING) {
                v = add_saturated(v, modifier + 3);
                has = true;
            }
        }
        // The cap covers the sum of all sources: a record bonus of 7 on a leeching weapon with
        // modifier 2 makes 7 + 5 = 12 and is cut to 10.
        if (v > 10) v = 10;
    }
    if (value) *value = static_cast<int>(v);
    return has;
}

// Asks for an exact strength, not a minimum. An artifact matches on a single entry as well as on
// the total from get_effect, so weapon bonus entries of 2 and 3 match 2, 3 and 5.
bool ItemData::has_effect(const Item& i, int kind, int value) const {
    TraceScope scope("itemdata::has_effect");
    if (get_base_code(i) >= ARTIFACT_FIRST) {
        if (const ItemRecord* r = get_record(i)) {
            const std::size_t n = std::min(r->effect_ids.size(), r->effect_values.size());
            for (std::size_t k = 0; k < n; ++k) {
                if (r->effect_ids[k] == kind && r->effect_values[k] == value) {
                    if (tracing())
                        TraceScope::log(scope, "artifact %s has effect %d %d", get_name(i).c_str(), kind, value);
                    return true;
                }
            }
        }
    }
    int v = 0;
    if (get_effect(i, kind, &v) && v == value) {
        if (tracing()) TraceScope::log(scope, "get effect match %s %d %d", get_name(i).c_str(), kind, value);
        return true;
    }
    return false;
}

bool ItemData::is_enchanted(const Item& i) const {
    const int base = get_base_code(i);
    // These bases never count as enchanted, whatever modifier their code carries.
    if (base == 1333 || base == 1334 || base == 1349 || base == 1487 || base == BASE_RECIPE) return false;
    if (get_usability(i) == 'r') return false;
    // Only presence is asked for, so an effect of strength 0 or below counts too.
    for (int kind = 1; kind <= 14; ++kind)
        if (get_effect(i, kind)) return true;
    return false;
}

float ItemData::get_ac(const Item& i) const {
    if (i == 0) return 0.0f;
    const ItemRecord* r = get_record(i);
    if (!r) return 0.0f;
    int bonus = 0;
    get_effect(i, MP_ARMOUR_BONUS, &bonus);

    const int material = get_material(i);
    const bool leather = is_leather(i);
    float factor = 1.0f;
    // The leather cases must come before the plain ones for the same metal, or copper and steel on
    // leather would get the lower factor.
    if (material == MAT_BLACKROCK || material == MAT_MITHRIL)
        factor = 1.25f;
    else if (material == MAT_COPPER && leather)
        factor = 1.2f;
    else if (material == MAT_COPPER || material == MAT_GOLD)
        factor = 1.1f;
    else if (material == MAT_STEEL && leather)
        factor = 1.3f;
    else if (material == MAT_STEEL)
        factor = 1.15f;
    else if (material == MAT_ADAMANTIUM)
        factor = 1.5f;

    // The bonus is scaled along with the base defence: 4 with a bonus of 2 in steel that is not
    // leather gives 6 * 1.15 = 6.9.
    float defence = (r->defence + static_cast<float>(bonus)) * factor;
    if (is_cursed(i)) defence = -defence;
    // Added after the curse has turned the sign, so the prefix helps a cursed piece as well: -6.9
    // becomes -4.9.
    if (i.get_material_prefix() != 0 && r->type != ITEM_WEAPON) defence += 2.0f;
    return defence;
}

// Sums points from the effect, the armour grade, the material prefix and the material. A heavy
// torso of crystal with effect 1, armour bonus 2 and prefix 20 gets 20 + 30 + 20 + 30 = 100.
int ItemData::get_magic_resistance(const Item& i, bool mithril_counts) const {
    if (i == 0) return 0;
    const ItemRecord* r = get_record(i);
    if (!r) return 0;
    int effect = 0;
    get_effect(i, MP_MAGIC_RESISTANCE, &effect);
    std::int64_t m = 20 * static_cast<std::int64_t>(effect);

    const char type = get_type(i);
    const bool head_or_torso = type == ITEM_HAT || type == ITEM_TORSO;
    // Grade pays by the body part covered; types not named in a case, shields among them, gain
    // nothing from it.
    switch (get_grade(i)) {
    case A_HEAVY:
        if (head_or_torso) m += 30;
        else if (type == ITEM_GLOVES || type == ITEM_BOOTS) m += 10;
        else if (type == ITEM_TROUSERS) m += 20;
        break;
    case A_MEDIUM:
        if (head_or_torso) m += 20;
        else if (type == ITEM_TROUSERS) m += 10;
        break;
    case A_LIGHT:
        if (head_or_torso) m += 10;
        break;
    default:
        break;
    }
    const std::uint32_t prefix = i.get_material_prefix();
    if (prefix >= 16 && prefix <= 64 && type != ITEM_WEAPON) m += 20;

    const int material = get_material(i);
    if (material == MAT_CRYSTAL || (material == MAT_MITHRIL && mithril_counts)) {
        int armour = 0;
        get_effect(i, MP_ARMOUR_BONUS, &armour);
        // The added 1 gives crystal 10 points even without an armour bonus.
        m += 10 * (static_cast<std::int64_t>(armour) + 1);
    }
    // The sum was kept in 64 bits, so this brings it back into the int range before the cast.
    return static_cast<int>(add_saturated(0, m));
}

float ItemData::get_material_dmg_mult(const Item& i, bool silver_counts) const {
    float factor = 1.0f;
    switch (get_material(i)) {
    case MAT_COPPER: factor = 1.1f; break;
    case MAT_SILVER: factor = silver_counts ? 1.5f : 1.0f; break;
    case MAT_BLACKROCK: factor = 1.2f; break;
    case MAT_ADAMANTIUM:
    case MAT_MITHRIL: factor = 1.25f; break;
    case MAT_ADDLED: factor = 1.15f; break;
    default: break;
    }
    // The prefix factor multiplies the material's own: mithril gives 1.25 * 1.1 = 1.375 with
    // prefix 16 and 1.25 * 1.2 = 1.5 with prefix 17.
    const std::uint32_t prefix = i.get_material_prefix();
    if (prefix == 0) return factor;
    if (prefix == 16 || prefix == 80 || prefix == 144) return factor * 1.1f;
    return factor * 1.2f;
}

int ItemData::get_price(const Item& i) const {
    const int base = get_base_code(i);
    if (is_spell_item_base(base)) {
        // The price rises with the circle of the spell in the modifier: circle 4 gives 25 * 4^1.8,
        // cut to 303, and so 403.
        const int circle = spells.get_circle(get_modifier(i));
        // A negative circle has no real power: such a spell item costs the
        // base price, as does one whose price falls below 1.
        const double t = real_to_int(25.0 * power(static_cast<float>(circle), 1.8f));
        const int price = real_to_int(100.0 + t);
        return price < 1 ? 100 : price;
    }
    const ItemRecord* r = get_record(i);
    if (!r) return -1;
    double v = r->value;

    // An identified artifact costs the sum of its effects, each priced as a parent item of the
    // same material carrying that one effect. Its record value is not used, and without effects it
    // is worth 0. An unidentified artifact goes on to the plain record value below.
    if (is_artifact(i) && !is_unidentified(i)) {
        if (price_depth >= MAX_PRICE_DEPTH) return 0;
        ++price_depth;
        const int parent_base = get_base_code(get_parent_code(i));
        const int material = get_material(i);
        std::int64_t sum = 0;
        const std::size_t n = std::min(r->effect_ids.size(), r->effect_values.size());
        for (std::size_t k = 0; k < n; ++k)
            sum = add_saturated(sum, get_price(make_code(parent_base, material, r->effect_ids[k],
                                                         r->effect_values[k])));
        // Must balance the increment above; a return added between the two would leave the depth
        // raised for later calls on this thread.
        --price_depth;
        return static_cast<int>(sum);
    }

    // A worthless item stays worthless; otherwise the fixed sums below, such as those for magic
    // resistance, would give it a price.
    if (v == 0.0) return 0;
    // Returning here keeps the price from revealing the modifier or counting the material.
    if (is_unidentified(i)) return r->value;

    const int to_mod = get_to_mod(i);
    const float m = static_cast<float>(get_modifier(i));
    // Bonuses that multiply by v grow with the item's value, the others add a flat amount. Value
    // 100 with weapon bonus 1 becomes 100 + 60 = 160, and material 1 then raises it to 192.
    switch (to_mod) {
    case MP_WEAPON_BONUS:
    case MP_ARMOUR_BONUS: v += power(m, 1.2f) * v * 0.6; break;
    case MP_LEECHING: v += power(m + 3.0f, 1.2f) * v * 0.8; break;
    case MP_MAGIC_RESISTANCE: v += power(m, 1.3f) * 666.0; break;
    case MP_VIGOUR: v += m * 177.0; break;
    case MP_INT_BONUS:
    case MP_STR_BONUS:
    case MP_DEX_BONUS: v += m * 90.0; break;
    case MP_NIGHTVISION: v += power(m, 1.7f) * 400.0; break;
    default: break;
    }

    double f = 1.0;
    switch (get_material(i)) {
    case 1: case 2: case 7: case 8: case 10: f = 1.2; break;
    case 3: case 6: f = 1.1; break;
    case 9: case 13: f = 1.5; break;
    case 11: case 14: f = 1.8; break;
    case 12: case 17: case 18: case 20: f = 1.4; break;
    default: break;
    }
    if (to_mod == MP_ENCHANTED) {
        const int circle = spells.get_circle(map_enchant(get_modifier(i)));
        // Circle 3 in a material without a factor multiplies the price by 45; a negative circle
        // leaves the material factor alone.
        if (circle >= 0) f = f * 15.0 * circle;
    }
    // Circle 0 brings f to 0, and this test then leaves the price unscaled instead of wiping it
    // out.
    if (f > 1.0) v *= f;
    return real_to_int(v);
}

int ItemData::get_buy_price(const Item& i) const { return get_price(i); }

int ItemData::get_sell_price(const Item& i) const {
    const int p = get_price(i);
    // Passes on -1, so callers can still tell a missing record from an item worth nothing.
    if (p == -1 || p == 0) return p;
    // Integer division rounds down: a price of 250 pays 25, or 12 when cursed, and a price below
    // 10 pays nothing.
    const int paid = is_cursed(i) ? p / 20 : p / 10;
    return paid < 0 ? 0 : paid;
}

int ItemData::req_level_skill(int kind, int value) const {
    // Widened so that the products below cannot overflow for a large value from a data file.
    const std::int64_t w = value;
    double a = 1;
    switch (kind) {
    case MP_WEAPON_BONUS: a = static_cast<double>(14 * w - 9); break;
    case MP_INT_BONUS:
    case MP_STR_BONUS:
    case MP_DEX_BONUS:
    case MP_VIGOUR:
        // Low values come out negative and are raised to 1 further down: value 1 gives 11 - 42 =
        // -31, while value 10 gives 69 - 42 = 27.
        a = real_to_int(11.0 * power(static_cast<float>(value), 0.8f)) - 42.0;
        break;
    case MP_NIGHTVISION:
    case MP_MAGIC_RESISTANCE: {
        const float fw = static_cast<float>(value);
        a = real_to_int(fw * fw * fw);
        break;
    }
    case MP_ARMOUR_BONUS: a = static_cast<double>(17 * w - 12); break;
    case MP_ENCHANTED: {
        const std::int64_t c = spells.get_circle(value);
        const double floor_level = req_level_skill(MP_WEAPON_BONUS, 5);
        // With a multiplier of 1 the floor is 14 * 5 - 9 = 61. Circle 3 gives 12 + 46 = 58 and is
        // lifted to 61; circle 4 gives 17 + 46 = 63 and stands.
        a = static_cast<double>(30 * c / 7 + 46);
        if (a < floor_level) a = floor_level;
        break;
    }
    case MP_LEECHING: a = static_cast<double>(15 * w + 33); break;
    default: break;
    }
    // Applied before the multiplier, so a setting below 1 can still bring the result to 0.
    if (a < 1) a = 1;
    return real_to_int(a * multiplier_setting());
}

int ItemData::get_level_req(const Item& i) const {
    const int base = get_base_code(i);
    if (base == BASE_TROPHY || base == 1333 || base == 1334 || base == 1461 || base == 1487) return 0;
    if (base == BASE_TOME) return spells.get_lvl(get_modifier(i));
    const ItemRecord* r = get_record(i);
    if (!r) return 0;
    // A positive level in the record overrides anything the effects would ask for.
    if (r->level_req > 0) return r->level_req;

    const std::size_t n = std::min(r->effect_ids.size(), r->effect_values.size());
    const bool artifact = is_artifact(i);
    if (artifact && n == 0) return 1;

    const bool weapon_or_gloves = is_weapon_or_gloves_type(get_type(i));
    int best = 1;
    // The hardest single effect decides; levels are not added up. Kinds not handled here stay at 0
    // and lose to the starting 1, as does an enchantment on anything but weapons and gloves.
    auto consider = [&](int kind, int value) {
        int level = 0;
        if ((kind >= 1 && kind <= 7) || kind == MP_LEECHING || kind == MP_MAGIC_RESISTANCE)
            level = req_level_skill(kind, value);
        else if (kind == MP_ENCHANTED && weapon_or_gloves)
            level = req_level_skill(kind, map_enchant(value));
        if (level > best) best = level;
    };
    if (artifact) {
        for (std::size_t k = 0; k < n; ++k) consider(r->effect_ids[k], r->effect_values[k]);
    } else {
        // Other items are judged by their code's modifier alone, not by effects listed in the
        // record.
        consider(get_to_mod(i), get_modifier(i));
    }
    return best;
}

int ItemData::get_min_id_skill(const Item& i) const {
    if (is_artifact(i)) return 90;
    const double m = get_modifier(i);
    double skill = 0;
    // A weapon bonus of 4 asks for 50 - 3 = 47, and a bonus of 1 for 9.5, cut to 9. Modifiers
    // without a case ask for nothing.
    switch (get_to_mod(i)) {
    case MP_WEAPON_BONUS:
    case MP_ARMOUR_BONUS: skill = 100 * m * 0.125 - 3; break;
    case MP_INT_BONUS:
    case MP_STR_BONUS:
    case MP_DEX_BONUS: skill = 100 * m * 0.03125; break;
    case MP_VIGOUR: skill = 100 * m / 15; break;
    case MP_NIGHTVISION:
    case MP_MAGIC_RESISTANCE: skill = 100 * m / 5; break;
    case MP_ENCHANTED: skill = 20.0 * spells.get_circle(get_modifier(i)) + 25; break;
    case MP_LEECHING: skill = 20 * m + 25; break;
    default: break;
    }
    // The skill is a percentage: a weak bonus (or a negative circle) cannot
    // ask for less than none.
    if (skill > 100) skill = 100;
    if (skill < 0) skill = 0;
    return static_cast<int>(skill);
}

float ItemData::get_stat_influence(const Item& i) const {
    const int skill = get_weapon_skill(i);
    // Without a weapon skill there is no name to build a setting key from, so a fixed share is
    // used.
    if (skill == -1) return 0.7f;
    return common_cfg.get_float("si_" + sc.get_skillname(skill));
}
