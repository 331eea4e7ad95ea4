// Cards drawn into memory pictures from the fixture's card definitions: both
// sizes, the pictures and their fallback, the hand with the card under the
// pointer, the shown card and the aux box's card.
#include <gtest/gtest.h>

#include <allegro.h>
#include <loadpng.h>
#include <sys/stat.h>

#include "tests/support/headless.h"
#include "tests/support/temp_folder.h"
#include "data/item.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "display/card_layout.h"
#include "display/display.h"

namespace {

using headless::Rgb;
using headless::rgb_at;

// BACK is what SetUp fills the picture with, so a pixel that still has this colour was not drawn
// on.
const Rgb BACK{90, 90, 90};
const Rgb BLACK{0, 0, 0};
const Rgb CREATURE{4, 68, 118};
const Rgb ARTIFACT{96, 92, 80};
const Rgb SORCERY{157, 0, 63};
const Rgb WHITE{255, 255, 255};
const Rgb PICTURE{0, 200, 0};

// The two codes differ only in bit 0x20000000, which marks the card as held in the hand.
Item card(const char* name, bool in_hand = true) {
    Item i(in_hand ? 0x20000811u : 0x811u);
    i.text = name;
    return i;
}

// Scans columns x0 to x0 + w - 1 and rows y0 to y0 + h - 1, and stops at the first match.
bool any_pixel(BITMAP* b, int x0, int y0, int w, int h, const Rgb& c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (rgb_at(b, x, y) == c) return true;
    return false;
}

// Each test draws into an 800 by 600 memory bitmap through the global display object. The
// InTempFolder member is built before SetUp runs, so the relative picture folders are made inside
// the temporary folder.
class Cards : public ::testing::Test {
protected:
    InTempFolder here;
    headless::Bitmap pic;

    void SetUp() override {
        headless::start();
        wl.load(TESK_TEST_DATA_DIR);
        d.make_palette();
        d.names_font = d.main_font = font;
        // The hand's expected positions come from this 568 by 505 view; for example its top row is
        // 505 - 140 = 365.
        d.play_w = 568;
        d.play_h = 505;
        items.clear();
        mkdir("pics", 0755);
        mkdir("pics/cards", 0755);
        pic = headless::make(32, 800, 600, makecol(BACK.r, BACK.g, BACK.b));
        // The corner lies outside the hand, so no card is pointed at until a test moves the
        // pointer.
        mouse_x = mouse_y = 0;
    }
    // The display and the item list are globals that outlive the test, so whatever a test may have
    // set is put back, cached card pictures included.
    void TearDown() override {
        d.free_card_pictures();
        d.shown_card.clear();
        d.listed_card = Item(0);
        d.curr_display = 0;
        d.context_item = Item(0);
        d.names_font = d.main_font = nullptr;
        items.clear();
    }
    void write_picture(const char* file, Rgb colour) {
        BITMAP* b = create_bitmap_ex(24, 10, 10);
        // The bitmap has 24 bits whatever the current colour depth, so its colour must be made for
        // that depth too.
        clear_to_color(b, makecol_depth(24, colour.r, colour.g, colour.b));
        save_png(file, b, nullptr);
        destroy_bitmap(b);
    }
};

TEST_F(Cards, NameWithoutDefinitionDrawsNothing) {
    d.draw_card("Nobody Knows", pic.get(), 10, 10, false);
    d.draw_card("Nobody Knows", pic.get(), 10, 10, true);
    EXPECT_FALSE(any_pixel(pic.get(), 0, 0, 200, 260, BLACK));
}

// Both sizes are drawn at (20, 30). The corners must be black, the pixel 4 columns in at half
// height must have the frame's colour, and the first column past the width must still be
// background.
TEST_F(Cards, FrameColourFollowsTheCardsType) {
    struct Case {
        const char* name;
        Rgb frame;
    } cases[] = {{"Dark Knight", CREATURE}, {"Old Crown", ARTIFACT}, {"Fireball", SORCERY}};
    for (const Case& c : cases)
        for (bool full : {false, true}) {
            const CardSize& z = full ? FULL_CARD : SMALL_CARD;
            // Wipes the previous card, which would otherwise hide a missing draw or spoil the
            // check beside the card.
            clear_to_color(pic.get(), makecol(BACK.r, BACK.g, BACK.b));
            d.draw_card(c.name, pic.get(), 20, 30, full);
            EXPECT_EQ(rgb_at(pic.get(), 20, 30), BLACK) << c.name << " border";
            EXPECT_EQ(rgb_at(pic.get(), 20 + z.w - 1, 30 + z.h - 1), BLACK) << c.name << " border";
            EXPECT_EQ(rgb_at(pic.get(), 24, 30 + z.h / 2), c.frame) << c.name << (full ? " full" : " small");
            EXPECT_EQ(rgb_at(pic.get(), 20 + z.w, 30), BACK) << c.name << " stays inside its size";
        }
}

TEST_F(Cards, OnlyACreatureShowsItsPower) {
    // The power stands right-aligned at the bottom, over the frame colour.
    d.draw_card("Dark Knight", pic.get(), 0, 0, false);
    // This card stands 100 pixels to the right, so its power would appear at x 150 where the
    // creature's is at x 50.
    d.draw_card("Fireball", pic.get(), 100, 0, false);
    EXPECT_TRUE(any_pixel(pic.get(), 50, 116, 33, 8, WHITE));
    EXPECT_FALSE(any_pixel(pic.get(), 150, 116, 33, 8, WHITE));
}

TEST_F(Cards, PictureFillsItsBoxOrTheBoxStaysBlack) {
    write_picture("pics/cards/fireball.png", PICTURE);
    d.draw_card("Fireball", pic.get(), 0, 0, true);
    // The box (9, 13) to (160, 128) inside its black outline.
    EXPECT_EQ(rgb_at(pic.get(), 10, 14), PICTURE);
    // The last pixel inside the box, since column 160 and row 128 belong to the outline.
    EXPECT_EQ(rgb_at(pic.get(), 159, 127), PICTURE);
    EXPECT_EQ(rgb_at(pic.get(), 60, 13), BLACK) << "the outline over the box";
    EXPECT_EQ(rgb_at(pic.get(), 60, 128), BLACK) << "the outline under the box";

    // "dark_knight.png" is missing: a black box (with the icon, when the
    // item pictures are there), and the file is not looked for again.
    d.draw_card("Dark Knight", pic.get(), 200, 0, false);
    EXPECT_EQ(rgb_at(pic.get(), 200 + 6 + 70, 13 + 50), BLACK);
    // The failed lookup is kept as a null entry under the card's name. That entry is why the
    // picture written next has no effect on the second draw.
    ASSERT_EQ(d.card_pictures.count("Dark Knight"), 1u);
    EXPECT_EQ(d.card_pictures["Dark Knight"], nullptr);
    write_picture("pics/cards/dark_knight.png", PICTURE);
    d.draw_card("Dark Knight", pic.get(), 200, 0, false);
    EXPECT_EQ(rgb_at(pic.get(), 200 + 6 + 70, 13 + 50), BLACK);

    // A picture name that would leave the card folder is never loaded.
    write_picture("crown.png", PICTURE);
    // The picture does exist in the working folder, two levels above pics/cards, so the black box
    // is not due to a file that is absent everywhere.
    d.draw_card("Old Crown", pic.get(), 400, 0, false);
    EXPECT_EQ(rgb_at(pic.get(), 400 + 6 + 70, 13 + 50), BLACK);
}

// Three cards at steps of 90 take 270 of the 568 columns, and half of the remaining 298 puts the
// first at 149. The stack of two Fireballs counts as two cards, while the deck and bank cards take
// no place.
TEST_F(Cards, HandStandsCentredAboveTheBottom) {
    items.add(card("Dark_Knight"), 1, 0, false);
    items.add(card("Fireball"), 2, 0, false);
    items.add(card("Old_Crown", false), 1, 0, false);     // in the deck, not the hand
    items.add(make_banked(card("Old_Crown")), 1, 0, false);  // in the bank
    // Set beforehand to show that drawing the hand clears it when the pointer is on no card.
    d.context_item = card("Fireball");
    mouse_x = 10;
    mouse_y = 10;
    d.draw_card_hand(pic.get());

    EXPECT_EQ(d.context_item.code, 0u);
    const int y = 505 - 140;
    const struct {
        int x;
        Rgb frame;
    } cards[] = {{149, CREATURE}, {239, SORCERY}, {329, SORCERY}};
    for (const auto& c : cards) {
        EXPECT_EQ(rgb_at(pic.get(), c.x, y), BLACK) << c.x;
        EXPECT_EQ(rgb_at(pic.get(), c.x + 4, y + 100), c.frame) << c.x;
    }
    // 419 is 329 + 90, where a fourth card would begin.
    EXPECT_EQ(rgb_at(pic.get(), 419 + 4, y + 100), BACK) << "only three cards";
    EXPECT_EQ(rgb_at(pic.get(), 149 - 1, y + 100), BACK);
}

TEST_F(Cards, CardUnderThePointerIsShownInFull) {
    items.add(card("Dark_Knight"), 1, 0, false);
    items.add(card("Fireball"), 2, 0, false);
    const int y = 505 - 140;
    // The card covers columns 239 to 326 and rows 365 to 491, so this is its bottom right pixel.
    mouse_x = 239 + 87;  // the second card's last column
    mouse_y = y + 126;
    d.draw_card_hand(pic.get());
    EXPECT_EQ(d.context_item.code, card("Fireball").code);
    EXPECT_EQ(d.context_item.text, "Fireball");
    // The full card at (239 - 31, 365 - 105), 170 by 232.
    EXPECT_EQ(rgb_at(pic.get(), 208, 260), BLACK);
    EXPECT_EQ(rgb_at(pic.get(), 212, 300), SORCERY);
    // 208 + 170 = 378 is the first column to the right of the full card.
    EXPECT_EQ(rgb_at(pic.get(), 208 + 170, 300), BACK);
    // The full card covers part of the first small one, but column 153 lies left of 208 and stays
    // visible.
    EXPECT_EQ(rgb_at(pic.get(), 149 + 4, y + 100), CREATURE) << "the others stay small";

    mouse_x = 239 + 88;  // the gap between two cards
    // Without this the full card of the first draw would still be in the picture and the last
    // check would fail.
    clear_to_color(pic.get(), makecol(BACK.r, BACK.g, BACK.b));
    d.draw_card_hand(pic.get());
    EXPECT_EQ(d.context_item.code, 0u);
    EXPECT_EQ(rgb_at(pic.get(), 212, 300), BACK);
}

// An empty name draws nothing. The card is drawn in full at the origin, so (169, 231) is the last
// pixel of its 170 by 232.
TEST_F(Cards, ShownCardAtTheTopLeft) {
    d.draw_shown_card(pic.get());
    EXPECT_EQ(rgb_at(pic.get(), 4, 100), BACK);
    d.shown_card = "Old Crown";
    d.draw_shown_card(pic.get());
    EXPECT_EQ(rgb_at(pic.get(), 4, 100), ARTIFACT);
    EXPECT_EQ(rgb_at(pic.get(), 169, 231), BLACK);
}

TEST_F(Cards, AuxboxShowsTheListedCardWhileTheInventoryIsShown) {
    res_y = 600;
    d.auxbox_clear();
    d.listed_card = card("Fireball");
    d.draw_auxbox(pic.get());
    // curr_display is still 0 here, and the listed card must wait for panel 1.
    EXPECT_EQ(rgb_at(pic.get(), 568 + 9 + 4, 454 + 100), BACK) << "not in the play view's panel";
    d.curr_display = 1;
    d.draw_auxbox(pic.get());
    EXPECT_EQ(rgb_at(pic.get(), 568 + 9 + 4, 454 + 100), SORCERY);
    EXPECT_EQ(rgb_at(pic.get(), 568 + 9, 454), BLACK);
}

// Checks the layout numbers alone, without drawing. A single card starts at (568 - 90) / 2 = 239,
// and -1 stands for no card pointed at.
TEST(CardLayout, HandPlacesEveryCardAndThePointedOne) {
    const CardHand three = card_hand_layout(568, 505, 3, 0, 0);
    EXPECT_EQ(three.x, (std::vector<int>{149, 239, 329}));
    EXPECT_EQ(three.y, 365);
    EXPECT_EQ(three.pointed, -1);
    // The pointer is in the middle of the view here, yet an empty hand has nothing to place.
    EXPECT_TRUE(card_hand_layout(568, 505, 0, 284, 400).x.empty());
    const CardHand one = card_hand_layout(568, 505, 1, 239, 365);
    EXPECT_EQ(one.pointed, 0);
    EXPECT_EQ(one.full_x, 239 - 31);
    EXPECT_EQ(one.full_y, 260);
    // Row 492 is the first below the card, so the pointer no longer hits it.
    EXPECT_EQ(card_hand_layout(568, 505, 1, 239, 365 + 127).pointed, -1);
    // A hostile count places no more than the hand can hold.
    EXPECT_EQ(card_hand_layout(568, 505, 1 << 30, 0, 0).x.size(), static_cast<std::size_t>(MOST_HAND_CARDS));
}

}  // namespace
