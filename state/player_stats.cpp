// The player's effective stats, sight, light and damage figures.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/config_file.h"
#include "core/trace.h"
#include "data/buffs.h"
#include "data/item_data.h"
#include "data/skills_classes.h"
#include "state/player.h"
#include "state/session_globals.h"
#include "state/truncate.h"

namespace {

// Buff kinds of the stats and of sight.
constexpr int BUFF_INTEL = 0;
constexpr int BUFF_DEX = 1;
constexpr int BUFF_STR = 2;
constexpr int BUFF_SIGHT = 10;
constexpr int BUFF_SI_CAP = 36;  // caps the strength share of the damage

constexpr int STAT_INTELLIGENCE = 3;  // governing stat number of casting skills
constexpr int PREFIX_STAT_BONUS = 5;

// Food below 0 weakens the stats down to half at -100.
float hunger_factor(int h) {
    if (h > 0) return 1.0f;
    // Hunger -40 gives 60 / 200 + 0.5 = 0.8. At 0 the formula yields 1, so it joins the well-fed
    // case without a jump.
    int x = std::max(h, -100);
    return (x + 100) / 200.0f + 0.5f;
}

// What distinguishes one stat from another in stat_bonus(): the buff that raises it, the magic
// property that modifies it and the material prefixes that each add PREFIX_STAT_BONUS.
struct StatRule {
    int buff_kind;
    int magic_property;
    unsigned prefix_codes[3];
};

constexpr StatRule STR_RULE = {BUFF_STR, MP_STR_BONUS, {32, 96, 160}};
constexpr StatRule DEX_RULE = {BUFF_DEX, MP_DEX_BONUS, {48, 112, 176}};
constexpr StatRule INTEL_RULE = {BUFF_INTEL, MP_INT_BONUS, {64, 128, 192}};

}  // namespace

// Returns the value parse_status() stored; ac_bonus is not added here.
float Player::get_ac() const {
    TraceScope ts("get ac", false);
    return ac;
}

namespace {

// The 14 worn items in the order every walk over them uses.
template <typename F>
void for_worn(const Player& p, F f) {
    // The ammunition is left out, so it adds nothing to magic modifiers or light.
    const Item* worn[] = {&p.weapon, &p.armour, &p.shield, &p.boots,  &p.gloves,
                          &p.hat,    &p.trousers, &p.ring1, &p.ring2, &p.amulet,
                          &p.belt,   &p.sigil1, &p.sigil2, &p.sigil3};
    for (const Item* i : worn) f(*i);
}

// The worn items whose material prefix counts: everything but the weapon,
// and the shield only while it is not a second weapon.
template <typename F>
void for_prefixed(const Player& p, F f) {
    const Item* worn[] = {&p.hat,   &p.armour, &p.trousers, &p.boots, &p.gloves,
                          &p.amulet, &p.belt,  &p.ring1,    &p.ring2, &p.sigil1,
                          &p.sigil2, &p.sigil3};
    for (const Item* i : worn) f(*i);
    if (!wl.is_weapon(p.shield)) f(p.shield);
}

// Gathers what is added to a stat on top of its base value. Only the race share and the buff
// depend on the stored value; magic, the member bonus and the prefixes are flat amounts.
int stat_bonus(const Player& p, float stored, int race_factor, const StatRule& rule,
               int member_bonus) {
    double sum = 0.0;
    // A factor of 100 is neutral: a stored 50 with factor 120 adds 10, and with factor 80 takes 10
    // away.
    if (p.race_info) sum += (race_factor - 100.0) * stored / 100.0;
    sum += g_buffs.get_bonus(p.buffs, rule.buff_kind, stored);
    // The magic modifier walks all 14 worn items, weapon included, while the prefixes below come
    // from the narrower for_prefixed() set.
    sum += p.get_magic_modifier(rule.magic_property);
    sum += member_bonus;
    for_prefixed(p, [&](const Item& i) {
        unsigned prefix = i.get_material_prefix();
        if (prefix == rule.prefix_codes[0] || prefix == rule.prefix_codes[1] ||
            prefix == rule.prefix_codes[2])
            sum += PREFIX_STAT_BONUS;
    });
    // Rounds to the nearest whole number with halves going up: 7.5 becomes 8 and -2.5 becomes -2.
    return trunc_int(std::floor(sum + 0.5));
}

// Disease and hunger shrink only the base value, and the bonus is added afterwards in full. A base
// of 80, diseased and at hunger -100, falls to 20; a bonus of 10 then makes it 30.
int unscaled(const Player& p, float f, int bonus) {
    if (p.is_active(HN_DISEASED)) f *= 0.5f;
    f *= hunger_factor(p.hunger);
    return trunc_int(static_cast<double>(f) + bonus);
}

// The input is already truncated to a whole number, so fractions of a stat are lost before the
// multiplication by STAT_VALUE.
int scaled(int unscaled_value) { return trunc_int(STAT_VALUE * static_cast<double>(unscaled_value)); }

}  // namespace

int Player::get_str_bonus() const {
    // The 100 only stands in when there is no race_info; stat_bonus() then skips the race share
    // altogether.
    return stat_bonus(*this, str, race_info ? race_info->strength_factor : 100, STR_RULE,
                      str_bonus);
}

int Player::get_dex_bonus() const {
    return stat_bonus(*this, dex, race_info ? race_info->dexterity_factor : 100, DEX_RULE,
                      dex_bonus);
}

int Player::get_intel_bonus() const {
    return stat_bonus(*this, intel, race_info ? race_info->intelligence_factor : 100,
                      INTEL_RULE, intel_bonus);
}

int Player::get_unscaled_str() const { return unscaled(*this, get_float_str(), get_str_bonus()); }
int Player::get_unscaled_dex() const { return unscaled(*this, get_float_dex(), get_dex_bonus()); }
int Player::get_unscaled_intel() const {
    return unscaled(*this, get_float_intel(), get_intel_bonus());
}

int Player::get_str() const { return scaled(get_unscaled_str()); }
int Player::get_dex() const { return scaled(get_unscaled_dex()); }
int Player::get_intel() const { return scaled(get_unscaled_intel()); }

// Adds up one magic property over the worn items. The sum is kept in a long long and clamped at
// the end, so large values cannot overflow on the way.
int Player::get_magic_modifier(int property) const {
    long long sum = 0;
    for_worn(*this, [&](const Item& i) {
        int v = 0;
        if (i == 0 || !wl.get_effect(i, property, &v)) return;
        // A curse turns a gain into a loss of the same size, so +5 counts as -5; a value that is
        // already negative stays as it is.
        sum += is_cursed(i) && v > 0 ? -v : v;
    });
    return clamp_int(sum);
}

bool Player::check_mag_prop(int property) const {
    bool found = false;
    for_worn(*this, [&](const Item& i) {
        if (get_to_mod(i) == property) found = true;
    });
    return found;
}

// One point for each item whose prefix lies in the range. The range includes some of the codes in
// the stat rules, so an item with prefix 160 adds to strength as well.
int Player::get_item_nightvision() const {
    int n = 0;
    for_prefixed(*this, [&](const Item& i) {
        unsigned prefix = i.get_material_prefix();
        if (prefix >= 144 && prefix <= 192) ++n;
    });
    return n;
}

int Player::get_item_vigour() const {
    int n = 0;
    for_prefixed(*this, [&](const Item& i) {
        unsigned prefix = i.get_material_prefix();
        if (prefix >= 80 && prefix <= 128) ++n;
    });
    // Every matching item is worth three points, so two of them give 6.
    return 3 * n;
}

// Starts from the light value parse_stats() read and adds one for each worn item of gold, the
// weapon included.
int Player::get_light() const {
    int n = light;
    for_worn(*this, [&](const Item& i) {
        if (get_material(i) == MAT_GOLD) ++n;
    });
    return n;
}

int Player::get_sight() const {
    // The dead and werewolves see a fixed distance that no item, light or buff changes.
    if (hp < 1 || is_active(HN_WEREWOLF_FORM)) return 5;
    long long s = static_cast<long long>(sight) + get_magic_modifier(MP_NIGHTVISION) +
                  get_item_nightvision() + sight_bonus + get_light();
    // The sum is clamped before the buff is worked out, because the buff takes the finished sight
    // as its base.
    int si = clamp_int(s);
    return clamp_int(static_cast<long long>(si) +
                     g_buffs.get_bonus(buffs, BUFF_SIGHT, static_cast<double>(si)));
}

// The checks run from the strongest state to the weakest: hexed, then polymorphed, then werewolf,
// then the weapon. A weapon of type 'u' rolls a single die, whose sides get_dmg_sides() takes from
// the unarmed skill.
int Player::get_dmg_dice() const {
    if (is_active(HN_HEXED)) return 1;
    if (is_active(HN_POLYMORPHED)) return form_dmg_dice;
    if (is_active(HN_WEREWOLF_FORM)) return 6;
    if (wl.get_weapon_type(weapon) != 'u') return wl.get_no_dice(weapon);
    return 1;
}

int Player::get_dmg_sides() const {
    if (is_active(HN_HEXED)) return 2;
    if (is_active(HN_POLYMORPHED)) return form_dmg_sides;
    if (weapon == 0 && is_active(HN_WEREWOLF_FORM)) return 6;
    if (wl.get_weapon_type(weapon) != 'u') return wl.get_no_sides(weapon);
    float s = get_skill(common_cfg.get_int("skill_SK_UNARMED"));
    // The die gains a side for every 16 points of skill: skill 0 gives 1 side and skill 100 gives
    // 7.
    return clamp_int(1LL + trunc_int(s / 16.0));
}

// Both hands must qualify: each is empty or holds type 'u', and the second hand may also hold
// something that counts as unarmoured.
bool Player::fists_or_fist_weapons() const {
    bool fists = weapon == 0 || wl.get_weapon_type(weapon) == 'u';
    bool free_hand = shield == 0 || wl.get_weapon_type(shield) == 'u' || wl.is_unarmoured(shield);
    return fists && free_hand;
}

// The shield slot is tested along with the clothing and jewellery, but the weapon and the sigils
// are not.
bool Player::is_unarmoured() const {
    const Item* worn[] = {&boots, &armour, &trousers, &gloves, &hat,
                          &ring1, &ring2,  &amulet,   &shield, &belt};
    for (const Item* i : worn)
        if (!wl.is_unarmoured(*i)) return false;
    return true;
}

float Player::stat_damage_multiplier() const {
    TraceScope ts("stat dmg bonus", false);
    // si is the share of strength the weapon favours. A polymorphed form with stat factors
    // replaces it by its own share, and BUFF_SI_CAP is then not consulted.
    double si = wl.get_stat_influence(weapon);
    double form_sum = static_cast<double>(form_str_factor) + form_dex_factor;
    if (is_active(HN_POLYMORPHED) && form_sum != 0.0)
        si = form_str_factor / form_sum;
    else if (has_buff_effect(BUFF_SI_CAP))
        si = std::min(si, 0.75);
    TraceScope::log(ts, "SI=%f", si);
    int skill = wl.get_weapon_skill(weapon);
    // For skills governed by intelligence, intelligence takes the place of dexterity beside
    // strength.
    double a = sc.get_governing_stat(skill) == STAT_INTELLIGENCE ? get_intel() : get_dex();
    int s = get_str();
    double total = s + a;
    // With no stats at all there is nothing to share out: no bonus.
    double bonus = total != 0.0 ? total / 5.0 * (1.0 - std::fabs(s / total - si)) : 0.0;
    if (wl.get_weapon_type(weapon) == 'x') bonus /= 2.0;
    TraceScope::log(ts, "s=%d d=%f si=%f bonus=%f", s, a, si, bonus);
    float answer = static_cast<float>(bonus / 100.0);
    return std::isfinite(answer) ? answer : 0.0f;
}

// Fills in the item and stat parts of the damage bonus and returns 1. On the early return of 0
// both outputs are left untouched, so callers must initialise them. It reads ammo_in_use, which
// has to be set beforehand, as mk_damage_str() does.
int Player::get_damage_bonus(float& item_bonus, float& stat_bonus) const {
    // Skill scales both parts, from half at 0 to the full amount at 100.
    double k = get_skill(wl.get_weapon_skill(weapon)) / 200.0 + 0.5;
    bool armed = weapon != 0;
    // Bare-handed blows take their bonus from the gloves.
    const Item& main_item = armed ? weapon : gloves;
    if (is_dm() && is_cursed(main_item)) return 0;

    auto effect = [](const Item& i) {
        int v = 0;
        wl.get_effect(i, MP_WEAPON_BONUS, &v);
        return v;
    };
    double b = effect(main_item);
    const Item* extras[] = {&ring1, &ring2, &amulet, &belt, &ammo_in_use};
    // A cursed extra adds nothing at all, whereas the main item's effect is counted even when
    // cursed.
    for (const Item* i : extras)
        if (!is_cursed(*i)) b += effect(*i);
    if (!is_cursed(shield) && wl.get_type(shield) == 's' && wl.is_unarmoured(shield))
        b += effect(shield);
    const Item* sigils[] = {&sigil1, &sigil2, &sigil3};
    for (const Item* i : sigils)
        if (!is_cursed(*i)) b += effect(*i);

    // Weapons slower than the average hit harder; before the weapon table is
    // read there is no average, and every weapon counts as average.
    double avg = wl.get_avg_wep_speed();
    double r = avg > 0.0 ? wl.get_speed(weapon) / avg : 1.0;
    // Only a positive bonus on a held weapon is scaled by speed; penalties and glove bonuses keep
    // their size.
    if (b > 0 && armed) b *= r;
    b *= k;
    // A multiplier of 0.2 with average speed and skill 100 comes to 0.2 * 15.15 = 3.03.
    double t = stat_damage_multiplier() * 15.15 * r * k;
    item_bonus = std::isfinite(b) ? static_cast<float>(b) : 0.0f;
    stat_bonus = std::isfinite(t) ? static_cast<float>(t) : 0.0f;
    return 1;
}

// Describes the damage as if the chosen ammunition were in use. get_damage_bonus() reads the
// ammo_in_use member, so the member is swapped for the calculation and restored before returning;
// an early return added in between would have to restore it too.
std::string Player::mk_damage_str(bool use_worn_ammo) {
    const Item saved_ammo = ammo;
    const Item saved_in_use = ammo_in_use;

    Item ammo_type = wl.get_ammo_type(weapon);
    if (ammo_type == 0)
        ammo_in_use = Item();
    else if (use_worn_ammo && get_base_code(ammo) == get_base_code(ammo_type))
        ammo_in_use = ammo;
    else
        ammo_in_use = ammo_type;

    // Both start at 0 so the dungeon master's cursed weapon shows no bonus.
    float b = 0.0f, t = 0.0f;
    get_damage_bonus(b, t);

    const Item& dmg_item = weapon != 0 ? weapon : gloves;
    int d = wl.get_no_dice(dmg_item);
    int s = wl.get_no_sides(dmg_item);
    double m = wl.get_material_dmg_mult(dmg_item, false);
    if (ammo_in_use != 0) m *= wl.get_material_dmg_mult(ammo_in_use, false);

    char buf[160];
    // The first two figures are the lowest and highest roll: 2 dice of 6 sides with a multiplier
    // of 1.5 print as 3>18. The item and stat bonuses follow, scaled by the same multiplier.
    std::snprintf(buf, sizeof buf, "%d>%d +%.1f +%.1f", trunc_int(m * d),
                  trunc_int(static_cast<double>(d) * s * m), m * b, m * t);

    ammo = saved_ammo;
    ammo_in_use = saved_in_use;
    return buf;
}
