// How long the player waits between actions, what it can carry, whether it
// meets an item's requirements, and the skill accessors these use.
#include <algorithm>
#include <cmath>

#include "core/config_file.h"
#include "data/buffs.h"
#include "data/item_data.h"
#include "data/mounts.h"
#include "data/skills_classes.h"
#include "state/player.h"
#include "state/session_globals.h"
#include "state/truncate.h"

namespace {

// Every delay stays within this range, whatever the server or the data say.
constexpr double MAX_DELAY_MS = 60000.0;

constexpr int BUFF_TWO_HANDED_DELAY = 33;
constexpr int BUFF_WEAPON_DELAY = 48;
constexpr int MAT_COPPER_SPEED = 3;  // weapons of this material swing faster
constexpr int DEFAULT_WEAPON_DELAY = 300;

int delay_ms(double d) {
    // NaN has to be caught first: its comparisons are false, so std::clamp would hand it straight
    // on to the truncation.
    if (std::isnan(d)) return 0;
    return trunc_int(std::clamp(d, 0.0, MAX_DELAY_MS));
}

// Heavy armour slows walking; light armour speeds it. Strength above twice
// the armour's weight times the rules' multiple cancels the penalty.
double armour_penalty(double w, double s) {
    // The result is a fraction of the walking delay, negative meaning faster. Weight 0 gives
    // -0.126, weight 7 gives 0 and weight 17 gives 0.3 before strength is considered.
    double c = w <= 7 ? (w - 7) * 0.018 : (w - 7) * 0.03;
    if (c <= 0) return c;
    double m = common_cfg.get_int("ready_weight_multiple");
    // Without a multiple, strength always suffices.
    if (w * m == 0) return 0.0;
    // With w = 17 and m = 2, strength 34 leaves c unchanged, strength 0 doubles it and strength 68
    // or more brings it to 0.
    c = (2 * w * m - s) / (w * m) * c;
    return c < 0 ? 0.0 : c;
}

double speed_of(const Item& i) {
    double t = wl.get_speed(i);
    if (get_material(i) == MAT_COPPER_SPEED) t *= 0.9;
    return t;
}

}  // namespace

// The first matching state decides, so the order of the checks is the priority: being hexed
// outranks hiding, for example. Turn-based play returns before any of the real-time states are
// looked at.
int Player::get_delay(bool weapon_action, float carried_weight) const {
    if (common_cfg.get_bool("turn_based")) {
        if (is_encumbered(carried_weight) && !is_dm()) return 3000;
        return delay_ms(turn_delay);
    }
    // A carried weight of 0 skips the encumbrance check in real time; get_item_weapon_delay()
    // passes 0 for that reason.
    if (carried_weight != 0 && is_encumbered(carried_weight) && !is_dm()) return 1500;
    if (is_active(HN_HEXED)) return 750;
    // get_stealth_delay() answers in seconds and has already doubled itself when slowed, so this
    // return must not go through the doubling at the end.
    if (is_active(HN_HIDING)) return delay_ms(static_cast<double>(get_stealth_delay()) * 1000.0);
    if (is_active(HN_PILOT)) return 200;
    if (is_active(HN_POLYMORPHED)) return delay_ms(form_delay);
    if (is_dm()) return 200;

    double d;
    if (weapon_action) {
        d = common_cfg.get_int("weapon_delay_" + sc.get_skillname(wl.get_weapon_skill(weapon)));
        // A configured delay of 0 means that the weapon's skill has no delay of its own.
        if (d == 0) d = DEFAULT_WEAPON_DELAY;
    } else if (is_active(HN_WEREWOLF_FORM)) {
        d = 250;
    } else if (is_active(HN_MOUNTED)) {
        d = g_mounts.get_delay(mount_id);
    } else {
        // Dexterity shortens the step from 350 ms at 0 to 300 ms at 250, where e reaches its cap
        // of 200. Dexterity 100 gives e = 80 and f = 330. HN_SPEEDY grants the cap outright.
        double e = get_dex() * 4.0 / 5.0;
        if (e > 200 || is_active(HN_SPEEDY)) e = 200;
        double f = (200 - e) * 50 / 200 + 300;
        // With the perk the armour counts as weightless, which earns the full light-armour gain: f
        // = 300 becomes 300 * 0.874, or 262 ms.
        double w = perks[PERK_HEAVY_ARMOUR_AFFINITY] ? 0.0 : get_armour_weight();
        d = (1 + armour_penalty(w, get_str())) * f;
    }
    if (is_active(HN_SLOWED)) d *= 2;
    return delay_ms(d);
}

// Scales the base delay from get_delay() by the speed of the item, then by that of a second weapon
// in the shield slot. A polymorphed form without an attack delay of its own also takes this route.
int Player::get_item_weapon_delay(const Item& item) const {
    bool slowed = is_active(HN_SLOWED);
    if (is_active(HN_PILOT)) return 1000;
    if (is_active(HN_WEREWOLF_FORM)) return slowed ? 900 : 450;
    if (is_active(HN_POLYMORPHED) && form_attack_delay != 0)
        return delay_ms(slowed ? 2.0 * form_attack_delay : form_attack_delay);

    // HN_SLOWED is already contained in b wherever get_delay() applies it, so it is not applied
    // again below.
    double b = get_delay(true, 0);
    double t = speed_of(item) * b;
    // A second weapon adds its own time and then earns a discount. With b = 300 and two weapons of
    // speed 1, t is 600, cut to 510 for a matched pair of the dual-wield skill or to 540 by the
    // perk. The two discounts do not combine.
    if (wl.is_weapon(shield)) {
        t += speed_of(shield) * b;
        std::string dual = common_cfg.get_string("dual_wield_skill");
        if (wl.get_wep_skill_name(item) == dual && wl.get_wep_skill_name(shield) == dual)
            t *= 0.85;
        else if (perks[PERK_DUAL_WIELD])
            t *= 0.9;
    }
    // Both bonuses are worked out from the same t, so the two-handed one does not build on the
    // weapon one.
    double extra = g_buffs.get_bonus(buffs, BUFF_WEAPON_DELAY, t);
    if (wl.get_no_hands(item) == 2) extra += g_buffs.get_bonus(buffs, BUFF_TWO_HANDED_DELAY, t);
    return delay_ms(t + extra);
}

float Player::get_stealth_delay() const {
    float skill = get_skill(common_cfg.get_int("skill_SK_STEALTH"));
    // The result is in seconds. With a race factor of 1, skill 0 gives 2.1 and skill 100 gives
    // 0.35. Above skill 120 it turns negative, which delay_ms() raises to 0 in get_delay().
    float f = (3.0f - skill * 2.5f / 100.0f) * 0.7f * sc.get_race_stealth_factor(race);
    if (is_active(HN_SLOWED)) f *= 2.0f;
    return std::isfinite(f) ? f : 0.0f;
}

// Each piece weighs less the better the player is at a class able to wear its grade. The best such
// class counts: a piece of weight 10 at class skill 40 adds 6, and at 100 or more it adds nothing.
// A grade no class can wear keeps its full weight.
float Player::get_armour_weight() const {
    const Item* pieces[] = {&hat, &gloves, &trousers, &armour, &boots};
    double total = 0.0;
    for (const Item* piece : pieces) {
        char grade = wl.get_grade(*piece);
        double k = 0.0;
        bool any = false;
        for (int c = 0; c < sc.max_classes(); ++c) {
            if (!sc.class_can_wear_grade(c, grade)) continue;
            double v = get_class_skill(c);
            if (!any || v > k) k = v;
            any = true;
        }
        k = std::min(k, 100.0);
        total += wl.get_weight(*piece) * (1.0 - k / 100.0);
    }
    return static_cast<float>(total);
}

// A class is as good as its highest skill, taken without skill_bonus; a class with no skills gives
// 0.
float Player::get_class_skill(int cls) const {
    bool base = sc.is_base_class(cls);
    bool any = false;
    float best = 0.0f;
    for (int i = 0; i < skill_count(); ++i) {
        if (sc.get_skill_class(i, base) != cls) continue;
        if (!any || skills[i] > best) best = skills[i];
        any = true;
    }
    return best;
}

int Player::get_carry_str() const {
    // This does not go through get_str(), so the disease and hunger scaling applied there is not
    // applied here.
    double m = std::max(get_float_str(), str);
    return clamp_int(static_cast<long long>(trunc_int((get_str_bonus() + m) * STAT_VALUE + load_bonus)) +
                     25);
}

// Carrying exactly the limit is still allowed, and a player without hit points is never
// encumbered.
bool Player::is_encumbered(float carried_weight) const {
    return get_carry_str() < carried_weight && hp > 0;
}

// Returns 0 when the item may be used, 1 when the level is too low and 2 when the class is wrong.
// Class is tested first, so 2 wins when both fail.
int Player::check_requirement(const Item& item) const {
    if (!PLAYER_LEVELS || is_dm() || requirements_off) return 0;
    if (common_cfg.get_int("old_style_classes") == 0 && !wl.check_class(item, cls)) return 2;
    return lvl < wl.get_level_req(item) ? 1 : 0;
}

bool Player::can_ready(const Item&, int) const { return true; }

float Player::get_req_ready_str(const Item& item, int slot) const {
    const Item* worn[] = {&weapon, &shield, &hat,   &armour, &trousers, &boots,
                          &gloves, &ring1,  &ring2, &amulet, &belt};
    double sum = 0.0;
    for (const Item* i : worn) sum += wl.get_weight(*i);
    // The ammunition is not part of the worn weight, so readying ammunition
    // takes nothing away for what the slot holds.
    const Item* current = slot == SLOT_AMMO ? nullptr : slot_item(slot);
    // The piece being replaced is taken off before the new one is added. With 20 worn, swapping a
    // 5 for an 8 under a multiple of 2 requires 46.
    if (current) sum -= wl.get_weight(*current);
    sum += wl.get_weight(item);
    return static_cast<float>(sum * common_cfg.get_int("ready_weight_multiple"));
}

// Without the perk, both the weapon in hand and the candidate item must use the configured
// dual-wield skill.
bool Player::can_dual_wield(const Item& item) const {
    if (perks[PERK_DUAL_WIELD]) return true;
    std::string dual = common_cfg.get_string("dual_wield_skill");
    return wl.get_wep_skill_name(weapon) == dual && wl.get_wep_skill_name(item) == dual;
}

bool Player::has_staff() const {
    return wl.get_weapon_type(weapon) == 'p' && wl.is_unarmoured(shield);
}

// The order of item_binds is the preference: the first ranged weapon whose requirements are met
// wins, and an empty Item means there is none.
Item Player::get_bound_ranged_weapon() const {
    for (const Item& i : item_binds)
        if (wl.is_ranged(i) && check_requirement(i) == 0) return i;
    return Item();
}

// Loops and range checks over the skill arrays use this count, which keeps them inside
// NUM_PLAYER_SKILLS even if the loaded data lists more skills.
int Player::skill_count() { return std::clamp(sc.max_skills(), 0, NUM_PLAYER_SKILLS); }

float Player::get_raw_skill(int skill) const {
    return skill >= 0 && skill < skill_count() ? skills[skill] : 0.0f;
}

// Includes the bonus, unlike get_raw_skill(). An index out of range reads as 0, so callers can
// pass a configured skill number unchecked.
float Player::get_skill(int skill) const {
    return skill >= 0 && skill < skill_count() ? skills[skill] + skill_bonus[skill] : 0.0f;
}

// Sums the skills without their bonuses; the flag restricts the sum to skills that count toward
// the cap.
float Player::get_total_skill_points(bool only_counting) const {
    float sum = 0.0f;
    for (int i = 0; i < skill_count(); ++i)
        if (!only_counting || sc.counts_toward_cap(i)) sum += skills[i];
    return sum;
}
