/*
 * Holds the player's session state and answers questions about it: effective health states, the
 * code to draw, names, perks, counters and key binds. Health states are stored in healthnums, but
 * get_health lets worn items and other states override the stored number, so code that needs the
 * effective state must ask it and not the array. The indexed tables are reached through bounded
 * getters and setters. reset brings the session fields back to their start values.
 */
#include "state/player.h"

#include <algorithm>
#include <iterator>

#include "core/config_file.h"
#include "data/item_data.h"
#include "data/mounts.h"
#include "state/session_globals.h"

namespace {

// Indexed by the Perk numbers, so the order must match that enum: entry 2 is "Block" for
// PERK_BLOCK.
const char* const PERK_NAMES[NUM_PERKS] = {
    "Lycanthropy immunity",
    "Dual wield",
    "Block",
    "Heavy armour affinity",
    "No 2H melee weapons",
    "Living off the land",
    "Leeching attacks",
    "Rage -> MR",
    "Detect chest traps",
    "Drunken immunity",
    "Mithril affinity",
    "Undead",
    "Inorganic",
    "Infravision",
    "No mana",
    "Immunity to res sickness",
    "Hiding weapons",
    "Vampire",
};

// The states a death does not take away.
constexpr int KEPT_STATES[] = {HN_CRIMINAL, HN_LYCANTHROPY, HN_WEREWOLF_FORM, HN_RES_SICKNESS,
                               HN_JAILED,   HN_GAGGED,      HN_IN_STOCKS,     HN_TRADING};

constexpr int CODE_IN_STOCKS = 382;

}  // namespace

const char* perk_name(int perk) {
    return perk >= 0 && perk < NUM_PERKS ? PERK_NAMES[perk] : "";
}

Player::Player() {
    // Spell 0 would count as a bind, so empty slots need -1 and not the zero of a plain
    // initialisation.
    std::fill(std::begin(spell_binds), std::end(spell_binds), -1);
}

Player::~Player() = default;

// Answers -1 when something other than the stored number causes the state, and otherwise the
// stored number; a number outside the table gives 0. Callers should therefore test for non-zero,
// not for above zero.
int Player::get_health(int n) const {
    if (!is_healthnum(n)) return 0;
    // The sigils count here although they have no slot number; ammo does not.
    const Item* worn[] = {&weapon, &armour, &shield, &boots,  &gloves, &hat,    &trousers,
                          &ring1,  &ring2,  &amulet, &belt,   &sigil1, &sigil2, &sigil3};
    // Asked many times a frame: empty slots, which hold nothing, are passed over.
    for (const Item* item : worn)
        if (*item != 0 && wl.has_effect(*item, MP_HEALTH_STATUS, n) && !is_cursed(*item)) return -1;
    // A cursed amulet chokes its wearer, except one who is inorganic or undead.
    if (is_cursed(amulet) && n == HN_CHOKING && is_organic() && !undead()) return -1;
    // Being in werewolf form makes the player a criminal too. The nested call asks for a different
    // state, so it goes no deeper than one level, and it also sees a form caused by a worn item.
    if (n == HN_CRIMINAL && get_health(HN_WEREWOLF_FORM) != 0) return -1;
    return healthnums[n];
}

void Player::clear_health_states(bool keep) {
    // Saves the raw stored numbers, not get_health's answers: otherwise a -1 that comes from a
    // worn item would be written back as a lasting state.
    std::int16_t saved[std::size(KEPT_STATES)] = {};
    if (keep)
        for (std::size_t i = 0; i < std::size(KEPT_STATES); ++i) saved[i] = healthnums[KEPT_STATES[i]];
    clear_health();
    if (keep)
        for (std::size_t i = 0; i < std::size(KEPT_STATES); ++i) healthnums[KEPT_STATES[i]] = saved[i];
}

void Player::reset() {
    std::fill(std::begin(skills), std::end(skills), 0.0f);
    std::fill(std::begin(skill_bonus), std::end(skill_bonus), 0.0f);
    clear_bonuses();
    clear_health_states(false);
    name = "unknown";
    known_spells.clear();
    buffs.clear();
    light = 0;
    dm = dm_xray = pvp = false;
    summon_slots = mana = rage = energy = 0;
    x = y = 0;
    large = false;
    level_up_points = remort_level = mount_id = mount_offset = 0;
    permanent_hp_bonus = permanent_mana_bonus = class_cap_bonus = 0;
    nudge_x = nudge_y = 0;
    hp_max = 0;
    tmp_code = 0;
    std::fill(std::begin(resistances), std::end(resistances), std::int16_t{0});
    std::fill(std::begin(counters), std::end(counters), 0);
    sight = 1;
    hunger = 500;
    direction = 1;
    bind_level = -1;
    clan.clear();
    account_name.clear();
    title.clear();
    std::fill(std::begin(item_binds), std::end(item_binds), Item());
    // Must be -1 as in the constructor, since 0 would read as a bound spell.
    std::fill(std::begin(spell_binds), std::end(spell_binds), -1);
    std::fill(std::begin(perks), std::end(perks), false);
}

// The order of the tests is the priority when several states are active: pilot or passenger,
// mounted, in stocks, hexed, polymorphed, werewolf form, and last the character's own code. A
// mounted player who is also hexed is thus drawn mounted.
int Player::get_draw_code() const {
    if (is_active(HN_PILOT) || is_active(HN_PASSENGER)) {
        switch (direction) {
            case 3: return 1092;
            case 5: return 1091;
            case 7: return 1093;
            // Every direction other than 3, 5 and 7 shares this code, so an unexpected value still
            // draws something.
            default: return 1090;
        }
    }
    if (is_active(HN_MOUNTED)) {
        // A code word: any overflow wraps, as the bits of a code do.
        return static_cast<int>(static_cast<unsigned>(g_mounts.get_draw_code(mount_id, direction)) +
                                static_cast<unsigned>(mount_offset));
    }
    if (is_active(HN_IN_STOCKS)) return CODE_IN_STOCKS;
    if (is_active(HN_HEXED)) return static_cast<int>(common_cfg.get_hex("bcode_hexed"));
    if (is_active(HN_POLYMORPHED)) return form_code;
    if (is_active(HN_WEREWOLF_FORM))
        return static_cast<int>(common_cfg.get_hex(is_vampyric() ? "bcode_lycan_vamp" : "bcode_lycan"));
    return code;
}

void Player::get_name_and_title(std::string& out_name, std::string& out_title) const {
    // The prefix is added to the copy handed out only; name itself stays bare.
    out_name = is_dm() ? "DM " + name : name;
    out_title = title;
}

// Name "Ann" in clan "Red" gives "Ann[Red]"; without a clan the name stands alone.
std::string Player::mk_display_name() const {
    return clan.empty() ? name : name + "[" + clan + "]";
}

// The dm_xray switch counts only while the player is a dungeon master, so a switch left on has no
// effect after that status ends.
bool Player::has_xray() const {
    return is_active(HN_XRAY_VISION) || (is_dm() && dm_xray);
}

bool Player::has_infravision() const {
    return is_active(HN_INFRAVISION) || perks[PERK_INFRAVISION];
}

// Either the player's own flag or the server's rule is enough, and the level bound is inclusive:
// with server_pvp on and pvp_level 10, level 10 qualifies and 9 does not. Res sickness overrules
// both.
bool Player::can_pvp() const {
    return (pvp || (server_pvp && lvl >= pvp_level)) && !is_active(HN_RES_SICKNESS);
}

int Player::find_item_bind(const Item& item) const {
    for (int i = 0; i < NUM_BINDS; ++i)
        if (item_binds[i] == item) return i;
    return -1;
}

// The lowest matching slot wins when a spell is bound twice. Asking for -1 finds the first empty
// slot, or gives -1 when all 60 are taken.
int Player::find_spell_bind(int spell) const {
    for (int i = 0; i < NUM_BINDS; ++i)
        if (spell_binds[i] == spell) return i;
    return -1;
}

bool Player::has_perk(int perk) const { return perk >= 0 && perk < NUM_PERKS && perks[perk]; }

void Player::set_perk(int perk, bool on) {
    if (perk >= 0 && perk < NUM_PERKS) perks[perk] = on;
}

int Player::get_counter(int i) const { return i >= 0 && i < NUM_COUNTERS ? counters[i] : 0; }

void Player::set_counter(int i, int value) {
    if (i >= 0 && i < NUM_COUNTERS) counters[i] = value;
}

Item Player::get_item_bind(int slot) const {
    return slot >= 0 && slot < NUM_BINDS ? item_binds[slot] : Item();
}

void Player::set_item_bind(int slot, const Item& item) {
    if (slot >= 0 && slot < NUM_BINDS) item_binds[slot] = item;
}

int Player::get_spell_bind(int slot) const {
    return slot >= 0 && slot < NUM_BINDS ? spell_binds[slot] : -1;
}

void Player::set_spell_bind(int slot, int spell) {
    if (slot >= 0 && slot < NUM_BINDS) spell_binds[slot] = spell;
}

// The pointer refers to the player's own member, so it shows later changes of equipment. Callers
// must handle null, which 10 to 12 and any number outside the enum give.
const Item* Player::slot_item(int slot) const {
    switch (slot) {
        case SLOT_WEAPON: return &weapon;
        case SLOT_SHIELD: return &shield;
        case SLOT_HAT: return &hat;
        case SLOT_ARMOUR: return &armour;
        case SLOT_TROUSERS: return &trousers;
        case SLOT_BOOTS: return &boots;
        case SLOT_GLOVES: return &gloves;
        case SLOT_RING1: return &ring1;
        case SLOT_RING2: return &ring2;
        case SLOT_AMULET: return &amulet;
        case SLOT_BELT: return &belt;
        case SLOT_AMMO: return &ammo;
        default: return nullptr;
    }
}

// Counts slots, not kinds: the same ring on both hands gives 2. Ammo and sigils are left out.
int count_equipped_copies(const Item& item) {
    const Item* worn[] = {&me.weapon, &me.shield,  &me.armour, &me.hat,  &me.gloves, &me.trousers,
                          &me.boots,  &me.amulet, &me.belt,   &me.ring1, &me.ring2};
    int n = 0;
    for (const Item* w : worn)
        if (*w == item) ++n;
    return n;
}
