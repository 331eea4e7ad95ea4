// The side panel's perks, skills, spells and key binds pages and the list
// of creatures in view, as lines of text.
#include "display/stat_pages_text.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "core/config_file.h"
#include "core/keymap.h"
#include "core/numeric.h"
#include "core/text.h"
#include "data/item_data.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "display/statbox_colours.h"
#include "state/fov_list.h"
#include "state/health_state.h"
#include "state/player.h"
#include "state/truncate.h"

namespace {

// These are the colours for lines with no colour of their own; item, sigil and spell lines take
// theirs from item_rgb, muted_rgb and spell_school_rgb.
const StatColour WHITE{255, 255, 255};
const StatColour RED{254, 0, 0};
const StatColour GREEN{0, 255, 0};
const StatColour LIGHT_GREEN{102, 255, 102};
const StatColour GREY{153, 153, 153};

// The capacity counts bytes, not letters, and a text of exactly that length passes unchanged.
std::string cut(const std::string& text, std::size_t capacity) {
    return text.size() > capacity ? text.substr(0, capacity) : text;
}

// Fills a page of a fixed number of lines; writes past its end are dropped.
class LineWriter {
public:
    // The writer keeps a reference, so the page must outlive it. Sizing the page here gives every
    // line a blank text until it is set.
    LineWriter(TextPage& page, int count) : page_(page) { page_.lines.resize(static_cast<std::size_t>(count)); }
    void set(int line, const std::string& text, StatColour colour = WHITE) {
        // Builders count their line number upward without checking it, so a character with many
        // perks and sigil properties simply loses the lines that fall below the page.
        if (line < 0 || line >= static_cast<int>(page_.lines.size())) return;
        StatLine& l = page_.lines[static_cast<std::size_t>(line)];
        l.text = cut(text, STAT_LINE_CAPACITY);
        l.colour = colour;
    }
    bool exists(int line) const { return line >= 0 && line < static_cast<int>(page_.lines.size()); }

private:
    TextPage& page_;
};

StatColour item_colour_of(const Player& p, const Item& item) {
    return item_rgb(item, p.get_health(HN_DETECT_TRAPS) != 0);
}

// Packs as 0xRRGGBB, the form in which muted_rgb is called here: {102, 255, 102} gives 0x66FF66.
// The masks keep a component outside 0 to 255 from spilling into its neighbour.
std::uint32_t packed(const StatColour& c) {
    return (static_cast<std::uint32_t>(c.r & 0xff) << 16) | (static_cast<std::uint32_t>(c.g & 0xff) << 8) |
           static_cast<std::uint32_t>(c.b & 0xff);
}

// The magic properties a sigil lists: its record's own effects for the
// bases that carry them, else the kinds the item answers to.
std::vector<std::pair<int, int>> sigil_properties(const Item& sigil) {
    std::vector<std::pair<int, int>> props;
    const int base = get_base_code(sigil);
    // For these bases the record alone decides: without a record the list stays empty, and the
    // probing below is not tried.
    if (base >= 1536 && base <= 2047) {
        if (const ItemRecord* r = wl.get_record(sigil)) {
            // Ids and values are paired by index, so the shorter of the two lists sets how many
            // pairs are read.
            const std::size_t n = std::min(r->effect_ids.size(), r->effect_values.size());
            for (std::size_t i = 0; i < n; ++i) props.emplace_back(r->effect_ids[i], r->effect_values[i]);
        }
        return props;
    }
    for (int kind = 1; kind <= 15; ++kind) {
        int value = 0;
        if (wl.get_effect(sigil, kind, &value)) props.emplace_back(kind, value);
    }
    return props;
}

// The scancode of a key slot's key; 0 when none maps to it.
int slot_scancode(int slot) {
    // The search runs upward, so when several keys map to one slot the lowest scancode wins.
    // Starting at 1 keeps 0 free to mean no key.
    for (int s = 1; s <= SCANCODE_LIMIT; ++s)
        if (scancode_to_slot(s) == slot) return s;
    return 0;
}

// A slot shows the first bind found: spell, then item, then the action on its key. The slot
// indexes both bind tables unchecked, so callers must pass a valid one; the page builder uses 0 to
// 56. The scancode matters only for the action.
StatLine keybind_text(const Player& p, const Keymap& keys, int slot, int scancode) {
    const int spell = p.spell_binds[slot];
    if (spells.is_valid_id(spell)) {
        const std::string name = spells.get_spell_str(spell);
        // A valid spell with an empty name leaves the line blank; it does not fall through to the
        // item or the action.
        if (name.empty()) return {"", WHITE};
        return {cut(spells.get_full_spell_name(name, false), KEYBIND_LINE_CAPACITY), spell_school_rgb(spell)};
    }
    const Item& item = p.item_binds[slot];
    if (item.is_valid()) return {cut(wl.get_med_name(item, true), KEYBIND_LINE_CAPACITY), item_colour_of(p, item)};
    if (keys.find_action(scancode) != -1) return {cut(keys.action_name_for_key(scancode), KEYBIND_LINE_CAPACITY), WHITE};
    return {"", WHITE};
}

}  // namespace

int next_stat_page(int page, bool backward, int spell_count) {
    // A page number from outside the range starts again from the main page.
    if (page < 0 || page >= STAT_PAGE_COUNT) page = 0;
    // With 42 spells or fewer, going forward from 3 gives 5 and going backward from 5 gives 3;
    // with 43, both stop at 4. Both ends wrap around: backward from 0 gives 6, forward from 6
    // gives 0.
    if (backward) {
        page = page == 0 ? STAT_PAGE_COUNT - 1 : page - 1;
        if (page == 4 && spell_count <= SPELLS_PER_PAGE) page = 3;
    } else {
        page = page == STAT_PAGE_COUNT - 1 ? 0 : page + 1;
        if (page == 4 && spell_count <= SPELLS_PER_PAGE) page = 5;
    }
    return page;
}

TextPage build_perks_page(const Player& p) {
    TextPage page;
    LineWriter w(page, STAT_PAGE_LINES);
    w.set(0, "Perks ... ");
    int L = 2;
    for (int i = 0; i < NUM_PERKS; ++i)
        if (p.perks[i]) w.set(L++, perk_name(i));

    L += 1;
    w.set(L++, "Equipped ... ");
    L += 1;
    // The table points into the player, so nothing is copied. Its order is the order on the page,
    // and both rings use the same marker square.
    struct Slot {
        const Item* item;
        int sx, sy;
    } const slots[] = {
        {&p.weapon, 0, 0},    {&p.shield, 16, 0}, {&p.hat, 16, 8},   {&p.armour, 8, 0},
        {&p.gloves, 24, 0},   {&p.belt, 24, 16},  {&p.trousers, 0, 16}, {&p.boots, 24, 8},
        {&p.ring1, 0, 8},     {&p.ring2, 0, 8},   {&p.amulet, 8, 8}, {&p.ammo, 0, 24},
    };
    for (const Slot& s : slots) {
        // Markers go straight into the page, past the writer's own range check, so the line is
        // tested here. An empty slot still gets its marker and uses up a line.
        if (w.exists(L)) page.markers.push_back({L, s.sx, s.sy});
        if (*s.item != 0) w.set(L, "  " + wl.get_med_name(*s.item, true), item_colour_of(p, *s.item));
        ++L;
    }

    L += 1;
    w.set(L++, "Sigils ... ");
    for (const Item* sigil : {&p.sigil1, &p.sigil2, &p.sigil3}) {
        if (*sigil == 0) continue;
        L += 1;
        const StatColour colour = item_colour_of(p, *sigil);
        w.set(L++, wl.get_med_name_abbrev(*sigil), colour);
        const StatColour muted = muted_rgb(packed(colour));
        // An unidentified sigil shows only that word, even when enchanted, so its properties are
        // not given away. An identified sigil without enchantment shows just its name.
        if (wl.is_enchanted(*sigil) && !is_unidentified(*sigil)) {
            for (const auto& prop : sigil_properties(*sigil))
                w.set(L++, wl.format_mag_prop(prop.first, prop.second, 'S'), muted);
        } else if (is_unidentified(*sigil)) {
            w.set(L++, "unidentified", muted);
        }
    }
    return page;
}

TextPage build_skills_page(const Player& p, const StatboxRules& rules) {
    TextPage page;
    LineWriter w(page, STAT_PAGE_LINES);
    w.set(0, "Skills ... ");
    w.set(1, string_printf("%27c", '%'));

    // A negative count would become a huge size in the cast below, so it is raised to 0.
    const int n = std::max(0, sc.max_skills());
    std::vector<bool> shown(static_cast<std::size_t>(n), false);
    // Each pass picks the highest skill not yet shown, for at most 40 lines. The comparison is
    // strict, so equal values keep skill order: values 50, 70, 70 for skills 0, 1, 2 are listed as
    // 1, 2, 0.
    for (int line = 2; line <= 41; ++line) {
        int best = -1;
        float best_value = 0;
        for (int s = 0; s < n; ++s) {
            if (shown[static_cast<std::size_t>(s)]) continue;
            const float v = p.get_skill(s);
            if (!(v > 0)) continue;  // also a value that is not a number
            if (best < 0 || v > best_value) best = s, best_value = v;
        }
        if (best < 0) break;
        shown[static_cast<std::size_t>(best)] = true;
        const float raw = p.get_raw_skill(best);
        // The colour compares the raw skill with the current one: raw 50 and current 60 is green,
        // raw 60 and current 50 is red. Grey is reached only when both are equal.
        StatColour colour = WHITE;
        if (raw < best_value) colour = GREEN;
        else if (raw > best_value) colour = RED;
        else if (rules.skill_cap_active && !sc.counts_toward_cap(best)) colour = GREY;
        // The format alone would round 49.97 up to 50.0, hence the truncation first. The widths 21
        // + 1 + 5 make 27 columns, which puts the last digit under the heading's percent sign.
        w.set(line, string_printf("%-21s %5.1f", sc.get_skillname(best).c_str(),
                                  static_cast<double>(truncate_to_tenths(best_value))),
              colour);
    }

    w.set(rules.skill_cap_active ? 42 : 43,
          string_printf("%-19s %7.1f", "Total:", static_cast<double>(p.get_total_skill_points(false))));
    if (rules.skill_cap_active) {
        const std::string capped = string_printf("%.1f/%d", static_cast<double>(p.get_total_skill_points(true)),
                                                 rules.skill_point_cap);
        w.set(43, string_printf("Capped:  %18s", capped.c_str()));
    }
    return page;
}

std::vector<int> spell_page_order(const Player& p) {
    // Sorting the known spells by skill, circle and number gives the order
    // of walking every skill and circle over the whole spell table.
    const int skills = sc.max_skills();
    std::vector<std::tuple<int, int, int>> keyed;
    for (int k : p.known_spells) {
        // The number is checked before it is used to look up the spell's skill and circle.
        if (k < 0 || k >= spells.get_num_spells()) continue;
        const int s = spells.get_skill(k), c = spells.get_circle(k);
        // Skill -1 is let through and sorts ahead of all real skills; build_spells_page treats
        // such a spell as having a skill value of 0.
        if (s < -1 || s >= skills || c < 0 || c > 10) continue;
        keyed.emplace_back(s, c, k);
    }
    std::sort(keyed.begin(), keyed.end());
    // A spell listed twice yields two equal tuples, which sorting makes neighbours, so unique can
    // drop the second. Without this the repeated spell would take two lines.
    keyed.erase(std::unique(keyed.begin(), keyed.end()), keyed.end());
    std::vector<int> order;
    order.reserve(keyed.size());
    for (const auto& t : keyed) order.push_back(std::get<2>(t));
    return order;
}

TextPage build_spells_page(const Player& p, int page_number) {
    TextPage page;
    LineWriter w(page, STAT_PAGE_LINES);
    const bool chance = common_cfg.get_int("casting_failure") != 0;
    w.set(0, "Spells & Abilities ...");
    w.set(1, chance ? string_printf("                     lvl  %%") : std::string("                        lvl"));

    const std::vector<int> order = spell_page_order(p);
    std::size_t entry = page_number == 4 ? SPELLS_PER_PAGE : 0;
    for (int line = 2; line < STAT_PAGE_LINES && entry < order.size(); ++line, ++entry) {
        const int k = order[entry];
        const std::string name = spells.get_full_spell_name(k, true);
        const int circle = spells.get_circle(k);
        const int skill = spells.get_skill(k);
        std::string text;
        if (chance) {
            const float value = skill < 0 ? 0.0f : p.get_skill(skill);
            // The name is cut as well as padded, because the padding alone would let a long name
            // push the numbers out of their columns.
            text = string_printf("%-22s%2d %2d", cut(name, 22).c_str(), circle,
                                 spells.get_success_chance(k, value));
        } else {
            text = string_printf("%-23s %3d", cut(name, 23).c_str(), circle);
        }
        w.set(line, text, spell_school_rgb(k));
    }
    // Only the lines written are drawn.
    std::size_t used = page.lines.size();
    while (used > 0 && page.lines[used - 1].text.empty()) --used;
    // The result can be shorter than STAT_PAGE_LINES: with no known spells only the two heading
    // lines remain.
    page.lines.resize(used);
    return page;
}

KeybindPage build_keybinds_page(const Player& p, const Keymap& keys, int sub_page) {
    KeybindPage page;
    const bool more = sub_page == 2;
    // Lines are indexed unchecked below, so these sizes must cover the highest one written: 30 for
    // the F8 shortcut on the first page, 40 for slot 56 on the second.
    page.lines.resize(more ? 42 : 31);
    auto plain = [&page](int line, const std::string& text) {
        page.lines[static_cast<std::size_t>(line)].bind = {cut(text, KEYBIND_LINE_CAPACITY), WHITE};
    };
    plain(0, string_printf("%sKey Binds ...", more ? "More " : ""));

    const int first = more ? 18 : 0, last = more ? 56 : 17;
    for (int slot = first; slot <= last; ++slot) {
        KeybindLine& l = page.lines[static_cast<std::size_t>(2 + slot - first)];
        l.slot = slot;
        l.key_name = key_slot_name(slot);
        l.bind = keybind_text(p, keys, slot, slot_scancode(slot));
    }
    if (!more) {
        plain(21, "Shortcuts ...");
        for (int i = 1; i <= 8; ++i)
            plain(22 + i, string_printf("F%d=%s", i, modifier_slot_name(9 + i, false).c_str()));
    }
    return page;
}

// The argument first only moves the rows down the panel; entries are always taken from the start
// of the view list. A zero or negative most gives no rows.
std::vector<CreatureRow> build_creature_list(const FovList& fov, int target_id, int first, int most) {
    std::vector<CreatureRow> rows;
    const long long n = std::min<long long>(static_cast<long long>(fov.size()), most);
    for (long long i = 0; i < n; ++i) {
        const FovEntry& e = fov[static_cast<std::size_t>(i)];
        CreatureRow r;
        // The sum is done in long long so that a large first cannot overflow before the clamp.
        // First 20 and i 1 give 222.
        r.y = clamp_int(10 * (static_cast<long long>(first) + i) + 12);
        // Only the bars use the clamped values; the text prints the health as it came. Health 50
        // ends the bar at 128 + 47 = 175, and 100 ends it at 223.
        const int h = std::clamp(e.health, 0, 100), s = std::clamp(e.second, 0, 100);
        r.health_x2 = 128 + 95 * h / 100;
        r.second_x2 = 128 + 95 * s / 100;
        // The name is cut before the level is added, so a long name does not by itself remove the
        // level. The finished line is then cut again to the same capacity.
        const std::string label = cut(strip_clan_tag(e.name), STAT_LINE_CAPACITY) + " (" + int_to_str(e.lvl) + ")";
        r.text = cut(string_printf("%-17s%5d%%", label.c_str(), e.health), STAT_LINE_CAPACITY);
        r.colour = e.id == target_id ? LIGHT_GREEN : WHITE;
        r.flag = e.flag;
        rows.push_back(r);
    }
    return rows;
}
