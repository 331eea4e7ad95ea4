// The view drawn with tile sheets: the blind and meditating view, a dead
// player's grey world, the crosshair, earthquakes and the timed events.
#include <gtest/gtest.h>

#include "data/spells.h"
#include "data/tiles.h"
#include "display/play_view.h"
#include "platform/clock.h"
#include "state/effects.h"
#include "view_fixture.h"

namespace {

// Draws whole frames from sheets of plain coloured cells and reads single pixels back, so the
// colour of a cell tells which picture was drawn there and how it was shaded. The fixture adds
// tile sheets, a living player and a hand-driven clock to PlayView. A test places objects, events
// or missiles, draws a frame and probes the view; effects that depend on time or on the previous
// frame need two frames. Events, missiles, spells and the meditation start are global, so they
// have to be cleared between cases and tests.
struct FakeClock : platform::Clock {
    // Starts well above zero so that a time taken from this clock cannot be confused with the 0
    // that meditation_start holds while nobody meditates.
    std::int64_t t = 5'000'000;
    std::int64_t now_ms() const override { return t; }
};

class ViewStates : public PlayView {
protected:
    FakeClock clock;
    ViewPlayer player = alive();

    // The base set-up must run first: it starts the headless screen that the bitmaps and colours
    // of give_sheets rely on.
    void SetUp() override {
        PlayView::SetUp();
        platform::set_clock(&clock);
        give_sheets();
        meditation_start = 0;
    }
    // The clock is a member of the fixture, so the global pointer to it must be dropped before the
    // fixture goes away. The base class comes last and releases the sheets.
    void TearDown() override {
        platform::set_clock(nullptr);
        spells.records.clear();
        client_cfg.set_string("dont_show_quake", "0");
        PlayView::TearDown();
    }
    // The floor's colour in the sheet (AsciiWorld gives floor picture 2).
    static Rgb floor() { return sheet_colour(2); }
};

// Distance is counted as steps east plus steps south. After 6 seconds 4 + 2 = 6 is inside the
// diamond and 4 + 3 = 7 is black; after 2 seconds the edge lies between 2 and 3.
TEST_F(ViewStates, MeditationShowsAGrowingDiamond) {
    struct Case {
        const char* name;
        float skill;
        int seconds;
        // Cells at these distances (east of the player, then one row down)
        // and what they show.
        std::vector<std::pair<std::pair<int, int>, Rgb>> probes;
    } cases[] = {
        {"skill 40 after 6 s: grey radius 6, no objects",
         40.0f,
         6,
         {{{6, 0}, GREY_CELL}, {{4, 2}, GREY_CELL}, {{4, 3}, {0, 0, 0}}, {{3, 0}, GREY_CELL}}},
        {"skill 40 after 2 s: the diamond is still small",
         40.0f,
         2,
         {{{2, 0}, GREY_CELL}, {{3, 0}, {0, 0, 0}}}},
        {"skill 80 after 20 s: colour within 6, grey to 8, objects in colour",
         80.0f,
         20,
         {{{6, 0}, floor()}, {{7, 0}, GREY_CELL}, {{8, 0}, GREY_CELL}, {{3, 0}, sheet_colour(9)}}},
    };
    // Gives the object a colour unlike the floor's, so that the probe three cells east tells
    // whether objects are drawn.
    tiledata.tiles[5].sprite = 9;
    for (const auto& c : cases) {
        AsciiWorld w(open_map(19));
        w.put(w.player_x + 3, w.player_y).item = Item(5);
        player.health[HN_MEDITATING] = 1;
        player.meditation_skill = c.skill;
        meditation_start = 0;
        // With the start at 0 this frame begins the meditation. Only the second one, drawn after
        // the clock has moved, shows the grown diamond.
        frame(w, player, 9, 1);
        clock.t += 1000 * c.seconds;
        frame(w, player, 9, 1);
        for (const auto& [at, colour] : c.probes)
            EXPECT_EQ(centre(9 + at.first, 9 + at.second), colour)
                << c.name << ": " << at.first << "," << at.second;
    }
    // One frame without the condition must put the start back to 0, or the next meditation would
    // begin with an already grown diamond.
    player.health[HN_MEDITATING] = 0;
    AsciiWorld w(open_map(19));
    frame(w, player, 9, 1);
    EXPECT_EQ(meditation_start, 0);
}

TEST_F(ViewStates, ADeadPlayerSeesTheWorldGrey) {
    AsciiWorld w(open_map(7));
    frame(w, player, 3, 1);
    EXPECT_EQ(centre(4, 3), floor());
    player.hp = 0;
    frame(w, player, 3, 1);
    EXPECT_EQ(centre(4, 3), GREY_CELL);
}

// The cell at x = 5 is hidden and was never remembered, so it is painted black over the white
// fill. At midnight the grey of 90 is scaled by 55 / 255 to about 19, with a margin of 2 for
// rounding.
TEST_F(ViewStates, RememberedCellsAreGrey) {
    AsciiWorld w({".......", ".......", ".......", "...@#..", ".......", ".......", "......."});
    w.remember(6, 3, 0);
    frame(w, player, 3, 1);
    EXPECT_EQ(centre(6, 3), GREY_CELL);
    EXPECT_EQ(centre(5, 3), (Rgb{0, 0, 0}));
    world_time = 0;
    frame(w, player, 3, 1);
    EXPECT_NEAR(centre(6, 3).r, 90 * 55 / 255, 2);
}

// The target is kept in map cells; two east and one north of the player at (3, 3) is view cell (5,
// 2). The mark touches the cell's corner and leaves its middle clear.
TEST_F(ViewStates, TheCrosshairMarksTheTargetWhileItBlinks) {
    AsciiWorld w(open_map(7));
    disp.targeting = true;
    disp.view_target.kind = 0;
    disp.view_target.current_id = 150;
    disp.view_target.current_x = w.player_x + 2;
    disp.view_target.current_y = w.player_y - 1;
    for (bool blink : {true, false}) {
        disp.crosshair_blink = blink;
        frame(w, player, 3, 1);
        EXPECT_EQ(rgb_at(disp.view_bmp, 32 * 5, 32 * 2) == (Rgb{255, 255, 255}), blink);
        EXPECT_EQ(centre(5, 2), floor());
    }
}

// The view swings between +2 and -2. The tests compare each frame with the one before instead of
// fixing which side comes first.
TEST_F(ViewStates, EarthquakesShakeTheViewEveryOtherFrame) {
    AsciiWorld w(open_map(7));
    frame(w, player, 3, 1);
    EXPECT_EQ(disp.quake_offset, 0);
    g_events.add_event(0, w.player_x, w.player_y, 0, -1, -1, 24, 0);
    frame(w, player, 3, 1);
    const int first = disp.quake_offset;
    frame(w, player, 3, 1);
    EXPECT_EQ(std::abs(first), 2);
    EXPECT_EQ(disp.quake_offset, -first);

    // A value of -1 shakes the view all the same.
    for (int type : {4, 5, 24}) {
        g_events.clear();
        g_events.add_event(0, w.player_x, w.player_y, 0, -1, -1, type, -1);
        frame(w, player, 3, 1);
        const int before = disp.quake_offset;
        frame(w, player, 3, 1);
        EXPECT_EQ(std::abs(disp.quake_offset), 2) << type;
        EXPECT_EQ(disp.quake_offset, -before) << type;
    }

    g_events.clear();
    g_events.add_event(0, w.player_x, w.player_y, 0, -1, -1, 4, 0);
    client_cfg.set_string("dont_show_quake", "1");
    frame(w, player, 3, 1);
    EXPECT_EQ(disp.quake_offset, 0);
    client_cfg.set_string("dont_show_quake", "0");
    // The event has stayed in the list while the option hid it, so the shaking starts again
    // without a new one.
    frame(w, player, 3, 1);
    EXPECT_EQ(std::abs(disp.quake_offset), 2);
}

// For types 20 and 21 the value picks a frame and has to be in range: 1 is drawn by type 20, while
// 4 and -1 are not. For the other types tried with -1 the value does not choose a frame, so the
// icon must still appear.
TEST_F(ViewStates, EventIconsNeedSightAndAValidValue) {
    struct Case {
        const char* name;
        int type, value;
        bool behind_wall;
        bool icon;
    } cases[] = {
        {"hit icon", 2, 0, false, true},
        {"hit icon out of sight", 2, 0, true, false},
        {"animated icon", 20, 1, false, true},
        {"animated icon past its last frame", 20, 4, false, false},
        {"negative frame", 21, -1, false, false},
        {"negative frame of the first animation", 20, -1, false, false},
        {"hit icon with value -1", 2, -1, false, true},
        {"type 14 with value -1", 14, -1, false, true},
        {"type 15 with value -1", 15, -1, false, true},
        {"type 16 with value -1", 16, -1, false, true},
        {"type 19 with value -1", 19, -1, false, true},
        {"type 10 with value -1", 10, -1, false, true},
        {"type 25 with value -1", 25, -1, false, true},
        {"explosion frame", 26, 2, false, true},
        {"no picture for this type", 27, 0, false, false},
    };
    for (const auto& c : cases) {
        g_events.clear();
        AsciiWorld w(c.behind_wall ? std::vector<std::string>{".......", ".......", ".......", "...@#..",
                                                              ".......", ".......", "......."}
                                   : open_map(7));
        // With the wall the event's cell is the remembered one behind it.
        w.remember(6, 3, 0);
        g_events.add_event(0, 6, 3, 0, -1, -1, c.type, c.value);
        frame(w, player, 3, 1);
        // The special picture is one flat colour here, so this proves that an icon was drawn but
        // not which one.
        EXPECT_EQ(centre(6, 3) == ICON, c.icon) << c.name;
    }
}

TEST_F(ViewStates, EachMissileTypeHasItsPictureAndNoneShowWhileDead) {
    // Every effect icon and every arrow direction in a colour of its own.
    auto icon = [](int n) { return Rgb{10 + 4 * n, 30, 60}; };
    auto arrow = [](int d) { return Rgb{220, 10 + 20 * d, 0}; };
    // The icons lie eight to a row from y = 238, so icon 22 is at column 6 of row 2. Their red
    // runs from 10 to 198, below the 220 of the arrows, which keeps the two sets apart.
    for (int n = 0; n < 48; ++n) {
        const int x = 32 * (n % 8), y = 32 * (n / 8) + 238;
        rectfill(disp.special_pic, x, y, x + 31, y + 31, makecol(icon(n).r, icon(n).g, icon(n).b));
    }
    for (int d = 0; d < 8; ++d)
        rectfill(disp.special_pic, 32 * d, 32, 32 * d + 31, 63, makecol(arrow(d).r, arrow(d).g, arrow(d).b));
    struct Case {
        const char* name;
        int type, value;
        Rgb shown;
    } cases[] = {
        {"arrow of its direction (south-east: sector 1)", 0, 0, arrow(1)},
        {"bolt", 1, 0, icon(22)},
        {"icon of its direction", 2, 0, icon(9)},
        {"ball", 3, 0, icon(16)},
        {"red line", 4, 0, Rgb{255, 0, 0}},
        {"frame of its count", 5, 37, icon(1)},  // (37 mod 16) / 4
    };
    ViewPlayer dead = player;
    dead.hp = 0;
    AsciiWorld empty(open_map(7));
    g_missiles.clear();
    frame(empty, dead, 3, 1);
    // The same cell with no missile, as the dead player sees it. A frame with a missile must match
    // it exactly.
    const Rgb dead_cell = centre(4, 3);
    for (const auto& c : cases) {
        for (const ViewPlayer& p : {player, dead}) {
            g_missiles.clear();
            AsciiWorld w(open_map(7));
            // The path runs one cell east and one south, which is sector 1 and therefore arrow(1).
            g_missiles.add_missile(w.player_x + 1, w.player_y, w.player_x + 2, w.player_y + 1, c.type);
            // The list was just cleared, so its head is the missile added above. For type 5 a
            // quantity of 37 gives 37 mod 16 = 5, and 5 / 4 = 1 picks icon 1.
            g_missiles.head->quantity = c.value;
            frame(w, p, 3, 1);
            EXPECT_EQ(centre(4, 3), p.hp > 0 ? c.shown : dead_cell) << c.name << " hp " << p.hp;
        }
    }
    // The base TearDown clears events and particles but not missiles, so the last one is removed
    // here.
    g_missiles.clear();
}

// The event's value is the index of the spell record. An event that starts 20 cells west must not
// be skipped on that account, because its second cell is still in view.
TEST_F(ViewStates, SpellEventsDrawWhenEitherCellIsInView) {
    spells.records.resize(4);
    spells.records[3].name = "a";
    spells.records[3].effect = 30;  // a beam that tints its second cell blue
    struct Case {
        const char* name;
        int x, x2;
        bool drawn;
    } cases[] = {
        {"first cell far outside the view, second inside", -20, 1, true},
        {"both outside", -20, 20, false},
    };
    for (const auto& c : cases) {
        g_events.clear();
        AsciiWorld w(open_map(7));
        g_events.add_event(0, w.player_x + c.x, w.player_y, 0, w.player_x + c.x2, w.player_y, EVENT_SPELL, 3);
        frame(w, player, 3, 1);
        const Rgb corner = rgb_at(disp.view_bmp, 32 * 4 + 1, 32 * 3 + 1);
        // The floor is (2, 100, 200). The tint lifts blue to 255 and leaves green at 100, so both
        // are needed to recognise a tinted floor.
        EXPECT_EQ(corner.b == 255 && corner.g == 100, c.drawn) << c.name << " " << corner;
    }
}

// The probed corner has only the base light, which turns the floor's blue into 200 * 50 / 255 =
// 39. The event sits at the player, so full colour in the corner shows that the whole frame was
// lit and not just the cells nearby.
TEST_F(ViewStates, LightningMakesTheNightFrameDaylit) {
    spells.records.resize(4);
    spells.records[2].name = "b";
    spells.records[2].effect = 12;
    AsciiWorld w(open_map(7));
    world_time = 0;
    frame(w, player, 3, 1);
    EXPECT_NEAR(centre(0, 6).b, 200 * 50 / 255, 2);
    EXPECT_NEAR(centre(0, 6).g, 100 * 50 / 255, 2);
    g_events.add_event(0, w.player_x, w.player_y, 0, w.player_x + 1, w.player_y, EVENT_SPELL, 2);
    frame(w, player, 3, 1);
    EXPECT_EQ(centre(0, 6), floor());
}

TEST_F(ViewStates, HitCreaturesAreShadedRed) {
    AsciiWorld w(open_map(7));
    TestObject& o = w.put(w.player_x + 1, w.player_y);
    o.item = Item(400);
    o.id = 150;
    o.health = 0;
    frame(w, player, 3, 1);
    const Rgb plain = centre(4, 3);
    // The marker names the creature by id 150 and gives its position as (0, 0), so the shading has
    // to find its cell through the id.
    g_events.add_event(150, 0, 0, 0, -1, -1, EVENT_HIT_MARKER, 0);
    frame(w, player, 3, 1);
    const Rgb shaded = centre(4, 3);
    EXPECT_GT(shaded.r, plain.r + 50);
    EXPECT_LT(shaded.b, plain.b);
    // Shading stays on the creature's cell and leaves the floor around it alone.
    EXPECT_EQ(centre(2, 3), floor());
}

// The cell behind the wall is neither seen nor remembered, so without infravision it is black.
// Sheet colours have red as their weakest part, so red above green and blue can only come from the
// flash.
TEST_F(ViewStates, InfravisionShowsCreaturesBehindWallsInRed) {
    tiledata.tiles[400].sprite = 9;
    for (bool infra : {false, true}) {
        AsciiWorld w({".......", ".......", ".......", "...@#..", ".......", ".......", "......."});
        TestObject& o = w.put(6, 3);
        o.item = Item(400);
        o.id = 150;
        player.infravision = infra;
        frame(w, player, 3, 1);
        const Rgb c = centre(6, 3);
        if (infra) {
            EXPECT_GT(c.r, c.g) << c;
            EXPECT_GT(c.r, c.b) << c;
        } else {
            EXPECT_EQ(c, (Rgb{0, 0, 0}));
        }
    }
    // The figure is drawn as an item: one of two halves keeps its own
    // picture, each half in the red flash.
    tiledata.tiles[600].sprite = 30;
    tiledata.tiles[401].sprite = 2;
    AsciiWorld w({".......", ".......", ".......", "...@#..", ".......", ".......", "......."});
    TestObject& o = w.put(6, 3);
    // Code 600 is in the low bits and 401 starts at bit 12. Their pictures differ only in red, 30
    // against 2, so a top less red than the bottom shows that 401 is drawn above 600.
    o.item = Item(600u | (401u << 12) | (1u << 26));
    o.id = 151;
    player.infravision = true;
    frame(w, player, 3, 1);
    const Rgb top = rgb_at(disp.view_bmp, 32 * 6 + 16, 32 * 3 + 6);
    const Rgb bottom = rgb_at(disp.view_bmp, 32 * 6 + 16, 32 * 3 + 26);
    EXPECT_GT(top.r, top.g) << top;
    EXPECT_GT(bottom.r, bottom.g) << bottom;
    EXPECT_LT(top.r, bottom.r) << top << bottom;
}

// Calls draw_view directly because frame passes false for the animation flag, so the steps frame
// would take are repeated here. Opposite corners are probed to show that the tint covers the view:
// the floor's blue goes from 200 to 255 while red and green stay.
TEST_F(ViewStates, HallucinationTintsTheWholeView) {
    AsciiWorld w(open_map(7));
    player.health[HN_HALLUCINATING] = 1;
    view_radius = 3;
    w.level.vis = 1;
    disp.init_tile_tables();
    ViewPlayer p = player;
    p.x = w.player_x;
    p.y = w.player_y;
    disp.draw_view(w, p, true);
    // On animation calls every cell goes blue.
    EXPECT_EQ(centre(0, 0), (Rgb{2, 100, 255}));
    EXPECT_EQ(centre(6, 6), (Rgb{2, 100, 255}));
}

}  // namespace
