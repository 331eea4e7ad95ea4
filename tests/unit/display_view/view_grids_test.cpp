// Sight, light and remembered cells worked out from small text maps.
#include <gtest/gtest.h>

#include "ascii_world.h"
#include <algorithm>

#include "data/item_list.h"

namespace {

// Runs the light pass and the visibility walk over small text maps and checks the grids they leave
// behind, together with the rules for targets, sight and daylight. A Frame keeps the grids, rules,
// player and target pick of one view, and its run takes them through reset, light and walk in that
// order. The maps put the player in the middle with a radius that covers the whole map, so view
// cells and map cells have the same numbers. Grids are indexed by x and then y, while show_map
// gives rows, so its results are indexed by y first.
const std::vector<std::string> OPEN_7 = {
    ".......", ".......", ".......", "...@...", ".......", ".......", ".......",
};

struct Frame {
    ViewGrids grids;
    ViewRules rules;
    ViewPlayer player;
    TargetPick pick;

    Frame(AsciiWorld& w, int radius) {
        rules.radius = radius;
        player.x = w.player_x;
        player.y = w.player_y;
        player.hp = 10;
    }
    // The reset comes first because it sizes the grids and sets the starting light, which is full
    // on a lit level. The light pass therefore runs only in the dark, and before the walk, since
    // under the old lighting the cells that show depend on what the lamps have marked.
    void run(AsciiWorld& w) {
        grids.reset(rules.radius, rules.lit);
        if (!rules.lit && !rules.daylight_event) light_pass(grids, w, player, rules);
        visibility_walk(grids, w, player, rules, pick);
    }
};

// In the expected rows S is a cell in sight, R a remembered one and a space a black one.
struct SightCase {
    const char* name;
    std::vector<std::string> map;
    bool xray;
    std::vector<std::string> shown;
};

// The blocking wall itself stays visible; only cells behind it vanish. With the corner at (4, 2)
// and the player at (3, 3), the hidden cells are (5, 1) and (6, 0), further along the same
// diagonal.
TEST(VisibilityWalk, WallsHideTheCellsBehindThem) {
    const SightCase cases[] = {
        {"a wall straight east hides the row behind it",
         {".......", ".......", ".......", "...@#..", ".......", ".......", "......."},
         false,
         {"SSSSSSS", "SSSSSSS", "SSSSSSS", "SSSSS  ", "SSSSSSS", "SSSSSSS", "SSSSSSS"}},
        {"a single corner hides only the diagonal through it",
         {".......", ".......", "....#..", "...@...", ".......", ".......", "......."},
         false,
         {"SSSSSS ", "SSSSS S", "SSSSSSS", "SSSSSSS", "SSSSSSS", "SSSSSSS", "SSSSSSS"}},
        {"a corridor opening shows a widening cone",
         {"#######", "#######", "##...##", "##.@.##", "##...##", "#######", "#######"},
         false,
         {"       ", " SSSSS ", " SSSSS ", " SSSSS ", " SSSSS ", " SSSSS ", "       "}},
        {"x-ray sight sees through walls",
         {".......", ".......", ".......", "...@#..", ".......", ".......", "......."},
         true,
         {"SSSSSSS", "SSSSSSS", "SSSSSSS", "SSSSSSS", "SSSSSSS", "SSSSSSS", "SSSSSSS"}},
    };
    for (const auto& c : cases) {
        // The walk writes seen cells into the world's automap, so each case needs a world of its
        // own.
        AsciiWorld w(c.map);
        Frame f(w, 3);
        // Daylight takes light out of the question, leaving walls alone to decide what shows.
        f.rules.lit = true;
        f.player.xray = c.xray;
        f.run(w);
        EXPECT_EQ(show_map(f.grids), c.shown) << c.name;
    }
}

TEST(VisibilityWalk, AnOpaqueMapTileObjectStopsSight) {
    AsciiWorld w(OPEN_7);
    // The object lies on open floor directly east of the player, so the row must come out the same
    // as with a wall in the map at that place.
    w.put(4, 3).item = make_code(BASE_MAP_TILE_ITEM, 0, 0, static_cast<int>(WALL_TILE));
    Frame f(w, 3);
    f.rules.lit = true;
    f.run(w);
    EXPECT_EQ(show_map(f.grids)[3], "SSSSS  ");
    EXPECT_EQ(f.grids.block[4][3], 1);
}

// The wall at x = 4 hides both cells behind it, but only x = 6 has been remembered. Grey cells
// need the grey areas switched on and are not drawn under the old lighting; the dimmed mark is
// added only for shaded night.
TEST(VisibilityWalk, RememberedCellsAreGreyAndDimmedAtNight) {
    struct Case {
        const char* name;
        bool lit, old_lighting, grey_areas;
        char shown;
        bool dimmed;
    } cases[] = {
        {"night, shaded lighting", false, false, true, 'R', true},
        {"daylight", true, false, true, 'R', false},
        {"grey areas switched off", true, false, false, ' ', false},
        {"night with the old lighting", false, true, true, ' ', false},
    };
    for (const auto& c : cases) {
        AsciiWorld w({".......", ".......", ".......", "...@#..", ".......", ".......", "......."});
        w.remember(6, 3, 0);
        Frame f(w, 3);
        f.rules.lit = c.lit;
        f.rules.old_lighting = c.old_lighting;
        f.rules.grey_areas = c.grey_areas;
        f.rules.sight = 3;
        f.run(w);
        EXPECT_EQ(show_map(f.grids)[3][6], c.shown) << c.name;
        EXPECT_EQ(show_map(f.grids)[3][5], ' ') << c.name << ": never seen, stays black";
        EXPECT_EQ(f.grids.dimmed[6][3], c.dimmed) << c.name;
    }
}

// The wall that stops sight is itself seen and so recorded, but the cell behind it is not.
TEST(VisibilityWalk, SeenCellsGoOnTheAutomap) {
    AsciiWorld w({".......", ".......", ".......", "...@#..", ".......", ".......", "......."});
    Frame f(w, 3);
    f.rules.lit = true;
    f.run(w);
    EXPECT_TRUE(w.remembered(4, 3));
    EXPECT_TRUE(w.remembered(0, 0));
    EXPECT_FALSE(w.remembered(5, 3));
}

// Light adds to the base of 50 and is capped at 255. One cell from the player that is 50 + 255 -
// 85 = 220, two cells away 50 + 255 - 170 = 135, and at a diagonal distance of about 1.41 it is 50
// + 134 = 184. Beside the glowing tile 177 is 50 + 127, half of 255 rounded down, so that glow
// fades over two cells.
TEST(LightPass, LightFallsOffWithDistance) {
    struct Case {
        const char* name;
        std::vector<std::string> map;
        int sight;
        int cx, cy;
        int light;
    } cases[] = {
        // The player's sight 2 spreads over 3 cells: 255 - 255 d / 3 over the
        // starting 50.
        {"the player's cell", OPEN_7, 2, 3, 3, 255},
        {"one cell away", OPEN_7, 2, 4, 3, 220},
        {"two cells away", OPEN_7, 2, 5, 3, 135},
        {"diagonal neighbour", OPEN_7, 2, 4, 4, 184},
        {"past the spread", OPEN_7, 2, 6, 3, 50},
        {"glowing tile at a corner", {"*......", ".......", ".......", "...@...", ".......", ".......", "......."}, 0, 0, 0, 255},
        {"next to the glowing tile", {"*......", ".......", ".......", "...@...", ".......", ".......", "......."}, 0, 1, 0, 177},
        {"a lamp the player can see", {".......", ".......", ".......", "...@..5", ".......", ".......", "......."}, 0, 6, 3, 255},
        {"a lamp behind walls", {".......", ".......", ".......", "...@##5", ".......", ".......", "......."}, 0, 6, 3, 50},
        {"a ghost gives no light", {".......", ".......", ".......", "...@..g", ".......", ".......", "......."}, 0, 6, 3, 50},
    };
    for (const auto& c : cases) {
        AsciiWorld w(c.map);
        Frame f(w, 3);
        f.rules.sight = c.sight;
        f.run(w);
        EXPECT_EQ(f.grids.light[c.cx][c.cy], c.light) << c.name;
    }
}

// Without the old lighting, darkness shades open cells but does not hide them: the base light of
// 50 is enough for a cell to count as seen.
TEST(LightPass, NightWithOnlyThePlayerShowsEveryOpenCell) {
    AsciiWorld w(OPEN_7);
    Frame f(w, 3);
    f.rules.sight = 0;
    f.run(w);
    for (const auto& row : show_map(f.grids)) EXPECT_EQ(row, "SSSSSSS");
    EXPECT_EQ(f.grids.light[0][0], 50);
}

TEST(LightPass, OldLightingMarksTheDiscOfTheClampedRadius) {
    // A lamp of 7 uses the disc of radius 4 and spreads over 5 cells.
    std::vector<std::string> map(11, std::string(11, '.'));
    map[5][5] = '@';
    AsciiWorld w(map);
    w.put(5, 5).item = Item(7);
    w.put(5, 5).light = 7;
    Frame f(w, 5);
    f.rules.old_lighting = true;
    // No sight of the player's own, so that the lamp alone accounts for the marked cells.
    f.rules.sight = 0;
    f.run(w);
    const auto shown = show_map(f.grids);
    EXPECT_EQ(shown[5][9], 'S');   // four east
    // The distance is the root of 16 + 4, about 4.5, which is more than the radius of 4.
    EXPECT_EQ(shown[3][9], ' ');   // four east, two north: outside the disc
    EXPECT_EQ(shown[1][5], 'S');   // four north
    EXPECT_EQ(shown[5][10], ' ');  // five east
    // Four of five cells out, 255 - 255 * 4 / 5 leaves 51 over the base; at five cells nothing is
    // left.
    EXPECT_EQ(f.grids.light[9][5], 50 + 51);
    EXPECT_EQ(f.grids.light[10][5], 50);
}

// The light value comes from outside the client, so both extremes must be survived. A radius of
// this size would overflow an int as soon as it was squared. A negative light adds nothing,
// leaving the base of 50.
TEST(LightPass, ServerLightValuesAreBoundedByTheView) {
    for (int light : {1 << 30, -(1 << 30)}) {
        AsciiWorld w({"5......", ".......", ".......", "...@...", ".......", ".......", "......."});
        w.put(0, 0).light = light;
        Frame f(w, 3);
        f.player.sight = 0;
        f.run(w);
        if (light > 0)
            EXPECT_GT(f.grids.light[6][6], 50) << "a huge light still reaches the far corner";
        else
            EXPECT_EQ(f.grids.light[6][6], 50);
    }
}

// Rings count the larger of the two offsets, so (5, 1) is in ring 4 and still offered, while (0,
// 0) is in ring 5 and is not.
TEST(Targets, OnlyNearSeenCreaturesThatQualifyAreOffered) {
    std::vector<std::string> map(11, std::string(11, '.'));
    map[5][5] = '@';
    AsciiWorld w(map);
    auto creature = [&](int x, int y, int id, int align, int health) {
        TestObject& o = w.put(x, y);
        o.item = Item(400);
        o.id = id;
        o.align = align;
        o.health = health;
    };
    creature(6, 5, 150, 'e', 50);   // ring 1
    creature(5, 1, 151, 'e', 50);   // ring 4
    creature(0, 0, 152, 'e', 50);   // ring 5: too far
    creature(4, 4, 153, 'g', 50);   // good: not under "evil"
    // Kind 2 accepts id 20 when pvp is on, so its zero health is what keeps this one out.
    creature(7, 7, 20, 'n', 0);     // a dead player character
    ItemList list;
    Frame f(w, 5);
    f.rules.lit = true;
    f.pick.kind = 2;
    f.pick.pvp = true;
    f.pick.list = &list;
    // The walk also finds the cell of the creature already targeted, reported through current_x
    // and current_y.
    f.pick.current_id = 151;
    f.run(w);
    std::vector<int> ids;
    for (const ItemNode* n = list.head; n; n = n->next) ids.push_back(n->id);
    // Sorted because the test is about which creatures are offered, not their order in the list.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{150, 151}));
    EXPECT_EQ(f.pick.current_x, 5);
    EXPECT_EQ(f.pick.current_y, 1);
}

// Id 150 stands for a creature and id 20 for a player character. Kind 0 accepts every alignment
// tried here, kind 1 takes the neutral creature but not the evil one, and kind 2 takes evil
// creatures, plus player characters when pvp is on. Kind 3 refuses even an evil creature.
TEST(Targets, KindsAndAlignments) {
    struct Case {
        int kind;
        bool pvp;
        int id;
        int align;
        bool expected;
    } cases[] = {
        {2, false, 150, 'g', false}, {0, false, 150, 'g', true},  {2, false, 150, 'e', true},
        {2, false, 20, 'n', false},  {2, true, 20, 'n', true},    {0, false, 20, 'n', true},
        {1, false, 150, 'e', false}, {1, false, 150, 'n', true},  {2, false, 150, 's', false},
        {0, false, 150, 'p', true},  {3, true, 150, 'e', false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(target_qualifies(c.kind, c.pvp, c.id, c.align), c.expected)
            << "kind " << c.kind << " pvp " << c.pvp << " id " << c.id << " align " << char(c.align);
}

// The dusk bonus shrinks through the hour, from 20 at 21:00 to 10 at 21:30, and half past five in
// the morning also gives 10. With vis 0 neither the hour nor the moon adds anything.
TEST(FrameSight, DawnDuskAndTheMoonAddSight) {
    struct Case {
        int vis, hour, minute, moon, expected;
    } cases[] = {
        {1, 5, 30, 0, 4 + 10}, {1, 21, 0, 0, 4 + 20}, {1, 21, 30, 0, 4 + 10}, {1, 12, 0, 4, 4 + 3},
        {1, 0, 0, 5, 4 + 2},   {1, 0, 0, 6, 4 + 1},  {0, 5, 30, 4, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frame_sight(4, c.vis, c.hour, c.minute, c.moon, 10), c.expected)
            << "hour " << c.hour << ":" << c.minute << " moon " << c.moon;
    EXPECT_TRUE(level_is_lit(1, 6, false));
    EXPECT_FALSE(level_is_lit(1, 21, false));
    EXPECT_FALSE(level_is_lit(0, 12, false));
    // The last argument lights the level whatever its vis and the hour.
    EXPECT_TRUE(level_is_lit(0, 2, true));
}

// A radius that is too large is cut to the maximum. Radius 2 gives a side of 5, so index 4 is the
// last valid one and 5 the first outside; reads beyond the edge give zero or false.
TEST(ViewGrids, ReadsOutsideTheViewAreBounded) {
    ViewGrids g;
    g.reset(99, true);
    EXPECT_EQ(g.radius, VIEW_MAX_RADIUS);
    g.reset(2, true);
    EXPECT_EQ(g.light_at(-1, 0), 0);
    EXPECT_EQ(g.light_at(5, 0), 0);
    EXPECT_EQ(g.light_at(4, 4), 255);
    EXPECT_FALSE(g.seen_at(0, 1000));
    EXPECT_EQ(g.block_at(2, 2), 0);
}

}  // namespace
