/*
 * Works out, for a square of map cells around the player, what each cell shows, how light it is
 * and which creatures can be targeted. A frame runs in a fixed order on one ViewGrids: reset
 * clears the grids, light_pass adds up the light and marks seen cells, and visibility_walk reads
 * both while it goes outwards and fills in tiles, items and targets. Grids are indexed by cell,
 * with the player at [radius][radius]; the world is asked by map position, which is the player's
 * position minus the radius plus the cell.
 */
#include "display/view_grids.h"

#include <algorithm>
#include <cmath>

#include "data/item_list.h"
#include "data/tiles.h"
#include "state/cmap.h"
#include "state/ring_walk.h"

namespace {

// A square of side 2 * 2 + 1, read by light_pass as [(j + M) * side + (i + M)]; a 1 marks a cell
// that the light reveals. The tables for 3 and 4 follow the same layout.
constexpr std::uint8_t MASK_2[] = {
    0, 0, 1, 0, 0,
    0, 1, 1, 1, 0,
    1, 1, 1, 1, 1,
    0, 1, 1, 1, 0,
    0, 0, 1, 0, 0,
};
constexpr std::uint8_t MASK_3[] = {
    0, 0, 1, 1, 1, 0, 0,
    0, 1, 1, 1, 1, 1, 0,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    0, 1, 1, 1, 1, 1, 0,
    0, 0, 1, 1, 1, 0, 0,
};
constexpr std::uint8_t MASK_4[] = {
    0, 0, 0, 1, 1, 1, 0, 0, 0,
    0, 1, 1, 1, 1, 1, 1, 1, 0,
    0, 1, 1, 1, 1, 1, 1, 1, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1,
    0, 1, 1, 1, 1, 1, 1, 1, 0,
    0, 1, 1, 1, 1, 1, 1, 1, 0,
    0, 0, 0, 1, 1, 1, 0, 0, 0,
};

// Map tile 220 glows by itself.
constexpr unsigned GLOWING_TILE = 220;

// The bound comes first, as a tile number past the table must not index it; such a tile lets sight
// through.
bool opaque_tile(unsigned t) { return t < static_cast<unsigned>(Tiles::NUM_MAP_TILES) && tiledata.is_opaque(static_cast<int>(t)); }

// A map-tile object shows a map tile and stops sight like it.
bool opaque_object(const Item& item) {
    if (item.code == VIEW_NO_ITEM || get_base_code(item) != BASE_MAP_TILE_ITEM) return false;
    const int t = get_modifier(item);
    return t >= 0 && opaque_tile(static_cast<unsigned>(t));
}

}  // namespace

// Starts at the largest radius so that the whole of the grids in use at any radius has values; a
// later reset clears only the part its own radius covers.
ViewGrids::ViewGrids() { reset(VIEW_MAX_RADIUS, false); }

int ViewGrids::light_at(int cx, int cy) const { return inside(cx, cy) ? light[cx][cy] : 0; }
bool ViewGrids::seen_at(int cx, int cy) const { return inside(cx, cy) && seen[cx][cy] != 0; }
int ViewGrids::block_at(int cx, int cy) const { return inside(cx, cy) ? block[cx][cy] : 0; }

void ViewGrids::reset(int new_radius, bool lit) {
    radius = std::clamp(new_radius, 1, VIEW_MAX_RADIUS);
    const int n = side();
    const int start = lit ? 255 : 50;
    for (int cx = 0; cx < n; ++cx) {
        for (int cy = 0; cy < n; ++cy) {
            light[cx][cy] = start;
            seen[cx][cy] = 0;
            // Cells count as blocking until the walk has judged them. Only the player's own cell,
            // which the walk does not visit, is opened below.
            block[cx][cy] = 1;
            info[cx][cy] = CellInfo{};
            ViewCell& c = cells[cx][cy];
            c.frame = 0;
            c.grey = c.ghost = c.large = false;
            c.item = Item(VIEW_NO_ITEM);
            c.facing = 0;
            show[cx][cy] = SHOW_BLACK;
            tile[cx][cy] = 0;
            in_region[cx][cy] = false;
            dimmed[cx][cy] = false;
        }
    }
    block[radius][radius] = 0;
}

// Day runs from 6:00 to 20:59, as both hours are included.
bool level_is_lit(int vis, int hour, bool xray) { return (vis != 0 && hour >= 6 && hour <= 20) || xray; }

int frame_sight(int sight, int vis, int hour, int minute, int moon_phase, int radius) {
    if (vis == 0) return sight;
    // Dawn widens sight minute by minute and dusk at 21 narrows it again. With radius 8, 5:30 adds
    // 8 * 30 * 2 / 60 = 8, and 21:00 adds 16, falling to 8 at 21:30.
    if (hour == 5) sight += (radius * minute * 2) / 60;
    if (hour == 21) sight += 2 * radius - (radius * minute * 2) / 60;
    // The bonus peaks at phase 4 and falls off evenly on both sides; the hour plays no part in it.
    switch (moon_phase) {
    case 2: case 6: sight += 1; break;
    case 3: case 5: sight += 2; break;
    case 4: sight += 3; break;
    default: break;
    }
    return sight;
}

const std::uint8_t* old_light_mask(int radius) {
    switch (radius) {
    case 2: return MASK_2;
    case 3: return MASK_3;
    case 4: return MASK_4;
    default: return nullptr;
    }
}

void light_pass(ViewGrids& g, const ViewWorld& w, const ViewPlayer& p, const ViewRules& r) {
    const int R = g.radius;
    const int n = g.side();
    const CMap& map = w.map();
    // A light that reaches across the whole view, corner to corner, lights
    // it all the same: the bound keeps a light value from the server from
    // sizing the loops.
    const int max_light = 3 * R;
    const int sight = std::clamp(r.sight, -1, max_light);
    for (int cx = 0; cx < n; ++cx) {
        for (int cy = 0; cy < n; ++cy) {
            const int x = p.x - R + cx, y = p.y - R + cy;
            int L = w.light(x, y);
            const bool player_cell = cx == R && cy == R;
            bool took_sight = false;
            // The player's sight acts as a light on the player's own cell, but only if it beats
            // the light already there.
            if (player_cell && sight > L) {
                L = sight;
                took_sight = true;
            }
            // A light without a line of sight to the player gives nothing. The player's own sight
            // is spared the test.
            if (!took_sight && L >= 1 && !map.can_see_with_LOS(x, y, p.x, p.y, R, false)) L = 0;
            if (L < 1) {
                // Checked after the line of sight, so a glowing tile gives light 1 even where its
                // line to the player is blocked.
                if (map.get_tile(x, y) != GLOWING_TILE) continue;
                L = 1;
            }
            L = std::min(L, max_light);
            if (r.old_lighting) {
                // Only masks 2 to 4 exist; the clamp keeps the mask pointer from being null. The
                // new L also sets the spread below.
                L = std::clamp(L, 2, 4);
                const int M = L;
                const std::uint8_t* mask = old_light_mask(M);
                const int mside = 2 * M + 1;
                for (int i = -M; i <= M; ++i)
                    for (int j = -M; j <= M; ++j)
                        if (g.inside(cx + i, cy + j) && mask[(j + M) * mside + (i + M)])
                            g.seen[cx + i][cy + j] |= 1;
            }
            // Light falls evenly to 0 at distance L + 1. For L = 3 a cell 2 away gains 255 - 255 *
            // 2 / 4 = 127.5, so 50 becomes 177.
            const int spread = L + 1;
            // Clips the square to the grid, so the loops below need no check of their own.
            const int i0 = std::max(-spread, -cx), i1 = std::min(spread, n - 1 - cx);
            const int j0 = std::max(-spread, -cy), j1 = std::min(spread, n - 1 - cy);
            for (int i = i0; i <= i1; ++i) {
                for (int j = j0; j <= j1; ++j) {
                    const float d = std::sqrt(static_cast<float>(i * i + j * j));
                    const float add = 255.0f - 255.0f * d / static_cast<float>(spread);
                    if (add <= 0.0f) continue;
                    int& cell = g.light[cx + i][cy + j];
                    // Overlapping lights add up, capped at 255.
                    cell = std::min(255, static_cast<int>(static_cast<float>(cell) + add));
                }
            }
        }
    }
    g.seen[R][R] |= 1;
}

bool target_qualifies(int kind, bool pvp, int id, int align) {
    // The hostile rule first; what it turns down the friendly rule may still
    // take (under "all" a good creature is offered too).
    if ((kind == 0 || kind == 2) && align != 's' && align != 'p') {
        // Ids below 100 are hostile by the pvp setting alone, others by alignment. A creature 150
        // of alignment 'g' fails here: kind 2 then refuses it, while kind 0 takes it through the
        // friendly rule.
        if (id < 100 ? pvp : align != 'g') return true;
    }
    if (kind == 0 || kind == 1) return id < 100 || align != 'e';
    return false;
}

namespace {

void offer_target(const ViewGrids& g, int cx, int cy, int x, int y, const Item& item,
                  const ViewRules& r, TargetPick& pick) {
    const CellInfo& info = g.info[cx][cy];
    if (!pick.list || info.id < 0) return;
    const bool lit_enough =
        r.lit || (r.old_lighting ? g.seen[cx][cy] != 0 : g.light[cx][cy] > 5);
    if (!lit_enough) return;
    if (!target_qualifies(pick.kind, pick.pvp, info.id, info.align)) return;
    // An id already listed keeps its first entry, and the current target's position is not touched
    // either.
    if (pick.list->has_id(info.id)) return;
    // Only ids below 100 are turned down for having no health left.
    if (info.health <= 0 && info.id < 100) return;
    pick.list->add_object_default(info.id, item, x, y, 0);
    if (info.id == pick.current_id) {
        pick.current_x = x;
        pick.current_y = y;
    }
}

}  // namespace

void visibility_walk(ViewGrids& g, ViewWorld& w, const ViewPlayer& p, const ViewRules& r,
                     TargetPick& pick) {
    const int R = g.radius;
    const CMap& map = w.map();
    const bool dead = p.hp <= 0;
    const bool see_all = r.lit || r.daylight_event || p.xray;
    // Rings go from the inside out because a cell is judged by the block values of its shading
    // cells, which must be settled before it.
    for (int k = 1; k <= R; ++k) {
        for (int step = 0; step < ring_length(k); ++step) {
            int dx, dy;
            ring_offset(k, step, dx, dy);
            const int cx = R + dx, cy = R + dy;
            const int x = p.x + dx, y = p.y + dy;
            unsigned t = map.get_tile(x, y);
            const bool region = map.same_region(x, y, p.x, p.y);
            const bool on_map = map.inside(x, y);
            g.in_region[cx][cy] = region;

            if (r.old_lighting && !r.lit) {
                const float dist = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                if (dist <= static_cast<float>(r.sight)) g.seen[cx][cy] |= 1;
            }

            int ax, ay, bx, by;
            shading_cells(dx, dy, ax, ay, bx, by);
            const int acx = R + ax, acy = R + ay, dcx = R + bx, dcy = R + by;
            // Both shading cells must block; one open cell is enough to see past. A hidden cell is
            // marked as blocking itself, which carries the shadow on outwards.
            if (g.block[acx][acy] + g.block[dcx][dcy] >= 2 && !p.xray) {
                g.block[cx][cy] = 1;
                if (r.grey_areas && (r.lit || !r.old_lighting) && region && on_map &&
                    w.remembered(x, y)) {
                    g.show[cx][cy] = SHOW_REMEMBERED;
                    g.tile[cx][cy] = static_cast<std::uint16_t>(t);
                    g.dimmed[cx][cy] = !r.lit && !r.old_lighting;
                } else {
                    g.show[cx][cy] = SHOW_BLACK;
                }
                continue;
            }

            bool seen;
            if (see_all)
                seen = true;
            else if (r.old_lighting)
                seen = g.seen[cx][cy] != 0;
            else
                seen = g.light[cx][cy] > 30;

            bool object_opaque = false;
            if (seen) {
                const Item item = w.item(x, y);
                // Cells of another region are drawn with the tile at (0, 0), and that tile also
                // decides below whether they block.
                if (!region && on_map) t = map.get_tile(0, 0);
                g.show[cx][cy] = SHOW_SEEN;
                g.tile[cx][cy] = static_cast<std::uint16_t>(t);
                if (region) {
                    if (!r.old_lighting) g.seen[cx][cy] |= 1;
                    if (x >= 0 && x < 250 && y >= 0 && y < 250) w.remember(x, y, static_cast<int>(t));
                }
                if (item.code != VIEW_NO_ITEM && region) {
                    // Comes before the frame is read, so the cell stores the frame as it is after
                    // the step.
                    if (r.animate_tick) w.animate(x, y);
                    ViewCell& c = g.cells[cx][cy];
                    c.item = item;
                    c.grey = dead;
                    c.frame = w.frame(x, y);
                    c.ghost = w.light(x, y) == -2;
                    c.large = w.is_large(x, y);
                    c.facing = static_cast<std::int16_t>(w.facing(x, y));
                    CellInfo& info = g.info[cx][cy];
                    info.id = w.id(x, y);
                    info.health = w.health(x, y);
                    info.align = w.align(x, y);
                    // offer_target reads the info filled in just above. Targets come from the four
                    // inner rings only, nearer rings first.
                    if (k <= 4) offer_target(g, cx, cy, x, y, item, r, pick);
                }
                object_opaque = opaque_object(item);
            } else {
                g.show[cx][cy] = SHOW_BLACK;
            }
            // An unlit cell still blocks by its tile, but an object on it counts only when the
            // cell is seen.
            g.block[cx][cy] = (opaque_tile(t) || object_opaque) ? 1 : 0;
        }
    }
    // The rings start at 1, so the player's own cell is filled in here, without an item.
    g.tile[R][R] = static_cast<std::uint16_t>(map.get_tile(p.x, p.y));
    g.show[R][R] = SHOW_SEEN;
    g.in_region[R][R] = true;
}
