#include "display/layout_math.h"

#include <algorithm>

const ScreenSize resolution_table[RESOLUTION_COUNT] = {
    {800, 600},   {1024, 768},  {1100, 680},  {1152, 768}, {1152, 864},  {1280, 768},
    {1280, 800},  {1280, 960},  {1280, 1024}, {1366, 768}, {1440, 900},  {1600, 900},
    {1600, 1024}, {1680, 1050}, {1920, 1040}, {1920, 1080}};

std::vector<int> offered_modes_for(bool desktop_known, int desktop_w, int desktop_h) {
    std::vector<int> out;
    for (int i = 0; i < RESOLUTION_COUNT; ++i) {
        const ScreenSize& s = resolution_table[i];
        const bool smaller = s.w < desktop_w && s.w % 4 == 0 && s.h < desktop_h;
        const bool as_wide = s.w == desktop_w && s.h <= desktop_h;
        if (!desktop_known || smaller || as_wide) out.push_back(i);
    }
    return out;
}

ScreenSize sanitize_resolution(int w, int h) {
    if (w == 0) w = 800;
    if (h == 0) h = 600;
    // Below 640 by 480 the message box and the large side panel no longer
    // fit beside each other; beyond 8192 no screen exists and the view
    // pictures would be huge.
    if (w < MIN_SCREEN_W || h < MIN_SCREEN_H || w > MAX_SCREEN_SIDE || h > MAX_SCREEN_SIDE)
        return {800, 600};
    return {w, h};
}

int usable_depth(int depth) { return depth == 24 ? 32 : depth; }

int tile_size_for(int res_x, int res_y, int statbox_w) {
    int t = 64;
    if (res_y < 680)
        t = res_x > statbox_w + 928 ? 48 : 32;
    else if (res_y <= 800)
        t = 48;
    if (res_x > 1600) t = 64;
    return t;
}

LayoutResult compute_layout(const LayoutInput& in) {
    LayoutResult r;
    const int base = 32;
    const int S = in.large_statbox ? LARGE_STATBOX_W : NORMAL_STATBOX_W;
    r.statbox_w = S;
    r.statbox_y = 0;
    r.msgbox_x = 0;
    r.play_w = in.res_x - S;
    r.msgbox_w = r.play_w - 98;
    r.msg_lines = 8;
    r.msgbox_rise = 80;
    // At least 3 characters a line, so that wrapping always moves on.
    r.msg_line_chars = std::max(3, (r.msgbox_w - 6) / (in.large_message_font ? 9 : 8));
    r.play_h = in.res_y - 95;
    r.tile_size = tile_size_for(in.res_x, in.res_y, S);
    r.view_radius = std::min(15, (std::max(0, in.res_x - S) / r.tile_size) / 2 + 2);
    r.view_w = r.view_h = (2 * r.view_radius - 1) * base;
    r.view_src_x = r.view_src_y = base;
    r.view_dst_x = (in.res_x - r.view_w * r.tile_size / base - S) / 2;
    if (r.view_dst_x > 0) r.view_dst_x = 0;
    r.view_dst_y = -((in.res_y - r.play_h) / 2);
    r.skin_x = r.play_w / 2 - in.skin_w / 2;
    r.skin_y = 0;
    r.minimap_x = r.msgbox_w + 2;
    r.minimap_y = r.play_h;

    const int n = in.command_hotbar ? 16 : 8;
    r.hotbar_shown = n;
    auto bw = [&](int i) { return in.hotbar_w[i] > 0 ? in.hotbar_w[i] : HOTBAR_BUTTON_SIZE; };
    auto bh = [&](int i) { return in.hotbar_h[i] > 0 ? in.hotbar_h[i] : HOTBAR_BUTTON_SIZE; };
    const int half_w = ((bw(0) + 10) * n - 10) / 2;
    for (int i = 0; i < n; ++i) {
        r.hotbar_x[i] = (in.res_x - S) / 2 + (bw(i) + 10) * i - half_w;
        if (in.hotbar_top)
            r.hotbar_y[i] = in.skin_h + 7;
        else
            r.hotbar_y[i] = r.play_h - bh(i) - 10 - (in.large_message_font_option ? 75 : 0);
    }
    return r;
}

bool sheet_geometry_for_width(int width, SheetGeometry& out) {
    switch (width) {
        case 256: out = {16, 0}; return true;
        case 272: out = {16, 1}; return true;
        case 512: out = {32, 0}; return true;
        case 528: out = {32, 1}; return true;
        case 544: out = {32, 2}; return true;
        default: return false;
    }
}
