// The name of a plain item under the pointer: the pointer's cell is worked
// out from its pixel position, and the pile's count gives way to the name.
#include <gtest/gtest.h>

#include "view_fixture.h"

namespace {

const Rgb GREY{153, 153, 153};
const Rgb WHITE{255, 255, 255};

class PointerName : public PlayView {
protected:
    void TearDown() override {
        mouse_x = mouse_y = 0;
        disp.mouse_shown = false;
        PlayView::TearDown();
    }
    bool any(int x0, int y0, int x1, int y1, Rgb c) {
        return count_colour(x0, y0, x1, y1, makecol(c.r, c.g, c.b)) > 0;
    }
};

TEST_F(PointerName, PointedPileShowsItsNameInsteadOfItsCount) {
    AsciiWorld w(open_map(19));
    TestObject& pile = w.put(w.player_x + 2, w.player_y);  // view cell (11, 9)
    pile.item = Item(7);
    pile.health = 3;
    // Two cells east of the player's: 284 is the middle of the play area.
    mouse_x = 284 + 68;
    mouse_y = 256;
    ASSERT_EQ(disp.mouse_cell_dx(), 2);
    ASSERT_EQ(disp.mouse_cell_dy(), 0);
    struct Case {
        const char* name;
        bool shown;
        int mx;
        bool name_drawn;
    } cases[] = {
        {"pointer on the pile", true, 284 + 68, true},
        {"pointer hidden", false, 284 + 68, false},
        {"pointer one cell further", true, 284 + 100, false},
    };
    for (const Case& c : cases) {
        disp.mouse_shown = c.shown;
        mouse_x = c.mx;
        frame(w, alive(), 9, 1, 0x000000);
        EXPECT_EQ(any(300, 280, 440, 287, GREY), c.name_drawn) << c.name << ": the name above the cell";
        EXPECT_EQ(any(352, 288, 383, 296, WHITE), !c.name_drawn) << c.name << ": the count \"+2\"";
    }
}

}  // namespace
