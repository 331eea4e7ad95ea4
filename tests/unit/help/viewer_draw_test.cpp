// The help viewer and the book reader drawn into memory bitmaps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/headless.h"
#include "display/book_layout.h"
#include "display/display.h"
#include "display/help_text.h"

namespace {

using headless::Bitmap;
using headless::Rgb;
using headless::rgb_at;

// Whether a pixel of colour c lies in the w by h box at (x, y).
bool has_colour(BITMAP* b, int x, int y, int w, int h, Rgb c) {
    // Stops at the first match, so a true result means at least one such pixel, while a false one
    // means the whole box is free of the colour.
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (rgb_at(b, i, j) == c) return true;
    return false;
}

// Pixels are compared exactly, so RED and GREEN must stay equal to the col_red and col_green
// values given in SetUp.
const Rgb WHITE{255, 255, 255}, RED{254, 0, 0}, GREEN{0, 255, 0}, INK{102, 51, 0};

// A game folder of its own, the working folder while the test runs.
class HelpViewer : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/tesk_helpview_XXXXXX";
        folder = mkdtemp(name);
        ASSERT_EQ(mkdir((folder + "/dat").c_str(), 0700), 0);
        ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
        // The help file is opened by a path relative to the working folder, so the test moves into
        // its own folder and later goes back to the saved one.
        ASSERT_EQ(chdir(folder.c_str()), 0);
        // The lines outlive a single test; left filled, they would hide the file the next test
        // writes.
        help_lines.clear();
        // The display is never initialised here. The fields the viewer needs are filled by hand,
        // with a memory bitmap in place of the window.
        view = headless::make(32, 400, 300);
        disp.view_bmp = view.get();
        disp.main_font = font;
        disp.view_h = 300;
        disp.col_red = makecol(254, 0, 0);
        disp.col_green = makecol(0, 255, 0);
        disp.col_teal = makecol(28, 187, 180);
        disp.col_gold = makecol(255, 222, 0);
        disp.col_sky_blue = makecol(51, 153, 255);
    }
    void TearDown() override {
        // The bitmap belongs to `view`, so the display gives up its pointer before the fixture
        // goes.
        disp.view_bmp = nullptr;
        help_lines.clear();
        // Leave the folder before it is deleted.
        ASSERT_EQ(chdir(old_cwd), 0);
        std::system(("rm -rf '" + folder + "'").c_str());
    }
    void write_help(const std::string& body) {
        std::FILE* f = std::fopen("dat/help.txt", "wb");
        std::fputs(body.c_str(), f);
        std::fclose(f);
    }
    std::string folder;
    char old_cwd[4096];
    Bitmap view;
    Display disp;
};

TEST_F(HelpViewer, CodesColourTheWordsAndTheColourCarriesOver) {
    // Column c starts at x = 4 + 8c and row r at y = 4 + 10r, so "cd" begins at 4 + 8 * 2 = 20 and
    // the third row at 24.
    write_help("\\2ab\\1cd\ne\n\\Tz\n");
    disp.draw_help();
    BITMAP* b = view.get();
    // row 0: "ab" red at columns 0-1, "cd" green at columns 2-3
    EXPECT_TRUE(has_colour(b, 4, 4, 16, 8, RED));
    EXPECT_FALSE(has_colour(b, 4, 4, 16, 8, GREEN));
    EXPECT_TRUE(has_colour(b, 20, 4, 16, 8, GREEN));
    EXPECT_FALSE(has_colour(b, 20, 4, 16, 8, RED));
    // row 1 goes on in green
    EXPECT_TRUE(has_colour(b, 4, 14, 8, 8, GREEN));
    // row 2: the tab code puts "z" at column 22, nothing before it
    EXPECT_TRUE(has_colour(b, 8 * 22 + 4, 24, 8, 8, GREEN));
    // The box is 180 pixels wide and ends just before column 22.
    EXPECT_FALSE(has_colour(b, 0, 24, 8 * 22 + 4, 8, GREEN));
}

TEST_F(HelpViewer, MissingFileSaysSoAndIsTriedAgain) {
    // A failed read leaves help_lines empty, and the following draw picks up the file written in
    // between.
    disp.draw_help();
    EXPECT_TRUE(has_colour(view.get(), 4, 4, 160, 8, WHITE));
    EXPECT_TRUE(help_lines.empty());
    write_help("\\2x\n");
    disp.draw_help();
    ASSERT_EQ(help_lines.size(), 1u);
    EXPECT_TRUE(has_colour(view.get(), 4, 4, 8, 8, RED));
    // The old message was longer than the new text, so this also shows that the view is cleared on
    // each of these draws.
    EXPECT_FALSE(has_colour(view.get(), 12, 4, 160, 8, WHITE));
}

TEST_F(HelpViewer, OffsetPulledBackAndRowsBoundedByTheView) {
    write_help("\\2a\n\\2b\n\\2c\n");
    // With three lines the offset may reach 3, one past the last line, where no text is left to
    // draw; hence `drawn` is false for 99 only.
    const int cases[][2] = {{99, 3}, {-7, 0}, {1, 1}};
    for (const auto& c : cases) {
        disp.help_offset = c[0];
        disp.draw_help();
        EXPECT_EQ(disp.help_offset, c[1]);
        const bool drawn = c[1] < 3;
        EXPECT_EQ(has_colour(view.get(), 4, 4, 8, 8, RED), drawn) << c[0];
    }
    // A view 15 pixels high holds one row of text.
    disp.help_offset = 0;
    // 15 / 10 leaves one whole row; the second line would have started at y = 14.
    disp.view_h = 15;
    disp.draw_help();
    EXPECT_TRUE(has_colour(view.get(), 4, 4, 8, 8, RED));
    EXPECT_FALSE(has_colour(view.get(), 4, 14, 8, 8, RED));
}

class BookReader : public ::testing::Test {
protected:
    void SetUp() override {
        // The plain fill stands for the book picture and shows where it lands. Pages are put
        // together on side_bmp and copied from there to the view.
        pic = headless::make(32, 432, 300, makecol(200, 200, 150));
        side = headless::make(32, 450, 600);
        view = headless::make(32, 800, 505);
        disp.book_pic = pic.get();
        disp.side_bmp = side.get();
        disp.view_bmp = view.get();
        disp.book_font = font;
        disp.play_h = 505;
    }
    // The three bitmaps are owned by the fixture's Bitmap members.
    void TearDown() override { disp.book_pic = disp.side_bmp = disp.view_bmp = nullptr; }
    Bitmap pic, side, view;
    Display disp;
};

TEST_F(BookReader, OpeningAndTurningStayWithinTheSpreads) {
    std::string text;
    // 81 lines fill two spreads of 40 and leave one line for a third.
    for (int i = 0; i < 81; ++i) text += "line\x1f";
    disp.book_page = 5;
    disp.open_book(text);
    EXPECT_EQ(disp.book_page, 1);
    EXPECT_EQ(disp.book_pages, 3);
    EXPECT_EQ(disp.book_prev_page(), 1);
    EXPECT_EQ(disp.book_next_page(), 2);
    EXPECT_EQ(disp.book_next_page(), 3);
    EXPECT_EQ(disp.book_next_page(), 3);
    EXPECT_EQ(disp.book_prev_page(), 2);
    disp.open_book("short");
    EXPECT_EQ(disp.book_page, 1);
    EXPECT_EQ(disp.book_pages, 1);
}

TEST_F(BookReader, PagesDrawnOnThePictureAndCopiedUnscaledWhenItDoesNotFit) {
    std::string text;
    // One line more than the left page holds, so that exactly one line falls on the right page.
    for (int i = 0; i < 21; ++i) text += "xxxx\x1f";
    disp.open_book(text);
    // Enlarged by one half the picture would be 432 * 1.5 = 648 wide, too much for 568, so it is
    // copied at its own size and centred: (568 - 432) / 2 = 68 and (505 - 300) / 2 = 102.
    disp.play_w = 568;
    disp.draw_book();
    BITMAP* s = side.get();
    const int line_h = text_height(font) + 3;
    EXPECT_TRUE(has_colour(s, 33, 40, 32, 8, INK));                 // left page, line 1
    EXPECT_TRUE(has_colour(s, 33, 40 + 19 * line_h, 32, 8, INK));   // left page, line 20
    EXPECT_TRUE(has_colour(s, 249, 40, 32, 8, INK));                // right page, line 21
    EXPECT_FALSE(has_colour(s, 249, 40 + line_h, 32, 8, INK));
    EXPECT_TRUE(has_colour(s, 123, 275, 8, 8, INK));                // page numbers 1 and 2
    EXPECT_TRUE(has_colour(s, 335, 275, 8, 8, INK));
    // The spread at (68, 102) of the view, the rest cleared.
    BITMAP* v = view.get();
    EXPECT_TRUE(has_colour(v, 68 + 33, 102 + 40, 32, 8, INK));
    EXPECT_EQ(rgb_at(v, 68, 102), (Rgb{200, 200, 150}));
    EXPECT_EQ(rgb_at(v, 67, 102), (Rgb{0, 0, 0}));
}

TEST_F(BookReader, EnlargedWhenItFitsAndNothingWithoutTextOrPicture) {
    disp.open_book("words");
    // Here 648 by 450 fits into 800 by 505, with its corner at ((800 - 648) / 2, (505 - 450) / 2)
    // = (76, 27). The two black pixels checked below lie just left of it and just above it.
    disp.play_w = 800;
    disp.draw_book();
    BITMAP* v = view.get();
    EXPECT_EQ(rgb_at(v, 80, 30), (Rgb{200, 200, 150}));
    EXPECT_EQ(rgb_at(v, 75, 27), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgb_at(v, 80, 26), (Rgb{0, 0, 0}));

    // A marker colour: if it survives the draw, draw_book returned without even clearing the view.
    clear_to_color(v, makecol(1, 2, 3));
    disp.open_book("");
    disp.draw_book();
    EXPECT_EQ(rgb_at(v, 80, 30), (Rgb{1, 2, 3}));
    disp.open_book("words");
    disp.book_pic = nullptr;
    disp.draw_book();
    EXPECT_EQ(rgb_at(v, 80, 30), (Rgb{1, 2, 3}));
}

}  // namespace
