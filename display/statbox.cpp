// The side panel: its picture, the page dispatch, the main page and the
// three bars at its top.
#include <allegro.h>

#include <algorithm>
#include <cstdint>

#include "core/config_file.h"
#include "core/numeric.h"
#include "core/text.h"
#include "core/trace.h"
#include "data/item_list.h"
#include "display/display.h"
#include "display/screen.h"
#include "display/statbox_text.h"
#include "state/player.h"
#include "state/session_globals.h"
#include "state/truncate.h"

namespace {

constexpr int STATBOX_W = 232;
constexpr int STATBOX_H = 449;

// The colour is made for the bitmap's own depth, which need not be the current one, and each
// component is clamped first so that it cannot run into another channel.
int colour_of(BITMAP* b, const StatColour& c) {
    return makecol_depth(bitmap_color_depth(b), std::clamp(c.r, 0, 255), std::clamp(c.g, 0, 255),
                         std::clamp(c.b, 0, 255));
}

}  // namespace

// The fill must come first, since it would wipe out the black strip of two columns at the left
// edge and the shade.
void Display::clear_statbox() {
    if (!statbox_bmp) return;
    clear_to_color(statbox_bmp, box_colour);
    rectfill(statbox_bmp, 0, 0, 1, statbox_bmp->h - 1, makecol_depth(bitmap_color_depth(statbox_bmp), 0, 0, 0));
    draw_shade(statbox_bmp, 0, 0, STATBOX_W);
}

// Only the back buffer is accepted; a null or any other target is quietly ignored, so callers may
// pass what they have.
void Display::show_statbox(BITMAP* target) {
    if (!statbox_bmp || !target || target != back_buffer) return;
    blit(statbox_bmp, target, 0, 0, play_w, statbox_y, STATBOX_W, STATBOX_H);
}

// Paints into the panel picture only; the bars reach the back buffer with the next show_statbox.
// Nothing happens off the main page or outside a level.
void Display::draw_bars() {
    if (!statbox_bmp || curr_display != 0 || !in_level) return;
    FONT* f = names_font ? names_font : font;
    const int depth = bitmap_color_depth(statbox_bmp);
    for (int i = 0; i < 3; ++i) {
        double frac = 0;
        int a = 0, b = 0, r = 0, g = 0, bl = 0;
        if (i == 0) {
            const int max = me.get_hp_max();
            // A maximum of 0 is replaced by 0.01 to avoid dividing by zero: 0 of 0 gives an empty
            // bar, and 5 of 0 is limited to a full one.
            frac = std::min(1.0, me.hp / (max == 0 ? 0.01 : static_cast<double>(max)));
            a = me.hp, b = max;
        } else if (i == 1) {
            const int max = me.get_mana_max();
            frac = std::min(1.0, me.mana / (max == 0 ? 0.01 : static_cast<double>(max)));
            a = me.mana, b = max;
        } else {
            frac = std::min(1.0, me.rage / 100.0);
            a = me.rage, b = 100;
        }
        // The colour follows the fraction before it is kept above 0, so a
        // negative value from the server is clamped into a colour here.
        const int hi = std::clamp(127 + trunc_int(128 * frac), 0, 255);
        if (i == 0) {
            // Poison turns the health bar from red to green.
            if (me.get_health(HN_POISONED) != 0) g = hi;
            else r = hi;
        } else if (i == 1) {
            bl = hi;
        } else {
            r = hi;
            g = std::clamp(63 + trunc_int(64 * frac), 0, 255);
        }
        int colour = makecol_depth(depth, r, g, bl);
        // At full rage the bar turns white, which is why its text switches to black ink below.
        if (i == 2 && me.rage >= 100) colour = makecol_depth(depth, 255, 255, 255);
        frac = std::clamp(frac, 0.0, 1.0);
        // A full bar is 214 pixels, columns 9 to 222. The right corner is included, hence w + 8:
        // half full gives w 107 and ends at column 115.
        const double w = frac * 214;
        if (w != 0) rectfill(statbox_bmp, 9, 36 + 10 * i, static_cast<int>(w + 8), 43 + 10 * i, colour);
        const std::string text =
            string_printf("%d / %d", static_cast<std::int16_t>(a), static_cast<std::int16_t>(b));
        const int ink = i == 2 && frac == 1.0 ? makecol_depth(depth, 0, 0, 0) : makecol_depth(depth, 255, 255, 255);
        textout_ex(statbox_bmp, f, text.c_str(), 9, 36 + 10 * i, ink, -1);
    }
}

// The status letters, experience percentage and level-up flag are refreshed before any early
// return, so they stay current while another display or page is up. Every path returns 0.
int Display::playerstats(BITMAP* target) {
    TraceScope scope("playerstats");
    status_letters = health_status_letters(me);
    int reached = 0;
    float percent = 0;
    xp_to_level(me.xp, reached, percent);
    xp_percent = percent;
    StatboxRules rules;
    display_world->statbox_rules(rules);
    if (PLAYER_LEVELS)
        level_up_ready = level_up_indicator(rules, me.lvl, me.level_up_points, me.xp, me.remort_level);
    if (curr_display != 0) return 0;

    // Each of these pages does its own drawing and ends the call here; everything below belongs to
    // the main page.
    switch (stat_page) {
    case 1: draw_perks_page(nullptr); return 0;
    case 2: draw_skills_page(nullptr); return 0;
    case 3:
    case 4: draw_spells_page(nullptr); return 0;
    case 5: draw_keybinds_page(1, nullptr); return 0;
    case 6: draw_keybinds_page(2, nullptr); return 0;
    default: break;
    }

    if (!statbox_bmp) return 0;
    clear_statbox();
    // Outside a level the cleared panel is still shown, so old numbers do not stay on the screen.
    if (!in_level) {
        show_statbox(target);
        return 0;
    }

    MainPageInputs in;
    in.rules = rules;
    in.player_levels = PLAYER_LEVELS;
    in.currency_quantity = items.get_qty(Item(256));
    in.carried_weight = items.total_weight;
    in.shows_clock = shows_clock;
    in.shows_position = shows_position;
    in.game_hour = get_game_hour();
    in.game_minute = get_game_minute();
    in.currency_name = common_cfg.get_string("currency");
    in.old_style_classes = common_cfg.get_int("old_style_classes") != 0;
    in.damage_text = me.mk_damage_str(items.get_qty(me.ammo) != 0);
    in.status_letters = status_letters;
    in.xp_percent = xp_percent;
    in.level_up_ready = level_up_ready;
    const MainPage page = build_main_page(me, in);

    // With no hit points left, the bars and the white stat names are both left out.
    const bool alive = me.hp > 0;
    if (alive) draw_bars();

    // The player's figure over the panel's own background: the square under
    // it goes through the view picture's first cell and back.
    if (view_bmp && base_tile > 0 && base_tile <= view_bmp->w && base_tile <= view_bmp->h) {
        blit(statbox_bmp, view_bmp, 9, 2, 0, 0, base_tile, base_tile);
        // Kept unsigned so that the shift by 28 yields the top four bits as 0 to 15: 0x30000012
        // gives overlay 3. A negative signed value would give a negative number.
        const std::uint32_t code = static_cast<std::uint32_t>(me.get_draw_code());
        draw_item(0, 0, Item(code), false, 1, 0, false, false, 0);
        draw_overlay(0, 0, static_cast<int>(code >> 28), 0, false, false, false);
        blit(view_bmp, statbox_bmp, 0, 0, 9, 2, base_tile, base_tile);
    }

    if (page.xp_bar_line >= 0 && page.xp_bar_width != 0) {
        const int y = 10 * page.xp_bar_line;
        rectfill(statbox_bmp, 9, y + 5, 8 + page.xp_bar_width, y + 12, colour_of(statbox_bmp, page.xp_bar_colour));
    }
    draw_creature_list(page.creature_first_line, page.creature_most);

    FONT* f = main_font ? main_font : font;
    const int white = makecol_depth(bitmap_color_depth(statbox_bmp), 255, 255, 255);
    for (int i = 0; i < MAIN_PAGE_LINES; ++i) {
        const StatLine& line = page.lines[i];
        if (line.text.empty()) continue;
        textout_ex(statbox_bmp, f, line.text.c_str(), 9, 5 + 10 * i, colour_of(statbox_bmp, line.colour), -1);
    }
    // The stat names stay white; only their values keep the line's colour.
    if (alive) {
        // The first 15 characters are drawn again at the same position in the same font, so the
        // white letters cover the coloured ones exactly and the rest of the line keeps its colour.
        for (int i = 6; i <= 9; ++i) {
            const std::string head = page.lines[i].text.substr(0, 15);
            if (!head.empty()) textout_ex(statbox_bmp, f, head.c_str(), 9, 5 + 10 * i, white, -1);
        }
    }
    TraceScope::log(scope, "playerstats exit");
    // The copy comes last, so the back buffer receives only the finished panel.
    show_statbox(target);
    return 0;
}
