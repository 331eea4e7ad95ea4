// The main page of the side panel as lines of text.
#include "display/statbox_text.h"

#include <algorithm>
#include <cstdint>

#include "core/numeric.h"
#include "core/text.h"
#include "data/skills_classes.h"
#include "state/health_state.h"
#include "state/player.h"
#include "state/truncate.h"

namespace {

const StatColour WHITE{255, 255, 255};
const StatColour RED{254, 0, 0};
const StatColour GREEN{102, 255, 102};
const StatColour LEVEL_UP_BLUE{51, 153, 255};

// The letter of each health state on the "Status:" line; 0 for none.
char status_letter(int n) {
    // Case matters here ('P' and 'p' are different states), and a letter need not be unique: 'f'
    // and '*' each stand for two states.
    switch (n) {
    case HN_POISONED: return 'P';
    case HN_ASLEEP: return 'Z';
    case HN_BLIND: return 'B';
    case HN_CHARMED: return 'C';
    case HN_HELD: return 'H';
    case HN_CONFUSED: return '?';
    case HN_INVISIBLE: return 'I';
    case HN_POLYMORPHED: return 'd';
    case HN_MEDITATING: return 'M';
    case HN_DISEASED: return 'z';
    case HN_HEXED: return 'X';
    case HN_HALLUCINATING: return '@';
    case HN_HIDING: return 'h';
    case HN_CRIMINAL: return 'c';
    case HN_PEERING: return 'v';
    case HN_BAD_BREATH: return 'b';
    case HN_CHOKING: return '!';
    case HN_SLOWED: return 'o';
    case HN_LYCANTHROPY: return 'L';
    case HN_WEREWOLF_FORM: return 'W';
    case HN_CLEAVED: return 'V';
    case HN_XRAY_VISION: return 'x';
    case HN_SPEEDY: return 's';
    case HN_RES_SICKNESS: return 'r';
    case HN_ENRAGED: return 'R';
    case HN_GAGGED: return 'G';
    case HN_SICK: return 'S';
    case HN_TRUESIGHT: return 't';
    case HN_PROTECTION: return 'p';
    case HN_DISARMED: return 'D';
    case HN_WOUNDED: return '-';
    case HN_QP: return 'q';
    case HN_BANDAGED: return '+';
    case HN_FLYING: return 'f';
    case HN_TRADING: return 'T';
    case HN_FISHING: return 'f';
    case HN_MR_CLEAVED: return 'm';
    case HN_STONE_FORM: return '*';
    case HN_HAMSTRUNG: return 'a';
    case HN_INFRAVISION: return 'i';
    case 58: return '*';
    case 60: return 'g';
    case 61: return 'w';
    default: return 0;
    }
}

// Writes the lines of a MainPage it does not own; the page must outlive the writer.
// build_main_page sends its lines through set, so the bounds are checked in one place.
class PageWriter {
public:
    explicit PageWriter(MainPage& page) : page_(page) {}
    // Lines past the page's end are dropped.
    void set(int line, const std::string& text, StatColour colour = WHITE) {
        // Needed because build_main_page counts its line number up without a limit; many class
        // skills can carry it past the array.
        if (line < 0 || line >= MAIN_PAGE_LINES) return;
        StatLine& l = page_.lines[line];
        l.text = text.size() > STAT_LINE_CAPACITY ? text.substr(0, STAT_LINE_CAPACITY) : text;
        l.colour = colour;
    }

private:
    MainPage& page_;
};

float clamp_percent(float p) {
    if (!(p > 0)) return 0;  // also nan
    return p > 100 ? 100 : p;
}

// A stat's line: its whole base value (tenths under a stat cap) and the
// difference to the value in effect.
void stat_line(PageWriter& w, int line, int stat, float base, int effective, bool tenths) {
    // The difference is taken from the whole part, even when tenths are shown. A base of 18.7 with
    // 16 in effect gives 18 - 16 = 2 and reads "18.7-2" in red; with 20 in effect it reads
    // "18.7+2" in green.
    const int v = trunc_int(base);
    std::string text = tenths ? string_printf("%.1f", static_cast<double>(base)) : string_printf("%d", v);
    StatColour colour = WHITE;
    // Widened so that the subtraction, and the negation below, cannot overflow an int.
    const long long diff = static_cast<long long>(v) - effective;
    if (diff > 0) {
        text += string_printf("%c%lld", '-', diff);
        colour = RED;
    } else if (diff < 0) {
        text += string_printf("%c%lld", '+', -diff);
        colour = GREEN;
    }
    const std::string label = capitalise_first_letter(sc.get_stat_name(stat) + ":");
    w.set(line, string_printf("%-14s%13s", label.c_str(), text.c_str()), colour);
}

}  // namespace

std::string health_status_letters(const Sentient& who) {
    std::string s;
    // Walking the state numbers upwards fixes the order of the letters; a state counts as active
    // on any value but 0, negative ones included.
    for (int n = 0; n < MAXHEALTHNUMS; ++n) {
        const char c = status_letter(n);
        if (c && who.get_health(n) != 0) s += c;
    }
    return s;
}

bool level_up_indicator(const StatboxRules& rules, int level, int unspent_points, int xp,
                        int remort_level) {
    if (rules.level_up_hint == 0) return false;
    // Unspent points light the indicator even at the level cap, so this test has to stay before
    // the cap's.
    if (unspent_points > 0) return true;
    const bool at_cap = rules.level_cap > 0 && level >= rules.level_cap;
    if (at_cap) return false;
    int reached = 0;
    float percent = 0;
    // Fills both reached and percent; only the level is used here.
    xp_to_level(xp, reached, percent);
    // The level is compared after taking off what the remorts account for. At level 30 with 5
    // levels per remort and 2 remorts, the experience must reach more than level 20. The sums are
    // in 64 bits against overflow.
    return static_cast<long long>(reached) >
           static_cast<long long>(level) -
               static_cast<long long>(rules.levels_per_remort) * remort_level;
}

int damage_rate(const std::vector<int>& damage, const std::vector<int>& gaps) {
    const std::size_t n = damage.size();
    long long hit = 0, time = 0;
    // Starts at 1 because the first attack only opens the measured time. Damage 10, 20, 30 with
    // gaps 1000 and 1500 gives 50 * 1000 / 2500 = 20 per second.
    for (std::size_t i = 1; i < n; ++i) hit += damage[i];
    // Gaps beyond the number of attacks are ignored, so the two lists may differ in length.
    for (std::size_t i = 0; i < n && i < gaps.size(); ++i) time += gaps[i];
    if (time <= 0) return 0;
    return clamp_int(hit * 1000 / time);
}

// Truncated, not rounded: 50 percent gives 107 pixels, and 0.4 percent gives none.
int xp_bar_width(float percent) { return trunc_int(214.0 * clamp_percent(percent) / 100.0); }

StatColour xp_bar_colour(float percent) {
    const double p = clamp_percent(percent);
    // Blends linearly from (93, 17, 80) at 0 percent to (141, 17, 249) at 100.
    return {trunc_int(48.0 * p / 100.0 + 93.0), 17, trunc_int(169.0 * p / 100.0 + 80.0)};
}

MainPage build_main_page(const Player& p, const MainPageInputs& in) {
    MainPage page;
    PageWriter w(page);
    const StatboxRules& r = in.rules;

    std::string name, title;
    p.get_name_and_title(name, title);
    w.set(0, "     " + name);
    w.set(1, string_printf("     %s %s", sc.get_racename(p.race).c_str(),
                           p.has_perk(PERK_VAMPIRE) ? "vampire" : ""));
    if (!title.empty()) w.set(2, "     " + title);
    if (p.hp < 1) w.set(3, "     DEAD");

    // A cap on the stat total also switches the three stats to tenths, to match the total line
    // below.
    const bool tenths = r.stat_total_cap != 0;
    stat_line(w, 7, 1, p.get_float_str(), p.get_unscaled_str(), tenths);
    stat_line(w, 8, 2, p.get_float_dex(), p.get_unscaled_dex(), tenths);
    stat_line(w, 9, 3, p.get_float_intel(), p.get_unscaled_intel(), tenths);
    int L = 9;

    if (tenths) {
        // Adds the base values, so bonuses and penalties in effect do not count towards the total.
        const double sum = static_cast<double>(p.get_float_str()) + p.get_float_dex() + p.get_float_intel();
        L = 10;
        w.set(L, string_printf("Total:  %19s", string_printf("%.1f/%d", sum, r.stat_total_cap).c_str()));
    }

    if (in.player_levels) {
        L += 2;
        w.set(L, string_printf("Level: %20d", p.lvl));
        if (in.level_up_ready) w.set(++L, "Level up!", LEVEL_UP_BLUE);
        const bool at_cap = r.level_cap > 0 && p.lvl >= r.level_cap;
        // At the cap the line is left out and xp_bar_line keeps its -1, so no bar is announced.
        if (!at_cap) {
            ++L;
            const float pc = clamp_percent(in.xp_percent);
            page.xp_bar_width = xp_bar_width(pc);
            page.xp_bar_colour = xp_bar_colour(pc);
            // A percentage too small for one pixel gives no bar line either, though the text is
            // still written.
            page.xp_bar_line = page.xp_bar_width != 0 ? L : -1;
            w.set(L, string_printf("XP to level: %13d%%", trunc_int(pc)));
        }
    }

    L += 2;
    w.set(L, string_printf("Hit Points: %15s", string_printf("%d/%d", p.hp, p.get_hp_max()).c_str()));
    w.set(++L, string_printf("%-7s     %15s", "Mana:",
                             string_printf("%d/%d", static_cast<int>(p.mana), p.get_mana_max()).c_str()));
    if (r.show_age_line) w.set(++L, string_printf("Age:        %15d", p.age / 60 + 21));

    L += 2;
    w.set(L, string_printf("Attack Strength:  %9d", p.get_thaco()));
    w.set(++L, string_printf("Magic Resistance: %9d", p.get_magic_resistance()));
    w.set(++L, string_printf("Defense:          %9.1f", static_cast<double>(p.get_ac())));
    // Added in 64 bits and then clamped, so two large parts cannot wrap around.
    w.set(++L, string_printf("Vigour:           %9d",
                             clamp_int(static_cast<long long>(p.get_magic_modifier(5)) + p.get_item_vigour())));
    w.set(++L, string_printf("Damage: %19s", in.damage_text.c_str()));
    w.set(++L, string_printf("Status: %19s", in.status_letters.c_str()));

    if (in.old_style_classes && r.show_class_skills) {
        ++L;
        const int n = sc.max_classes();
        for (int c = 0; c < n; ++c) {
            // Base classes lead, each followed by its child classes indented by one blank. A base
            // class whose whole skill is 0 is skipped together with its children, even if those
            // have skill.
            if (!sc.is_base_class(c)) continue;
            const int v = trunc_int(p.get_class_skill(c));
            if (v == 0) continue;
            w.set(++L, string_printf("%-15s %10d%%",
                                     capitalise_first_letter(sc.get_classname(c) + ":").c_str(), v));
            for (int k = 0; k < n; ++k) {
                if (sc.get_parent_class(k) != c) continue;
                const int kv = trunc_int(p.get_class_skill(k));
                if (kv == 0) continue;
                w.set(++L, string_printf(" %-14s %10d%%",
                                         capitalise_first_letter(sc.get_classname(k) + ":").c_str(), kv));
            }
        }
    }

    if (r.show_skill_cap) {
        L += 2;
        const double total = p.get_total_skill_points(r.skill_cap_active);
        w.set(L, string_printf("Skills:  %18s",
                               string_printf("%.0f/%d%%", total, r.skill_point_cap).c_str()));
    }

    L += 2;
    w.set(L, string_printf("%-16s %10d", (in.currency_name + ":").c_str(), in.currency_quantity));

    {
        ++L;
        // The bonus is taken out of the capacity and shown apart: weight 50, capacity 120 and
        // bonus 20 read "50/100+20".
        std::string load = string_printf("%d/%d", trunc_int(in.carried_weight),
                                         clamp_int(static_cast<long long>(p.get_carry_str()) - p.load_bonus));
        StatColour colour = WHITE;
        if (p.load_bonus != 0) {
            load += string_printf("+%d", p.load_bonus);
            colour = GREEN;
        }
        // Comes after the bonus's green, so that red wins for an encumbered character.
        if (p.is_encumbered(in.carried_weight)) colour = RED;
        w.set(L, string_printf("Load: %21s", load.c_str()), colour);
    }

    const bool blind = p.get_health(HN_BLIND) != 0;
    // Blindness hides the clock and the position, but a DM sees both regardless.
    if ((in.shows_clock && !blind) || p.is_dm())
        w.set(++L, string_printf("Time: %18d:%02d", in.game_hour, in.game_minute));
    if ((in.shows_position && !blind) || p.is_dm()) {
        const std::string where = string_printf("%d' %d", p.x, p.y) + "\"";
        w.set(++L, string_printf("Location: %17s", where.c_str()));
    }
    const std::string hunger = hunger_text(p.hunger);
    // Without a hunger text no line is used and the rest moves up.
    if (!hunger.empty()) w.set(++L, string_printf("Hunger: %19s", hunger.c_str()));

    w.set(++L, string_printf("DPS: %22d", damage_rate(r.recent_hit_damage, r.recent_hit_gaps)));

    L += 2;
    page.creature_first_line = L;
    // The list is not part of page.lines, so its limit is its own: L at 30 leaves room for 14
    // creatures, and from 44 on there is none.
    page.creature_most = std::max(0, 44 - L);
    return page;
}
