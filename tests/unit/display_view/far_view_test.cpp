// The far view while peering: the map a quarter of the cell size around the
// player, other regions shown as the level's first tile, map-tile objects,
// the player's figure in the middle and nothing else.
#include <gtest/gtest.h>

#include "data/item.h"
#include "data/tiles.h"
#include "state/health_state.h"
#include "view_fixture.h"
#include "tests/support/test_display_world.h"

namespace {

class FarView : public PlayView {
protected:
    void SetUp() override {
        PlayView::SetUp();
        give_sheets();
        test_world().home_game = [] { return false; };
        tiledata.tiles[5].sprite = 9;  // the player's figure
        tiledata.tiles[7].sprite = 12; // a creature nobody may see from afar
    }
    void TearDown() override {
        tiledata.tiles[5].sprite = 0;
        tiledata.tiles[7].sprite = 0;
        PlayView::TearDown();
    }
    // The middle of far-view cell (i, j): 8 pixels a cell at a quarter.
    Rgb far_cell(int i, int j) { return rgb_at(disp.view_bmp, 8 * i + 4, 8 * j + 4); }
};

TEST_F(FarView, ShowsTheMapAroundThePlayerAtAQuarter) {
    std::vector<std::string> rows = open_map(31);
    rows[0][0] = '#';                 // the tile other regions show
    rows[15][25] = '#';               // ten cells east of the player
    AsciiWorld w(rows);
    w.level.set_region(0, 20, 30, 30, 1);  // the rows from five cells south on
    w.put(w.player_x + 3, w.player_y).item = make_code(BASE_MAP_TILE_ITEM, 0, 0, static_cast<int>(WALL_TILE));
    ASSERT_EQ(get_modifier(w.put(w.player_x + 3, w.player_y).item), static_cast<int>(WALL_TILE));
    TestObject& creature = w.put(w.player_x - 2, w.player_y);
    creature.item = Item(7);
    creature.id = 150;
    ViewPlayer p = alive();
    p.draw_code = 5;
    p.health[HN_PEERING] = 1;
    frame(w, p, 3, 1);

    // Radius 3 at a quarter: 25 by 25 cells, the player in the middle one.
    const int R = 12;
    EXPECT_EQ(far_cell(R, R), sheet_colour(9)) << "the player's figure";
    EXPECT_EQ(far_cell(R + 10, R), sheet_colour(1)) << "the wall ten cells east";
    EXPECT_EQ(far_cell(R + 5, R), sheet_colour(2)) << "floor";
    EXPECT_EQ(far_cell(R + 3, R), sheet_colour(1)) << "the map-tile object's wall";
    EXPECT_EQ(far_cell(R - 2, R), sheet_colour(2)) << "no creatures from afar";
    EXPECT_EQ(far_cell(R, R + 4), sheet_colour(2)) << "still the player's region";
    EXPECT_EQ(far_cell(R, R + 5), sheet_colour(1)) << "another region shows the first tile";
}

TEST_F(FarView, HomeGameLooksAtHalfTheSize) {
    std::vector<std::string> rows = open_map(31);
    rows[15][21] = '#';  // six cells east
    AsciiWorld w(rows);
    test_world().home_game = [] { return true; };
    ViewPlayer p = alive();
    p.draw_code = 5;
    p.health[HN_PEERING] = 1;
    frame(w, p, 3, 1);
    // 16 pixels a cell, the player at far cell (6, 6).
    EXPECT_EQ(rgb_at(disp.view_bmp, 16 * 6 + 8, 16 * 6 + 8), sheet_colour(9));
    EXPECT_EQ(rgb_at(disp.view_bmp, 16 * 12 + 8, 16 * 6 + 8), sheet_colour(1));
}

}  // namespace
