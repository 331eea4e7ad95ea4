// Frame composition: the view scaled into the back buffer, the panels laid
// over it, and one copy to the screen. Also the input line and the small
// message-box operations of the input handling.
#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/config_file.h"
#include "display/blend.h"
#include "display/display.h"
#include "display/frame_math.h"
#include "display/scale.h"

namespace {

// The desktop's colour depth, read at the first composed frame.
int desktop_depth_cache = -1;

}  // namespace

void double_blit_32(BITMAP* src, BITMAP* dst, int sx, int sy, int sw, int sh, int dx, int dy) {
    if (!src || !dst || bitmap_color_depth(src) != 32 || bitmap_color_depth(dst) != 32) return;
    // The source rectangle inside the source picture, the target inside the
    // target's clipping rectangle.
    if (sx < 0) dx -= 2 * sx, sw += sx, sx = 0;
    // Each source row cut off the top is worth two target rows: sy -3 with dy 10 gives dy 16, sy 0
    // and three rows fewer. dy has to move before sy is reset.
    if (sy < 0) dy -= 2 * sy, sh += sy, sy = 0;
    sw = std::min(sw, src->w - sx);
    sh = std::min(sh, src->h - sy);
    if (sw <= 0 || sh <= 0) return;
    // x1 and y1 are exclusive, as Allegro's cr and cb are. The loops below write through raw row
    // pointers, so this clipping is their only bound.
    const int x0 = std::max(dx, dst->cl), x1 = std::min(dx + 2 * sw, dst->cr);
    const int y0 = std::max(dy, dst->ct), y1 = std::min(dy + 2 * sh, dst->cb);
    if (x0 >= x1 || y0 >= y1) return;
    for (int ty = y0; ty < y1; ++ty) {
        auto* d = reinterpret_cast<std::uint32_t*>(dst->line[ty]);
        // If clipping starts on the second row of a pair, the row above was not drawn by this
        // call, so the first row is built from the source instead of copied.
        if (ty > y0 && ((ty - dy) & 1)) {
            // The second row of a pair is the first one again.
            std::memcpy(d + x0, reinterpret_cast<std::uint32_t*>(dst->line[ty - 1]) + x0,
                        sizeof(std::uint32_t) * static_cast<std::size_t>(x1 - x0));
            continue;
        }
        const auto* s = reinterpret_cast<const std::uint32_t*>(src->line[sy + (ty - dy) / 2]) + sx;
        int tx = x0;
        // Clipping on the left can start in the middle of a pair. With dx -3 and x0 0 the offset
        // is 3, so one pixel of s[1] is written and the loop goes on at s[2].
        if ((tx - dx) & 1) {
            d[tx] = s[(tx - dx) / 2];
            ++tx;
        }
        for (; tx + 1 < x1; tx += 2) {
            const std::uint32_t p = s[(tx - dx) / 2];
            d[tx] = p;
            d[tx + 1] = p;
        }
        // The right edge may cut a pair in half, which leaves one pixel over.
        if (tx < x1) d[tx] = s[(tx - dx) / 2];
    }
}

namespace {

// Copies with the source rectangle kept inside the source picture (Allegro's
// stretching copies do not check it).
void bounded_stretch(BITMAP* src, BITMAP* dst, int sx, int sy, int sw, int sh, int dx, int dy, int dw,
                     int dh) {
    // Zero sizes leave here because sw and sh are divisors below.
    if (!src || !dst || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    if (sx < 0) {
        // The target loses the same share as the source: sx -10, sw 100 and dw 200 move dx by 20
        // and leave dw 180 and sw 90. sx and sw change last, since both shares are worked out from
        // their old values.
        dx += -sx * dw / sw, dw -= -sx * dw / sw, sw += sx, sx = 0;
    }
    if (sy < 0) {
        dy += -sy * dh / sh, dh -= -sy * dh / sh, sh += sy, sy = 0;
    }
    if (sx + sw > src->w) {
        const int cut = sx + sw - src->w;
        // With sx 60, sw 100 and a source 140 wide, 20 columns are cut, so dw goes from 200 to 160
        // and sw to 80.
        dw -= cut * dw / sw, sw -= cut;
    }
    if (sy + sh > src->h) {
        const int cut = sy + sh - src->h;
        dh -= cut * dh / sh, sh -= cut;
    }
    // A rectangle wholly outside the source has nothing left after the cuts.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    // An exact doubling between 32-bit pictures takes the row-copying routine; everything else
    // goes to Allegro.
    if (dw == 2 * sw && dh == 2 * sh && bitmap_color_depth(src) == 32 && bitmap_color_depth(dst) == 32) {
        double_blit_32(src, dst, sx, sy, sw, sh, dx, dy);
        return;
    }
    stretch_blit(src, dst, sx, sy, sw, sh, dx, dy, dw, dh);
}

}  // namespace

FrameGeometry frame_geometry(int view_w, int view_h, int tile_size, int base, int screen_h) {
    FrameGeometry g;
    g.scaled_w = base > 0 ? view_w * tile_size / base : view_w;
    double q = screen_h > 0 ? static_cast<double>(g.scaled_w) / screen_h : 1.0;
    // The ratio is held at 1 or more so that source_h never exceeds view_h. A 480 by 480 view at
    // tile 64 over base 32 is 960 wide; on a 480-high screen q is 2, source_h 240 and shift 120.
    if (q < 1.0) q = 1.0;
    g.source_h = static_cast<int>(view_h / q);
    g.shift = (view_h - g.source_h) / 2;
    return g;
}

ScalerKind choose_scaler(int tile_size, int base, bool smooth, int depth) {
    if (tile_size == base) return ScalerKind::Copy;
    if (tile_size == 2 * base && smooth) return ScalerKind::Super2xSaI;
    // Compared by cross-multiplying, which keeps 3:2 exact in integers: 48 over 32 gives 96 on
    // both sides. A 2x size without smoothing falls through to Stretch.
    if (tile_size * 2 == base * 3 && depth == 32) return ScalerKind::ThreeHalves;
    return ScalerKind::Stretch;
}

InputWindow input_window(int full_length, int width, int cursor) {
    InputWindow w;
    w.start = std::max(0, full_length - width);
    // For 50 characters in a width of 40, start is 10. With no cursor n is 40, and with the cursor
    // at 15 it is 5.
    w.n = cursor == -1 ? full_length - w.start : cursor;
    if (w.start > 0 && cursor != -1) {
        w.n = cursor - w.start;
        // A cursor left of the window pulls the window back to it: cursor 4 in the same line gives
        // start 4 and n 0.
        if (w.n < 0) {
            w.start = cursor;
            w.n = 0;
        }
    }
    return w;
}

// display_world starts as nullptr, so it must be set before this or compose_frame is called.
bool Display::ok_to_draw_play_window() const { return display_world->play_ready(); }

bool Display::numlock() const { return (key_shifts & KB_NUMLOCK_FLAG) != 0; }

void Display::clear_screen_buffer() {
    if (back_buffer) clear_bitmap(back_buffer);
}

void Display::show_message_screen() {
    if (!back_buffer) return;
    clear_bitmap(back_buffer);
    draw_message_box(back_buffer, true);
    present();
}

// Paints from back to front: view, overlays, side panels, message box, hotbar or cards, input
// line, minimap and pointer, then one copy to the screen. Moving a step changes what covers what.
void Display::compose_frame() {
    if (!back_buffer || !view_bmp) return;
    if (desktop_depth_cache < 0) desktop_depth_cache = desktop_color_depth();
    // When the desktop reports no depth, the back buffer's own depth decides which scaler is
    // allowed.
    const int depth = desktop_depth_cache > 0 ? desktop_depth_cache : bitmap_color_depth(back_buffer);

    const FrameGeometry g = frame_geometry(view_w, view_h, tile_size, base_tile, res_y);
    const int scaled_h = base_tile > 0 ? g.source_h * tile_size / base_tile : g.source_h;
    // These pages are drawn straight into view_bmp, so they are copied unscaled from its corner,
    // without scrolling, tint, talk panel or menu.
    const bool full_view = book_shown || help_shown || world_map_shown;
    if (full_view) {
        blit(view_bmp, back_buffer, 0, 0, 0, 0, g.scaled_w, scaled_h);
    } else {
        const int sx = scroll_step * scroll_dx + view_src_x;
        // g.shift skips the rows dropped at the top, so the middle of the view stays in place when
        // fewer rows are taken.
        const int sy = scroll_step * scroll_dy + view_src_y + quake_offset + g.shift;
        switch (choose_scaler(tile_size, base_tile, smooth_scaling, depth)) {
        case ScalerKind::Copy:
            blit(view_bmp, back_buffer, sx, sy, view_dst_x, view_dst_y, view_w, g.source_h);
            break;
        case ScalerKind::Super2xSaI:
            super_2xsai(view_bmp, back_buffer, sx, sy, view_dst_x, view_dst_y, view_w, g.source_h);
            break;
        case ScalerKind::ThreeHalves:
            upscale_3_2(view_bmp, back_buffer, sx, sy, view_dst_x, view_dst_y, view_w, g.source_h);
            break;
        case ScalerKind::Stretch:
            bounded_stretch(view_bmp, back_buffer, sx, sy, view_w, g.source_h, view_dst_x, view_dst_y,
                            g.scaled_w, scaled_h);
            break;
        }
        // State 60 is tested first, so when both states hold only the stronger tint is laid, not
        // the two together.
        if (view_player.state(60))
            trans_rectfill(back_buffer, 0, 0, play_w, play_h, makecol(0, 128, 0), 100);
        else if (view_player.state(59))
            trans_rectfill(back_buffer, 0, 0, play_w, play_h, makecol(0, 128, 0), 30);
        draw_talk_panel(back_buffer);
        draw_status_overlay(back_buffer);
        draw_day_clock(back_buffer);
        if (menu_shown) draw_menu();
    }
    draw_fps_line(back_buffer);

    if (statbox_bmp) {
        if (large_statbox) {
            // Exactly twice 232 by 449, so with 32-bit pictures bounded_stretch hands it to
            // double_blit_32.
            bounded_stretch(statbox_bmp, back_buffer, 0, 0, 232, 449, play_w, statbox_y, 464, 898);
            rectfill(back_buffer, play_w, 898, res_x - 1, 899, col_black);
        } else {
            blit(statbox_bmp, back_buffer, 0, 0, play_w, statbox_y, 232, 449);
            rectfill(back_buffer, play_w, 449, res_x - 1, 450, col_black);
        }
    }

    draw_message_box(back_buffer, false);
    // The black dividing lines come after the panels and the message box, so they stay visible
    // over the edges of both.
    rectfill(back_buffer, 0, play_h - 2, play_w - 1, play_h - 1, col_black);
    rectfill(back_buffer, msgbox_w, play_h, msgbox_w + 1, res_y - 1, col_black);

    const bool npc_talk = display_world->in_npc_talk();
    if (!client_cfg.get_bool("disable_hotbar") && !frame_context.card_level && !full_view && !npc_talk)
        draw_hotbar(back_buffer);
    if (!menu_shown && frame_context.card_level) {
        draw_card_hand(back_buffer);
        draw_shown_card(back_buffer);
    }

    if (input_shown) {
        // The input line and the prompt picture share the bottom row of the box; the picture
        // appears only while no input is shown.
        if (input_bmp) {
            const int h = large_message_font && message_font ? text_height(message_font) : 10;
            const int y = large_message_font ? res_y - 21 : res_y - 11;
            masked_blit(input_bmp, back_buffer, 0, 0, msgbox_x + 3, y, msgbox_w, h);
        }
    } else if (special_pic) {
        // The low two bits of prompt_frame pick one of four 8 by 8 cells, 9 pixels apart: x is 68,
        // 77, 86 or 95. The cell must fit inside the picture to be drawn.
        const int sx = 68 + 9 * (prompt_frame & 3), sy = 17;
        if (sx + 8 <= special_pic->w && sy + 8 <= special_pic->h) {
            if (large_message_font)
                masked_stretch_blit(special_pic, back_buffer, sx, sy, 8, 8, msgbox_x + 4, res_y - 20, 16, 16);
            else
                masked_blit(special_pic, back_buffer, sx, sy, msgbox_x + 4, res_y - 11, 8, 8);
        }
    }

    draw_minimap(back_buffer);

    if (side_bmp) {
        // The panel is rebuilt in side_bmp from fill to shade to contents, and only then copied,
        // so nothing of the last frame shows through.
        rectfill(side_bmp, play_w + 2, 451, res_x - 1, res_y - 1, box_colour_mid);
        draw_shade(side_bmp, play_w + 2, 451, 232);
        draw_auxbox(side_bmp);
        if (large_statbox)
            bounded_stretch(side_bmp, back_buffer, play_w, 449, 232, 449, play_w, 693, 464, 898);
        else
            blit(side_bmp, back_buffer, play_w, 449, play_w, 449, 232, res_y - 449);
    }

    // Without a hardware cursor the pointer is painted last, on top of everything else.
    if (!(gfx_capabilities & GFX_HW_CURSOR) && mouse_shown && mouse_sprite)
        draw_sprite(back_buffer, mouse_sprite, mouse_x, mouse_y);

    if (screen) {
        // The pointer is hidden before the screen is locked and shown after it is released, so the
        // copy does not run over a pointer Allegro has drawn there.
        scare_mouse();
        acquire_screen();
        blit(back_buffer, screen, 0, 0, 0, 0, res_x, res_y);
        release_screen();
        unscare_mouse();
    }
}

void Display::draw_input_line(const std::string& prompt, const std::string& typed, int cursor) {
    if (!input_bmp) return;
    const std::string full = prompt + typed;
    const int W = std::max(msg_line_chars, 0);
    // -1 means no cursor; other values are held within the typed text, the prompt not counted.
    if (cursor < -1) cursor = -1;
    if (cursor > static_cast<int>(typed.size())) cursor = static_cast<int>(typed.size());
    const InputWindow win = input_window(static_cast<int>(full.size()), W, cursor);
    FONT* f = message_font ? message_font : font;
    // Filled with the mask colour so that the masked copy in compose_frame leaves the box visible
    // around the letters.
    clear_to_color(input_bmp, bitmap_mask_color(input_bmp));
    const std::string shown =
        static_cast<std::size_t>(win.start) < full.size() ? full.substr(static_cast<std::size_t>(win.start), static_cast<std::size_t>(W)) : std::string();
    textout_ex(input_bmp, f, shown.c_str(), 0, large_message_font ? -3 : 0, col_pale_blue, -1);
    if (cursor >= 0) {
        // The caret stands after the prompt's width plus win.n typed characters, even when the
        // prompt has scrolled out. With a prompt of 5, 50 typed, a width of 40 and the cursor at
        // the end, start is 15 and n 35, so the caret follows 40 characters, the whole window.
        const std::size_t upto = std::min(typed.size(), static_cast<std::size_t>(std::max(win.n, 0)));
        const std::string before = prompt + typed.substr(0, upto);
        const int x = text_length(f, before.c_str());
        const int line_h = large_message_font ? text_height(f) : 10;
        vline(input_bmp, x, large_message_font ? 3 : 0, line_h - 4, col_pale_blue);
    }
    input_shown = true;
}

void Display::scroll_messages_back() {
    const int L = msg_lines;
    msg_scroll += L;
    // Stops one short of a full page from the oldest end, so the top row then shows message 1. A
    // history shorter than a page would make this negative, hence the next test.
    if (msg_scroll >= MESSAGE_HISTORY - L) msg_scroll = MESSAGE_HISTORY - 1 - L;
    if (msg_scroll < 0) msg_scroll = 0;
}

void Display::scroll_messages_forward() {
    // The last step may be shorter than a page, because the scroll stops at 0, the newest message.
    if (msg_scroll > 0) msg_scroll = std::max(0, msg_scroll - msg_lines);
}

void Display::scroll_messages_reset() {
    if (msg_scroll > 0) msg_scroll = 0;
}

std::string Display::get_last_message() const {
    // This is the lowest message on show, so it follows the scroll. Its first byte is dropped, and
    // the text is read directly, without the " (x3)" of repeats.
    const int n = MESSAGE_HISTORY - 1 - msg_scroll;
    if (n < 0 || n >= static_cast<int>(messages.size())) return std::string();
    const std::string& text = messages[static_cast<std::size_t>(n)].text;
    return text.empty() ? std::string() : text.substr(1);
}

std::string Display::line_speaker(const std::string& line) {
    // A speaker line starts with byte 16, so a colon is found at 1 at the earliest and the length
    // cannot go negative. A colon right there gives an empty name.
    if (line.empty() || static_cast<unsigned char>(line[0]) != 16) return std::string();
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return std::string();
    return line.substr(1, colon - 1);
}

int Display::colour_code(int colour) const {
    // Built on each call, so it follows the current colour values. If two colours pack to the same
    // number the earlier entry wins, and an unlisted one gets 16, the code of white.
    const std::pair<int, int> table[] = {
        {col_yellow_green, 9}, {col_pale_lilac, 10}, {col_periwinkle, 11}, {col_light_grey, 12},
        {col_white, 16},       {col_pale_yellow, 17}, {col_sky_blue, 18},  {col_red, 19},
        {col_orange, 20},      {col_light_green, 21}, {col_lilac, 22},     {col_teal, 23},
        {col_grey, 24},        {col_brick, 25},       {col_lime, 26},      {col_gold, 27},
        {col_violet, 28},      {col_green, 29},
    };
    for (const auto& [c, code] : table)
        if (c == colour) return code;
    return 16;
}
