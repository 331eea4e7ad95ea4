// Clickable links and the talk panel: the keywords of a talk with a creature.
#include <allegro.h>

#include <algorithm>
#include <cmath>

#include "core/text.h"
#include "data/item_list.h"
#include "display/display.h"
#include "state/ids.h"

namespace {

// The partner's registered name as its lines name it: a name between two
// '=' marks is compared without them.
std::string partner_name() {
    std::string name = g_ids.get_name(talk_npc_id);
    if (name.size() > 2 && name[0] == '=') name = name.substr(1, name.size() - 2);
    return name;
}

}  // namespace

void Display::add_link(int x, int y, int w, int h, const std::string& text) {
    add_click_region(x, y, w, h, text);
    if (!display_world->in_npc_talk()) return;
    if (word_list_contains(talk_keywords, text)) return;
    if (talk_speaker != partner_name()) return;
    const std::string upper = to_upper(text);
    if (upper == "NO" || upper == "YES") return;
    talk_keywords.push_back(text);
}

void Display::draw_talk_panel(BITMAP* bitmap) {
    if (!bitmap || !side_bmp || !view_bmp) return;
    if (!display_world->in_npc_talk()) return;
    const int top = message_text_top();
    click_regions.erase(std::remove_if(click_regions.begin(), click_regions.end(),
                                       [&](const ClickRegion& r) { return r.y < top; }),
                        click_regions.end());

    // The panel grows upward by 10 pixels a keyword; only as many keywords
    // are shown as leave it on the screen (enlarged by half above 800 rows).
    const bool enlarged = res_y > 800;
    int count = static_cast<int>(std::min<size_t>(talk_keywords.size(), 1000));
    auto panel_top = [&](int k) { return top - 10 * (k + 1) - 57; };
    auto fits = [&](int k) {
        const int p = panel_top(k);
        if (p - 2 < 0) return false;
        return !enlarged || top - 1.5 * (top - p + 2) >= 0;
    };
    while (count > 0 && !fits(count)) --count;
    const int P = panel_top(count);
    if (P - 2 < 0) return;

    // The partner as the view shows it: among the level's objects.
    const ItemNode* partner = g_objects.find_by_id(talk_npc_id);
    if (!partner) return;

    FONT* f = main_font ? main_font : font;
    rectfill(side_bmp, 0, P, 199, play_h - 1, box_colour_dark);
    rectfill(side_bmp, 0, P - 2, 199, P - 1, col_black);
    rectfill(side_bmp, 200, P - 2, 201, play_h - 1, col_black);
    draw_shade(side_bmp, 0, P, 200);
    if (count > 0) line(side_bmp, 35, top - 36, 41, top - 42, col_grey);
    const std::string name = g_ids.get_name(talk_npc_id);
    textout_ex(side_bmp, f, name.c_str(), 38, P + 5, col_white, -1);
    line(side_bmp, 38, P + 15, 38 + 8 * static_cast<int>(name.size()), P + 15, col_grey);
    for (int i = 0; i < count; ++i) {
        const std::string& word = talk_keywords[static_cast<size_t>(i)];
        const int len = static_cast<int>(word.size());
        const int wy = top - 44 - 10 * (count - i);
        textout_ex(side_bmp, f, word.c_str(), 38, wy, col_white, -1);
        if (enlarged)
            add_click_region(57, top - 66 - 15 * (count - i), 15 * len, 15, word);
        else
            add_click_region(38, wy, 10 * len, 10, word);
    }
    rectfill(view_bmp, 0, 0, base_tile - 1, base_tile - 1, col_mask);
    draw_item(0, 0, partner->item, false, 1, 0, false, false, 0);
    masked_blit(view_bmp, side_bmp, 0, 0, 3, top - 36, base_tile, base_tile);

    // The panel reaches down to the bottom of the view; enlarged, its part
    // above the text top lands where the keywords' regions are.
    const int h = play_h - P + 2;
    if (enlarged)
        upscale_3_2(side_bmp, bitmap, 0, P - 2, 0,
                    static_cast<int>(std::trunc(top - 1.5 * (top - P + 2))), 202, h);
    else
        masked_blit(side_bmp, bitmap, 0, P - 2, 0, P - 2, 202, h);
}
