// The overlay layers drawn into memory pictures, the aux box's lines, and the
// screenshot written into a temporary folder and read back.
#include <gtest/gtest.h>

#include <allegro.h>
#include <loadpng.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "tests/support/headless.h"
#include "display/display.h"
#include "display/overlay_text.h"
#include "display/screen.h"
#include "display/screenshot.h"
#include "data/item_list.h"
#include "state/player.h"
#include "tests/support/test_display_world.h"

namespace {

using headless::rgb_at;
const headless::Rgb WHITE{255, 255, 255};
const headless::Rgb BLACK{0, 0, 0};
const headless::Rgb RED{255, 0, 0};
const headless::Rgb BACK{0, 0, 90};

// Whether any pixel of the rectangle has the colour.
bool any_pixel(BITMAP* b, int x0, int y0, int w, int h, const headless::Rgb& c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (rgb_at(b, x, y) == c) return true;
    return false;
}

class OverlayDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        headless::start();
        d.make_palette();
        d.main_font = font;
        d.names_font = font;
        saved_res_y = res_y;
        res_y = 600;
        d.play_w = 200;
        pic = headless::make(32, 400, 600, makecol(0, 0, 90));
        me.dm = false;
        me.direction = 1;
        me.buffs.clear();
        d.show_fps = true;
        d.fps = 7;
        test_world().in_npc_talk = nullptr;
        d.auxbox_clear();
    }
    void TearDown() override {
        res_y = saved_res_y;
        test_world().in_npc_talk = nullptr;
        d.auxbox_lines.clear();
    }
    int saved_res_y = 0;
    headless::Bitmap pic;
};

TEST_F(OverlayDrawing, FpsLineEndsAtThePlayViewsRightEdge) {
    d.draw_fps_line(pic.get());
    // "7" in the 8 by 8 font: white on black in the last cell before x 200.
    EXPECT_TRUE(any_pixel(pic.get(), 192, 0, 8, 8, WHITE));
    EXPECT_TRUE(any_pixel(pic.get(), 192, 0, 8, 8, BLACK));
    EXPECT_FALSE(any_pixel(pic.get(), 0, 0, 192, 8, WHITE));
    EXPECT_FALSE(any_pixel(pic.get(), 200, 0, 200, 8, WHITE));
}

TEST_F(OverlayDrawing, FpsLineNotDrawnWhileTalkingOrSwitchedOff) {
    test_world().in_npc_talk = [] { return true; };
    d.draw_fps_line(pic.get());
    EXPECT_FALSE(any_pixel(pic.get(), 0, 0, 400, 20, WHITE));
    test_world().in_npc_talk = nullptr;
    d.show_fps = false;
    d.draw_fps_line(pic.get());
    EXPECT_FALSE(any_pixel(pic.get(), 0, 0, 400, 20, WHITE));
}

TEST_F(OverlayDrawing, ObjectListRightAlignedBelowTheBuffs) {
    me.dm = true;
    show_object_list = true;
    d.show_fps = false;
    me.buffs = {{1, 5}, {2, 0}, {3, 9}};
    g_objects.clear();
    g_objects.add_object_default(77, Item{}, 3, 4, 1);
    d.draw_fps_line(pic.get());
    g_objects.clear();
    show_object_list = false;
    me.dm = false;

    // Line 0 at y 18 + 3 buffs x 10 = 48, ending at the play view's edge.
    EXPECT_FALSE(any_pixel(pic.get(), 0, 0, 400, 48, WHITE));
    EXPECT_TRUE(any_pixel(pic.get(), 192, 48, 8, 8, WHITE));
    EXPECT_FALSE(any_pixel(pic.get(), 200, 48, 200, 8, WHITE));
}

TEST_F(OverlayDrawing, DungeonMastersFpsLineIsTheLongForm) {
    me.dm = true;
    d.draw_fps_line(pic.get());
    me.dm = false;
    // Far longer than the "7" alone: it reaches well left of the last cell.
    EXPECT_TRUE(any_pixel(pic.get(), 0, 0, 100, 8, WHITE));
}

TEST_F(OverlayDrawing, StatusOverlayFirstLineAtTheTopLeft) {
    d.draw_status_overlay(pic.get());
    // "N " at (0, 0): the N is drawn, the blank after it leaves the view.
    EXPECT_TRUE(any_pixel(pic.get(), 0, 0, 8, 8, WHITE));
    EXPECT_FALSE(any_pixel(pic.get(), 8, 0, 8, 8, WHITE));
    EXPECT_TRUE(any_pixel(pic.get(), 8, 0, 8, 8, BACK));
}

TEST_F(OverlayDrawing, QueuedSpellCentredOverThePlayView) {
    ASSERT_EQ(res_x, 800);
    test_world().overlay_state = [](OverlayState& s) { s.queued_spell = "no such spell"; };
    d.draw_status_overlay(pic.get());
    test_world().overlay_state = nullptr;
    // "Queued Spell: invalid", 21 cells of 8: from (800 - 232) / 2 - 84 = 200.
    const headless::Rgb gold{255, 222, 0};
    EXPECT_TRUE(any_pixel(pic.get(), 200, 30, 8, 8, gold));
    EXPECT_TRUE(any_pixel(pic.get(), 360, 30, 8, 8, gold));
    EXPECT_FALSE(any_pixel(pic.get(), 0, 30, 200, 8, gold));
    EXPECT_FALSE(any_pixel(pic.get(), 368, 30, 32, 8, gold));
}

TEST_F(OverlayDrawing, AuxboxColourCarriesOverWithinAFrameOnly) {
    d.auxbox_set_line(0, "{f00}A");
    d.auxbox_set_line(1, "B");
    d.draw_auxbox(pic.get());
    const int x = d.play_w + 9;
    EXPECT_TRUE(any_pixel(pic.get(), x, 454, 8, 8, RED));
    EXPECT_TRUE(any_pixel(pic.get(), x, 464, 8, 8, RED));
    EXPECT_FALSE(any_pixel(pic.get(), x, 454, 8, 20, WHITE));

    // The next frame starts white again.
    clear_to_color(pic.get(), makecol(0, 0, 90));
    d.auxbox_set_line(0, "A");
    d.draw_auxbox(pic.get());
    EXPECT_TRUE(any_pixel(pic.get(), x, 454, 8, 8, WHITE));
    EXPECT_TRUE(any_pixel(pic.get(), x, 464, 8, 8, WHITE));
}

TEST_F(OverlayDrawing, AuxboxLinesOutsideTheHeightAreIgnored) {
    ASSERT_EQ(d.auxbox_get_height(), 14);
    ASSERT_EQ(d.auxbox_lines.size(), 14u);
    for (int n : {-1, 14, 15, INT_MIN, INT_MAX}) d.auxbox_set_line(n, "x");
    EXPECT_EQ(d.auxbox_lines.size(), 14u);
    for (const std::string& line : d.auxbox_lines) EXPECT_EQ(line, "");
    d.auxbox_set_line(13, "last");
    EXPECT_EQ(d.auxbox_lines[13], "last");
    d.auxbox_clear();
    EXPECT_EQ(d.auxbox_lines[13], "");

    res_y = 454;
    EXPECT_EQ(d.auxbox_get_height(), 0);
    d.auxbox_clear();
    EXPECT_TRUE(d.auxbox_lines.empty());
}

// A fresh temporary folder as the working folder for one test.
class InTempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        headless::start();
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        old = here;
        char tmpl[] = "/tmp/tesk_shot_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        _png_screen_gamma = 0.0;
    }
    void TearDown() override {
        ASSERT_EQ(chdir(old.c_str()), 0);
        const std::string rm = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(rm.c_str()), 0);
    }
    std::string old, dir;
};

TEST_F(InTempFolder, ScreenshotIsAnOpaquePictureOfTheScreen) {
    headless::Bitmap shown = headless::make(32, 20, 10, makecol(10, 200, 30));
    putpixel(shown.get(), 19, 9, makecol(250, 5, 7));
    const std::time_t when = 1700000000;
    std::tm local{};
    localtime_r(&when, &local);
    const std::string name = screenshot_file_name(local);

    EXPECT_EQ(save_screenshot_of(shown.get(), when), "Screenshot saved to " + name);
    headless::Bitmap back(load_png(name.c_str(), nullptr));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->w, 20);
    EXPECT_EQ(back->h, 10);
    EXPECT_EQ(rgb_at(back.get(), 0, 0), (headless::Rgb{10, 200, 30}));
    EXPECT_EQ(rgb_at(back.get(), 19, 9), (headless::Rgb{250, 5, 7}));
    // Opaque: the file's colour type (byte 25 of the header) is plain RGB,
    // 2, not RGBA, 6, whose alpha would be all zero.
    std::ifstream file(name, std::ios::binary);
    std::string header(26, '\0');
    ASSERT_TRUE(file.read(&header[0], 26));
    EXPECT_EQ(header[25], 2);

    // The same second again replaces the file; the working folder is kept.
    clear_to_color(shown.get(), makecol(1, 2, 3));
    EXPECT_EQ(save_screenshot_of(shown.get(), when), "Screenshot saved to " + name);
    headless::Bitmap again(load_png(name.c_str(), nullptr));
    ASSERT_TRUE(again);
    EXPECT_EQ(rgb_at(again.get(), 5, 5), (headless::Rgb{1, 2, 3}));
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    EXPECT_EQ(std::string(here), dir);
}

TEST_F(InTempFolder, ScreenshotFailures) {
    headless::Bitmap shown = headless::make(32, 4, 4, 0);
    // No screen: the message names the file that was not written.
    const std::string none = save_screenshot_of(nullptr, 1700000000);
    EXPECT_EQ(none.rfind("Failed to save screenshot screenshots/", 0), 0u) << none;

    // A file where the folder should be.
    ASSERT_EQ(rmdir("screenshots"), 0);
    std::ofstream("screenshots") << "x";
    EXPECT_EQ(save_screenshot_of(shown.get(), 1700000000),
              "Failed to create screenshots directory");
}

}  // namespace
