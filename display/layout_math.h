#pragma once
// The arithmetic of the screen: the screen sizes offered, where every part of
// the screen goes, and the tile-sheet geometry. Plain functions, no pictures.

#include <vector>

struct ScreenSize {
    int w;
    int h;
};

constexpr int RESOLUTION_COUNT = 16;
extern const ScreenSize resolution_table[RESOLUTION_COUNT];

// Indices into resolution_table of the sizes a desktop can show: narrower
// (and a width divisible by 4) and lower than the desktop, or exactly as wide
// and no higher. All 16 when the desktop size is unknown.
std::vector<int> offered_modes_for(bool desktop_known, int desktop_w, int desktop_h);

// The smallest screen the layout is computed for, and the largest side.
constexpr int MIN_SCREEN_W = 640;
constexpr int MIN_SCREEN_H = 480;
constexpr int MAX_SCREEN_SIDE = 8192;

// The screen size taken from the settings: 0 reads as 800 by 600, and a size
// below 640 by 480 (or absurdly large) falls back to 800 by 600.
ScreenSize sanitize_resolution(int w, int h);

// A desktop depth as the display uses it: X servers report 24 for what
// Allegro draws as 32 bits.
int usable_depth(int depth);

constexpr int NORMAL_STATBOX_W = 232;
constexpr int LARGE_STATBOX_W = 464;
constexpr int HOTBAR_BUTTON_COUNT = 16;
constexpr int HOTBAR_BUTTON_SIZE = 34;

struct LayoutInput {
    int res_x = 800, res_y = 600;
    bool large_statbox = false;
    bool large_message_font = false;
    bool command_hotbar = false;
    bool hotbar_top = false;
    bool large_message_font_option = false;  // the switch as set now, raises the hotbar
    int skin_w = 0, skin_h = 0;
    int hotbar_w[HOTBAR_BUTTON_COUNT] = {};  // 0 reads as the standard size
    int hotbar_h[HOTBAR_BUTTON_COUNT] = {};
};

struct LayoutResult {
    int statbox_w = NORMAL_STATBOX_W;
    int view_src_x = 32, view_src_y = 32;
    int view_w = 0, view_h = 0;
    int tile_size = 32;
    int view_dst_x = 0, view_dst_y = 0;
    int msgbox_x = 0;
    int play_h = 0;
    int msgbox_w = 0;
    int msgbox_rise = 80;
    int play_w = 0;
    int statbox_y = 0;
    int skin_x = 0, skin_y = 0;
    int minimap_x = 0, minimap_y = 0;
    int msg_lines = 8;
    int msg_line_chars = 3;
    int view_radius = 10;
    int hotbar_shown = 8;
    int hotbar_x[HOTBAR_BUTTON_COUNT] = {};
    int hotbar_y[HOTBAR_BUTTON_COUNT] = {};
};

// The tile size on screen for a screen size and side-panel width.
int tile_size_for(int res_x, int res_y, int statbox_w);

LayoutResult compute_layout(const LayoutInput& in);

// Cell size and spare border of a tile sheet by its width; false for a width
// that is not one of the known sheet widths.
struct SheetGeometry {
    int cell;
    int border;
};
bool sheet_geometry_for_width(int width, SheetGeometry& out);
