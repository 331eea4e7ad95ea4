// One frame of the play view: the special full views, the blind view, the
// per-frame grids and the terrain with its shadows and darkness. The objects
// are drawn by play_objects.cpp, the effects by play_effects.cpp.
#include <allegro.h>

#include <algorithm>
#include <cstdlib>

#include "core/config_file.h"
#include "core/numeric.h"
#include "core/trace.h"
#include "data/item_list.h"
#include "data/spells.h"
#include "display/blend.h"
#include "display/display.h"
#include "display/play_view.h"
#include "platform/clock.h"
#include "state/cmap.h"
#include "state/effects.h"
#include "state/fov_list.h"

namespace {

int clamp_percent(int v) { return std::clamp(v, 0, 100); }

}  // namespace

// Bands are tested from the top, and each includes its lower bound: 74 fails 100 and 75 and gets
// the colour for 50.
int rage_bar_colour(const Display& disp, int v) {
    if (v >= 100) return disp.col_white;
    if (v >= 75) return makecol(196, 196, 255);
    if (v >= 50) return makecol(239, 156, 0);
    if (v >= 25) return makecol(101, 238, 233);
    return disp.col_gold;
}

int mana_percent(int mana, int mana_max) {
    const float m = mana_max == 0 ? 0.01f : static_cast<float>(mana_max);
    const float pct = 100.0f * static_cast<float>(mana) / m;
    if (!(pct > 0.0f)) return 0;
    // The upper bound is tested before the cast, since a ratio beyond the int range must not be
    // converted: 5 mana with a maximum of 0 makes pct 50000 and the result 100.
    return pct >= 100.0f ? 100 : static_cast<int>(pct);
}

// Stops at the first match in the global event list. For a spell event, quantity holds the spell
// number, and its effect must be 12 or 13. draw_view asks once per frame.
bool daylight_event_shown() {
    for (const ItemNode* n = g_events.head; n; n = n->next) {
        if (n->kind == EVENT_EXPLOSION) return true;
        if (n->kind == EVENT_SPELL) {
            const int e = spells.get_effect_nr(n->quantity);
            if (e == 12 || e == 13) return true;
        }
    }
    return false;
}

// The first full view that applies wins: help, book, world map, far view, then the blind view;
// each composes the frame and returns. Otherwise the cells are worked out first, and the picture
// is then built from the bottom up: terrain, creatures, effects, darkness.
void Display::draw_view(ViewWorld& w, const ViewPlayer& p, bool animate) {
    if (!ok_to_draw_play_window()) {
        show_message_screen();
        return;
    }
    TraceScope scope("draw-window");
    // Taken over before any drawing, because draw_terrain and draw_darkness read view_player and
    // not the argument.
    view_player = p;
    if (!view_bmp) return;

    if (help_shown) {
        if (help_page == 0 && help_pic) {
            clear_bitmap(view_bmp);
            draw_sprite(view_bmp, help_pic, (res_x - help_pic->w - 232) / 2, (play_h - help_pic->h) / 2);
        } else {
            draw_help();
        }
        compose_frame();
        return;
    }
    if (book_shown) {
        draw_book();
        compose_frame();
        return;
    }
    if (world_map_shown) {
        draw_world_map(false);
        compose_frame();
        return;
    }

    TargetPick& pick = view_target;
    // Help, book and map frames have returned by now and leave the list as it was. Kind 3 is
    // filled here from g_fov, up to 7 cells away on each axis, and so even when the player is
    // blind. An entry with the current id refreshes the target's position, which draw_window hands
    // back.
    if (pick.list) {
        pick.list->clear();
        if (pick.kind == 3) {
            for (const FovEntry& e : g_fov) {
                if (e.map_level != p.level || std::abs(e.x - p.x) > 7 || std::abs(e.y - p.y) > 7) continue;
                pick.list->add_object_default(e.id, Item(static_cast<std::uint32_t>(e.code)), e.x, e.y, 0);
                if (e.id == pick.current_id) {
                    pick.current_x = e.x;
                    pick.current_y = e.y;
                }
            }
        }
    }

    if (p.state(HN_PEERING)) {
        draw_far_view(p, w);
        compose_frame();
        return;
    }

    const int rage_value = clamp_percent(p.rage);
    const int rage_col = rage_bar_colour(*this, rage_value);
    const int mana_pct = mana_percent(p.mana, p.mana_max);

    // The blind view starts its clock when it finds 0 here, so clearing it makes the next
    // meditation begin from nothing.
    if (!p.state(HN_MEDITATING)) meditation_start = 0;
    if (p.state(HN_BLIND) || p.state(HN_MEDITATING) || p.state(HN_ASLEEP)) {
        draw_blind_view(p, w, rage_value, mana_pct, rage_col);
        compose_frame();
        return;
    }

    const CMap& map = w.map();
    // Lends the map to draw_shadows for this frame; once it is null again, draw_shadows falls back
    // on the global map.
    frame_map_ = &map;
    ViewRules rules;
    rules.radius = std::clamp(view_radius, 1, VIEW_MAX_RADIUS);
    rules.lit = level_is_lit(map.vis, get_game_hour(), p.xray);
    rules.daylight_event = daylight_event_shown();
    rules.old_lighting = old_lighting;
    rules.grey_areas = !client_cfg.get_bool("disable_grey_areas");
    no_shadows_ = client_cfg.get_bool("no_shadows");
    view.reset(rules.radius, rules.lit);

    if (animate) ++anim_tick;
    // A tick of 1 marks an animation step. With a water base of 10 the pictures run from 10 to 13,
    // then 14 wraps to 10. A negative base turns this off.
    if (anim_tick == 1 && water_base >= 0) {
        ++water_frame;
        if (water_frame > water_base + 3) water_frame = water_base;
    }
    rules.animate_tick = anim_tick == 1;
    rules.sight = frame_sight(p.sight, map.vis, get_game_hour(), get_game_minute(),
                              frame_context.moon_phase, rules.radius);

    if (!rules.lit && !rules.daylight_event) light_pass(view, w, p, rules);
    visibility_walk(view, w, p, rules, pick);
    draw_terrain();

    // The creatures and objects over the terrain.
    bool handled[VIEW_GRID_SIDE][VIEW_GRID_SIDE] = {};
    draw_threat_shading();
    draw_objects_pass(w);
    draw_player_figure(p, w);
    draw_bars_and_names(p, w, rage_value, mana_pct, rage_col, handled);

    // Short-lived effects.
    const bool quake = draw_events(p, w, rules);
    draw_particles(p);
    draw_damage_numbers(p);
    draw_missiles(p);

    if (p.state(HN_HALLUCINATING)) {
        static const int kinds[5] = {4, 3, 5, 6, 7};
        const int kind = animate ? 4 : kinds[random_below(5)];
        for (int cx = 0; cx < view.side(); ++cx)
            for (int cy = 0; cy < view.side(); ++cy) tint_cell(cx, cy, 255, kind);
    }
    if (anim_tick == 1) anim_tick = 0;
    if (targeting && crosshair_blink && pick.current_id >= 0 && p.hp > 0) draw_crosshair();
    quake_offset = quake ? (quake_toggle == 1 ? 2 : -2) : 0;
    // The darkness covers terrain, creatures and effects alike; infravision follows it so that its
    // drawing is not dimmed.
    draw_darkness(rules);
    if (p.infravision && p.hp > 0) draw_infravision(p, w, handled);

    frame_map_ = nullptr;
    compose_frame();
}

void Display::draw_terrain() {
    const int R = view.radius;
    const int n = view.side();
    const ViewPlayer& p = view_player;
    const bool dead = p.hp <= 0;
    // Half the screen height in cells, plus one for a partly visible row: 600 gives 300 / 32 = 9,
    // so 10. Seen tiles further up or down are not drawn.
    const int row_limit = (res_y / 2) / 32 + 1;
    for (int cy = 0; cy < n; ++cy) {
        for (int cx = 0; cx < n; ++cx) {
            const int x = p.x - R + cx, y = p.y - R + cy;
            switch (view.show[cx][cy]) {
            case SHOW_REMEMBERED:
                draw_map_tile(cx, cy, view.tile[cx][cy], true, 1);
                if (view.dimmed[cx][cy] && dark_tile)
                    trans_rectfill(view_bmp, 32 * cx, 32 * cy, 32, 32, col_black, 200);
                draw_shadows(x, y, cx, cy);
                break;
            case SHOW_SEEN:
                if (std::abs(cy - R) <= row_limit) draw_map_tile(cx, cy, view.tile[cx][cy], dead, 1);
                if (view.in_region[cx][cy]) draw_shadows(x, y, cx, cy);
                break;
            // draw_view does not clear view_bmp on this path, so a cell left unpainted would keep
            // the last frame's picture.
            default:
                fill_cell_black(cx, cy);
                break;
            }
        }
    }
}

// Darkens a cell along its shaded edges: side 0 is the top, 1 the bottom, 2 the right and 3 the
// left. Each shade is eight one-pixel strips that fade inwards. STEP is 180 / 8 = 22, so the top
// goes from 180 down to 26, and the bottom, counted from the inside, from 22 up to 176.
void Display::draw_shadows(int x, int y, int cx, int cy) {
    const CMap& map = frame_map_ ? *frame_map_ : cmap;
    if (no_shadows_ || !map.inside(x, y) || !view_bmp) return;
    constexpr int W = 32 / 4;
    constexpr int STEP = 180 / W;
    const int left = 32 * cx, top = 32 * cy;
    if (map.has_shade(x, y, 0))
        for (int i = 0; i < W; ++i) trans_rectfill(view_bmp, left, top + i, 32, 1, col_black, 180 - STEP * i);
    if (map.has_shade(x, y, 1))
        for (int i = 0; i < W; ++i)
            trans_rectfill(view_bmp, left, top + 32 - W + i, 32, 1, col_black, STEP * (i + 1));
    if (map.has_shade(x, y, 2))
        for (int i = 0; i < W; ++i)
            trans_rectfill(view_bmp, left + 32 - W + i, top, 1, 32, col_black, STEP * (i + 1));
    if (map.has_shade(x, y, 3))
        for (int i = 0; i < W; ++i) trans_rectfill(view_bmp, left + i, top, 1, 32, col_black, 180 - STEP * i);
}

void Display::draw_darkness(const ViewRules& rules) {
    if (rules.lit || view_player.xray || rules.old_lighting || rules.daylight_event || !dark_tile) return;
    // The dark tile is plain black: blending it is a black translucent fill,
    // done a run of equally lit cells at a time.
    const int n = view.side();
    for (int cy = 0; cy < n; ++cy) {
        int run_start = 0, run_factor = -1;
        // The loop runs one column past the end, where the factor of -1 closes a run that reaches
        // the right edge.
        for (int cx = 0; cx <= n; ++cx) {
            int factor = -1;
            if (cx < n) {
                const int l = view.light[cx][cy];
                // Light 100 gives a black fill of strength 155. Two such cells followed by one at
                // 250 make a single fill 64 pixels wide, since 250 gets no factor and ends the
                // run.
                if (l > 30 && l < 200 && view.seen[cx][cy]) factor = 255 - l;
            }
            if (factor == run_factor) continue;
            if (run_factor >= 0)
                trans_rectfill(view_bmp, 32 * run_start, 32 * cy, 32 * (cx - run_start), 32, col_black, run_factor);
            run_start = cx;
            run_factor = factor;
        }
    }
}

void Display::draw_blind_view(const ViewPlayer& p, ViewWorld& w, int rage_value, int mana_pct,
                              int rage_colour) {
    const int R = std::clamp(view_radius, 1, VIEW_MAX_RADIUS);
    const int side = 2 * R + 1;
    rectfill(view_bmp, 0, 0, 32 * side - 1, 32 * side - 1, col_black);
    // The target is dropped here, and draw_window passes the -1 on. Kind 3 keeps its target, since
    // its list comes from g_fov and not from what this view shows.
    if (view_target.kind != 3) view_target.current_id = -1;

    const int s = static_cast<int>(p.meditation_skill);
    if (p.state(HN_MEDITATING)) {
        const std::int64_t now = platform::clock().now_ms();
        if (meditation_start == 0) meditation_start = now;
        // Skill sets the largest radii, and time lets them grow by one cell a second. At skill 80,
        // r1 is capped at 8 and r2 is 6; after 3.5 seconds they are 3 and -4, after 10 seconds 8
        // and 2. Below skill 15, r1 is 0 or less and nothing is revealed.
        int r1 = std::min((s - 10) / 5, 8);
        int r2 = (s - 50) / 5;
        const double seconds = static_cast<double>(now - meditation_start) / 1000.0;
        r1 = std::min(r1, static_cast<int>(seconds));
        r2 = std::min(r2, static_cast<int>(seconds - 8.0));
        if (r1 > 0) {
            const CMap& map = w.map();
            // The tiles go down before the objects, so that a large object is not cut off by a
            // neighbouring cell's tile.
            for (int pass = 0; pass < 2; ++pass) {
                for (int dx = -r1; dx <= r1; ++dx) {
                    for (int dy = -r1; dy <= r1; ++dy) {
                        const int dist = std::abs(dx) + std::abs(dy);
                        const int x = p.x + dx, y = p.y + dy;
                        // Adding the steps along both axes makes the revealed area a diamond;
                        // cells outside the player's region stay black.
                        if (dist > r1 || !map.same_region(x, y, p.x, p.y)) continue;
                        const bool clear = r2 > 0 && dist <= r2;
                        if (pass == 0) {
                            draw_map_tile(R + dx, R + dy, static_cast<int>(map.get_tile(x, y)), !clear, 1);
                        } else if (clear) {
                            const Item item = w.item(x, y);
                            if (item.code != VIEW_NO_ITEM)
                                draw_item(R + dx, R + dy, item, false, 1, 0, false, w.is_large(x, y),
                                          w.facing(x, y));
                        }
                    }
                }
            }
        }
    }

    std::uint32_t code = p.state(HN_STONE_FORM) ? 1349u + (322u << 12) : 322u;
    if (p.state(62)) code |= 1u << 25;
    draw_item(R, R, Item(code), false, 1, 0, false, false, p.direction);
    const int x = 32 * R, y = 32 * R - 3;
    // The three bars need skill 5, 10 and 15 in turn, even when the player is blind or asleep and
    // not meditating.
    if (s >= 5) {
        draw_bar(x, y, bar_fraction(p.hp, p.hp_max), 0, player_hp_colour(*this, p), p.large);
    }
    if (s >= 10 && mana_pct > 0) draw_bar(x, y, mana_pct / 100.0f, 1, makecol(51, 51, 204), p.large);
    if (s >= 15 && rage_value > 0) draw_bar(x, y, rage_value / 100.0f, 1, rage_colour, p.large);
}
