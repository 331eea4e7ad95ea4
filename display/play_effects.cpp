// Short-lived effects over the play view: timed events and spell effects,
// particles, damage numbers and missiles in flight.
#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/config_file.h"
#include "core/numeric.h"
#include "data/item_list.h"
#include "data/spells.h"
#include "display/display.h"
#include "display/play_effects.h"
#include "display/play_view.h"
#include "platform/clock.h"
#include "state/cmap.h"
#include "state/effects.h"

namespace {

constexpr float PI_F = 3.14159265f;

int sparse_count = 0;

int cell_centre(int c) { return 32 * c + 16; }

}  // namespace

int pack_rgb(int r, int g, int b) { return (r & 255) << 16 | (g & 255) << 8 | (b & 255); }

void plus_brush(BITMAP* bmp, int x, int y, int colour) {
    putpixel(bmp, x, y, colour);
    putpixel(bmp, x + 1, y, colour);
    putpixel(bmp, x - 1, y, colour);
    putpixel(bmp, x, y + 1, colour);
    putpixel(bmp, x, y - 1, colour);
}

void sparse_plus_brush(BITMAP* bmp, int x, int y, int colour) {
    if (!bmp) {
        sparse_count = 0;
        return;
    }
    if (sparse_count++ % (32 / 4) == 0)
        plus_brush(bmp, x, y, colour);
    else
        putpixel(bmp, x, y, colour);
}

int spell_fade(int effect, int age_ms) {
    const float D = effect == 35 ? 6000.0f : effect == 49 ? 3000.0f : 600.0f;
    float fade = 255.0f - 255.0f * static_cast<float>(age_ms) / D;
    if (fade > 255.0f) fade = 255.0f;
    if (fade < 0.0f) {
        if (effect == 40 || effect == 41 || effect == 43)
            fade += 255.0f;
        else
            fade = 0.0f;
    }
    return std::clamp(static_cast<int>(fade), 0, 255);
}

bool Display::draw_events(const ViewPlayer& p, const ViewWorld& w, const ViewRules& rules) {
    const int R = view.radius;
    const CMap& map = w.map();
    const std::uint32_t now = static_cast<std::uint32_t>(platform::clock().now_ms());
    const bool no_quake = client_cfg.get_bool("dont_show_quake");
    bool quake = false;
    auto shake = [&] {
        if (!quake) quake_toggle ^= 1;
        quake = true;
    };
    for (const ItemNode* n = g_events.head; n; n = n->next) {
        if (event_level(*n) != p.level) continue;
        // Values come from the server: a negative one names no spell and no
        // frame, so the types that pick a picture by the value skip it.
        const int value = n->quantity;
        const int cx = n->x - p.x + R, cy = n->y - p.y + R;
        const int x2 = event_x2(*n), y2 = event_y2(*n);
        const bool second = x2 >= 0 && y2 >= 0;
        const int cx2 = x2 - p.x + R, cy2 = y2 - p.y + R;
        if (!view.inside(cx, cy) && !(second && view.inside(cx2, cy2))) continue;
        if (rules.old_lighting && !rules.lit && !view.seen_at(cx, cy)) continue;
        auto sees = [&](int x, int y) { return map.can_see_with_LOS(p.x, p.y, x, y, 7, false); };
        switch (n->kind) {
        case EVENT_SPELL: {
            if (value < 0) break;
            const int e = spells.get_effect_nr(value);
            const int age = static_cast<int>(now - n->item.code);
            const int fade = spell_fade(e, age);
            const bool shown = second ? (sees(x2, y2) || sees(n->x, n->y)) : sees(n->x, n->y);
            if (shown) draw_spell_effect(cx, cy, cx2, cy2, value, fade, 1);
            break;
        }
        case 2: case 14: case 15: case 16: case 19:
            if (sees(n->x, n->y)) draw_effect_icon(cx, cy, 18);
            break;
        case 10:
            if (sees(n->x, n->y)) draw_effect_icon(cx, cy, 19);
            break;
        case 25:
            if (sees(n->x, n->y)) draw_effect_icon(cx, cy, 20);
            break;
        case EVENT_ANIMATED_A:
            if (value >= 0 && value < 4 && sees(n->x, n->y)) draw_effect_icon(cx, cy, 24 + value);
            break;
        case EVENT_ANIMATED_B:
            if (value >= 0 && value < 4 && sees(n->x, n->y)) draw_effect_icon(cx, cy, 26 - value);
            break;
        case EVENT_EXPLOSION:
            if (value >= 0 && value < 5 && sees(n->x, n->y)) draw_daylight_explosion(cx, cy, value);
            break;
        case EVENT_QUAKE_A: case EVENT_QUAKE_B:
            if (!no_quake) shake();
            break;
        case 24:
            shake();
            break;
        default:
            break;
        }
    }
    return quake;
}

void Display::draw_daylight_explosion(int cx, int cy, int value) {
    if (!special_pic || !view_bmp) return;
    const int sx = 54 * value, sy = 64;
    if (sx < 0 || sx + 54 > special_pic->w || sy + 54 > special_pic->h) return;
    masked_stretch_blit(special_pic, view_bmp, sx, sy, 54, 54, 32 * (cx - 1), 32 * (cy - 1), 96, 96);
}

void Display::draw_damage_numbers(const ViewPlayer& p) {
    if (!main_font || !view_bmp) return;
    const int R = view.radius;
    for (const ItemNode* n = g_events.head; n; n = n->next) {
        if (n->kind != EVENT_DAMAGE_NUMBER || event_level(*n) != p.level) continue;
        const int cx = n->x - p.x + R, cy = n->y - p.y + R;
        if (!view.inside(cx, cy)) continue;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", n->quantity);
        textout_centre_ex(view_bmp, main_font, buf, cell_centre(cx), cell_centre(cy) - text_height(main_font) / 2,
                          col_white, -1);
    }
}

void Display::draw_particles(const ViewPlayer& p) {
    if (!view_bmp) return;
    const int R = view.radius;
    const float limit = static_cast<float>(32 * view.side());
    for (const ItemNode* n = g_particles.head; n; n = n->next) {
        if (n->param != p.level) continue;
        const float fx = (n->fx - static_cast<float>(p.x) + static_cast<float>(R)) * 32.0f;
        const float fy = (n->fy - static_cast<float>(p.y) + static_cast<float>(R)) * 32.0f;
        if (!(fx >= 0.0f && fy >= 0.0f && fx < limit && fy < limit)) continue;
        int colour;
        if (n->kind == 2)
            colour = makecol(0, 0, 0);
        else if (n->kind == 3)
            colour = makecol(255, std::clamp(255 - n->age, 0, 255), 0);
        else
            colour = col_red;
        const std::uint32_t c = particle_colour(*n);
        if (c != 0) colour = makecol((c >> 16) & 255, (c >> 8) & 255, c & 255);
        const int X = static_cast<int>(fx), Y = static_cast<int>(fy);
        if (particle_size(*n) == 2) {
            putpixel(view_bmp, X, Y - 1, colour);
            putpixel(view_bmp, X + 1, Y - 1, colour);
            putpixel(view_bmp, X, Y, colour);
            putpixel(view_bmp, X - 1, Y + 1, colour);
            putpixel(view_bmp, X, Y + 1, colour);
            putpixel(view_bmp, X - 1, Y + 2, colour);
            putpixel(view_bmp, X, Y + 2, colour);
        } else {
            putpixel(view_bmp, X, Y, colour);
            putpixel(view_bmp, X + 1, Y, colour);
            putpixel(view_bmp, X, Y + 1, colour);
            putpixel(view_bmp, X + 1, Y + 1, colour);
        }
    }
}

void Display::draw_missiles(const ViewPlayer& p) {
    if (p.hp <= 0 || !view_bmp) return;
    const int R = view.radius;
    for (const ItemNode* n = g_missiles.head; n; n = n->next) {
        const float fx = (n->fx - static_cast<float>(p.x) + static_cast<float>(R)) * 32.0f;
        const float fy = (n->fy - static_cast<float>(p.y) + static_cast<float>(R)) * 32.0f;
        if (!(fx >= 0.0f && fy >= 0.0f && fx < static_cast<float>(view_bmp->w) &&
              fy < static_cast<float>(view_bmp->h)))
            continue;
        const int X = static_cast<int>(fx), Y = static_cast<int>(fy);
        const int sector = angle_to_sector(n->angle);
        switch (n->kind) {
        case 0:
            if (special_pic && 32 * sector + 32 <= special_pic->w && special_pic->h >= 64)
                masked_blit(special_pic, view_bmp, 32 * sector, 32, X, Y, 32, 32);
            break;
        case 1: draw_effect_icon_at(X, Y, 22); break;
        case 2: draw_effect_icon_at(X, Y, 8 + sector); break;
        case 3: draw_effect_icon_at(X, Y, 16); break;
        case 4: {
            const int x0 = X + 16, y0 = Y + 16;
            const int x1 = x0 + static_cast<int>(32.0f * std::cos(n->angle));
            const int y1 = y0 + static_cast<int>(32.0f * std::sin(n->angle));
            do_line(view_bmp, x0, y0, x1, y1, makecol(255, 0, 0), plus_brush);
            break;
        }
        case 5:
            if (n->quantity >= 0) draw_effect_icon_at(X, Y, (n->quantity % 16) / 4);
            break;
        default:
            break;
        }
    }
}

void Display::draw_lightning(int cx, int cy, int cx2, int cy2, int kind) {
    if (!view_bmp) return;
    const bool dead = view_player.hp <= 0;
    const float bx = static_cast<float>(cell_centre(cx2)), by = static_cast<float>(cell_centre(cy2));
    for (int pass = 0; pass < 3; ++pass) {
        float x = static_cast<float>(cell_centre(cx)), y = static_cast<float>(cell_centre(cy));
        // Every step closes in by at least a pixel; the bound only guards
        // against a far target.
        for (int steps = 0; steps < 256; ++steps) {
            const float dx = bx - x, dy = by - y;
            const float dist = std::sqrt(dx * dx + dy * dy);
            float nx, ny;
            if (dist > 25.0f) {
                const float step = static_cast<float>(roll_dice(10, 4));
                nx = x + dx / dist * step + static_cast<float>(random_below(12) - 6);
                ny = y + dy / dist * step + static_cast<float>(random_below(12) - 6);
            } else {
                nx = bx, ny = by;
            }
            const int c = random_below(255);
            int colour;
            if (dead)
                colour = makecol(c / 2 + 100, c / 2 + 100, c / 2 + 100);
            else if (kind == 1)
                colour = makecol(255, c, c);
            else if (kind == 2)
                colour = makecol(c / 2, c / 2, 3 * c / 4);
            else
                colour = makecol(c, c, 255);
            line(view_bmp, static_cast<int>(x), static_cast<int>(y), static_cast<int>(nx), static_cast<int>(ny), colour);
            x = nx, y = ny;
            if (dist <= 25.0f) break;
        }
    }
}

void Display::spray_particles(int cx, int cy, int cx2, int cy2, int colour, int kind) {
    const ViewPlayer& p = view_player;
    const int R = view.radius;
    const float ax = static_cast<float>(cx - R + p.x) + 0.5f, ay = static_cast<float>(cy - R + p.y) + 0.5f;
    const float base = std::atan2(static_cast<float>(cy2 - cy), static_cast<float>(cx2 - cx));
    if (p.hp <= 0) colour = pack_rgb(204, 204, 204);
    for (int i = 0; i < 9; ++i) {
        if (kind == 2 && random_below(3) != 0) continue;
        const float turn = static_cast<float>(random_below(61) - 30) * PI_F / 180.0f;
        const float angle = base + turn + 2.0f * PI_F;
        const int flags = kind == 2 ? (4 | 0x10) : 4;
        g_particles.add_particle(ax, ay, p.level, flags, 5000, colour, angle, 0.004f);
    }
}

void Display::draw_beam(int cx, int cy, int cx2, int cy2, int colour, int fade) {
    if (!view_bmp) return;
    const int g = (fade / 2 % 128) + 120;
    do_line(view_bmp, cell_centre(cx), cell_centre(cy), cell_centre(cx2), cell_centre(cy2),
            colour & makecol(g, g, g), plus_brush);
}

void Display::draw_thick_beam(int cx, int cy, int cx2, int cy2, int colour, int fade) {
    if (!view_bmp) return;
    (void)fade;
    constexpr int HALF = 32 * 8 / 32;
    for (int s = -HALF; s <= HALF; ++s)
        line(view_bmp, cell_centre(cx) + s, cell_centre(cy), cell_centre(cx2) + s, cell_centre(cy2), colour);
}

void Display::draw_spell_effect(int cx, int cy, int cx2, int cy2, int value, int fade, int type) {
    if (view_player.state(HN_BLIND) || view_player.state(HN_ASLEEP) || !view_bmp) return;
    const int e = type == 1 ? spells.get_effect_nr(value) : value;
    fade = std::clamp(fade, 0, 255);
    auto tint_square = [&](int r, int kind) {
        for (int i = -r; i <= r; ++i)
            for (int j = -r; j <= r; ++j)
                if (cx + i >= 0 && cy + j >= 0) tint_cell(cx + i, cy + j, fade, kind);
    };
    auto spray = [&](int colour) { spray_particles(cx, cy, cx2, cy2, colour, 0); };
    switch (e) {
    case 0: break;
    case 1: tint_cell(cx, cy, fade, 2); break;
    case 2: tint_cell(cx, cy, fade, 5); break;
    case 3: tint_cell(cx, cy, fade, 4); break;
    case 4: tint_cell(cx, cy, fade, 6); break;
    case 5: tint_cell(cx, cy, fade, 1); break;
    case 6: case 7: case 8: case 9: case 38: case 39: {
        const int k = e == 6 ? 6 : (e == 7 || e == 8) ? 5 : e == 9 ? 8 : e == 38 ? 9 : 10;
        tint_cell(cx, cy, fade, 2);
        tint_cell(cx + 1, cy, fade, k);
        tint_cell(cx, cy + 1, fade, k);
        tint_cell(cx - 1, cy, fade, k);
        tint_cell(cx, cy - 1, fade, k);
        break;
    }
    case 10: draw_effect_icon(cx, cy, 17); break;
    case 11: draw_effect_icon(cx, cy, 21); break;
    case 12: draw_lightning(cx, cy, cx2, cy2, 0); break;
    case 13: draw_lightning(cx, cy, cx2, cy2, 1); break;
    case 32: draw_lightning(cx, cy, cx2, cy2, 2); break;
    case 14: {
        const bool saved = side_bmp && view.inside(cx, cy);
        if (saved) blit(view_bmp, side_bmp, 32 * cx, 32 * cy, 0, 0, 32, 32);
        const int s = 32 * view.side();
        rectfill(view_bmp, 0, 0, s - 1, s - 1, col_white);
        if (saved) blit(side_bmp, view_bmp, 0, 0, 32 * cx, 32 * cy, 32, 32);
        tint_cell(cx, cy, fade, 1);
        break;
    }
    case 15: case 16: case 17: case 42: {
        const int k = e == 15 ? 2 : e == 16 ? 3 : e == 17 ? 4 : 10;
        for (int i = 0; i < view.side(); ++i) {
            tint_cell(i, cy, fade, k);
            if (i != cy) tint_cell(cx, i, fade, k);
        }
        break;
    }
    case 18: case 19: case 20: {
        const int r = e == 19 ? 4 : 3;
        const std::uint8_t* mask = old_light_mask(r);
        const int side = 2 * r + 1;
        for (int j = -r; j <= r; ++j)
            for (int i = -r; i <= r; ++i)
                if (mask[(j + r) * side + (i + r)]) tint_cell(cx + i, cy + j, fade, e == 20 ? 4 : 1);
        break;
    }
    case 21: spray(pack_rgb(0, 100 + random_below(156), 0)); break;
    case 22: spray(pack_rgb(100 + random_below(156), 0, 100 + random_below(156))); break;
    case 28: spray(pack_rgb(233, random_below(200), 26)); break;
    case 29: spray(random_below(2) ? pack_rgb(255, 255, 255) : pack_rgb(109, 207, 246)); break;
    case 33: spray(pack_rgb(159 + random_below(96), 255, random_below(128))); break;
    case 54: spray(pack_rgb(100 + random_below(156), 26, 26)); break;
    case 50:
        spray_particles(cx, cy, cx2, cy2, pack_rgb(random_below(256), random_below(256), random_below(256)), 2);
        break;
    case 23: tint_square(4, 2); break;
    case 24: tint_square(2, 3); break;
    case 25: tint_square(3, 3); break;
    case 26: tint_square(4, 7); break;
    case 45: tint_square(4, 10); break;
    case 46: tint_square(4, 5); break;
    case 27: tint_square(3, 1); break;
    case 30: case 35: case 48: case 53: {
        if (e == 48) draw_effect_icon(cx2, cy2, 40);
        if (e == 30) tint_cell(cx2, cy2, fade, 4);
        if (e == 35) tint_cell(cx2, cy2, fade, 3);
        int colour;
        if (e == 30) {
            colour = makecol(0, 85, 180);
        } else if (e == 35) {
            const int c = fade * 127 / 255 - 32;
            colour = makecol(std::clamp(c + 48, 0, 255), std::clamp(c + 16, 0, 255), std::clamp(c + 128, 0, 255));
        } else if (e == 48) {
            colour = makecol(0, 96, 0);
        } else {
            colour = makecol(112, 91, 26);
        }
        if (fade > 150 || e == 35) {
            if (e == 48) {
                sparse_plus_brush(nullptr, 0, 0, 0);
                do_line(view_bmp, cell_centre(cx), cell_centre(cy), cell_centre(cx2), cell_centre(cy2), colour,
                        sparse_plus_brush);
            } else {
                do_line(view_bmp, cell_centre(cx), cell_centre(cy), cell_centre(cx2), cell_centre(cy2), colour,
                        plus_brush);
            }
        }
        if (fade > 70) {
            auto stroke = [&](float x0, float y0, float x1, float y1) {
                do_line(view_bmp, static_cast<int>(32.0f * x0), static_cast<int>(32.0f * y0),
                        static_cast<int>(32.0f * x1), static_cast<int>(32.0f * y1), colour, plus_brush);
            };
            const float X = static_cast<float>(cx2), Y = static_cast<float>(cy2);
            if (e == 35) {
                stroke(X, Y + 0.75f, X + 1, Y + 0.25f);
                stroke(X, Y + 0.25f, X + 1, Y + 0.75f);
            } else if (e == 30 || e == 53) {
                stroke(X, Y + 0.65f, X + 1, Y + 0.5f);
                stroke(X, Y + 0.5f, X + 1, Y + 0.35f);
            }
        }
        break;
    }
    case 31: draw_effect_icon(cx, cy, fade > 127 ? 32 : 32 + (128 - fade) / 32); break;
    case 34: draw_effect_icon(cx, cy, 23); break;
    case 36: tint_cell(cx, cy, fade, 9); break;
    case 37: tint_cell(cx, cy, fade, 10); break;
    case 40: case 41: case 43: {
        const int icon = e == 40 ? 29 : e == 41 ? 28 : 30;
        for (int i = -2; i <= 2; ++i)
            for (int j = -2; j <= 2; ++j)
                if (((cx + i + cy + j + fade / 125) & 1) != 0 && cx + i >= 0 && cy + j >= 0)
                    draw_effect_icon(cx + i, cy + j, icon);
        break;
    }
    case 44: draw_beam(cx, cy, cx2, cy2, makecol(246, 40, 24), fade); break;
    case 47: {
        const int s = 32 * view.side();
        rectfill(view_bmp, 0, 0, s - 1, s - 1, col_black);
        tint_cell(cx, cy, fade, 8);
        tint_cell(cx, cy - 1, fade, 8);
        tint_cell(cx, cy - 2, fade, 8);
        tint_cell(cx, cy + 1, fade, 8);
        tint_cell(cx - 1, cy, fade, 8);
        tint_cell(cx + 1, cy, fade, 8);
        break;
    }
    case 49: {
        const bool pic = special_pic && special_pic->w >= 64 && special_pic->h >= 432;
        if (fade > 200) {
            draw_thick_beam(cx, cy, cx, cy - 2, makecol(32, 180, 20), fade);
            if (pic) masked_blit(special_pic, view_bmp, 32, 400, 32 * cx, 32 * (cy - 2), 32, 32);
        } else if (pic) {
            masked_blit(special_pic, view_bmp, 32, 400, 32 * cx + 200 - fade, 32 * (cy - 2), 32, 32);
        }
        break;
    }
    case 51: case 52:
        if (fade % 5 == 0) {
            const int R = view.radius;
            const float x = static_cast<float>(cx - R + view_player.x) + static_cast<float>(random_below(1001)) / 1000.0f;
            const float y = static_cast<float>(cy - R + view_player.y) - 0.5f +
                            static_cast<float>(random_below(1001)) / 1000.0f;
            const int colour = e == 51 ? pack_rgb(180, 233, 255) : pack_rgb(255, 221, 154);
            g_particles.add_particle(x, y, view_player.level, 19, 500, colour, -1.0f, -1.0f);
        }
        break;
    default:
        if (e > 54) tint_square(3, 1);
        break;
    }
}
