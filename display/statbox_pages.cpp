// The side panel's other pages, the stepping between pages, and the list of
// creatures in view under the main page. The text comes from
// display/stat_pages_text.h; this file only draws it.
#include <allegro.h>

#include <algorithm>

#include "core/keymap.h"
#include "display/display.h"
#include "display/stat_pages_text.h"
#include "state/fov_list.h"
#include "state/player.h"
#include "state/target.h"

namespace {

int pixel_of(BITMAP* b, const StatColour& c) {
    // The depth is that of the bitmap drawn on, so the value suits it even if the current colour
    // depth differs.
    return makecol_depth(bitmap_color_depth(b), std::clamp(c.r, 0, 255), std::clamp(c.g, 0, 255),
                         std::clamp(c.b, 0, 255));
}

int line_y(int line) { return 5 + 10 * line; }

}  // namespace

void Display::cycle_stat_page(bool backward) {
    stat_page = next_stat_page(stat_page, backward, static_cast<int>(me.known_spells.size()));
}

namespace {

void draw_text_page(BITMAP* b, FONT* f, const TextPage& page) {
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        const StatLine& l = page.lines[i];
        // A skipped line still counts in i, so it leaves a gap of one line.
        if (l.text.empty()) continue;
        textout_ex(b, f, l.text.c_str(), 9, line_y(static_cast<int>(i)), pixel_of(b, l.colour), -1);
    }
}

}  // namespace

void Display::draw_perks_page(BITMAP* target) {
    // Each page clears the panel first and shows it last; without a panel bitmap only the drawing
    // between is left out.
    clear_statbox();
    if (statbox_bmp) {
        const TextPage page = build_perks_page(me);
        // The markers go in before the text, so the text lies on top where they meet.
        if (special_pic)
            for (const SlotMarker& m : page.markers)
                masked_blit(special_pic, statbox_bmp, m.sx, m.sy, 9, line_y(m.line), 8, 8);
        draw_text_page(statbox_bmp, main_font ? main_font : font, page);
    }
    show_statbox(target);
}

void Display::draw_skills_page(BITMAP* target) {
    clear_statbox();
    if (statbox_bmp) {
        // The rules are fetched anew for each drawing, so a change shows the next time the page is
        // drawn.
        StatboxRules rules;
        display_world->statbox_rules(rules);
        draw_text_page(statbox_bmp, main_font ? main_font : font, build_skills_page(me, rules));
    }
    show_statbox(target);
}

void Display::draw_spells_page(BITMAP* target) {
    clear_statbox();
    // stat_page goes along because one method serves several pages of spells.
    if (statbox_bmp) draw_text_page(statbox_bmp, main_font ? main_font : font, build_spells_page(me, stat_page));
    show_statbox(target);
}

void Display::draw_keybinds_page(int sub_page, BITMAP* target) {
    clear_statbox();
    if (statbox_bmp) {
        FONT* f = main_font ? main_font : font;
        const int white = makecol_depth(bitmap_color_depth(statbox_bmp), 255, 255, 255);
        const KeybindPage page = build_keybinds_page(me, keymap, sub_page);
        for (std::size_t i = 0; i < page.lines.size(); ++i) {
            const KeybindLine& l = page.lines[i];
            const int y = line_y(static_cast<int>(i));
            // A line with a slot has two columns, the key at x 9 and its binding at x 39 in the
            // binding's colour. One without a slot is a single white text.
            if (l.slot >= 0) {
                textout_ex(statbox_bmp, f, l.key_name.c_str(), 9, y, white, -1);
                if (!l.bind.text.empty())
                    textout_ex(statbox_bmp, f, l.bind.text.c_str(), 39, y, pixel_of(statbox_bmp, l.bind.colour), -1);
            } else if (!l.bind.text.empty()) {
                textout_ex(statbox_bmp, f, l.bind.text.c_str(), 9, y, white, -1);
            }
        }
    }
    show_statbox(target);
}

void Display::draw_creature_list(int first_line, int most) {
    // Draws over what the panel already holds: unlike the pages above it neither clears nor shows
    // it, which is left to the caller.
    if (!statbox_bmp) return;
    FONT* f = main_font ? main_font : font;
    const int red = makecol_depth(bitmap_color_depth(statbox_bmp), 254, 0, 0);
    const int blue = makecol_depth(bitmap_color_depth(statbox_bmp), 0, 0, 254);
    for (const CreatureRow& r : build_creature_list(g_fov, curr_target_id, first_line, most)) {
        // Within a row the red bar takes five pixel rows and the blue one the three below it. The
        // text comes after both, so a long one runs over the bars instead of under them.
        rectfill(statbox_bmp, 128, r.y - 7, r.health_x2, r.y - 3, red);
        rectfill(statbox_bmp, 128, r.y - 2, r.second_x2, r.y, blue);
        textout_ex(statbox_bmp, f, r.text.c_str(), 9, r.y - 7, pixel_of(statbox_bmp, r.colour), -1);
        if (r.flag && special_pic) blit(special_pic, statbox_bmp, 259, 0, 115, r.y - 8, 13, 10);
    }
}
