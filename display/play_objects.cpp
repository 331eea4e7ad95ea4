// The objects and creatures of the play view: threat shading, figures with
// their overlays and held items, item names, the player's figure, the bars
// and names, the crosshair, infravision and the cell tints.
#include <allegro.h>

#include <algorithm>
#include <set>

#include "core/config_file.h"
#include "core/numeric.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/tiles.h"
#include "display/blend.h"
#include "display/display.h"
#include "display/play_view.h"
#include "state/cmap.h"
#include "state/ids.h"

// Draws what stands on the map from the prepared view.cells and view.info grids, and supplies the
// cell tints that spell effects use. Creatures and items come from draw_objects_pass, the player
// from draw_player_figure. draw_bars_and_names marks the cells it deals with in handled, and
// draw_infravision reads those marks to add only creatures not yet shown, so it has to run later.
// A large creature fills several cells under one id, so several passes keep a set of ids and act
// on the first cell they meet.
float bar_fraction(int value, int max) {
    // An unset or zero maximum gives an empty bar instead of a division by zero. A value above the
    // maximum gives more than 1, which draw_bar caps.
    if (max <= 0) return 0.0f;
    return static_cast<float>(value) / static_cast<float>(max);
}

// A leading '=' marks a special name, and the first and last characters are then cut off: "=Bob="
// becomes "Bob". The length test leaves at least one character over. Flag letters follow in angle
// brackets, as in "Bob<ab>", even when the name is empty.
CreatureLabel creature_label(const std::string& name, const std::string& letters) {
    CreatureLabel label;
    label.text = name;
    if (name.size() > 2 && name.front() == '=') {
        label.text = name.substr(1, name.size() - 2);
        label.special = true;
    }
    if (!letters.empty()) label.text += "<" + letters + ">";
    return label;
}

// Poison is tested first, so a poisoned criminal shows green.
int player_hp_colour(const Display& disp, const ViewPlayer& p) {
    if (p.state(HN_POISONED)) return disp.col_green;
    if (p.state(HN_CRIMINAL)) return disp.col_red;
    return disp.col_sky_blue;
}

namespace {

// Scales each channel by the light: a channel of 200 at light 128 becomes 100. The clamp keeps
// light outside 0 to 255 from overflowing a channel.
int scaled_colour(int colour, int light) {
    const int l = std::clamp(light, 0, 255);
    return makecol(getr(colour) * l / 255, getg(colour) * l / 255, getb(colour) * l / 255);
}

}  // namespace

// Bars are three pixels high, and each higher row sits directly above the one before. The width is
// 32 pixels when full, doubled for large figures: a fraction of 0.5 gives 16, or 32 when wide.
void Display::draw_bar(int x, int y, float fraction, int row, int colour, bool wide) {
    if (!view_bmp) return;
    // Also false for a fraction that is not a number.
    if (!(fraction >= 0.0f)) return;
    int width = fraction >= 1.0f ? 32 : static_cast<int>(32.0f * fraction);
    if (wide) width *= 2;
    // Less than 1/32 rounds down to no width and draws nothing. rectfill includes both end points,
    // hence the -1 below.
    if (width <= 0) return;
    const int top = y - 3 * row;
    rectfill(view_bmp, x, top, x + width - 1, top + 2, colour);
}

void Display::draw_crosshair() {
    // The clamp keeps any target kind within the picture array; kinds 2 and 3 share the third
    // picture.
    const int kind = std::clamp(view_target.kind, 0, 3);
    BITMAP* pic = crosshair[kind >= 2 ? 2 : kind];
    if (!pic || !view_bmp) return;
    const int cx = view_target.current_x - view_player.x + view.radius;
    const int cy = view_target.current_y - view_player.y + view.radius;
    if (!view.inside(cx, cy)) return;
    masked_blit(pic, view_bmp, 0, 0, 32 * cx, 32 * cy, pic->w, pic->h);
}

void Display::draw_threat_shading() {
    if (!show_threat || view_player.hp <= 0 || !view_bmp) return;
    // Ids of large creatures already shaded. The shading is translucent, so repeating it for their
    // other cells would darken the overlap and spill past the figure.
    std::set<int> done;
    const int n = view.side();
    for (int cy = 0; cy < n; ++cy) {
        for (int cx = 0; cx < n; ++cx) {
            const ViewCell& c = view.cells[cx][cy];
            const int id = view.info[cx][cy].id;
            if (c.item.code == VIEW_NO_ITEM || id < 0) continue;
            // The scan runs row by row, so the first cell met is the topmost row's leftmost one,
            // from which the 64 pixel square is drawn. Small creatures never enter the set.
            if (c.large && !done.insert(id).second) continue;
            if (!g_events.find_hit_event(id)) continue;
            const int size = c.large ? 64 : 32;
            trans_rectfill(view_bmp, 32 * cx, 32 * cy, size, size, col_red, 90);
        }
    }
}

// Each cell's figure is drawn first, then its overlay, then the held items, so that each lies on
// top of the last. Rows go from top to bottom, so lower figures cover those above them.
void Display::draw_objects_pass(ViewWorld& w) {
    const int n = view.side();
    const int R = view.radius;
    const bool alt = frame_context.alt_held;
    for (int cy = 0; cy < n; ++cy) {
        for (int cx = 0; cx < n; ++cx) {
            const ViewCell& c = view.cells[cx][cy];
            if (c.item.code == VIEW_NO_ITEM) continue;
            const CellInfo& info = view.info[cx][cy];
            draw_item(cx, cy, c.item, c.grey, 1, c.frame, c.ghost, c.large, c.facing);
            if (info.id >= 0) {
                // The overlay number is carried in the top four bits of the item code: 0x30000123
                // gives 3.
                draw_overlay(cx, cy, static_cast<int>(c.item.code >> 28), c.frame, c.grey, c.ghost, c.large);
                if (tiledata.get_tile(get_base_code(c.item)).held_overlay) {
                    // A hand with code 0 is empty and is passed over.
                    const Item right = g_ids.get_right_hand(info.id);
                    const Item left = g_ids.get_left_hand(info.id);
                    if (right.code != 0) draw_creature(cx, cy, right, false, c.facing, c.grey, c.ghost, c.large);
                    if (left.code != 0) draw_creature(cx, cy, left, true, c.facing, c.grey, c.ghost, c.large);
                }
                // Creatures get no item label here; their names come from draw_bars_and_names.
                continue;
            }
            if (wl.get_type(c.item) == 'X' || get_base_code(c.item) == BASE_MAP_TILE_ITEM) continue;
            const int x = view_player.x - R + cx, y = view_player.y - R + cy;
            const bool pointed = mouse_shown && mouse_cell_dx() + R == cx && mouse_cell_dy() + R == cy;
            // Holding Alt names the items in view except map objects; pointing at a cell names its
            // item even then. A cell takes this branch instead of showing its count.
            if ((alt && !w.is_map_object(x, y)) || pointed) {
                if (names_font)
                    textout_centre_ex(view_bmp, names_font, wl.get_full_name(c.item).c_str(), 32 * cx + 16,
                                      32 * cy - text_height(names_font), col_grey, -1);
            } else if (info.health > 1 && main_font) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "+%d", info.health - 1);
                textout_right_ex(view_bmp, main_font, buf, 32 * (cx + 1), 32 * cy, col_white, -1);
            }
        }
    }
}

void Display::draw_player_figure(const ViewPlayer& p, const ViewWorld& w) {
    const int R = view.radius;
    int code = p.draw_code;
    if (p.state(HN_HALLUCINATING)) code = static_cast<int>(common_cfg.get_hex("bcode_hallucinating"));
    const int hexed = static_cast<int>(common_cfg.get_hex("bcode_hexed"));
    const int lycan = static_cast<int>(common_cfg.get_hex("bcode_lycan"));
    // The terrain may replace the figure, except for the hexed and lycan forms, during the combat
    // cool-off and while polymorphed. This comes after the hallucination code is set, so that one
    // can be replaced too.
    if (!(code == hexed || code == lycan || p.combat_cooloff != 0 || p.state(HN_POLYMORPHED)))
        code = w.map().get_terrain_draw_code(p.x, p.y, code);
    // Unsigned, so that the shift by 28 below yields 0 to 15 and brings in no sign bits.
    std::uint32_t ucode = static_cast<std::uint32_t>(code);
    if (p.state(62)) ucode |= 1u << 25;

    const int frames = tiledata.get_tile(get_base_code(Item(ucode))).frames;
    if (frames > 1) {
        // A new frame is rolled only on tick 1 and kept in between, so the figure does not jitter
        // on every draw. A held player stays on frame 0.
        if (anim_tick == 1) player_frame = p.state(HN_HELD) ? 0 : random_below(frames);
        // The form can change between ticks to one with fewer frames, which would leave the old
        // frame out of range.
        player_frame = std::clamp(player_frame, 0, frames - 1);
    }

    if (p.hp <= 0) {
        draw_item(R, R, Item(common_cfg.get_hex("bcode_dead")), true, 1, player_frame % 4, false, false, 0);
        return;
    }
    // Shifts the figure 10 pixels in the direction of the nudge, whatever its size. The drawing
    // calls take this from the shared members, not as arguments, so it must be set before them;
    // draw_bars_and_names moves the bars by the same amount.
    sprite_dx = static_cast<std::int16_t>(10 * sign(p.nudge_x));
    sprite_dy = static_cast<std::int16_t>(10 * sign(p.nudge_y));
    const int frame = p.state(HN_FLOATING) ? 0 : player_frame;
    const bool ghost = !p.visible;
    const Item figure(ucode);
    draw_item(R, R, figure, false, 1, frame, ghost, p.large, p.direction);
    draw_overlay(R, R, static_cast<int>(ucode >> 28), frame, false, ghost, p.large);
    if (tiledata.get_tile(get_base_code(figure)).held_overlay) {
        draw_creature(R, R, p.weapon, false, p.direction, false, ghost, p.large);
        draw_creature(R, R, p.shield, true, p.direction, false, ghost, p.large);
    }
    // Cleared again so that whatever is drawn next is not shifted as well.
    sprite_dx = sprite_dy = 0;
}

void Display::draw_bars_and_names(const ViewPlayer& p, ViewWorld& w, int rage_value, int mana_pct,
                                  int rage_colour, bool handled[VIEW_GRID_SIDE][VIEW_GRID_SIDE]) {
    const int n = view.side();
    const int R = view.radius;
    const bool dead = p.hp <= 0;
    const int rage_bar = client_cfg.get_int("rage_bar");
    const bool hide_cooloff = client_cfg.get_bool("hide_spell_cooloff");
    std::set<int> large_done;
    for (int cy = 0; cy < n; ++cy) {
        for (int cx = 0; cx < n; ++cx) {
            const bool own = cx == R && cy == R;
            const CellInfo& info = view.info[cx][cy];
            const int id = info.id;
            // The player's own cell is taken even when it holds no id.
            if (id < 0 && !own) continue;
            const bool large = own ? p.large : view.cells[cx][cy].large;
            // Later cells of a large creature are skipped and stay unmarked in handled.
            // draw_infravision compares ids, so it still does not draw the creature again.
            if (id >= 0 && large && !large_done.insert(id).second) continue;
            handled[cx][cy] = true;
            const int x = p.x - R + cx, y = p.y - R + cy;

            const std::string name = g_ids.get_name(id);
            const std::string letters = id >= 0 ? w.flag_letters(x, y) : std::string();

            int colour;
            if (dead)
                colour = col_grey;
            else if (w.flags(x, y) & 0x200)
                colour = col_green;
            else
                switch (info.align) {
                case 'p': case 's': colour = col_leaf_green; break;
                case 'e': colour = col_red; break;
                case 'g': colour = col_blue; break;
                case 'f': colour = col_purple; break;
                default: colour = col_grey; break;
                }

            bool bars = false;
            // The player's own bar depends on p.hp as well, so it shows even when the cell
            // information carries no health.
            if (info.health > 0 || (own && p.hp > 0)) {
                // The lowest bar takes the three pixels just above the cell.
                int bx = 32 * cx, by = 32 * cy - 3;
                if (own) {
                    if (!hide_bar) {
                        bars = true;
                        bx += 10 * sign(p.nudge_x);
                        by += 10 * sign(p.nudge_y);
                        // In a vehicle the hull takes the place of the player's own health in the
                        // lowest row.
                        if (p.state(HN_PILOT) || p.state(HN_PASSENGER))
                            draw_bar(bx, by, frame_context.hull_percent / 100.0f, 0, col_sky_blue, p.large);
                        else
                            draw_bar(bx, by, bar_fraction(p.hp, p.hp_max), 0, player_hp_colour(*this, p), p.large);
                        // The second row holds either rage or mana, by the rage_bar setting; the
                        // cast progress always has the third, so it stays put when the second is
                        // empty.
                        if (rage_bar == 1 && rage_value != 0)
                            draw_bar(bx, by, rage_value / 100.0f, 1, rage_colour, p.large);
                        else if (rage_bar == 2 && mana_pct != 0)
                            draw_bar(bx, by, mana_pct / 100.0f, 1, makecol(51, 51, 204), p.large);
                        if (!hide_cooloff && cast_fraction > 0)
                            draw_bar(bx, by, cast_fraction, 2, col_lime, p.large);
                    }
                } else {
                    bars = true;
                    // A creature in a cell that is not seen gets its bar dimmed to the cell's
                    // light.
                    const int c = view.seen[cx][cy] ? colour : scaled_colour(colour, view.light[cx][cy]);
                    draw_bar(bx, by, info.health / 100.0f, 0, c, large);
                }
            }

            if (name.empty() && letters.empty()) continue;
            const CreatureLabel label = creature_label(name, letters);
            int text_colour;
            // The order decides: neutral creatures, ids below 100 and everything seen by a dead
            // player are white before alignment or a special name is looked at.
            if (info.align == 'n' || dead || id < 100)
                text_colour = col_white;
            else if (info.align == 'g' || info.align == 's' || info.align == 'p')
                text_colour = col_sky_blue;
            else if (label.special)
                text_colour = col_orange;
            else
                text_colour = col_red;
            if (!names_font || !view_bmp) continue;
            const int tx = 32 * cx + (large ? 64 : 32) / 2;
            // The text moves up three pixels to clear the lowest bar when there is one.
            const int ty = 32 * cy - (bars ? 3 : 0) - text_height(names_font);
            textout_centre_ex(view_bmp, names_font, label.text.c_str(), tx, ty, text_colour, -1);
            std::string mark = g_ids.get_mark(id);
            if (!mark.empty() && main_font) {
                int mark_colour = col_gold;
                // The mark "$" is shown as a grey "!"; other marks appear unchanged in gold above
                // the name.
                if (mark == "$") {
                    mark = "!";
                    mark_colour = col_grey;
                }
                textout_centre_ex(view_bmp, main_font, mark.c_str(), tx, ty - text_height(main_font),
                                  mark_colour, -1);
            }
        }
    }
}

void Display::draw_infravision(const ViewPlayer& p, ViewWorld& w,
                               const bool handled[VIEW_GRID_SIDE][VIEW_GRID_SIDE]) {
    std::set<int> shown;
    const int n = view.side();
    const int R = view.radius;
    // Starts with the ids already handled, so the loop below adds only creatures that have not
    // been dealt with.
    for (int cx = 0; cx < n; ++cx)
        for (int cy = 0; cy < n; ++cy)
            if (handled[cx][cy] && view.info[cx][cy].id >= 0) shown.insert(view.info[cx][cy].id);
    const CMap& map = w.map();
    for (int cy = 0; cy < n; ++cy) {
        for (int cx = 0; cx < n; ++cx) {
            const int x = p.x - R + cx, y = p.y - R + cy;
            const int id = w.id(x, y);
            // The insertion comes last, so an id is recorded only once its cell lies in the
            // player's region. A second cell of the same creature then fails it and is skipped.
            if (id < 0 || !map.same_region(x, y, p.x, p.y) || !shown.insert(id).second) continue;
            const Item item = w.item(x, y);
            const int base = get_base_code(item);
            if (item.code == VIEW_NO_ITEM || base > 0xFFF) continue;
            // The figure's first frame in the red flash.
            draw_item(cx, cy, item, 2, 1, 0, false, w.is_large(x, y), w.facing(x, y));
        }
    }
}

// Blends a cell's pixels towards a colour, amount 0 leaving them as they are and 255 reaching it
// fully. As it reads what is already on view_bmp, it must come after the cell's contents, and
// repeated calls add up.
void Display::tint_cell(int cx, int cy, int amount, int kind) {
    if (cx < 0 || cy < 0 || cx > 64 || cy > 64 || !view_bmp) return;
    // For a dead player every tint but the inversion turns white, so effects lose their colour.
    if (view_player.hp <= 0 && kind != 1) kind = 2;
    const float a = std::clamp(static_cast<float>(amount) / 255.0f, 0.0f, 1.0f);
    // Only the part of the cell inside the picture.
    const int x0 = 32 * cx, y0 = 32 * cy;
    // Both pixel loops index the bitmap directly from these bounds; a cell wholly outside leaves
    // nothing and returns.
    const int x1 = std::min(x0 + 32, view_bmp->w), y1 = std::min(y0 + 32, view_bmp->h);
    if (x0 >= x1 || y0 >= y1) return;

    int tr = -1, tg = -1, tb = -1;  // -1: channel unchanged
    bool every_pixel = false;
    switch (kind) {
    case 1: every_pixel = true; break;
    case 2: tr = tg = tb = 255; break;
    case 3: tr = 255; break;
    case 4: tb = 255; break;
    case 5: tg = 255; break;
    case 6: tr = tg = 255; break;
    case 7: tr = 255, tg = 153, tb = 50; break;
    // Pure red, and the only blending kind that also changes nearly black pixels.
    case 8: tr = 255, every_pixel = true; break;
    case 9: tr = 160, tg = 255; break;
    case 10: tr = 85, tb = 144; break;
    case 11: tg = 130; break;
    default: return;
    }
    // Half strength moves a channel of 100 towards 255 to 177, the fraction being cut off.
    auto toward = [a](int c, int t) { return t < 0 ? c : static_cast<int>(static_cast<float>(c) + a * static_cast<float>(t - c)); };
    auto apply = [&](int& r, int& g, int& b) {
        if (kind == 1) {
            r = 255 - r, g = 255 - g, b = 255 - b;
            return;
        }
        // Nearly black pixels, with no channel above 9, are left alone, so dark backgrounds and
        // outlines keep their darkness under a tint.
        if (!every_pixel && r <= 9 && g <= 9 && b <= 9) return;
        r = toward(r, tr), g = toward(g, tg), b = toward(b, tb);
    };

    const int depth = bitmap_color_depth(view_bmp);
    // At 32 bits the rows are changed in memory directly, which is much faster than a call per
    // pixel but needs view_bmp to be a memory bitmap.
    if (depth == 32) {
        const int rs = _rgb_r_shift_32, gs = _rgb_g_shift_32, bs = _rgb_b_shift_32;
        // The bits outside the three colour channels are carried over unchanged.
        const std::uint32_t keep = ~((255u << rs) | (255u << gs) | (255u << bs));
        for (int y = y0; y < y1; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(view_bmp->line[y]);
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t p = row[x];
                int r = static_cast<int>((p >> rs) & 255), g = static_cast<int>((p >> gs) & 255),
                    b = static_cast<int>((p >> bs) & 255);
                apply(r, g, b);
                row[x] = (p & keep) | (static_cast<std::uint32_t>(r) << rs) |
                         (static_cast<std::uint32_t>(g) << gs) | (static_cast<std::uint32_t>(b) << bs);
            }
        }
        return;
    }
    // Other depths go through the pixel calls. The channels are widened to 0 to 255 first, so the
    // same blending and darkness limit apply.
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const int p = getpixel(view_bmp, x, y);
            int r = getr_depth(depth, p), g = getg_depth(depth, p), b = getb_depth(depth, p);
            apply(r, g, b);
            putpixel(view_bmp, x, y, makecol_depth(depth, r, g, b));
        }
    }
}
