// The title screen, the menu and the forms drawn from generated pictures
// into memory pictures, probed pixel by pixel.
#include <allegro.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/headless.h"
#include "tests/support/pics_folder.h"
#include "core/config_file.h"
#include "data/skills_classes.h"
#include "data/tiles.h"
#include "display/display.h"
#include "display/intro_layout.h"

using headless::Rgb;
using headless::rgb_at;

namespace {

// Checks where each part of the intro lands on the screen and in which colour. A test first
// adjusts settings, screen height or picture folder, then calls load(), which fills the screen
// with MARKER, and then draws. The menu and form tests call draw_title_screen() first, because the
// form background comes from the logo. Positions go through at(), which adds the panel's origin,
// and texts through shows(), which renders the expected text itself and compares. The settings,
// the tile table, the races and classes and the screen size are globals, so SetUp and TearDown
// reset them between them.
Rgb rgb(picgen::Rgb c) { return {c.r, c.g, c.b}; }
// Packed for the colour depth in force at the call, so it is computed when needed and not kept as
// a constant.
int pixel(picgen::Rgb c) { return makecol(c.r, c.g, c.b); }
// Fill colour of the untouched screen: a pixel that still has it was not drawn on.
const Rgb MARKER{1, 2, 3};
// C1 is the plain text colour and C2 that of the chosen or focused line. Both must match the hex
// settings in SetUp: c8 is 200.
const Rgb C1{200, 0, 0}, C2{0, 200, 0};

class IntroDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        client_cfg.values.clear();
        common_cfg.values.clear();
        common_cfg.set_string("c1", "c80000");
        common_cfg.set_string("c2", "00c800");
        common_cfg.set_string("game_name", "Testland");
        common_cfg.set_string("race_label", "race");
        common_cfg.set_string("class_label", "class");
        // panel() and the banner test work from these, so a test that wants another size sets it
        // before load().
        res_x = 800;
        res_y = 600;
        // A full copy, because tests overwrite single entries such as tiles 678 and 700 and
        // TearDown has to put them back.
        saved_tiles = std::make_unique<Tiles>(tiledata);
        // Made before load(), so a test can still change a picture in between, as the one without
        // title.png does.
        folder = std::make_unique<PicsFolder>();
    }
    // gtest runs this after a failed ASSERT too, so the globals do not carry one test's values
    // into the next.
    void TearDown() override {
        dsp.release_pictures();
        tiledata = *saved_tiles;
        sc.races.clear();
        sc.classes.clear();
        folder.reset();
        common_cfg.values.clear();
        client_cfg.values.clear();
    }
    // Returns void because ASSERT_EQ cannot stand in a function that returns a value. The marker
    // fill comes last, so nothing the earlier steps draw can be taken for the work of the test.
    void load() {
        dsp.make_palette();
        ASSERT_EQ(dsp.load_tiles(), 0);
        dsp.layout();
        clear_to_color(dsp.back_buffer, makecol(MARKER.r, MARKER.g, MARKER.b));
    }
    // Worked out anew on each call, so it follows a test that changes res_y.
    IntroPanel panel() const { return intro_panel(res_x, res_y); }
    // Screen pixel of a panel position.
    Rgb at(int x, int y) const { return rgb_at(dsp.back_buffer, panel().x + x, panel().y + y); }

    // Whether the text, in the builtin font and colour, followed by one
    // character cell of plain background, is what the screen shows at the
    // panel position: a cursor or a clear password after it would differ.
    ::testing::AssertionResult shows(int x, int y, const std::string& text, Rgb colour) const {
        // "Hero" gives 4 * 8 + 8 = 40 by 8 pixels. The last 8 columns must be panel colour, so
        // "Hero_" on the screen does not pass for "Hero".
        const int w = text_length(font, text.c_str()) + 8, h = text_height(font);
        headless::Bitmap want = headless::make(32, w, h, pixel(picgen::TITLE_PANEL));
        // Background -1 leaves the gaps between the strokes alone, so they keep the panel colour
        // and are compared as well.
        textout_ex(want.get(), font, text.c_str(), 0, 0, makecol(colour.r, colour.g, colour.b), -1);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (rgb_at(want.get(), i, j) != at(x + i, y + j))
                    return ::testing::AssertionFailure()
                           << "\"" << text << "\" differs at +" << i << ",+" << j << ": "
                           << at(x + i, y + j) << " instead of " << rgb_at(want.get(), i, j);
        return ::testing::AssertionSuccess();
    }
    // Pixels of the colour in the panel rectangle.
    int count(int x, int y, int w, int h, Rgb colour) const {
        // The rectangle excludes its far edges: x 0 with width 640 covers columns 0 to 639.
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) n += at(i, j) == colour;
        return n;
    }

    // gtest builds a new fixture for each test, so the stored menu choice and form values start
    // afresh.
    Display dsp;
    std::unique_ptr<Tiles> saved_tiles;
    std::unique_ptr<PicsFolder> folder;
};

TEST_F(IntroDrawing, TitleScreenStretchesTheBackgroundAndCentresTheLogo) {
    client_cfg.set_string("server", "one.example");
    client_cfg.set_string("port", "1001");
    load();
    dsp.draw_title_screen();
    BITMAP* b = dsp.back_buffer;
    // titlebg.png is 200 wide: its halves meet at x 400 once stretched.
    EXPECT_EQ(rgb_at(b, 5, 300), rgb(picgen::TITLE_BG_LEFT));
    // 200 to 800 pixels is a factor of 4, so source column 99 ends at x 399 and column 100 starts
    // at x 400. The two probes lie on either side of that seam.
    EXPECT_EQ(rgb_at(b, 399, 345), rgb(picgen::TITLE_BG_LEFT));
    EXPECT_EQ(rgb_at(b, 401, 345), rgb(picgen::TITLE_BG_RIGHT));
    // The 800 by 602 logo sits one row above the top.
    EXPECT_EQ(rgb_at(b, 400, 39), rgb(picgen::TITLE_LOGO));
    // (600 - 602) / 2 is -1, so screen row 39 shows logo row 40, where its colour begins. One row
    // higher the logo lets the background through. A logo placed at row 0 would fail the check on
    // row 39.
    EXPECT_EQ(rgb_at(b, 400, 38), rgb(picgen::TITLE_BG_RIGHT));
    // The banner ends in the bottom right corner, on the text background.
    const std::string banner = "Tesk v1.3.47 one.example:1001";
    // 29 characters of 8 pixels make 232, so the banner's box covers x 568 to 799 and y 592 to
    // 599.
    const int w = text_length(font, banner.c_str());
    int white = 0, black = 0;
    for (int y = res_y - 8; y < res_y; ++y)
        for (int x = res_x - w; x < res_x; ++x) {
            const Rgb p = rgb_at(b, x, y);
            white += p == Rgb{255, 255, 255};
            black += p == Rgb{0, 0, 0};
        }
    // Some white proves that there is text and not just a black box.
    EXPECT_GT(white, 0);
    // The two colours must fill the box completely, 8 * 232 = 1856 pixels, so no background shows
    // between the letters.
    EXPECT_EQ(white + black, 8 * w);
    // The first column left of the box, x 567, shows that the black does not reach further than
    // the text.
    EXPECT_EQ(rgb_at(b, res_x - w - 1, res_y - 1), rgb(picgen::TITLE_BG_RIGHT));
}

TEST_F(IntroDrawing, MissingLogoLeavesTheScreenAndTheFormBackground) {
    // Taken away before load(), so that neither it nor draw_title_screen() finds the picture.
    folder->put("title.png", nullptr);
    load();
    dsp.draw_title_screen();
    // The background picture is still there, yet it is not drawn either: without the logo the
    // whole title screen is skipped.
    EXPECT_EQ(rgb_at(dsp.back_buffer, 400, 300), MARKER);
    EXPECT_EQ(dsp.title_pic, nullptr);
    // Without the logo the form draws over what the view picture holds.
    clear_to_color(dsp.view_bmp, makecol(9, 9, 9));
    dsp.draw_login_form(0, "", "", "", "");
    // Inside the form area, but left of the labels at x 200, so no text can cover the probe.
    EXPECT_EQ(at(20, 300), (Rgb{9, 9, 9}));
}

TEST_F(IntroDrawing, MenuShowsTheChoiceAndSkipsUnchangedRedraws) {
    load();
    dsp.draw_title_screen();
    // The product is cut to whole pixels: 8 * 1.1 = 8.8 gives 8.
    const int h = dsp.intro_line_height();
    EXPECT_EQ(h, 8);  // the builtin 8-pixel font, times 1.1
    dsp.draw_intro_menu(2, false);
    EXPECT_EQ(dsp.menu_choice, 2);
    // Entries are centred on panel x 320: 14 characters of 8 pixels are 112 wide, so this one
    // starts at 320 - 56 = 264.
    EXPECT_TRUE(shows(320 - text_length(font, "Journey Onward") / 2, 335, "Journey Onward", C1));
    EXPECT_TRUE(shows(320 - text_length(font, "Create New Character") / 2, 335 + h,
                      "Create New Character", C2));
    EXPECT_TRUE(shows(320 - text_length(font, "Quit") / 2, 335 + 2 * h, "Quit", C1));
    // Looking for C1 is enough, because the choice is entry 2 and the other entries are drawn in
    // C1.
    EXPECT_EQ(count(0, 335 + 3 * h, 640, h, C1), 0);  // no fourth entry

    // The same choice again draws nothing; forced, the stored choice is drawn.
    clear_to_color(dsp.back_buffer, makecol(MARKER.r, MARKER.g, MARKER.b));
    dsp.draw_intro_menu(2, false);
    // Row 347 is in the middle of entry 2's line, 343 to 350. A redraw would leave panel or text
    // colour here, never the marker.
    EXPECT_EQ(at(320, 335 + h + 4), MARKER);
    // The 3 differs from the stored choice on purpose: a forced draw must ignore it and leave
    // menu_choice at 2.
    dsp.draw_intro_menu(3, true);
    EXPECT_EQ(dsp.menu_choice, 2);
    EXPECT_GT(count(0, 335 + h, 640, h, C2), 0);
    // The form area comes from the logo's panel and covers 610 by 162.
    EXPECT_EQ(at(15, 291), rgb(picgen::TITLE_PANEL));
    // The last pixel inside: 15 + 610 - 1 = 624 and 291 + 162 - 1 = 452. The two probes after it
    // lie one pixel outside, to the left and below.
    EXPECT_EQ(at(624, 452), rgb(picgen::TITLE_PANEL));
    EXPECT_EQ(at(14, 291), MARKER);
    EXPECT_EQ(at(15, 453), MARKER);
}

TEST_F(IntroDrawing, HomeGameMenuHasFourEntriesHigherUp) {
    // Replaces the name from SetUp. The game name alone brings the extra entry and moves the menu
    // from row 335 up to 325.
    common_cfg.set_string("game_name", "VORQ");
    load();
    dsp.draw_title_screen();
    dsp.draw_intro_menu(4, false);
    const int h = dsp.intro_line_height();
    EXPECT_TRUE(shows(320 - text_length(font, "Return to the View") / 2, 325 + 2 * h,
                      "Return to the View", C1));
    EXPECT_TRUE(shows(320 - text_length(font, "Quit") / 2, 325 + 3 * h, "Quit", C2));
}

TEST_F(IntroDrawing, LoginFormMasksThePasswordAndMarksTheFocus) {
    load();
    dsp.draw_title_screen();
    const int h = dsp.intro_line_height();
    // The texts as they should appear on the screen: a focused field carries a trailing underscore
    // as its cursor, after the stars in the case of the password.
    struct Case {
        int focus;
        const char* name;
        const char* account;
        const char* password;
    } cases[] = {
        {2, "Hero", "acct", "******_"},
        {0, "Hero_", "acct", "******"},
        {3, "Hero", "acct", "******"},  // the server line takes no cursor
    };
    for (const auto& c : cases) {
        // The call takes the account before the name, while the form shows the name on its first
        // line and the account on its second.
        dsp.draw_login_form(c.focus, "acct", "Hero", "secret", "Srv");
        // k is the line: 0 name, 1 account, 2 password, 3 server, 4 closing line. A label shares
        // the colour of its value.
        auto colour = [&](int k) { return k == c.focus ? C2 : C1; };
        EXPECT_TRUE(shows(370, 305, c.name, colour(0))) << c.focus;
        EXPECT_TRUE(shows(370, 305 + h, c.account, colour(1))) << c.focus;
        EXPECT_TRUE(shows(370, 305 + 2 * h, c.password, colour(2))) << c.focus;
        EXPECT_TRUE(shows(370, 305 + 3 * h, "Srv", colour(3))) << c.focus;
        EXPECT_TRUE(shows(200, 305 + 2 * h, "Password:", colour(2))) << c.focus;
        // The closing line is set off by ten rows: 315 + 4 * 8 = 347, where a fifth line without
        // the gap would be at 337.
        EXPECT_TRUE(shows(200, 315 + 4 * h, "Enter the world of Testland ...", colour(4)))
            << c.focus;
    }
    // Focus -1 redraws the stored values.
    dsp.draw_login_form(-1, "", "", "", "");
    // No line has the focus, so there is no cursor and no C2. The arguments are empty, so the six
    // stars can only come from the "secret" of the call before.
    EXPECT_TRUE(shows(370, 305 + 2 * h, "******", C1));
    EXPECT_EQ(dsp.login_password, "secret");
}

TEST_F(IntroDrawing, CreationFormShowsTheClosingLineOnlyWhenFilled) {
    // The form is given race 0 and class 0, so one entry of each is enough. The class gets no
    // description, which leaves the race's as the text to find.
    sc.races.resize(1);
    sc.races[0].name = "human";
    sc.races[0].description = "folk of the plains";
    sc.classes.resize(1);
    sc.classes[0].name = "warrior";
    load();
    dsp.draw_title_screen();
    const std::string closing = "Enter the world of Testland ...";
    // 31 characters are 248 pixels wide, so the line starts at 320 - 124 = 196.
    const int cx = 320 - text_length(font, closing.c_str()) / 2;
    struct Case {
        const char* account;
        int focus;
        bool shown;
    } cases[] = {{"acct", 2, true}, {"", 8, false}, {"acct", 8, true}};
    for (const auto& c : cases) {
        // The figure is -1, not chosen, in all three cases, and the closing line still appears
        // once the account is filled.
        dsp.draw_creation_form(c.focus, "New", 'F', 0, 0, -1, "pw", c.account, "Srv", false);
        // Focus 8 is the closing line. An empty account hides it even then.
        const Rgb colour = c.focus == 8 ? C2 : C1;
        if (c.shown)
            EXPECT_TRUE(shows(cx, 425, closing, colour)) << c.account << c.focus;
        else
            EXPECT_EQ(count(0, 425, 640, 8, C1) + count(0, 425, 640, 8, C2), 0);
    }
    // What is on the screen now is the last case, with the focus on the closing line, so the
    // fields are in C1 without a cursor. Their lines are 19 rows apart, although the line height
    // of this font is 8.
    EXPECT_TRUE(shows(253, 333, "New", C1));
    EXPECT_TRUE(shows(253, 314, "**", C1));
    EXPECT_TRUE(shows(473, 295, "female", C1));
    EXPECT_TRUE(shows(473, 314, "human", C1));
    EXPECT_TRUE(shows(473, 333, "warrior", C1));
    EXPECT_TRUE(shows(380, 314, "Race:", C1));
    EXPECT_GT(count(0, 395, 640, 8, Rgb{255, 255, 255}), 0);  // the race description
}

TEST_F(IntroDrawing, WithTheMenuFontTheValuesSitTenRowsBelowTheirLabelsTop) {
    sc.races.resize(1);
    sc.races[0].name = "human";
    sc.classes.resize(1);
    sc.classes[0].name = "warrior";
    // Owns the font that dsp.menu_font points to, so the pointer is cleared before this object
    // goes at the end of the test.
    MenuFont menu;
    ASSERT_NE(menu.get(), nullptr);
    load();
    dsp.menu_font = menu.get();
    dsp.draw_title_screen();
    const int h = dsp.intro_line_height();
    EXPECT_EQ(h, 19);  // 18 rows, times 1.1
    dsp.draw_login_form(1, "acct", "Hero", "secret", "Srv");
    // Values stay in the builtin font, which is why shows() can still compare them. To end level
    // with an 18-row label, an 8-row value starts 18 - 8 = 10 rows lower, at 315 and not 305.
    EXPECT_TRUE(shows(370, 315, "Hero", C1));
    EXPECT_TRUE(shows(370, 315 + h, "acct_", C2));
    EXPECT_TRUE(shows(370, 315 + 2 * h, "******", C1));
    EXPECT_TRUE(shows(370, 315 + 3 * h, "Srv", C1));
    // The label's glyphs end on the row its value ends on.
    auto last_row = [&](int x0, int x1, int y0, int y1, Rgb colour) {
        // Stays -1 when no row has the colour. Row y1 is still searched, column x1 is not.
        int last = -1;
        for (int y = y0; y <= y1; ++y)
            if (count(x0, y, x1 - x0, 1, colour) > 0) last = y;
        return last;
    };
    // The underscore of a cursor could lie below the letters and so move the value's last row.
    dsp.draw_login_form(3, "acct", "Hero", "secret", "Srv");  // no cursor
    const int server_row = 305 + 3 * h;
    EXPECT_EQ(last_row(200, 360, server_row, server_row + h - 1, C2),
              last_row(370, 420, server_row, server_row + h - 1, C2));

    dsp.draw_creation_form(0, "New", 'F', 0, 0, -1, "pw", "acct", "Srv", false);
    // Focus 0 is the account on this form, while on the login form it is the name.
    EXPECT_TRUE(shows(253, 305, "acct_", C2));
    EXPECT_TRUE(shows(253, 324, "**", C1));
    EXPECT_TRUE(shows(253, 343, "New", C1));
    EXPECT_TRUE(shows(253, 362, "Srv", C1));
    EXPECT_TRUE(shows(473, 305, "female", C1));
    EXPECT_TRUE(shows(473, 324, "human", C1));
    EXPECT_TRUE(shows(473, 343, "warrior", C1));
    dsp.menu_font = nullptr;
}

TEST_F(IntroDrawing, AvatarCarriesItsOverlayColumn) {
    load();
    dsp.draw_title_screen();
    // A known cell with a single frame, so the animation cannot change which picture is expected.
    tiledata.tiles[700].sprite = 17;
    tiledata.tiles[700].frames = 1;
    struct Case {
        std::uint32_t code;
        int want_cell;  // the figure, or -1 when the overlay covers it
        int want_column;
    } cases[] = {{700, 17, -1}, {700u | (3u << 28), -1, 2}, {700u | (1u << 28), -1, 0}};
    for (const auto& c : cases) {
        // The bits from 28 up choose the overlay and the rest is the tile: 3 there gives column 2,
        // 1 gives column 0, and 0 means no overlay.
        dsp.draw_creation_form(7, "", 'M', 0, 0, static_cast<std::int32_t>(c.code), "", "", "",
                               true);
        EXPECT_EQ(avatar_frame, 0);
        // Body pixel (unit 10, 8 of the cell's 16) of the 32-pixel figure.
        const Rgb p = at(473 + 21, 357 + 17);
        // The generated pictures code their cell in the colour, so one pixel tells which picture
        // it came from.
        if (c.want_cell >= 0) {
            EXPECT_EQ(picgen::cell_from_colour(p.r, p.g, p.b), c.want_cell);
            continue;
        }
        int column = -1, row = -1;
        // Fails for a colour that is not an overlay's. Otherwise it fills in column and row.
        ASSERT_TRUE(picgen::overlay_from_colour(p.r, p.g, p.b, column, row)) << p;
        EXPECT_EQ(column, c.want_column);
        EXPECT_EQ(row, 4);
    }
    // A figure not chosen yet shows nothing.
    dsp.draw_creation_form(7, "", 'M', 0, 0, -1, "", "", "", true);
    EXPECT_EQ(at(473 + 21, 357 + 17), rgb(picgen::TITLE_PANEL));
}

TEST_F(IntroDrawing, PressEnterStaysOnTheScreen) {
    // 600 is too low for the usual place of the line, 768 is not.
    for (int h : {600, 768}) {
        res_y = h;
        load();
        clear_to_color(dsp.view_bmp, makecol(5, 6, 7));
        dsp.water_base = 10;
        dsp.water_frame = 13;
        dsp.draw_press_enter();
        // Frame 13, three past the base, is followed by the base again.
        EXPECT_EQ(dsp.water_frame, 10);
        const IntroPanel p = panel();
        // The scene strip: 19 by 5 cells from the view picture.
        EXPECT_EQ(rgb_at(dsp.back_buffer, p.x + 17, p.y + 293), (Rgb{5, 6, 7}));
        // The strip's last pixel: 19 * 32 = 608 columns and 5 * 32 = 160 rows. The next probe is
        // the first column past it.
        EXPECT_EQ(rgb_at(dsp.back_buffer, p.x + 17 + 607, p.y + 293 + 159), (Rgb{5, 6, 7}));
        EXPECT_EQ(rgb_at(dsp.back_buffer, p.x + 17 + 608, p.y + 293), MARKER);
        // The line's rows: 540 below the panel, or the last 8 of the screen.
        const int top = h == 600 ? 592 : 684;
        // The screen is filled with MARKER and the view with (5, 6, 7), so a white pixel can only
        // belong to the text. One outside its eight rows means a misplaced line.
        int white_in = 0, white_out = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < res_x; ++x)
                if (rgb_at(dsp.back_buffer, x, y) == Rgb{255, 255, 255})
                    (y >= top && y < top + 8 ? white_in : white_out)++;
        EXPECT_GT(white_in, 0) << h;
        EXPECT_EQ(white_out, 0) << h;
        // The next round loads again for the other height.
        dsp.release_pictures();
    }
}

TEST_F(IntroDrawing, LargeFigureIsThreeTimesTheCell) {
    load();
    tiledata.tiles[678].sprite = 20;
    // Frame 1 of a tile whose sprite is 20 gives cell 21.
    dsp.draw_item_large(678, 12, 17, 1);
    // Cell 21 at 96 pixels: unit (10, 8) is 6 pixels a unit.
    const Rgb body = at(12 + 63, 17 + 51);
    EXPECT_EQ(picgen::cell_from_colour(body.r, body.g, body.b), 21);
    // Its transparent top row leaves the screen buffer as it was.
    EXPECT_EQ(at(12 + 40, 17 + 1), MARKER);
    // The first column to the right of the figure, 3 * 32 = 96 pixels from its left edge.
    EXPECT_EQ(at(12 + 96, 17 + 50), MARKER);
}

}  // namespace
