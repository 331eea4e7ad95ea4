#pragma once
// A display with a laid-out 800 by 600 screen for drawing small worlds into.
#include <gtest/gtest.h>

#include "tests/support/headless.h"
#include "ascii_world.h"
#include "core/config_file.h"
#include "core/numeric.h"
#include "data/item_list.h"
#include "display/display.h"
#include "tests/support/test_display_world.h"

using headless::Rgb;
using headless::rgb_at;

// Body colour of tile-sheet cell n in the fixture sheet, and the colour of
// every cell of its grey twin and of the special picture.
inline Rgb sheet_colour(int n) { return {n, 100, 200}; }
constexpr Rgb GREY_CELL{90, 90, 90};
constexpr Rgb ICON{7, 7, 7};

inline std::vector<std::string> open_map(int side) {
    std::vector<std::string> rows(static_cast<std::size_t>(side), std::string(static_cast<std::size_t>(side), '.'));
    rows[static_cast<std::size_t>(side / 2)][static_cast<std::size_t>(side / 2)] = '@';
    return rows;
}

class PlayView : public ::testing::Test {
protected:
    Display disp;

    void SetUp() override {
        headless::start();
        res_x = 800;
        res_y = 600;
        disp.make_palette();
        disp.layout();
        disp.main_font = disp.names_font = disp.message_font = font;
        test_world().play_ready = [] { return true; };
        test_world().random_below = [](int) { return 0; };
        g_events.clear();
        g_particles.clear();
        g_missiles.clear();
        world_time = 12 * 60;  // noon: the levels with daylight are lit
    }
    void TearDown() override {
        disp.release_pictures();
        g_events.clear();
        g_particles.clear();
        client_cfg.set_string("no_shadows", "0");
    }

    // A frame of a small world around the player, the view picture filled
    // white first so that every cell the terrain pass leaves alone stays
    // white (the tests have no tile sheet).
    void frame(AsciiWorld& w, ViewPlayer p, int radius, int vis, int fill = 0xffffff) {
        view_radius = radius;
        w.level.vis = vis;
        disp.init_tile_tables();
        clear_to_color(disp.view_bmp, makecol(fill >> 16, (fill >> 8) & 255, fill & 255));
        p.x = w.player_x;
        p.y = w.player_y;
        disp.draw_view(w, p, false);
    }
    // Tile sheets of plain coloured cells and a special picture of one
    // colour, so that drawn tiles and icons can be told apart.
    void give_sheets() {
        disp.sheet_cell = 32;
        disp.sheet_border = 2;
        disp.tile_sheet = create_bitmap(16 * 34, 2 * 34);
        disp.grey_tile_sheet = create_bitmap(16 * 34, 2 * 34);
        clear_to_color(disp.tile_sheet, makecol(255, 0, 255));
        clear_to_color(disp.grey_tile_sheet, makecol(255, 0, 255));
        for (int n = 0; n < 32; ++n) {
            const int x = (n % 16) * 34, y = (n / 16) * 34;
            const Rgb c = sheet_colour(n);
            rectfill(disp.tile_sheet, x, y, x + 31, y + 31, makecol(c.r, c.g, c.b));
            rectfill(disp.grey_tile_sheet, x, y, x + 31, y + 31, makecol(GREY_CELL.r, GREY_CELL.g, GREY_CELL.b));
        }
        disp.special_pic = create_bitmap(256, 600);
        clear_to_color(disp.special_pic, makecol(ICON.r, ICON.g, ICON.b));
    }
    Rgb centre(int cx, int cy) { return rgb_at(disp.view_bmp, 32 * cx + 16, 32 * cy + 16); }
    int count_colour(int x0, int y0, int x1, int y1, int colour) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (getpixel(disp.view_bmp, x, y) == colour) ++n;
        return n;
    }
};

inline ViewPlayer alive() {
    ViewPlayer p;
    p.hp = 10;
    p.hp_max = 10;
    return p;
}

