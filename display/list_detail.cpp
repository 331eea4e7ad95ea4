// The detail pane of the selection list: everything about the spell or the
// item of one row, as positioned lines; and its drawing into the statbox.
#include <allegro.h>

#include <algorithm>
#include <cmath>

#include "core/config_file.h"
#include "core/keymap.h"
#include "core/numeric.h"
#include "core/text.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "display/display.h"
#include "display/statbox_colours.h"
#include "state/player.h"
#include "state/session_globals.h"
#include "state/truncate.h"

namespace {

constexpr StatColour WHITE{255, 255, 255};
constexpr StatColour HEADING{51, 153, 255};
constexpr StatColour GOLDEN{255, 222, 0};
constexpr StatColour PALE{221, 221, 221};
constexpr StatColour RED{254, 0, 0};
constexpr int PANE_X = 9;
constexpr int TEXT_BOX_W = 222;
constexpr int BASE_TILE_ITEM = 366;
constexpr int BASE_NO_EFFECTS = 1461;
constexpr int BASE_SPELL_ITEM_3 = 1462;
constexpr int BASE_CARD = 2065;
constexpr int BASE_SCROLL_A = 320;
constexpr int BASE_SCROLL_B = 324;

StatColour muted(StatColour c) {
    return muted_rgb((static_cast<std::uint32_t>(c.r & 0xff) << 16) | ((c.g & 0xff) << 8) | (c.b & 0xff));
}

// Lines counted from the top of the pane.
class Pane {
public:
    Pane(const DetailContext& ctx) : ctx_(ctx) {}
    int last = 0;  // the last line used
    int y_of(int line) const { return 10 * (ctx_.rows + 2 + line); }
    void at(int line, int x, StatColour c, const std::string& text) {
        PaneLine p;
        p.x = x, p.y = y_of(line), p.colour = c, p.text = text;
        out.lines.push_back(p);
    }
    void next(StatColour c, const std::string& text, int x = PANE_X) { at(++last, x, c, text); }
    void beside(StatColour c, const std::string& text) { next(c, text, ctx_.base_tile + 14); }
    void text_box(int line, const std::string& text) {
        PaneLine p;
        p.kind = PaneLine::TextBox;
        p.x = PANE_X, p.y = y_of(line), p.colour = PALE, p.text = text;
        out.lines.push_back(p);
    }
    void icon(int line, const Item& item) {
        PaneLine p;
        p.kind = PaneLine::Icon;
        p.x = PANE_X, p.y = y_of(line), p.icon = item;
        out.lines.push_back(p);
    }
    DetailPane out;

private:
    const DetailContext& ctx_;
};

bool one_of(int b, std::initializer_list<int> bases) {
    return std::find(bases.begin(), bases.end(), b) != bases.end();
}

void ability_detail(Pane& p, const ListRow& row) {
    const int s = static_cast<int>(row.item.code);
    p.next(HEADING, "Ability Detail ...");
    const std::string plain = spells.get_full_spell_name(s, true);
    p.next(row.colour, plain);
    const std::string forced = spells.get_full_spell_name(s, false);
    if (forced != plain) p.at(3, PANE_X, spell_school_rgb(s), forced);
    p.last = 3;
    const int skill = spells.get_skill(s);
    if (skill != -1) {
        p.at(4, PANE_X, muted(row.colour), string_printf("school:  %s", sc.get_skillname(skill).c_str()));
        p.at(5, PANE_X, WHITE, string_printf("chance:  %d%%", spells.get_success_chance(s, me.get_skill(skill))));
        p.last = 5;
        if (spells.get_min_skill(s) > 0)
            p.next(muted(row.colour), string_printf("skill:   %d", spells.get_min_skill(s)));
    }
    const std::string power = mana_type_name(spells.get_power_type(s)) + ":";
    p.next(WHITE, string_printf("%-9s%d", power.c_str(), spells.get_mana_req(s)));
    const int slot = me.find_spell_bind(s);
    if (slot >= 10 && slot <= 17) {
        p.last += 2;
        p.at(p.last, PANE_X, GOLDEN, modifier_slot_name(slot, false));
    }
    const std::string description = spells.get_description(s);
    if (!description.empty()) {
        p.last += 2;
        p.text_box(p.last, description + "\n");
    }
}

// The class lines: four class names a line, white when the player's class
// may use the thing, else red.
template <class CanUse>
int class_lines(Pane& p, bool player_may, CanUse can_use) {
    const std::string label = common_cfg.get_string("class_label") + ":";
    const std::string start = string_printf("%-9s", label.c_str());
    std::string text = start;
    int in_line = 0, first_line = -1;
    const StatColour c = player_may ? WHITE : RED;
    const int classes = static_cast<int>(sc.classes.size());
    for (int k = 0; k < classes; ++k) {
        if (!can_use(k)) continue;
        text += sc.get_classname(k).substr(0, 3) + " ";
        if (++in_line == 4) {
            p.beside(c, text);
            if (first_line < 0) first_line = p.last;
            text = std::string(9, ' ');
            in_line = 0;
        }
    }
    if (in_line > 0) {
        p.beside(c, text);
        if (first_line < 0) first_line = p.last;
    }
    return first_line;
}

void item_detail(Pane& p, const ItemList& list, int mode, const ListRow& row, const DetailContext& ctx) {
    const Item& I = row.item;
    const int B = get_base_code(I);
    const bool known = !is_unidentified(I);
    const StatColour mute = muted(row.colour);
    if (mode == SELECT_READY) {
        p.at(1, PANE_X, WHITE,
             string_printf("St=%d Dx=%d In=%d Nv=%d", me.get_unscaled_str(), me.get_unscaled_dex(),
                           me.get_unscaled_intel(), me.get_magic_modifier(6) + me.get_item_nightvision()));
        p.at(2, PANE_X, WHITE,
             string_printf("As=%d Ac=%.1f Mr=%d Vi=%d", me.get_thaco(), me.get_ac(), me.get_magic_resistance(),
                           me.get_magic_modifier(5) + me.get_item_vigour()));
        p.at(3, PANE_X, WHITE, string_printf("HP=%d Mana=%d", me.get_hp_max(), me.get_mana_max()));
        p.at(4, PANE_X, WHITE, "Dmg=" + me.mk_damage_str(items.get_qty(me.ammo) != 0));
        p.last = 5;
    }
    if (me.is_dm()) p.at(p.last, PANE_X, GOLDEN, "0x" + I.str());
    p.next(HEADING, "Item Detail ...");
    p.next(row.colour, wl.get_med_name(I, false));
    if (B == BASE_RECIPE) p.next(row.colour, wl.get_recipe_name(I, false));
    if (wl.is_named(I) && !is_quest_item(I) && known) {
        const Item parent = wl.get_parent_code(I);
        std::string plain = get_base_code(parent) != B ? wl.get_med_name(parent, true)
                                                       : wl.get_med_name(Item(static_cast<std::uint32_t>(B)), true);
        if (get_material(I) != 0 || I.get_material_prefix() != 0) plain = wl.get_material_name(I) + " " + plain;
        p.next(mute, plain);
    }
    if (B == BASE_TILE_ITEM) {
        p.next(mute, wl.make_tile_name(I));
    } else if (B != BASE_NO_EFFECTS) {
        if (wl.is_enchanted(I) && known) {
            const char type = wl.get_type(I);
            const ItemRecord* r = wl.get_record(I);
            for (int kind = 1; kind <= 14; ++kind) {
                auto line = [&](int value) {
                    if (kind == MP_ENCHANTED) value = wl.map_enchant(value);
                    p.next(mute, wl.format_mag_prop(kind, value, type));
                };
                if (kind == 8 || kind == 12 || kind == 14) {
                    if (r)
                        for (std::size_t e = 0; e < r->effect_ids.size() && e < r->effect_values.size(); ++e)
                            if (r->effect_ids[e] == kind) line(r->effect_values[e]);
                    if (get_to_mod(I) == kind) line(get_modifier(I));
                } else {
                    int value = 0;
                    if (wl.get_effect(I, kind, &value)) line(value);
                }
            }
        } else if (!known) {
            p.next(mute, "unidentified");
        }
    }
    if (!one_of(B, {271, 286, 320, 324, 372, 1112, 1295, 1309, 2058}) && known && get_to_mod(I) == 0 &&
        get_modifier(I) >= 1)
        p.next(mute, string_printf("number %d", get_modifier(I)));
    if (I.extra2 != 0 && known) p.next(mute, "socket: " + wl.get_full_name(Item(I.extra2)));
    if (is_cursed(I) && !has_blessed_bit(I) && B != BASE_TOME) p.next(mute, "cursed");
    else if (is_blessed(I) && known) p.next(mute, "blessed");
    if (is_quest_item(I)) p.next(mute, "Quest item");
    else if (is_no_drop(I)) p.next(mute, "Soulbound");

    int picture = -1;
    if (one_of(B, {BASE_SPELL_ITEM, BASE_SPELL_ITEM_2, BASE_TOME, BASE_SPELL_ITEM_3})) {
        const int spell = get_modifier(I);
        p.next(mute, spells.get_full_spell_name(spell, false));
        if (B != BASE_SPELL_ITEM_3) {
            const int skill = spells.get_skill(spell);
            if (skill != -1) p.next(mute, string_printf("school:  %s", sc.get_skillname(skill).c_str()));
            if (spells.get_circle(spell) != 0) {
                p.beside(WHITE, string_printf("circle:  %d", spells.get_circle(spell)));
                picture = p.last;
            }
            if (common_cfg.get_int("old_style_classes") == 0) {
                const int first = class_lines(p, spells.class_can_use(spell, me.cls),
                                              [spell](int k) { return spells.class_can_use(spell, k); });
                if (picture < 0) picture = first;
            }
        }
    }
    if (picture < 0) picture = p.last + 1;
    Item shown = I;
    if (!known && B >= ARTIFACT_FIRST && B <= ARTIFACT_LAST) shown = wl.get_parent_code(I);
    // The lines beside the picture start on its line.
    p.icon(picture, shown);

    if (mode == SELECT_BUY) {
        if (ctx.currency == 256) {
            std::string name = common_cfg.get_string("currency");
            if (name.empty()) name = "gp";
            p.beside(WHITE, row.price == -1 ? std::string("price:   TRADE ONLY")
                                            : string_printf("price:   %d %s", row.price, name.c_str()));
        } else {
            p.beside(WHITE, string_printf("cost:    %d %s%s", row.price, wl.get_med_name(ctx.currency, true).c_str(),
                                          row.price == 1 ? "" : "s"));
        }
    } else if (mode == SELECT_SELL) {
        const std::string money =
            ctx.currency == 256 ? std::string("gp") : string_printf("(%ss)", wl.get_name(ctx.currency).c_str());
        p.beside(WHITE, string_printf("sell:    %d %s", wl.get_sell_price(I), money.c_str()));
        p.beside(WHITE, string_printf("value:   %d %s", wl.get_price(I), money.c_str()));
    }

    const bool no_weight = one_of(B, {BASE_SCROLL_A, BASE_SCROLL_B, BASE_TOME});
    if (mode == SELECT_MAKE) {
        p.beside(WHITE, string_printf("min skill: %d%%", std::max(row.price, 0)));
        p.beside(WHITE, string_printf("qty made:  %d", row.quantity));
        p.beside(WHITE, "requires:");
        for (const Ingredient& g : recipe_ingredients(ctx.recipe_text)) {
            std::string text = wl.get_med_name(g.item, true);
            if (g.count > 1) text += string_printf(" (%d)", g.count);
            int held = items.get_qty(g.item);
            if (get_base_code(g.item) == BASE_RECIPE) {
                Item bound = g.item;
                set_no_drop(bound);
                if (!(bound == g.item)) held += items.get_qty(bound);
            }
            p.next(held >= g.count ? PALE : RED, text);
        }
    } else {
        const int qty = list.get_qty(I);
        if (qty > 1 && one_of(mode, {SELECT_READY, SELECT_NORMAL, SELECT_BANK, SELECT_VIEW_INV, SELECT_VIEW_BANK}))
            p.beside(WHITE, string_printf("qty:     %d", qty));
        if (!no_weight) {
            const float w = wl.get_weight(I);
            p.beside(WHITE, string_printf("weight:  %.1f (%.1f ttl)", w, w * (row.quantity > 0 ? row.quantity : 1)));
        }
        const bool wearable = wl.is_wearable(I);
        const bool weapon = wl.get_type(I) == 'W';
        if (known) {
            if (wearable && !wl.is_shield(I)) {
                if (wl.is_armour(I)) p.beside(WHITE, "grade:   " + wl.get_grade_name(I));
                Item plain = I;
                uncurse(plain);
                p.beside(WHITE, string_printf("defense: %.1f", wl.get_ac(plain)));
            }
            if (wearable)
                p.beside(WHITE, string_printf("MR:      %d",
                                              wl.get_magic_resistance(I, me.has_perk(PERK_MITHRIL_AFFINITY))));
            if (weapon) {
                if (wl.get_weapon_skill(I) >= 0) p.beside(WHITE, "skill:   " + wl.get_wep_skill_name(I));
                p.beside(WHITE, "dmg typ: " + wl.get_wep_dmg_str(I));
                int bonus = 0;
                wl.get_effect(I, 1, &bonus);
                const float factor = wl.get_material_dmg_mult(I, false);
                const int dice = wl.get_no_dice(I), sides = wl.get_no_sides(I);
                p.beside(WHITE, string_printf("damage:  %d to %d", trunc_int((dice + bonus) * factor),
                                              trunc_int((dice * sides + bonus) * factor)));
                p.beside(WHITE, string_printf("speed:   %d", me.get_item_weapon_delay(I)));
                const Item ammo = wl.get_ammo_type(I);
                if (ammo.is_valid())
                    p.beside(WHITE, string_printf("ammo:    %s (%d)", wl.get_full_name(ammo).c_str(), items.get_qty(ammo)));
            }
            if ((wearable || weapon) && common_cfg.get_int("old_style_classes") == 0)
                class_lines(p, wl.check_class(I, me.cls), [&I](int k) { return wl.check_class(I, k); });
            if (PLAYER_LEVELS && !requirements_off && wl.get_level_req(I) > 1)
                p.beside(me.check_requirement(I) == 0 ? WHITE : RED,
                         string_printf("rqd lvl: %d", wl.get_level_req(I)));
        }
        if (one_of(mode, {SELECT_BUY, SELECT_SELL, SELECT_BANK}) && !no_weight)
            p.beside(WHITE, string_printf("load:    %d/%d", trunc_int(items.total_weight), me.get_carry_str()));
    }

    p.out.sets_card = true;
    p.out.card = Item(0);
    if (B == BASE_CARD) {
        p.out.card = I;
        p.beside(WHITE, string_printf("cards held: %d", items.get_qty_basecode(BASE_CARD, false)));
        Item bare = I;
        bare.code &= ~(ITEM_BIT_BANKED | ITEM_BIT_BLESSED);
        Item blessed = bare;
        blessed.code |= ITEM_BIT_BLESSED;
        p.beside(WHITE, string_printf("copies of:  %d", items.get_qty(bare) + items.get_qty(blessed)));
    }

    p.last = std::max(p.last, picture + 2);
    std::string description = wl.get_description(I);
    if (!description.empty()) description += "\n";
    if (no_weight) {
        const std::string spell_text = spells.get_description(get_modifier(I));
        if (!spell_text.empty()) description += spell_text + "\n";
    }
    if (!description.empty()) p.text_box(p.last + 2, description);
}

}  // namespace

std::vector<Ingredient> recipe_ingredients(const std::string& text) {
    std::vector<Ingredient> out;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find(':', at);
        const std::string piece = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const std::size_t x = piece.rfind('x');
        if (x != std::string::npos && x > 0 && x + 1 < piece.size()) {
            const std::string count = piece.substr(x + 1);
            if (count.size() <= 9 && count.find_first_not_of("0123456789") == std::string::npos) {
                Ingredient g;
                g.item.from_text(piece.substr(0, x));
                g.count = std::stoi(count);
                out.push_back(g);
            }
        }
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

DetailPane build_list_detail(const ItemList& list, int mode, const ListRow& row, const DetailContext& ctx) {
    Pane p(ctx);
    if (mode == SELECT_ABILITY) ability_detail(p, row);
    else if (!row.empty()) item_detail(p, list, mode, row, ctx);
    return p.out;
}

void Display::draw_list_detail(ItemList& list, int mode, const ListRow& row) {
    DetailContext ctx;
    ctx.rows = list_rows;
    ctx.base_tile = base_tile;
    ctx.currency = list_currency;
    if (mode == SELECT_MAKE) {
        const ItemNode* n = list_node_under_mouse(list);
        if (!n) n = list_highlight.node(list);
        if (n) ctx.recipe_text = n->label;
    }
    const DetailPane pane = build_list_detail(list, mode, row, ctx);
    if (pane.sets_card) listed_card = pane.card;
    if (!statbox_bmp) return;
    BITMAP* b = statbox_bmp;
    FONT* f = main_font ? main_font : font;
    const int depth = bitmap_color_depth(b);
    for (const PaneLine& l : pane.lines) {
        const int c = makecol_depth(depth, std::clamp(l.colour.r, 0, 255), std::clamp(l.colour.g, 0, 255),
                                    std::clamp(l.colour.b, 0, 255));
        if (l.y >= b->h) continue;
        switch (l.kind) {
        case PaneLine::Text: textout_ex(b, f, l.text.c_str(), l.x, l.y, c, -1); break;
        case PaneLine::TextBox: {
            // The box ends where a whole line still fits in the picture.
            const int room = std::min(1000, b->h - l.y - text_height(f) + 1);
            if (room > 0) draw_text_box(b, f, l.x, l.y, TEXT_BOX_W, room, c, l.text);
            break;
        }
        case PaneLine::Icon: draw_item_icon(l.icon, b, l.x, l.y, false); break;
        }
    }
}
