// The menu drawn into memory pictures: the play area darkened, the page's
// text in white at x 20, the rest of the screen left alone.
#include <gtest/gtest.h>

#include "tests/support/headless.h"
#include "core/config_file.h"
#include "core/keymap.h"
#include "display/display.h"
#include "display/menu_pages.h"
#include "display/screen.h"

namespace {

using headless::Rgb;
using headless::rgb_at;

constexpr int W = 640, H = 480;
constexpr Rgb GROUND{200, 160, 120};

class MenuDraw : public ::testing::Test {
protected:
    void SetUp() override {
        client_cfg.values.clear();
        common_cfg.values.clear();
        keymap.reset_defaults();
        saved_res_x_ = res_x;
        saved_res_y_ = res_y;
        res_x = W;
        res_y = H;
        back_ = headless::make(32, W, H, makecol(GROUND.r, GROUND.g, GROUND.b));
        side_ = headless::make(32, W, H, makecol(1, 2, 3));
        d.back_buffer = back_.get();
        d.side_bmp = side_.get();
        d.play_w = 400;
        d.play_h = 300;
        d.col_black = makecol(0, 0, 0);
        d.col_white = makecol(255, 255, 255);
        d.main_font = font;
    }
    void TearDown() override {
        d.back_buffer = nullptr;
        d.side_bmp = nullptr;
        d.main_font = nullptr;
        d.menu_page = 0;
        res_x = saved_res_x_;
        res_y = saved_res_y_;
    }
    // Whether any pixel of the row band [y, y + 8) from x 20 on is white.
    bool white_in_band(int y, int x_end) const {
        for (int yy = y; yy < y + 8; ++yy)
            for (int x = 20; x < x_end; ++x)
                if (rgb_at(back_.get(), x, yy) == Rgb{255, 255, 255}) return true;
        return false;
    }

    headless::Bitmap back_, side_;
    int saved_res_x_ = 0, saved_res_y_ = 0;
};

TEST_F(MenuDraw, DarkensThePlayAreaAndWritesTheLines) {
    d.menu_page = MENU_MAIN;
    d.draw_menu();
    const Rgb dark = rgb_at(back_.get(), 300, 250);
    EXPECT_LT(dark.r, GROUND.r);
    EXPECT_GT(dark.r, 0);
    EXPECT_EQ(rgb_at(back_.get(), 500, 250), GROUND);  // beside the play area
    EXPECT_EQ(rgb_at(back_.get(), 300, 350), GROUND);  // below it
    EXPECT_TRUE(white_in_band(20, 20 + 8 * 9));   // "Main Menu"
    EXPECT_TRUE(white_in_band(110, 20 + 8 * 8));  // "q ) Quit"
    EXPECT_FALSE(white_in_band(120, 380));
    EXPECT_FALSE(white_in_band(5, 380));
    // Nothing left of x 20.
    for (int y = 0; y < 300; y += 3)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(rgb_at(back_.get(), x, y), dark) << x << "," << y;
}

TEST_F(MenuDraw, TextBackgroundOpaqueExceptOnTheKeyLines) {
    // The cell between the two words of the title "Main Menu" (its blank):
    // the global text background fills it, the key lines leave it through.
    d.menu_page = MENU_MAIN;
    d.draw_menu();
    const Rgb text_ground = rgb_at(back_.get(), 20 + 8 * 4 + 3, 24);
    EXPECT_EQ(text_ground, (Rgb{0, 0, 0}));

    back_ = headless::make(32, W, H, makecol(GROUND.r, GROUND.g, GROUND.b));
    d.back_buffer = back_.get();
    d.menu_page = MENU_KEYS;
    d.draw_menu();
    const Rgb between = rgb_at(back_.get(), 20 + 8 + 3, 54);  // the blank after "1"
    EXPECT_NE(between, (Rgb{0, 0, 0}));
    EXPECT_EQ(between, rgb_at(back_.get(), 390, 54));
}

TEST_F(MenuDraw, NothingWithoutPictures) {
    d.side_bmp = nullptr;
    d.draw_menu();
    EXPECT_EQ(rgb_at(back_.get(), 300, 250), GROUND);
}

}  // namespace
