// The message box drawn with Allegro's 8-pixel font into memory pictures:
// colours, shadows, links and their regions, talk keywords, card names.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config_file.h"
#include "display/display.h"
#include "tests/support/headless.h"
#include "tests/support/pics_folder.h"
#include "tools/picgen/picgen.h"
#include "data/item_list.h"
#include "state/ids.h"
#include "tests/support/test_display_world.h"

using headless::Rgb;
using headless::rgb_at;

namespace {

class MessageBox : public ::testing::Test {
protected:
    void SetUp() override {
        client_cfg.values.clear();
        res_x = 800;
        res_y = 600;
        dsp.make_palette();
        dsp.load_box_colours();
        dsp.layout();
        dsp.msg_line_chars = 200;
        back = headless::make(32, 800, 600, makecol32(60, 60, 60));
        talk = false;
        test_world().in_npc_talk = [this] { return talk; };
        talk_npc_id = 77;
        g_ids.set(77, "Guard", 'g', "", "");
        g_objects.clear();
    }
    void TearDown() override {
        dsp.release_pictures();
        g_ids.erase(77);
        g_objects.clear();
        client_cfg.values.clear();
    }
    const ClickRegion* region(const std::string& text) const {
        for (const auto& r : dsp.click_regions)
            if (r.text == text) return &r;
        return nullptr;
    }
    Display dsp;
    headless::Bitmap back;
    bool talk = false;
};

TEST_F(MessageBox, LinkRegionsFollowTheGlyphs) {
    struct Case {
        std::string line;
        std::string link;  // "" when no region is expected
        int x, w;
    } cases[] = {
        // 10 glyphs before the link: it starts at 3 + 80 - 4 and is 4 wider.
        {"\x10" "Ask about \x16" "work\x10" " now", "work", 79, 36},
        {"\x16" "job\x12", "job", -1, 28},
        {"\x10" "open \x16" "to the end", "", 0, 0},  // never closed: not clickable
        {"\x16" "a\x16" "bc\x10", "bc", 3 + 8 - 4, 20},  // a second 22 drops the first link
        {"\x16" "\x1f" "xy\x1e" "\x11", "xy", -1, 20},  // font bytes neither draw nor close
    };
    for (const auto& c : cases) {
        dsp.click_regions.clear();
        dsp.draw_message_line(back.get(), c.line, 3, 507);
        if (c.link.empty()) {
            EXPECT_TRUE(dsp.click_regions.empty()) << c.line;
            continue;
        }
        ASSERT_EQ(dsp.click_regions.size(), 1u) << c.line;
        const ClickRegion& r = dsp.click_regions[0];
        EXPECT_EQ(r.text, c.link);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, 507);
        EXPECT_EQ(r.w, c.w);
        EXPECT_EQ(r.h, 10);
    }
}

TEST_F(MessageBox, GlyphsHaveColourAndBlackShadow) {
    dsp.draw_message_line(back.get(), "\x13" "M", 10, 10);
    int red = 0, black = 0;
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) {
            const Rgb p = rgb_at(back.get(), x, y);
            if (p == (Rgb{254, 0, 0})) ++red;
            if (p == (Rgb{0, 0, 0})) ++black;
        }
    EXPECT_GT(red, 8);
    EXPECT_GT(black, 4);
    // The shadow lies 2 pixels right and down: the far corner has no red.
    EXPECT_NE(rgb_at(back.get(), 19, 19), (Rgb{254, 0, 0}));
}

TEST_F(MessageBox, BracketedNamesBecomeTheShownCard) {
    struct Case {
        std::string line, want;
    } cases[] = {
        {"\x10" "You draw [Goblin Chief]!", "Goblin Chief"},
        {"\x10" "empty [] brackets", "before"},
        {"\x10" "a ] alone", "before"},
        {"\x10" "[outer [inner] x", "inner"},
    };
    for (const auto& c : cases) {
        dsp.shown_card = "before";
        dsp.draw_message_line(back.get(), c.line, 3, 507);
        EXPECT_EQ(dsp.shown_card, c.want) << c.line;
    }
}

TEST_F(MessageBox, RegionLookup) {
    dsp.add_click_region(10, 20, 30, 10, "first");
    dsp.add_click_region(10, 20, 50, 50, "same corner");  // ignored: same x and y
    dsp.add_click_region(100, 20, 5, 5, "other");
    EXPECT_EQ(dsp.click_regions.size(), 2u);
    struct Case {
        int x, y;
        const char* want;
    } cases[] = {{10, 20, "first"}, {40, 29, "first"}, {41, 20, ""}, {40, 30, ""},
                 {9, 25, ""},       {105, 24, "other"}, {0, 0, ""}};
    for (const auto& c : cases) EXPECT_EQ(dsp.click_region_at(c.x, c.y), c.want) << c.x << "," << c.y;
    EXPECT_TRUE(word_list_contains({"bye", "Job"}, "JOB"));
    EXPECT_FALSE(word_list_contains({}, ""));
}

TEST_F(MessageBox, TalkKeywordsComeFromThePartnersLinks) {
    struct Case {
        const char* what;
        bool talking;
        std::string registered, speaker, link;
        bool added;
    } cases[] = {
        {"partner's link", true, "Guard", "Guard", "gold", true},
        {"not talking", false, "Guard", "Guard", "gold", false},
        {"other speaker", true, "Guard", "Merchant", "gold", false},
        {"yes", true, "Guard", "Guard", "Yes", false},
        {"no", true, "Guard", "Guard", "nO", false},
        {"listed in other capitals", true, "Guard", "Guard", "JOB", false},
        {"name between marks", true, "=Guard=", "Guard", "gold", true},
        {"short marked name kept whole", true, "=G", "=G", "gold", true},
    };
    for (const auto& c : cases) {
        talk = c.talking;
        g_ids.set(77, c.registered, 'g', "", "");
        dsp.talk_keywords = {"bye", "job", "time"};
        dsp.talk_speaker = c.speaker;
        dsp.click_regions.clear();
        dsp.add_link(5, 510, 20, 10, c.link);
        EXPECT_EQ(dsp.click_regions.size(), 1u) << c.what;  // clickable either way
        EXPECT_EQ(dsp.talk_keywords.size(), c.added ? 4u : 3u) << c.what;
        if (c.added) {
            EXPECT_EQ(dsp.talk_keywords.back(), c.link);
        }
    }
}

TEST_F(MessageBox, BoxDrawsTheNewestLinesAndFindsTheSpeaker) {
    talk = true;
    dsp.talk_keywords = {"bye", "job", "time"};
    for (int i = 0; i < 20; ++i) dsp.post_message("filler %d", i);
    dsp.post_text("Guard: ask me about \x16" "gold\x10" ", stranger");
    dsp.post_text("a line without a speaker, \x16" "silver\x10" " too");
    dsp.post_text("Merchant: \x16" "wares\x10");
    dsp.post_message("repeated");
    dsp.post_message("repeated");
    dsp.add_click_region(0, 100, 10, 10, "talk panel region");
    dsp.add_click_region(0, 560, 10, 10, "old box region");
    dsp.draw_message_box(back.get(), false);
    // gold and silver were spoken by the Guard (the nearest speaker above),
    // wares by someone else.
    EXPECT_EQ(dsp.talk_keywords, (std::vector<std::string>{"bye", "job", "time", "gold", "silver"}));
    ASSERT_NE(region("gold"), nullptr);
    EXPECT_EQ(region("gold")->y, 505 + 2 + 10 * 4);
    EXPECT_NE(region("talk panel region"), nullptr);
    EXPECT_EQ(region("old box region"), nullptr);
    EXPECT_EQ(dsp.talk_speaker, "Merchant");
    EXPECT_EQ(dsp.message_line_text(99), "\x10" "repeated (x2)");
    // The background is the darkest box shade under its fading shadow.
    EXPECT_EQ(rgb_at(back.get(), 400, 599), (Rgb{19, 19, 54}));  // row 94: factor 26
    EXPECT_EQ(rgb_at(back.get(), 469, 599), (Rgb{22, 22, 61}));  // the shade is w - 1 wide
    EXPECT_EQ(rgb_at(back.get(), 470, 599), (Rgb{60, 60, 60}));
    // Scrolled back by 2, the box shows older lines.
    dsp.msg_scroll = 2;
    dsp.draw_message_box(back.get(), true);
    ASSERT_NE(region("gold"), nullptr);
    EXPECT_EQ(region("gold")->y, 505 + 2 + 10 * 6);
    EXPECT_EQ(region("wares"), nullptr);
    EXPECT_EQ(rgb_at(back.get(), 400, 599), (Rgb{0, 0, 0}));
}

TEST_F(MessageBox, ShadeFadesDown) {
    auto pic = headless::make(32, 50, 250, makecol32(255, 255, 255));
    dsp.draw_shade(pic.get(), 0, 10, 20);
    EXPECT_EQ(rgb_at(pic.get(), 0, 9).r, 255);
    EXPECT_EQ(rgb_at(pic.get(), 0, 10).r, 204);   // factor 50
    EXPECT_EQ(rgb_at(pic.get(), 0, 209).r, 254);  // factor 0 still weighs 1
    EXPECT_EQ(rgb_at(pic.get(), 18, 10).r, 204);
    EXPECT_EQ(rgb_at(pic.get(), 19, 10).r, 255);  // w - 1 wide
}

TEST_F(MessageBox, TalkPanel) {
    dsp.talk_keywords = {"bye", "job", "time"};
    dsp.add_click_region(0, 520, 10, 10, "box region");
    dsp.draw_talk_panel(back.get());  // not talking: nothing
    EXPECT_EQ(dsp.click_regions.size(), 1u);
    talk = true;
    dsp.draw_talk_panel(back.get());  // the partner is not in view: no panel
    EXPECT_EQ(dsp.click_regions.size(), 1u);
    // In view: the view messages list it among the level's objects.
    g_objects.add_object(77, Item(5), 10, 10, 0, 100, 'n', false, 0, 0);
    dsp.draw_talk_panel(back.get());
    const int top = 505;
    ASSERT_EQ(dsp.click_regions.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        const ClickRegion* r = region(dsp.talk_keywords[static_cast<size_t>(i)]);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->x, 38);
        EXPECT_EQ(r->y, top - 44 - 10 * (3 - i));
        EXPECT_EQ(r->w, 10 * static_cast<int>(dsp.talk_keywords[static_cast<size_t>(i)].size()));
        EXPECT_EQ(r->h, 10);
    }
    // The panel's frame: black along its top, P = top - 10 (K + 1) - 57.
    const int P = top - 40 - 57;
    EXPECT_EQ(rgb_at(back.get(), 100, P - 1), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgb_at(back.get(), 201, P + 50), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgb_at(back.get(), 100, P - 3), (Rgb{60, 60, 60}));

    // The grey tick beside the keywords, and none without keywords.
    EXPECT_EQ(rgb_at(back.get(), 38, top - 39), (Rgb{153, 153, 153}));
    dsp.talk_keywords.clear();
    clear_to_color(back.get(), makecol32(60, 60, 60));
    dsp.draw_talk_panel(back.get());
    EXPECT_NE(rgb_at(back.get(), 38, top - 39), (Rgb{153, 153, 153}));
    EXPECT_EQ(rgb_at(back.get(), 100, top - 10 - 57 - 1), (Rgb{0, 0, 0}));  // the panel is there

    // However many keywords, the panel stays on the screen; the first ones show.
    dsp.talk_keywords.clear();
    for (int i = 0; i < 500; ++i) dsp.talk_keywords.push_back("w" + std::to_string(i));
    dsp.draw_talk_panel(back.get());
    int shown = 0;
    for (const auto& r : dsp.click_regions)
        if (r.y < top) {
            ++shown;
            EXPECT_GE(r.y, 0);
        }
    EXPECT_GT(shown, 10);
    EXPECT_LT(shown, 500);
    EXPECT_NE(region("w0"), nullptr);
}

TEST_F(MessageBox, EnlargedTalkPanelWithTheLargeFontShowsKeywordsInTheirRegions) {
    // At 1280x1024 with the large message font the text top sits above the
    // view's bottom; the enlarged keywords must still be under their regions.
    res_x = 1280;
    res_y = 1024;
    dsp.large_message_font = true;
    dsp.layout();
    ASSERT_LT(dsp.message_text_top(), dsp.play_h);
    headless::Bitmap big = headless::make(32, 1280, 1024, makecol32(60, 60, 60));
    talk = true;
    g_objects.add_object(77, Item(5), 10, 10, 0, 100, 'n', false, 0, 0);
    dsp.talk_keywords = {"bye", "job", "time"};
    dsp.draw_talk_panel(big.get());
    for (const std::string& word : dsp.talk_keywords) {
        const ClickRegion* r = region(word);
        ASSERT_NE(r, nullptr) << word;
        EXPECT_EQ(r->x, 57);
        EXPECT_EQ(r->h, 15);
        int white = 0;
        for (int y = r->y; y < r->y + r->h; ++y)
            for (int x = r->x; x < r->x + r->w; ++x)
                if (rgb_at(big.get(), x, y) == (Rgb{255, 255, 255})) ++white;
        EXPECT_GT(white, 10) << word;
    }
    // The panel's enlarged top border lies above the first keyword's row.
    const int top = dsp.message_text_top();
    const int P = top - 40 - 57;
    const int dest = static_cast<int>(top - 1.5 * (top - P + 2));
    EXPECT_EQ(rgb_at(big.get(), 100, dest), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgb_at(big.get(), 100, dest - 1), (Rgb{60, 60, 60}));
}

TEST_F(MessageBox, LargeFontBoxRisesAndStepsByTheFontHeight) {
    // 1280x1024 with the large message font: the text starts msgbox_rise
    // above the box, lines step by the font's height less 4, and so do the
    // links' regions.
    MenuFont menu;
    ASSERT_NE(menu.get(), nullptr);
    res_x = 1280;
    res_y = 1024;
    dsp.large_message_font = true;
    dsp.layout();
    dsp.message_font = menu.get();
    dsp.msg_line_chars = 200;
    headless::Bitmap big = headless::make(32, 1280, 1024, makecol32(60, 60, 60));
    const int top = dsp.play_h - dsp.msgbox_rise;
    ASSERT_EQ(dsp.message_text_top(), top);
    const int step = picgen::MENU_FONT_HEIGHT - 4;
    for (int i = 0; i < 20; ++i) dsp.post_message("filler %d", i);
    dsp.post_text("Guard: ask about \x16" "gold\x10" " here");
    dsp.post_message("last");
    dsp.add_click_region(0, top - 1, 10, 10, "above the text");
    dsp.add_click_region(0, top, 10, 10, "in the box");
    dsp.draw_message_box(big.get(), false);
    ASSERT_NE(region("gold"), nullptr);
    EXPECT_EQ(region("gold")->y, top + step * 6);
    EXPECT_EQ(region("gold")->h, step);
    // The link starts after "Guard: ask about " in the large font's widths.
    EXPECT_EQ(region("gold")->x, dsp.msgbox_x + 3 + 17 * picgen::MENU_FONT_WIDTH - 4);
    EXPECT_NE(region("above the text"), nullptr);
    EXPECT_EQ(region("in the box"), nullptr);
    // White glyphs of the newest line in its own band, and none above the
    // text top.
    auto whites = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 400; ++x) n += rgb_at(big.get(), x, y) == (Rgb{255, 255, 255});
        return n;
    };
    EXPECT_GT(whites(top + step * 7, top + step * 7 + picgen::MENU_FONT_HEIGHT), 0);
    EXPECT_EQ(whites(top - 20, top), 0);
    dsp.message_font = nullptr;
}

}  // namespace
