// Screen layout: where the view, the side panel, the message box, the minimap
// and the hotbar go, and the pictures sized by the screen.
#include <allegro.h>

#include "core/config_file.h"
#include "display/display.h"
#include "display/layout_math.h"
#include "display/scale.h"

namespace {

// Takes ownership of b and destroys the old bitmap, so no other pointer to the old one may be used
// afterwards. A null b leaves the slot null.
void replace(BITMAP*& slot, BITMAP* b) {
    if (slot) destroy_bitmap(slot);
    slot = b;
}

// Sizes below 1 are raised to 1, so a layout with no room still asks for a valid bitmap.
BITMAP* cleared(int w, int h) {
    BITMAP* b = create_bitmap(w > 0 ? w : 1, h > 0 ? h : 1);
    if (b) clear_bitmap(b);
    return b;
}

}  // namespace

// Collects the sizes and settings, lets compute_layout do the arithmetic, then stores the result
// and rebuilds the bitmaps. Everything drawn in those bitmaps before is lost.
void Display::layout() {
    // Set first, because make_view_bitmaps sizes the dark tile and crosshairs by it.
    base_tile = 32;
    LayoutInput in;
    in.res_x = res_x;
    in.res_y = res_y;
    in.large_statbox = large_statbox;
    in.large_message_font = large_message_font;
    in.command_hotbar = client_cfg.get_bool("command_hotbar");
    in.hotbar_top = client_cfg.get_bool("hotbar_top");
    in.large_message_font_option = client_cfg.get_bool("large_message_font");
    if (skin) {
        in.skin_w = skin->w;
        in.skin_h = skin->h;
    }
    // The buttons must exist before the loop reads their widths and heights.
    if (hotbar_buttons.size() < HOTBAR_BUTTON_COUNT) make_hotbar_buttons();
    for (int i = 0; i < HOTBAR_BUTTON_COUNT; ++i) {
        in.hotbar_w[i] = hotbar_buttons[static_cast<size_t>(i)].w;
        in.hotbar_h[i] = hotbar_buttons[static_cast<size_t>(i)].h;
    }
    const LayoutResult r = compute_layout(in);

    play_w = r.play_w;
    statbox_y = r.statbox_y;
    msgbox_x = r.msgbox_x;
    msgbox_w = r.msgbox_w;
    replace(input_bmp, cleared(msgbox_w, 50));
    msg_lines = r.msg_lines;
    msgbox_rise = r.msgbox_rise;
    msg_line_chars = r.msg_line_chars;
    play_h = r.play_h;
    tile_size = r.tile_size;
    view_radius = r.view_radius;
    view_w = r.view_w;
    view_h = r.view_h;
    view_src_x = r.view_src_x;
    view_src_y = r.view_src_y;
    view_dst_x = r.view_dst_x;
    view_dst_y = r.view_dst_y;
    skin_x = r.skin_x;
    skin_y = r.skin_y;
    minimap_x = r.minimap_x;
    minimap_y = r.minimap_y;

    make_view_bitmaps();

    // Buttons that are not shown keep their places.
    for (int i = 0; i < r.hotbar_shown; ++i) {
        hotbar_buttons[static_cast<size_t>(i)].x = r.hotbar_x[i];
        hotbar_buttons[static_cast<size_t>(i)].y = r.hotbar_y[i];
    }
    message_font = large_message_font ? menu_font : main_font;
    // Falls back to Allegro's own font when the chosen one is not loaded.
    if (!message_font) message_font = font;

    // A new screen size starts the aux box empty, as many lines as fit.
    auxbox_clear();
}

void Display::make_view_bitmaps() {
    replace(dark_tile, cleared(base_tile, base_tile));
    if (dark_tile) clear_to_color(dark_tile, makecol(0, 0, 0));

    const bool large = client_cfg.get_bool("large_crosshair");
    const int colours[3] = {makecol(255, 255, 255), makecol(51, 153, 255), makecol(255, 222, 0)};
    for (int i = 0; i < 3; ++i) {
        BITMAP* c = create_bitmap(base_tile, base_tile);
        if (c) {
            const int mask = bitmap_mask_color(c);
            clear_to_color(c, colours[i]);
            // Leaves a frame two pixels thick, or one for the small crosshair. The numbers are
            // fixed for a tile of 32, whose pixels run from 0 to 31.
            if (large)
                rectfill(c, 2, 2, 29, 29, mask);
            else
                rectfill(c, 1, 1, 30, 30, mask);
            // These two cuts remove the middle of each side. Only pixels 0 to 4 and 27 to 31
            // remain along an edge, which makes four corner brackets.
            rectfill(c, 5, 0, 26, 31, mask);
            rectfill(c, 0, 5, 31, 26, mask);
        }
        replace(crosshair[i], c);
    }
    replace(back_buffer, cleared(res_x, res_y));
    replace(view_bmp, cleared(res_x, res_x));
    replace(side_bmp, cleared(res_x, res_x));
}

void Display::upscale_3_2(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h) {
    // The play area with the normal side panel, whichever panel is shown.
    upscale_3_2_area(src, dst, sx, sy, dx, dy, w, h, res_x - NORMAL_STATBOX_W, play_h);
}
