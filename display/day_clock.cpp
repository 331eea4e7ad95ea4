// The day clock over the top of the play view (the sun by day, the moon by
// night) and the far view shown while the player peers.
#include <allegro.h>

#include "core/numeric.h"
#include "data/item.h"
#include "display/display.h"
#include "display/mouse_zones.h"
#include "display/screen.h"
#include "state/cmap.h"

namespace {

constexpr int STRIP_W = 224, STRIP_H = 15;
constexpr int BODY = 14;  // the sun and the moon pictures are 14 pixels square

bool holds(BITMAP* b, int x, int y, int w, int h) {
    return b && x >= 0 && y >= 0 && x + w <= b->w && y + h <= b->h;
}

}  // namespace

void Display::draw_day_clock(BITMAP* bitmap) {
    if (!bitmap || !side_bmp || !skin || cmap.vis == 0) return;
    rectfill(side_bmp, 0, 0, skin->w - 1, skin->h - 1, makecol(255, 0, 255));
    draw_sprite(side_bmp, skin, 0, 0);
    const int hour = get_game_hour();
    int sx, x;
    if (sun_is_up(hour)) {
        sx = 34;
        x = sun_x(hour);
    } else {
        // The phase comes from the server: a phase the picture lacks shows
        // no moon (bounded before it is scaled, so that no size overflows).
        const int phase = frame_context.moon_phase;
        const int phases = special_pic ? special_pic->w / 16 : 0;
        sx = phase >= 0 && phase <= phases ? 68 + 16 * phase : -1;
        x = moon_x(hour);
    }
    if (holds(special_pic, sx, 0, BODY, BODY)) masked_blit(special_pic, side_bmp, sx, 0, x, 0, BODY, BODY);
    masked_blit(side_bmp, bitmap, 0, 0, skin_x, skin_y, STRIP_W, STRIP_H);
}

void Display::draw_far_view(const ViewPlayer& p, const ViewWorld& w) {
    if (!view_bmp) return;
    const int R = view_radius, B = base_tile;
    const int s = intro_home_game() ? 2 : 4;
    const CMap& map = w.map();
    rectfill(view_bmp, 0, 0, (s * R + 1) * B, (s * R + 1) * B, col_black);
    const unsigned outside = map.get_tile(0, 0);
    for (int j = 0; j <= 2 * s * R; ++j) {
        const int y = p.y - s * R + j;
        for (int i = 0; i <= 2 * s * R; ++i) {
            const int x = p.x - s * R + i;
            const unsigned t = map.same_region(p.x, p.y, x, y) ? map.get_tile(x, y) : outside;
            draw_map_tile(i, j, static_cast<int>(t), false, s);
            const Item object = w.item(x, y);
            if (object.code != VIEW_NO_ITEM && get_base_code(object) == BASE_MAP_TILE_ITEM) {
                const int shown = get_modifier(object);
                if (shown >= 0 && shown < MAP_TILE_COUNT)
                    draw_tile(i, j, map_tile_base[static_cast<std::size_t>(shown)], 0, s);
            }
        }
    }
    draw_item(s * R, s * R, Item(static_cast<std::uint32_t>(p.draw_code)), p.hp < 1, s, 0, false,
              p.large, p.direction);
    if (back_buffer)
        blit(view_bmp, back_buffer, view_src_x, view_src_y, view_dst_x, view_dst_y, view_w, view_h);
}
