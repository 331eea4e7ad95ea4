// Display set-up in a real window: the preferred mode, the 800 by 600
// fallback, and the start-up failures that end the program.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/config_file.h"
#include "display/display.h"
#include "tests/support/pics_folder.h"

namespace {

// Writes a font datafile holding one font object of the given name whose
// glyphs are glyph_w pixels wide, with Allegro's "dat" tool. False when the
// tool is missing or fails.
bool write_font_file(const std::string& dat_path, const std::string& object, int glyph_w) {
    const bool own = system_driver == nullptr;
    if (own) install_allegro(SYSTEM_NONE, &errno, atexit);
    // Glyphs 32..126 in rows of 16, each cell framed by colour 255.
    const int cw = glyph_w + 1, ch = 9;
    BITMAP* sheet = create_bitmap_ex(8, 16 * cw + 1, 6 * ch + 1);
    clear_to_color(sheet, 255);
    for (int i = 0; i < 95; ++i) {
        const int x = (i % 16) * cw + 1, y = (i / 16) * ch + 1;
        rectfill(sheet, x, y, x + glyph_w - 1, y + 7, 0);
        const char text[2] = {static_cast<char>(32 + i), 0};
        textout_ex(sheet, font, text, x, y, 1, 0);
    }
    PALETTE pal;
    for (int i = 0; i < 256; ++i) pal[i].r = pal[i].g = pal[i].b = static_cast<unsigned char>(i / 4);
    const std::string sheet_path = dat_path + ".bmp";
    const bool saved = save_bmp(sheet_path.c_str(), sheet, pal) == 0;
    destroy_bitmap(sheet);
    if (own) allegro_exit();
    if (!saved) return false;
    const std::string add = "dat '" + dat_path + "' -a -t FONT '" + sheet_path + "' >/dev/null 2>&1";
    std::string grabbed = sheet_path.substr(sheet_path.rfind('/') + 1);
    for (char& c : grabbed) c = c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string name = "dat '" + dat_path + "' " + grabbed + " NAME=" + object + " >/dev/null 2>&1";
    return std::system(add.c_str()) == 0 && std::system(name.c_str()) == 0;
}

class DisplayWindow : public ::testing::Test {
protected:
    void SetUp() override {
        client_cfg.values.clear();
        client_cfg.file_name = "client.cfg";
        dsp.platform_message = [this](const std::string& m) { shown.push_back(m); };
    }
    void TearDown() override {
        if (system_driver) dsp.shutdown();
        client_cfg.values.clear();
    }
    Display dsp;
    std::vector<std::string> shown;
};

TEST_F(DisplayWindow, StartsWindowedAt800x600) {
    PicsFolder folder;
    res_x = 800;
    res_y = 600;
    ASSERT_EQ(dsp.init(0), 0);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(SCREEN_W, 800);
    EXPECT_EQ(SCREEN_H, 600);
    ASSERT_NE(gfx_driver, nullptr);
    EXPECT_TRUE(gfx_driver->windowed);
    EXPECT_FALSE(dsp.safe_mode);
    EXPECT_EQ(dsp.gfx_card, 2);
    EXPECT_EQ(bitmap_color_depth(screen), bitmap_color_depth(dsp.view_bmp));
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_EQ(dsp.tile_size, 32);
    EXPECT_EQ(dsp.mouse_sprite, dsp.plain_pointers[1]);
    EXPECT_EQ(dsp.hotbar_buttons.size(), 16u);
    EXPECT_EQ(dsp.hotbar_buttons[0].label, "F1");
    EXPECT_EQ(dsp.hotbar_buttons[8].key, 0);
    EXPECT_EQ(dsp.hotbar_buttons[7].key, 17);
    EXPECT_EQ(dsp.main_font, font);  // no font files: Allegro's own
    // The mode is set once a run; a later request re-applies the switch
    // mode only.
    EXPECT_EQ(dsp.request_gfx_mode(), 0);
    EXPECT_EQ(dsp.apply_gfx_mode(), 0);
    EXPECT_EQ(SCREEN_W, 800);
}

// The preferred mode refused (a virtual X server shows every size, so the
// refusal is staged): the real 800 by 600 window follows, and that size is
// written into "client.cfg".
TEST_F(DisplayWindow, FallsBackToTheSafeWindow) {
    PicsFolder folder;
    res_x = 1024;
    res_y = 768;
    std::vector<int> asked;
    dsp.set_mode = [&](int card, int w, int h) {
        asked.push_back(card);
        if (card == GFX_AUTODETECT_FULLSCREEN) return -1;
        return set_gfx_mode(card, w, h, 0, 0);
    };
    ASSERT_EQ(dsp.init(1), 0);
    EXPECT_EQ(asked, (std::vector<int>{GFX_AUTODETECT_FULLSCREEN, GFX_AUTODETECT_WINDOWED}));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().rfind("Error setting graphics mode.\nTry changing desktop", 0), 0u)
        << shown.front();
    EXPECT_TRUE(dsp.safe_mode);
    EXPECT_EQ(res_x, 800);
    EXPECT_EQ(res_y, 600);
    EXPECT_EQ(SCREEN_W, 800);
    EXPECT_TRUE(gfx_driver->windowed);
    EXPECT_TRUE(dsp.fullscreen);  // keeps its value
    EXPECT_EQ(dsp.gfx_card, 1);
    std::ifstream saved("client.cfg");
    std::string all((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("res_x=800\n"), std::string::npos) << all;
    EXPECT_NE(all.find("res_y=600\n"), std::string::npos) << all;
    // After the fallback a requested mode changes nothing.
    dsp.request_gfx_mode();
    EXPECT_EQ(dsp.apply_gfx_mode(), 0);
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(DisplayWindow, NoModeAtAllEndsStartUp) {
    PicsFolder folder;
    res_x = 800;
    res_y = 600;
    dsp.set_mode = [](int, int, int) { return -1; };
    EXPECT_EQ(dsp.init(0), 1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].rfind("Error:", 0), 0u);
    EXPECT_NE(shown[1].find("That didn't work either - bailing out."), std::string::npos);
    EXPECT_EQ(system_driver, nullptr);
}

// Switching to full screen and back; a switch refused by both drivers is not
// tested here since it ends the program.
TEST_F(DisplayWindow, TogglesFullScreen) {
    PicsFolder folder;
    res_x = 800;
    res_y = 600;
    ASSERT_EQ(dsp.init(0), 0);
    EXPECT_EQ(dsp.toggle_fullscreen(), 0);
    EXPECT_TRUE(dsp.fullscreen);
    EXPECT_EQ(dsp.gfx_card, 1);
    EXPECT_EQ(dsp.toggle_fullscreen(), 0);
    EXPECT_FALSE(dsp.fullscreen);
    EXPECT_EQ(dsp.gfx_card, 2);
    EXPECT_TRUE(gfx_driver->windowed);
}

TEST_F(DisplayWindow, MissingPicturesEndStartUp) {
    {
        PicsFolder folder({}, false);
        res_x = 800;
        res_y = 600;
        EXPECT_EQ(dsp.init(0), 2);  // no tile sheets: the patcher's case
        dsp.shutdown();
    }
    {
        PicsFolder folder;
        folder.put("bg_t2.png", nullptr);
        EXPECT_EQ(dsp.init(0), 1);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), "Default skin files are missing! Check for bg_t2.png in pics dir.");
        EXPECT_EQ(system_driver, nullptr);  // shut down before returning
    }
}

TEST_F(DisplayWindow, FontsFromTheirDatafilesOrTheMainFont) {
    PicsFolder folder;
    ASSERT_TRUE(write_font_file(folder.pics() + "/font.dat", "font", 11));
    ASSERT_TRUE(write_font_file(folder.pics() + "/menu.dat", "menu", 13));
    ASSERT_TRUE(write_font_file(folder.pics() + "/runes.dat", "wrong_name", 5));
    res_x = 800;
    res_y = 600;
    client_cfg.set_int("large_message_font", 1);
    ASSERT_EQ(dsp.init(0), 0);
    ASSERT_NE(dsp.main_font, nullptr);
    EXPECT_EQ(text_length(dsp.main_font, "abc"), 33);
    EXPECT_EQ(font, dsp.main_font);  // Allegro's own text goes through it too
    EXPECT_EQ(text_length(dsp.menu_font, "abc"), 39);
    EXPECT_EQ(dsp.runes_font, dsp.main_font);  // the file lacks the object
    EXPECT_EQ(dsp.names_font, dsp.main_font);  // no file
    EXPECT_EQ(dsp.book_font, dsp.main_font);
    EXPECT_EQ(dsp.message_font, dsp.menu_font);
    EXPECT_EQ(dsp.msg_line_chars, (470 - 6) / 9);
}

TEST_F(DisplayWindow, TooSmallSettingsStartAt800x600) {
    PicsFolder folder;
    res_x = 320;
    res_y = 200;
    ASSERT_EQ(dsp.init(0), 0);
    EXPECT_EQ(SCREEN_W, 800);
    EXPECT_EQ(dsp.msgbox_w, 470);
}

}  // namespace
