// The pointer through the program's own hosts: its picture by kind, hiding,
// where it points in the play area, the card held on it, and the minimap's
// size switch.
#include <gtest/gtest.h>

#include <allegro.h>

#include "tests/support/headless.h"
#include "client/client_host.h"
#include "client/play_host.h"
#include "display/display.h"
#include "display/screen.h"

namespace {

// Works on the global display object and the default hosts, so whatever a test changes there must
// be put back for the next one.
class PointerHost : public ::testing::Test {
protected:
    // Keeps a second pointer to each picture, because TearDown clears the display's own pointers
    // before freeing. The size must cover DIRECTION_POINTERS + PLAIN_POINTERS, or the loops in
    // SetUp write past the end.
    BITMAP* pictures[19] = {};

    void SetUp() override {
        headless::start();
        res_x = 800;
        res_y = 600;
        d.layout();
        // Pictures of their own for every kind, to tell which one is chosen.
        for (int i = 0; i < DIRECTION_POINTERS; ++i) d.direction_pointers[i] = pictures[i] = create_bitmap(32, 32);
        for (int i = 0; i < PLAIN_POINTERS; ++i)
            d.plain_pointers[i] = pictures[DIRECTION_POINTERS + i] = create_bitmap(32, 32);
        d.mouse_sprite = d.plain_pointers[1];
        d.mouse_shown = true;
        d.context_item = Item(0);
    }
    void TearDown() override {
        for (auto& p : d.direction_pointers) p = nullptr;
        for (auto& p : d.plain_pointers) p = nullptr;
        for (BITMAP* b : pictures) destroy_bitmap(b);
        d.mouse_sprite = nullptr;
        d.mouse_shown = false;
        d.context_item = Item(0);
        // SetUp does not set the span, so the size switch test relies on 48 being restored here.
        d.minimap_span = 48;
        mouse_x = mouse_y = 0;
    }
};

// The slots follow the order 3, 2, 1, 8, 7, 6, 5, 4, and kinds 11 to 18 use the same order 8 slots
// later: kind 18 is 8 + 10, slot 3 + 8 = 11.
TEST_F(PointerHost, PictureFollowsTheKind) {
    ClientHost& h = default_client_host;
    struct Case {
        int kind;
        BITMAP* want;
    } cases[] = {
        {3, d.direction_pointers[0]},  {4, d.direction_pointers[7]},  {1, d.direction_pointers[2]},
        {13, d.direction_pointers[8]}, {18, d.direction_pointers[11]}, {-2, d.plain_pointers[0]},
        {-3, d.plain_pointers[1]},     {-4, d.plain_pointers[2]},
    };
    for (const Case& c : cases) {
        h.set_mouse_cursor(c.kind);
        EXPECT_EQ(d.mouse_sprite, c.want) << "kind " << c.kind;
    }
    // A kind without a picture and kind 0 differ: the first leaves the current picture alone, the
    // second clears it.
    h.set_mouse_cursor(9);  // no picture of its own: the last one stays
    EXPECT_EQ(d.mouse_sprite, d.plain_pointers[2]);
    h.set_mouse_cursor(0);  // none at all
    EXPECT_EQ(d.mouse_sprite, nullptr);
    h.set_mouse_cursor(-3);
    EXPECT_EQ(d.mouse_sprite, d.plain_pointers[1]);
}

// Visibility and picture are separate state: choosing a kind while hidden takes effect at once,
// and showing the pointer again must not reset it.
TEST_F(PointerHost, HiddenPointerIsNotDrawnUntilShownAgain) {
    ClientHost& h = default_client_host;
    h.hide_mouse();
    EXPECT_FALSE(d.mouse_shown);
    h.set_mouse_cursor(5);  // the picture changes while hidden
    EXPECT_EQ(d.mouse_sprite, d.direction_pointers[6]);
    h.show_mouse();
    EXPECT_EQ(d.mouse_sprite, d.direction_pointers[6]);
}

TEST_F(PointerHost, PointsAtCellsAroundThePlayer) {
    ClientHost& h = default_client_host;
    // The table holds only for this play area, whose centre is (284, 252.5).
    ASSERT_EQ(d.play_w, 568);
    ASSERT_EQ(d.play_h, 505);
    // Column 1 starts at x 292, so 324 starts column 2. The angle there is atan(52.5 / 40) = 52.7
    // degrees. Rows count downwards while angles count upwards, so a point below the centre has a
    // positive dy and a negative angle. Offsets and angles are still given outside the move zone.
    struct Case {
        int x, y, dx, dy;
        bool in_zone;
        double angle;
    } cases[] = {
        {284, 252, 0, 0, true, 90.0},  // the player's own cell, just above the middle
        {324, 200, 2, -1, true, 52.7},
        {100, 300, -6, 2, true, -165.5},
        {30, 300, -8, 2, false, -169.4},  // in the margin: no steering
        {300, 500, 1, 8, false, -86.3},
    };
    for (const Case& c : cases) {
        mouse_x = c.x;
        mouse_y = c.y;
        EXPECT_EQ(h.mouse_cell_dx(), c.dx) << c.x << "," << c.y;
        EXPECT_EQ(h.mouse_cell_dy(), c.dy) << c.x << "," << c.y;
        EXPECT_EQ(h.mouse_in_move_zone(), c.in_zone) << c.x << "," << c.y;
        EXPECT_NEAR(h.mouse_angle(), c.angle, 0.1) << c.x << "," << c.y;
    }
}

TEST_F(PointerHost, StatboxRowOnlyAmongTheListsRows) {
    d.list_rows = 5;
    mouse_x = d.play_w + 10;
    // Rows start 19 pixels below the panel's top and are 10 high, so this is the top of row 4, the
    // last of five. Ten pixels further would be row 5, which the list lacks.
    mouse_y = d.statbox_y + 19 + 10 * 4;
    EXPECT_TRUE(d.mouse_over_statbox());
    EXPECT_EQ(d.statbox_row_under_mouse(), 4);
    mouse_y += 10;
    EXPECT_EQ(d.statbox_row_under_mouse(), -1);
    // TearDown does not reset the row count, so the test does it itself.
    d.list_rows = 0;
}

// The card is held in context_item; the Item(0) from SetUp counts as an empty pointer.
TEST_F(PointerHost, ItemOnThePointerIsTheHeldCard) {
    ClientHost& h = default_client_host;
    EXPECT_FALSE(h.item_on_pointer());
    Item held(0x20000811u);
    held.text = "Fireball";
    d.context_item = held;
    EXPECT_TRUE(h.item_on_pointer());
}

TEST_F(PointerHost, MinimapSizeSwitchesBetweenItsTwoSpans) {
    PlayHost& p = default_play_host;
    EXPECT_EQ(d.minimap_span, 48);
    p.toggle_minimap_size();
    EXPECT_EQ(d.minimap_span, 96);
    p.toggle_minimap_size();
    EXPECT_EQ(d.minimap_span, 48);
}

}  // namespace
