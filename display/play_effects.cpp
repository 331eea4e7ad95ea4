// Short-lived effects over the play view: timed events and spell effects,
// particles, damage numbers and missiles in flight.
#include <allegro.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>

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

// Turns the queued events, particles and missiles into pixels on view_bmp, placing world positions
// relative to the player at 32 pixels a cell. draw_events walks g_events, drops what is on another
// level, outside the view or out of sight, and draws the rest as icons or spell effects. A spell
// event's age becomes a fade through spell_fade, and draw_spell_effect looks up a recipe by effect
// number and hands the work to tints, icons, beams or a special method. Sprays and motes draw
// nothing themselves: they add to g_particles, which draw_particles shows when it walks that list.
// Quakes are not drawn here but reported through quake_toggle and the return value.
constexpr float PI_F = 3.14159265f;

// Kept outside the brush because do_line calls its callback with only the bitmap, a point and a
// colour, so the position along the line has to survive between calls.
int sparse_count = 0;

// The pixel centre of a view cell on either axis: cell 3 spans pixels 96 to 127 and gives 112.
int cell_centre(int c) { return 32 * c + 16; }

}  // namespace

// The layout is fixed and does not follow the bitmap's pixel format, so a packed value must go
// through makecol before it is drawn, as draw_particles does.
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
    // The count is tested before it is raised, so after a reset the first point gets a plus and
    // the next seven a single pixel: pluses fall on counts 0, 8, 16 and so on.
    if (sparse_count++ % (32 / 4) == 0)
        plus_brush(bmp, x, y, colour);
    else
        putpixel(bmp, x, y, colour);
}

// The fade falls in a straight line over the effect's duration in milliseconds. At age 300 an
// effect lasting 600 gives 127, while effect 35, lasting 6000, still gives 242.
int spell_fade(int effect, int age_ms) {
    const float D = effect == 35 ? 6000.0f : effect == 49 ? 3000.0f : 600.0f;
    float fade = 255.0f - 255.0f * static_cast<float>(age_ms) / D;
    // A negative age would give more than 255.
    if (fade > 255.0f) fade = 255.0f;
    if (fade < 0.0f) {
        // These three run through the fade twice: at age 900 the sum is -127.5, and adding 255
        // gives 127 again. Others stay at 0 once their time is over.
        if (effect == 40 || effect == 41 || effect == 43)
            fade += 255.0f;
        else
            fade = 0.0f;
    }
    // The second run of the three effects above drops below zero after 1200 ms, so the lower bound
    // is still needed here.
    return std::clamp(static_cast<int>(fade), 0, 255);
}

// Returns true if an event that passed the filters asked for a quake. Events are drawn in list
// order, so later ones cover earlier ones.
bool Display::draw_events(const ViewPlayer& p, const ViewWorld& w, const ViewRules& rules) {
    const int R = view.radius;
    const CMap& map = w.map();
    const std::uint32_t now = static_cast<std::uint32_t>(platform::clock().now_ms());
    const bool no_quake = client_cfg.get_bool("dont_show_quake");
    bool quake = false;
    auto shake = [&] {
        // The toggle flips at most once per call. Without the check, two quakes in the list would
        // flip it twice and cancel each other out.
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
        // An event has a second cell only if both of its coordinates are non-negative; otherwise
        // the second cell takes no part in the view and sight tests.
        const bool second = x2 >= 0 && y2 >= 0;
        const int cx2 = x2 - p.x + R, cy2 = y2 - p.y + R;
        // One end inside the view is enough, so a bolt that starts outside it and lands inside is
        // still drawn.
        if (!view.inside(cx, cy) && !(second && view.inside(cx2, cy2))) continue;
        if (rules.old_lighting && !rules.lit && !view.seen_at(cx, cy)) continue;
        auto sees = [&](int x, int y) { return map.can_see_with_LOS(p.x, p.y, x, y, 7, false); };
        switch (n->kind) {
        case EVENT_SPELL: {
            if (value < 0) break;
            const int e = spells.get_effect_nr(value);
            // A spell event keeps its start time in item.code. The subtraction is unsigned, so the
            // age stays right when the 32-bit millisecond count wraps between start and now.
            const int age = static_cast<int>(now - n->item.code);
            const int fade = spell_fade(e, age);
            // Seeing either end of a two-ended spell shows the whole of it, including the part
            // that runs through unseen cells.
            const bool shown = second ? (sees(x2, y2) || sees(n->x, n->y)) : sees(n->x, n->y);
            // The spell number is passed on, not e: with type 1 draw_spell_effect translates it to
            // the effect number itself. The lookup above serves only the fade.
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
            // Counts up through icons 24 to 27 as the value goes from 0 to 3.
            if (value >= 0 && value < 4 && sees(n->x, n->y)) draw_effect_icon(cx, cy, 24 + value);
            break;
        case EVENT_ANIMATED_B:
            // Counts down instead: values 0 to 3 give icons 26, 25, 24 and 23.
            if (value >= 0 && value < 4 && sees(n->x, n->y)) draw_effect_icon(cx, cy, 26 - value);
            break;
        case EVENT_EXPLOSION:
            if (value >= 0 && value < 5 && sees(n->x, n->y)) draw_daylight_explosion(cx, cy, value);
            break;
        case EVENT_QUAKE_A: case EVENT_QUAKE_B:
            // The dont_show_quake setting silences only these two kinds; kind 24 below shakes
            // regardless.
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

// The frames are 54 pixels square and lie side by side in special_pic, so value 2 starts at x 108.
// The frame is stretched to 96 by 96 pixels, three cells each way, with the event's cell in the
// middle: for cx 5 it covers columns 4 to 6.
void Display::draw_daylight_explosion(int cx, int cy, int value) {
    if (!special_pic || !view_bmp) return;
    const int sx = 54 * value, sy = 64;
    // A picture too small to hold the whole frame draws nothing, so no read goes past its edge.
    if (sx < 0 || sx + 54 > special_pic->w || sy + 54 > special_pic->h) return;
    masked_stretch_blit(special_pic, view_bmp, sx, sy, 54, 54, 32 * (cx - 1), 32 * (cy - 1), 96, 96);
}

// Unlike draw_events this makes no line-of-sight test: a number shows whenever its cell is inside
// the view and on the player's level.
void Display::draw_damage_numbers(const ViewPlayer& p) {
    if (!main_font || !view_bmp) return;
    const int R = view.radius;
    for (const ItemNode* n = g_events.head; n; n = n->next) {
        if (n->kind != EVENT_DAMAGE_NUMBER || event_level(*n) != p.level) continue;
        const int cx = n->x - p.x + R, cy = n->y - p.y + R;
        if (!view.inside(cx, cy)) continue;
        // Enough for the longest 32-bit value, eleven characters with its sign, and the
        // terminator.
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", n->quantity);
        // The text position names the top of the letters, so half the font height is taken off to
        // centre them vertically. The -1 leaves the background transparent.
        textout_centre_ex(view_bmp, main_font, buf, cell_centre(cx), cell_centre(cy) - text_height(main_font) / 2,
                          col_white, -1);
    }
}

void Display::draw_particles(const ViewPlayer& p) {
    if (!view_bmp) return;
    const int R = view.radius;
    const float limit = static_cast<float>(32 * view.side());
    for (const ItemNode* n = g_particles.head; n; n = n->next) {
        // For particles the level is held in param.
        if (n->param != p.level) continue;
        // Particle positions are fractions of a cell in world coordinates. With the player at 10
        // and a radius of 5, a particle at 10.5 lands on pixel 176, the centre of view cell 5.
        const float fx = (n->fx - static_cast<float>(p.x) + static_cast<float>(R)) * 32.0f;
        const float fy = (n->fy - static_cast<float>(p.y) + static_cast<float>(R)) * 32.0f;
        // Written as a negated test so that a position that is not a number is skipped too;
        // converting such a value to int below would be undefined.
        if (!(fx >= 0.0f && fy >= 0.0f && fx < limit && fy < limit)) continue;
        int colour;
        if (n->kind == 2)
            colour = makecol(0, 0, 0);
        else if (n->kind == 3)
            colour = makecol(255, std::clamp(255 - n->age, 0, 255), 0);
        else
            colour = col_red;
        // A particle's own colour overrides the one chosen by kind. Zero stands for no colour, so
        // a packed black falls back to the kind's colour.
        const std::uint32_t c = particle_colour(*n);
        if (c != 0) colour = makecol((c >> 16) & 255, (c >> 8) & 255, c & 255);
        const int X = static_cast<int>(fx), Y = static_cast<int>(fy);
        // Size 2 is a slanted shape of seven pixels over four rows; any other size is a 2 by 2
        // block. Pixels that reach past the edge rely on putpixel clipping to the bitmap.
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

// Nothing is drawn for a dead player. The missile's position gives the upper left corner of its 32
// by 32 picture, not its centre.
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
            // The pictures for the directions stand side by side in the second row of special_pic:
            // sector 3 reads x 96 to 127. The size test skips a direction the picture does not
            // hold.
            if (special_pic && 32 * sector + 32 <= special_pic->w && special_pic->h >= 64)
                masked_blit(special_pic, view_bmp, 32 * sector, 32, X, Y, 32, 32);
            break;
        case 1: draw_effect_icon_at(X, Y, 22); break;
        case 2: draw_effect_icon_at(X, Y, 8 + sector); break;
        case 3: draw_effect_icon_at(X, Y, 16); break;
        case 4: {
            // The stroke starts at the middle of the missile's square and runs 32 pixels along its
            // flight angle in radians; a positive sine points down the screen.
            const int x0 = X + 16, y0 = Y + 16;
            const int x1 = x0 + static_cast<int>(32.0f * std::cos(n->angle));
            const int y1 = y0 + static_cast<int>(32.0f * std::sin(n->angle));
            do_line(view_bmp, x0, y0, x1, y1, makecol(255, 0, 0), plus_brush);
            break;
        }
        case 5:
            // Four quantities share a picture and the cycle restarts after 16: 6 gives icon 1, 17
            // gives icon 0. A negative quantity would leave a negative remainder, hence the test.
            if (n->quantity >= 0) draw_effect_icon_at(X, Y, (n->quantity % 16) / 4);
            break;
        default:
            break;
        }
    }
}

// Draws three separate jagged paths between the same two cells. The route and colours are rolled
// anew on each call, so the lightning flickers from frame to frame.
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
            // Far from the target the path takes a random step towards it and is thrown off by -6
            // to 5 pixels on each axis. Within 25 pixels it jumps straight to the target, so each
            // path that gets this close ends exactly there. The branch also keeps dist from being
            // zero in the divisions.
            if (dist > 25.0f) {
                const float step = static_cast<float>(roll_dice(10, 4));
                nx = x + dx / dist * step + static_cast<float>(random_below(12) - 6);
                ny = y + dy / dist * step + static_cast<float>(random_below(12) - 6);
            } else {
                nx = bx, ny = by;
            }
            // Each stroke gets its own shade. For a dead player it is a grey between 100 and 227,
            // whatever the kind.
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
            // dist was measured before this stroke, so the loop ends only after the closing stroke
            // to the target has been drawn.
            if (dist <= 25.0f) break;
        }
    }
}

// Adds up to nine particles at the centre of the first cell, in world coordinates, so they keep
// their place when the player moves. The second cell only sets the direction; the particles are
// not stopped at it here.
void Display::spray_particles(int cx, int cy, int cx2, int cy2, int colour, int kind) {
    const ViewPlayer& p = view_player;
    const int R = view.radius;
    const float ax = static_cast<float>(cx - R + p.x) + 0.5f, ay = static_cast<float>(cy - R + p.y) + 0.5f;
    const float base = std::atan2(static_cast<float>(cy2 - cy), static_cast<float>(cx2 - cx));
    // Packed, not made with makecol, because particles carry the packed form.
    if (p.hp <= 0) colour = pack_rgb(204, 204, 204);
    for (int i = 0; i < 9; ++i) {
        // Kind 2 drops about two particles in three, leaving roughly three of the nine.
        if (kind == 2 && random_below(3) != 0) continue;
        // Up to 30 degrees to either side of the straight line, turned into radians.
        const float turn = static_cast<float>(random_below(61) - 30) * PI_F / 180.0f;
        // atan2 can return as little as minus pi; the added full turn keeps the angle positive
        // without changing its direction.
        const float angle = base + turn + 2.0f * PI_F;
        const int flags = kind == 2 ? (4 | 0x10) : 4;
        g_particles.add_particle(ax, ay, p.level, flags, 5000, colour, angle, 0.004f);
    }
}

// The colour is masked with a grey that darkens as the effect fades, not scaled. At fade 200 the
// grey is 220, and a red of 246 becomes 212 at eight bits a channel. The mask works on the
// bitmap's own format, so the colour must come from makecol, not pack_rgb.
void Display::draw_beam(int cx, int cy, int cx2, int cy2, int colour, int fade) {
    if (!view_bmp) return;
    const int g = (fade / 2 % 128) + 120;
    do_line(view_bmp, cell_centre(cx), cell_centre(cy), cell_centre(cx2), cell_centre(cy2),
            colour & makecol(g, g, g), plus_brush);
}

void Display::draw_thick_beam(int cx, int cy, int cx2, int cy2, int colour, int fade) {
    if (!view_bmp) return;
    (void)fade;
    // Seventeen lines side by side, from 8 pixels left to 8 pixels right. The shift is horizontal
    // only, so the beam has its full width when it runs vertically, as draw_rising_beam_effect
    // uses it.
    constexpr int HALF = 32 * 8 / 32;
    for (int s = -HALF; s <= HALF; ++s)
        line(view_bmp, cell_centre(cx) + s, cell_centre(cy), cell_centre(cx2) + s, cell_centre(cy2), colour);
}

namespace {

// How a spell effect is drawn, by its effect number.
enum class Recipe {
    // Also the default of an entry that the table never fills, such as effect 0, so that effect
    // draws nothing.
    Nothing,
    Tint,        // the cell tinted with kind a
    Cross,       // the cell tinted with kind 2, its four neighbours with kind a
    Lines,       // the cell's column and the view's row through it, kind a
    Round,       // the round light mask of radius a around the cell, kind b
    Square,      // the square of radius a around the cell, kind b
    Icon,        // effect icon a on the cell
    FadingIcon,  // icon a, then the next three as the effect fades
    Checker,     // icon a on every other cell of the 5 by 5 square, turning with the fade
    Lightning,   // lightning of kind a to the second cell
    Spray,       // particles of the colour flying to the second cell, spray kind a
    Beam,        // a beam of the colour to the second cell
    Motes,       // every fifth step of the fade a mote of the colour rising from the cell
    Special,     // a drawing of its own
};

using Roll = std::function<int(int)>;

// One row of the effect table. What a and b mean depends on the recipe, as listed above; unused
// ones stay 0. A recipe that needs colour or special must have it set, because draw_spell_effect
// calls the pointer without testing it.
struct SpellRecipe {
    Recipe how = Recipe::Nothing;
    int a = 0, b = 0;
    // A plain function pointer, so the lambdas in the table can capture nothing; the dice of the
    // drawing Display are handed in as roll at each call.
    int (*colour)(const Roll& roll) = nullptr;  // Spray, Beam and Motes
    void (Display::*special)(int effect, int cx, int cy, int cx2, int cy2, int fade) = nullptr;
};

// Effects above this number all share the recipe of the largest.
constexpr int LAST_SPELL_EFFECT = 54;
// Tint kind 1 inverts the pixels, so this turns a block of 7 by 7 cells to its negative at any
// fade.
const SpellRecipe BEYOND_LAST_EFFECT{Recipe::Square, 3, 1};

// Accepts any number: negatives get the empty recipe, and those past the table the shared last
// one. The result refers to static storage and stays valid. The table is built once, on the first
// call, and only read afterwards.
const SpellRecipe& spell_recipe(int effect) {
    static const std::array<SpellRecipe, LAST_SPELL_EFFECT + 1> table = [] {
        std::array<SpellRecipe, LAST_SPELL_EFFECT + 1> t{};
        t[1] = {Recipe::Tint, 2};
        t[2] = {Recipe::Tint, 5};
        t[3] = {Recipe::Tint, 4};
        t[4] = {Recipe::Tint, 6};
        t[5] = {Recipe::Tint, 1};
        t[6] = {Recipe::Cross, 6};
        t[7] = {Recipe::Cross, 5};
        t[8] = {Recipe::Cross, 5};
        t[9] = {Recipe::Cross, 8};
        t[10] = {Recipe::Icon, 17};
        t[11] = {Recipe::Icon, 21};
        t[12] = {Recipe::Lightning, 0};
        t[13] = {Recipe::Lightning, 1};
        t[14] = {Recipe::Special, 0, 0, nullptr, &Display::draw_flash_effect};
        t[15] = {Recipe::Lines, 2};
        t[16] = {Recipe::Lines, 3};
        t[17] = {Recipe::Lines, 4};
        t[18] = {Recipe::Round, 3, 1};
        t[19] = {Recipe::Round, 4, 1};
        t[20] = {Recipe::Round, 3, 4};
        // Spray colours are packed because they travel inside the particles. Here green is rolled
        // between 100 and 255.
        t[21] = {Recipe::Spray, 0, 0, [](const Roll& r) { return pack_rgb(0, 100 + r(156), 0); }};
        t[22] = {Recipe::Spray, 0, 0, [](const Roll& r) { return pack_rgb(100 + r(156), 0, 100 + r(156)); }};
        t[23] = {Recipe::Square, 4, 2};
        t[24] = {Recipe::Square, 2, 3};
        t[25] = {Recipe::Square, 3, 3};
        t[26] = {Recipe::Square, 4, 7};
        t[27] = {Recipe::Square, 3, 1};
        t[28] = {Recipe::Spray, 0, 0, [](const Roll& r) { return pack_rgb(233, r(200), 26); }};
        t[29] = {Recipe::Spray, 0, 0,
                 [](const Roll& r) { return r(2) ? pack_rgb(255, 255, 255) : pack_rgb(109, 207, 246); }};
        t[30] = {Recipe::Special, 0, 0, nullptr, &Display::draw_bolt_effect};
        t[31] = {Recipe::FadingIcon, 32};
        t[32] = {Recipe::Lightning, 2};
        t[33] = {Recipe::Spray, 0, 0, [](const Roll& r) { return pack_rgb(159 + r(96), 255, r(128)); }};
        t[34] = {Recipe::Icon, 23};
        t[35] = {Recipe::Special, 0, 0, nullptr, &Display::draw_bolt_effect};
        t[36] = {Recipe::Tint, 9};
        t[37] = {Recipe::Tint, 10};
        t[38] = {Recipe::Cross, 9};
        t[39] = {Recipe::Cross, 10};
        t[40] = {Recipe::Checker, 29};
        t[41] = {Recipe::Checker, 28};
        t[42] = {Recipe::Lines, 10};
        t[43] = {Recipe::Checker, 30};
        // Built with makecol, unlike the sprays, because draw_beam masks and draws it directly on
        // the bitmap.
        t[44] = {Recipe::Beam, 0, 0, [](const Roll&) { return makecol(246, 40, 24); }};
        t[45] = {Recipe::Square, 4, 10};
        t[46] = {Recipe::Square, 4, 5};
        t[47] = {Recipe::Special, 0, 0, nullptr, &Display::draw_darkness_effect};
        t[48] = {Recipe::Special, 0, 0, nullptr, &Display::draw_bolt_effect};
        t[49] = {Recipe::Special, 0, 0, nullptr, &Display::draw_rising_beam_effect};
        t[50] = {Recipe::Spray, 2, 0, [](const Roll& r) { return pack_rgb(r(256), r(256), r(256)); }};
        t[51] = {Recipe::Motes, 0, 0, [](const Roll&) { return pack_rgb(180, 233, 255); }};
        t[52] = {Recipe::Motes, 0, 0, [](const Roll&) { return pack_rgb(255, 221, 154); }};
        t[53] = {Recipe::Special, 0, 0, nullptr, &Display::draw_bolt_effect};
        t[54] = {Recipe::Spray, 0, 0, [](const Roll& r) { return pack_rgb(100 + r(156), 26, 26); }};
        return t;
    }();
    static const SpellRecipe none{};
    if (effect < 0) return none;
    if (effect > LAST_SPELL_EFFECT) return BEYOND_LAST_EFFECT;
    return table[static_cast<std::size_t>(effect)];
}

}  // namespace

// With type 1, value is a spell number and is looked up; with any other type it is the effect
// number itself. A blind or sleeping player sees no effects. The view_bmp test here also covers
// the special methods below, which use the bitmap without testing it.
void Display::draw_spell_effect(int cx, int cy, int cx2, int cy2, int value, int fade, int type) {
    if (view_player.state(HN_BLIND) || view_player.state(HN_ASLEEP) || !view_bmp) return;
    const int e = type == 1 ? spells.get_effect_nr(value) : value;
    fade = std::clamp(fade, 0, 255);
    const SpellRecipe& r = spell_recipe(e);
    const Roll roll = [this](int n) { return random_below(n); };
    switch (r.how) {
    case Recipe::Nothing: break;
    case Recipe::Tint: tint_cell(cx, cy, fade, r.a); break;
    case Recipe::Cross:
        tint_cell(cx, cy, fade, 2);
        tint_cell(cx + 1, cy, fade, r.a);
        tint_cell(cx, cy + 1, fade, r.a);
        tint_cell(cx - 1, cy, fade, r.a);
        tint_cell(cx, cy - 1, fade, r.a);
        break;
    case Recipe::Lines:
        for (int i = 0; i < view.side(); ++i) {
            // One pass tints the row and the column together. The crossing cell is left out of the
            // column, since a second tint would make it stronger than the rest.
            tint_cell(i, cy, fade, r.a);
            if (i != cy) tint_cell(cx, i, fade, r.a);
        }
        break;
    case Recipe::Round: {
        // The mask is stored row by row with the cell in its middle: for radius 3 it is 7 wide and
        // the centre is entry 3 * 7 + 3 = 24.
        const std::uint8_t* mask = old_light_mask(r.a);
        const int side = 2 * r.a + 1;
        for (int j = -r.a; j <= r.a; ++j)
            for (int i = -r.a; i <= r.a; ++i)
                if (mask[(j + r.a) * side + (i + r.a)]) tint_cell(cx + i, cy + j, fade, r.b);
        break;
    }
    case Recipe::Square:
        for (int i = -r.a; i <= r.a; ++i)
            for (int j = -r.a; j <= r.a; ++j)
                if (cx + i >= 0 && cy + j >= 0) tint_cell(cx + i, cy + j, fade, r.b);
        break;
    case Recipe::Icon: draw_effect_icon(cx, cy, r.a); break;
    // Above 127 the first icon stays. Below that it moves on every 32 steps: with a = 32, fade 96
    // gives icon 33, 64 gives 34 and 32 gives 35.
    case Recipe::FadingIcon: draw_effect_icon(cx, cy, fade > 127 ? r.a : r.a + (128 - fade) / 32); break;
    case Recipe::Checker:
        // fade / 125 is 2 from 250 up, 1 from 125 and 0 below, so the occupied and empty cells
        // change places at those two points.
        for (int i = -2; i <= 2; ++i)
            for (int j = -2; j <= 2; ++j)
                if (((cx + i + cy + j + fade / 125) & 1) != 0 && cx + i >= 0 && cy + j >= 0)
                    draw_effect_icon(cx + i, cy + j, r.a);
        break;
    case Recipe::Lightning: draw_lightning(cx, cy, cx2, cy2, r.a); break;
    // The colour is rolled once for the call, so the particles of one spray share it and the next
    // call may differ.
    case Recipe::Spray: spray_particles(cx, cy, cx2, cy2, r.colour(roll), r.a); break;
    case Recipe::Beam: draw_beam(cx, cy, cx2, cy2, r.colour(roll), fade); break;
    case Recipe::Motes:
        if (fade % 5 == 0) {
            const int R = view.radius;
            // The mote starts at a random point across the cell's width, and up to half a cell
            // above or below its top edge.
            const float x = static_cast<float>(cx - R + view_player.x) + static_cast<float>(random_below(1001)) / 1000.0f;
            const float y = static_cast<float>(cy - R + view_player.y) - 0.5f +
                            static_cast<float>(random_below(1001)) / 1000.0f;
            g_particles.add_particle(x, y, view_player.level, 19, 500, r.colour(roll), -1.0f, -1.0f);
        }
        break;
    // The effect number is passed along because one method can serve several effects, as
    // draw_bolt_effect does.
    case Recipe::Special: (this->*r.special)(e, cx, cy, cx2, cy2, fade); break;
    }
}

// A white flash over the whole view; the caster's own cell keeps its
// picture and is inverted.
void Display::draw_flash_effect(int, int cx, int cy, int, int, int fade) {
    // side_bmp is scratch space: the cell must be copied out before the fill and put back after
    // it. Without the copy, the inversion below would turn the white cell black.
    const bool saved = side_bmp && view.inside(cx, cy);
    if (saved) blit(view_bmp, side_bmp, 32 * cx, 32 * cy, 0, 0, 32, 32);
    const int s = 32 * view.side();
    rectfill(view_bmp, 0, 0, s - 1, s - 1, col_white);
    if (saved) blit(side_bmp, view_bmp, 0, 0, 32 * cx, 32 * cy, 32, 32);
    tint_cell(cx, cy, fade, 1);
}

// A bolt flying to the second cell and the strokes of its hit there: 30
// blue, 35 violet and drawn however far it has faded, 48 a sparse green one
// with an icon at the target, 53 brown.
void Display::draw_bolt_effect(int e, int cx, int cy, int cx2, int cy2, int fade) {
    if (e == 48) draw_effect_icon(cx2, cy2, 40);
    if (e == 30) tint_cell(cx2, cy2, fade, 4);
    if (e == 35) tint_cell(cx2, cy2, fade, 3);
    int colour;
    if (e == 30) {
        colour = makecol(0, 85, 180);
    } else if (e == 35) {
        // Darkens with the fade: at 255 c is 95 and the colour is (143, 111, 223); at 0 c is -32
        // and the colour is (16, 0, 96), with green held at 0 by the clamp.
        const int c = fade * 127 / 255 - 32;
        colour = makecol(std::clamp(c + 48, 0, 255), std::clamp(c + 16, 0, 255), std::clamp(c + 128, 0, 255));
    } else if (e == 48) {
        colour = makecol(0, 96, 0);
    } else {
        colour = makecol(112, 91, 26);
    }
    // The flight line goes first and the strokes at the target last longer. For effect 30, which
    // takes 600 ms, the line ends after about 245 ms and the strokes after about 430.
    if (fade > 150 || e == 35) {
        if (e == 48) {
            // Restarts the brush's count so that the pluses sit at the same points each time;
            // otherwise they would wander along the line from frame to frame.
            sparse_plus_brush(nullptr, 0, 0, 0);
            do_line(view_bmp, cell_centre(cx), cell_centre(cy), cell_centre(cx2), cell_centre(cy2), colour,
                    sparse_plus_brush);
        } else {
            do_line(view_bmp, cell_centre(cx), cell_centre(cy), cell_centre(cx2), cell_centre(cy2), colour,
                    plus_brush);
        }
    }
    if (fade > 70) {
        // Takes positions in cells with fractions, so Y + 0.75 lies 24 pixels below the top of the
        // target cell.
        auto stroke = [&](float x0, float y0, float x1, float y1) {
            do_line(view_bmp, static_cast<int>(32.0f * x0), static_cast<int>(32.0f * y0),
                    static_cast<int>(32.0f * x1), static_cast<int>(32.0f * y1), colour, plus_brush);
        };
        const float X = static_cast<float>(cx2), Y = static_cast<float>(cy2);
        if (e == 35) {
            // Two crossing strokes for effect 35, two parallel rising ones for 30 and 53. Effect
            // 48 has only its icon.
            stroke(X, Y + 0.75f, X + 1, Y + 0.25f);
            stroke(X, Y + 0.25f, X + 1, Y + 0.75f);
        } else if (e == 30 || e == 53) {
            stroke(X, Y + 0.65f, X + 1, Y + 0.5f);
            stroke(X, Y + 0.5f, X + 1, Y + 0.35f);
        }
    }
}

// The whole view goes black; the cell and five cells around it are tinted.
void Display::draw_darkness_effect(int, int cx, int cy, int, int, int fade) {
    const int s = 32 * view.side();
    // The fill must come before the tints or it would wipe them out. Kind 8 is used because it
    // also changes black pixels, which most kinds leave alone; here it brings red out of the
    // black.
    rectfill(view_bmp, 0, 0, s - 1, s - 1, col_black);
    tint_cell(cx, cy, fade, 8);
    tint_cell(cx, cy - 1, fade, 8);
    tint_cell(cx, cy - 2, fade, 8);
    tint_cell(cx, cy + 1, fade, 8);
    tint_cell(cx - 1, cy, fade, 8);
    tint_cell(cx + 1, cy, fade, 8);
}

// A green beam rising two cells with the special picture's figure at its
// top; once the beam is gone the figure drifts off to the right.
void Display::draw_rising_beam_effect(int, int cx, int cy, int, int, int fade) {
    // The figure is the 32 by 32 square at (32, 400), so the picture must reach 64 across and 432
    // down.
    const bool pic = special_pic && special_pic->w >= 64 && special_pic->h >= 432;
    if (fade > 200) {
        draw_thick_beam(cx, cy, cx, cy - 2, makecol(32, 180, 20), fade);
        if (pic) masked_blit(special_pic, view_bmp, 32, 400, 32 * cx, 32 * (cy - 2), 32, 32);
    } else if (pic) {
        // The drift is 0 at fade 200, so the figure leaves its place on the beam without a jump,
        // and grows to 200 pixels at fade 0.
        masked_blit(special_pic, view_bmp, 32, 400, 32 * cx + 200 - fade, 32 * (cy - 2), 32, 32);
    }
}
