/*
 * Checks what MapObjectGrid answers for each cell after it is filled from two sources: the level
 * file's objects through put_map_object and the listed objects in g_objects through copy_obj_list.
 * The list is copied only on request, so tests change g_objects, call copy_obj_list and then read
 * the getters. The grid also depends on global state that the fixture sets up: the level, the
 * player's position, the item and tile tables and the settings. A fake sound system logs the calls
 * of update_ambient_sound as text, and the tests compare that log in order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/config_file.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/tiles.h"
#include "state/cmap.h"
#include "state/map_object_grid.h"
#include "state/player.h"
#include "state/session_globals.h"
#include "state/world_random.h"
#include "state/world_sound.h"
#include "tests/support/world_fixture.h"

namespace {

constexpr int LAMP = 0x120;      // an item whose data gives light 4
constexpr int CRATE = 0x121;     // an item without light
constexpr int CREATURE = 0x400;  // a creature figure
constexpr int SPARKLE = 0x122;   // an object that animates in turn (3 frames)
constexpr int FLICKER = 0x123;   // an object with random frames (4 frames)

// Records what the grid asks of the sound system; the distance factor is a
// straight fall-off over 10 cells.
class FakeSound : public WorldSound {
public:
    std::vector<std::string> calls;
    // The factor drops by 0.1 a cell: 2 cells away gives 0.8, and from 10 cells on it is 0.
    float volume_by_distance(int x1, int y1, int x2, int y2) override {
        float d = std::sqrt(float((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2)));
        float f = (10.0f - d) / 10.0f;
        return f < 0 ? 0 : f;
    }
    void play_scaled(int event, float factor) override {
        calls.push_back("play " + std::to_string(event) + " " + std::to_string(std::lround(factor * 100)));
    }
    void stop_loop(int event) override { calls.push_back("stop " + std::to_string(event)); }
    void adjust_loop(int event, float factor) override {
        calls.push_back("adjust " + std::to_string(event) + " " + std::to_string(std::lround(factor * 100)));
    }
    // Resets the remembered event and factor, which stop_loop does not. The grid relies on this:
    // with the old values left in place, coming back to the same spot would look like no change
    // and start nothing.
    void stop_ambient() override {
        calls.push_back("stop ambient");
        ambient_event = -1;
        ambient_factor = -1.0f;
    }
};

class FixedRandom : public WorldRandom {
public:
    int value = 0;
    int below(int n) override { return n > 1 ? value % n : 0; }
};

class ObjectGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        load_test_tiles();
        draw_level(cmap, {std::string(100, '.'), std::string(100, '.'), std::string(100, '.'),
                          std::string(100, '.'), std::string(100, '.')});
        cmap.type = MAPTYPE_PLAIN;
        wl.records[LAMP] = std::make_unique<ItemRecord>(LAMP, "lamp", 'm');
        wl.records[LAMP]->light = 4;
        wl.records[CRATE] = std::make_unique<ItemRecord>(CRATE, "crate", 'm');
        tiledata.tiles[SPARKLE].frames = 3;
        tiledata.tiles[SPARKLE].frame_mode = 'c';
        tiledata.tiles[FLICKER].frames = 4;
        tiledata.tiles[FLICKER].frame_mode = 'r';
        me.x = 10;
        me.y = 2;
        in_level = true;
        g_objects.clear();
        grid.clear(true);
        grid.set_sound(&sound);
        client_cfg.set_int("no_background_sounds", 0);
    }
    // The object list, the random source and in_level outlive a test. AnimationFrames points the
    // random source at a local variable, so it must not stay set.
    void TearDown() override {
        g_objects.clear();
        set_world_random(nullptr);
        in_level = false;
    }

    void add_creature(int id, int x, int y, int health = 80, int status = 0, int facing = 3) {
        g_objects.add_object(id, Item(CREATURE), x, y, 0, health, 'e', false, status, facing);
    }
    // The id -1 marks a plain item as opposed to a creature, and the health of -1 goes with it.
    void add_item(int code, int x, int y, int light = 0) {
        g_objects.add_object(-1, Item(code), x, y, light, -1, 'n', false, 0, 0);
    }

    MapObjectGrid grid;
    FakeSound sound;
};

TEST_F(ObjectGridTest, CellsOutsideTheGridAnswerTheNeutralValues) {
    add_creature(150, 50, 3, 70, 0x5, 2);
    grid.copy_obj_list();
    struct Case {
        int x, y;
    } outside[] = {{250, 3}, {-1, 3}, {3, 250}, {3, -1}, {300, 0}, {-250, 1}};
    // The side is 250, so 249 is the last cell and 250 the first one outside. Outside cells answer
    // just as empty ones do.
    for (const auto& c : outside) {
        EXPECT_EQ(grid.get_item(c.x, c.y).code, NO_ITEM_CODE) << c.x << "," << c.y;
        EXPECT_EQ(grid.get_id(c.x, c.y), -1);
        EXPECT_EQ(grid.get_align(c.x, c.y), 'n');
        EXPECT_EQ(grid.get_health(c.x, c.y), -1);
        EXPECT_EQ(grid.get_dir(c.x, c.y), 0);
        EXPECT_EQ(grid.get_light(c.x, c.y), 0);
        EXPECT_EQ(grid.get_frame(c.x, c.y), 0);
        EXPECT_EQ(grid.get_flags(c.x, c.y), 0);
        EXPECT_EQ(grid.get_flag_letters(c.x, c.y), "");
        EXPECT_FALSE(grid.is_map_object(c.x, c.y));
        EXPECT_FALSE(grid.is_large(c.x, c.y));
    }
    // x = 300 on row 0 is not the cell 50 of row 1.
    EXPECT_EQ(grid.get_id(50, 3), 150);
    EXPECT_EQ(grid.get_id(300, 2), -1);

    // On a wrapping level x is taken modulo the width: 250 - 2 * 100 = 50 and -50 + 100 = 50, the
    // creature's column.
    cmap.type = MAPTYPE_WRAPPING;  // width 100
    EXPECT_EQ(grid.get_id(250, 3), 150);
    EXPECT_EQ(grid.get_id(-50, 3), 150);
    EXPECT_EQ(grid.get_align(250, 3), 'e');
    EXPECT_EQ(grid.get_dir(250, 3), 2);
}

TEST_F(ObjectGridTest, CreatureWinsItsCellWhicheverComesFirst) {
    add_item(CRATE, 5, 1);
    add_creature(150, 5, 1);
    add_creature(151, 6, 1);
    add_item(CRATE, 6, 1);
    add_item(LAMP, 7, 1);
    add_item(CRATE, 7, 1);  // a later item replaces an earlier one
    grid.copy_obj_list();
    EXPECT_EQ(grid.get_id(5, 1), 150);
    EXPECT_EQ(grid.get_id(6, 1), 151);
    EXPECT_EQ(grid.get_item(6, 1), Item(CREATURE));
    EXPECT_EQ(grid.get_item(7, 1), Item(CRATE));
    EXPECT_EQ(grid.get_health(5, 1), 80);
    EXPECT_EQ(grid.get_dir(5, 1), 3);
}

TEST_F(ObjectGridTest, LevelFileObjectsStayUntilACreatureTakesTheirCell) {
    grid.put_map_object(Item(LAMP), 4, 4);
    grid.put_map_object(Item(CRATE), 8, 4);
    EXPECT_TRUE(grid.is_map_object(4, 4));
    EXPECT_EQ(grid.get_light(4, 4), 4);
    // A level object has health 0, while an empty cell answers -1.
    EXPECT_EQ(grid.get_health(4, 4), 0);

    grid.copy_obj_list();
    EXPECT_TRUE(grid.is_map_object(4, 4));
    EXPECT_EQ(grid.get_item(4, 4), Item(LAMP));

    add_creature(150, 8, 4);
    grid.copy_obj_list();
    EXPECT_EQ(grid.get_id(8, 4), 150);
    EXPECT_FALSE(grid.is_map_object(8, 4));

    // The crate that lay at 8,4 does not come back once the creature is gone. Taking a cell over
    // removes the level object for good, while the untouched lamp at 4,4 remains.
    g_objects.clear();
    grid.copy_obj_list();
    EXPECT_EQ(grid.get_item(8, 4).code, NO_ITEM_CODE);
    EXPECT_EQ(grid.get_id(8, 4), -1);
    EXPECT_EQ(grid.get_health(8, 4), -1);
    EXPECT_EQ(grid.get_flags(8, 4), 0);
    EXPECT_EQ(grid.get_item(4, 4), Item(LAMP));

    add_creature(151, 4, 3);
    grid.copy_obj_list();
    // clear(false) drops what came from the list and keeps the level objects; clear(true) drops
    // both.
    grid.clear(false);
    EXPECT_EQ(grid.get_id(4, 3), -1);
    EXPECT_EQ(grid.get_item(4, 4), Item(LAMP));

    grid.clear(true);
    EXPECT_FALSE(grid.is_map_object(4, 4));
    EXPECT_EQ(grid.get_light(4, 4), 0);
    // Out-of-grid level objects are ignored.
    grid.put_map_object(Item(LAMP), 250, 0);
    // With 250 cells a row, x = 250 on row 0 would be the same index as cell 0 of row 1, so this
    // cell must stay empty.
    EXPECT_EQ(grid.get_item(0, 1).code, NO_ITEM_CODE);
}

TEST_F(ObjectGridTest, MovedCreatureLeavesItsOldCell) {
    add_creature(150, 5, 1);
    add_item(LAMP, 9, 1, 3);
    grid.copy_obj_list();
    for (int step = 0; step < 3; ++step) {
        // Adding with a known id moves that creature instead of making a second one. In the first
        // round it goes from x 5 to 6, and the next copy has to empty cell 5 by itself.
        g_objects.add_object(150, Item(CREATURE), 6 + step, 1, 0, 80, 'e', false, 0, 3);
        grid.copy_obj_list();
        EXPECT_EQ(grid.get_id(6 + step, 1), 150) << step;
        EXPECT_EQ(grid.get_id(5 + step, 1), -1) << step;
        EXPECT_EQ(grid.get_item(5 + step, 1).code, NO_ITEM_CODE) << step;
    }
    EXPECT_EQ(grid.get_light(9, 1), 3);
}

TEST_F(ObjectGridTest, StatusLetters) {
    // Bit 0 gives the first letter of "?ZH-!DqVmPBoz" and bit 12 the last. 0x5 has bits 0 and 2,
    // hence "?H"; 0x82 has bits 1 and 7, hence "ZV". Bit 13 has no letter.
    struct Case {
        int bits;
        const char* letters;
    } cases[] = {{0x5, "?H"},     {0, ""},         {0x1fff, "?ZH-!DqVmPBoz"},
                 {0x1000, "z"},   {0x2000, ""},    {0x80 | 0x2, "ZV"}};
    for (const auto& c : cases) {
        g_objects.clear();
        add_creature(150, 5, 1, 80, c.bits);
        grid.copy_obj_list();
        EXPECT_EQ(grid.get_flag_letters(5, 1), c.letters) << c.bits;
    }
    // A plain item never shows status.
    g_objects.clear();
    g_objects.add_object(-1, Item(CRATE), 5, 1, 0, -1, 'n', false, 0x5, 0);
    grid.copy_obj_list();
    EXPECT_EQ(grid.get_flags(5, 1), 0);
    EXPECT_EQ(grid.get_flag_letters(5, 1), "");
}

TEST_F(ObjectGridTest, LightOfListedObjects) {
    // A positive light on the listed object beats the item data, 0 and -1 fall back to it, and -2
    // switches the light off. The player stands at x 10, so x 12 is in sight and x 20 is not. Out
    // of sight or outside a level the answer is 0, even for a lamp.
    struct Case {
        const char* what;
        int code, node_light;
        int x;
        bool inside;
        int expected;
    } cases[] = {
        {"own light", CRATE, 6, 12, true, 6},
        {"0 asks the item data", LAMP, 0, 12, true, 4},
        {"-1 asks the item data", LAMP, -1, 12, true, 4},
        {"-2 means none", LAMP, -2, 12, true, 0},
        {"out of sight of the player", LAMP, 6, 20, true, 0},
        {"not inside a level", LAMP, 6, 12, false, 0},
    };
    for (const auto& c : cases) {
        g_objects.clear();
        in_level = c.inside;
        add_item(c.code, c.x, 2, c.node_light);
        grid.copy_obj_list();
        EXPECT_EQ(grid.get_light(c.x, 2), c.expected) << c.what;
    }
}

TEST_F(ObjectGridTest, LightIsBlockedByWalls) {
    // Three wall cells at x 11 stand between the player at 10,2 and the lamp at 13,2, so even its
    // own light of 5 is not shown.
    cmap.set_tile(11, 2, 12);
    cmap.set_tile(11, 1, 12);
    cmap.set_tile(11, 3, 12);
    add_item(LAMP, 13, 2, 5);
    grid.copy_obj_list();
    EXPECT_EQ(grid.get_light(13, 2), 0);
}

// Everything the getters tell of one cell.
struct CellAnswers {
    Item item;
    int id, align, health, dir, light, frame, flags;
    bool map_object, large;

    CellAnswers(const MapObjectGrid& g, int x, int y)
        : item(g.get_item(x, y)), id(g.get_id(x, y)), align(g.get_align(x, y)),
          health(g.get_health(x, y)), dir(g.get_dir(x, y)), light(g.get_light(x, y)),
          frame(g.get_frame(x, y)), flags(g.get_flags(x, y)), map_object(g.is_map_object(x, y)),
          large(g.is_large(x, y)) {}
    // A new getter of the grid has to be added to the constructor, to this comparison and to str,
    // or the full-clear test will not notice a value left behind.
    bool operator==(const CellAnswers& o) const {
        return item == o.item && id == o.id && align == o.align && health == o.health &&
               dir == o.dir && light == o.light && frame == o.frame && flags == o.flags &&
               map_object == o.map_object && large == o.large;
    }
    std::string str() const {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer,
                      "%s id=%d align=%d health=%d dir=%d light=%d frame=%d flags=%d map=%d "
                      "large=%d",
                      item.str().c_str(), id, align, health, dir, light, frame, flags, map_object,
                      large);
        return buffer;
    }
};

// "" when every cell answers as on a fresh grid; else the count and the
// first few differing cells.
std::string differences_from_fresh(const MapObjectGrid& g) {
    // A grid that was never filled serves as the model, so the expected empty values need not be
    // listed here.
    const MapObjectGrid fresh;
    int count = 0;
    std::string shown;
    for (int y = 0; y < OBJECT_GRID_SIDE; ++y)
        for (int x = 0; x < OBJECT_GRID_SIDE; ++x) {
            const CellAnswers cell(g, x, y);
            if (cell == CellAnswers(fresh, x, y)) continue;
            if (++count <= 3)
                shown += "(" + std::to_string(x) + "," + std::to_string(y) + ") " + cell.str() + "; ";
        }
    return count ? std::to_string(count) + " cells differ: " + shown : "";
}

TEST_F(ObjectGridTest, FullClearLeavesEveryCellAsAFreshGrid) {
    Item named(CRATE, 0x35);
    named.set_text("old_chest");
    cmap.objects = {{Item(LAMP), 4, 4}, {named, 0, 0}, {Item(SPARKLE), 249, 249}, {Item(CRATE), 8, 4}};
    // Twice: the second round shows the first full clear forgot none of the
    // cells it reset.
    for (int round = 0; round < 2; ++round) {
        for (const MapObject& o : cmap.objects) grid.put_map_object(o.item, o.x, o.y);
        g_objects.clear();
        add_creature(150, 8, 4, 60, 0x805, 7);  // on a level object
        add_creature(151, 12, 2);
        g_objects.add_object(152, Item(CREATURE), 14, 3, 0, 90, 'g', true, 0x2, 1);
        add_item(LAMP, 11, 2, 3);
        g_objects.add_object(-1, named, 249, 0, 0, -1, 'n', false, 0, 0);
        grid.copy_obj_list();
        // The creature walks on: the next list alone clears its old cell.
        g_objects.add_object(151, Item(CREATURE), 13, 2, 0, 80, 'e', false, 0, 3);
        grid.copy_obj_list();
        grid.put_map_object(Item(FLICKER), 3, 1);
        grid.animate(249, 249);
        // Makes sure the grid really was changed; otherwise the check after the clear would pass
        // without proving anything.
        ASSERT_NE(differences_from_fresh(grid), "") << round;

        grid.clear(true);
        EXPECT_EQ(differences_from_fresh(grid), "") << round;
    }

    // The animation counter alone runs on through a clear.
    grid.put_map_object(Item(SPARKLE), 1, 1);
    grid.animate(1, 1);
    grid.clear(true);
    grid.put_map_object(Item(SPARKLE), 1, 1);
    // The object was put in anew and not animated since, yet it shows frame 1, where its
    // predecessor in this cell stood before the clear.
    EXPECT_EQ(grid.get_frame(1, 1), 1);
}

TEST_F(ObjectGridTest, AnimationFrames) {
    FixedRandom random;
    set_world_random(&random);
    grid.put_map_object(Item(SPARKLE), 1, 1);
    grid.put_map_object(Item(FLICKER), 2, 1);
    grid.put_map_object(Item(CRATE), 3, 1);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        grid.animate(1, 1);
        seen.push_back(grid.get_frame(1, 1));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    // The flicker has 4 frames, so a draw of 7 becomes 7 % 4 = 3.
    random.value = 7;
    grid.animate(2, 1);
    EXPECT_EQ(grid.get_frame(2, 1), 3);
    grid.animate(3, 1);
    EXPECT_EQ(grid.get_frame(3, 1), 0);
    grid.animate(400, 1);  // nothing outside

    // A code outside the item tables with the modifier bit 0x10 stands
    // still; without that bit it animates like any other.
    constexpr std::uint32_t NOT_AN_ITEM = 0x300;
    tiledata.tiles[NOT_AN_ITEM].frames = 3;
    // The two checks below mean something only while this code is outside the item tables, so the
    // test stops if that changes.
    ASSERT_FALSE(is_item_code_value(NOT_AN_ITEM));
    grid.put_map_object(Item(NOT_AN_ITEM | (0x10u << 20)), 4, 1);
    grid.put_map_object(Item(NOT_AN_ITEM | (0x20u << 20)), 5, 1);
    grid.animate(4, 1);
    grid.animate(5, 1);
    EXPECT_EQ(grid.get_frame(4, 1), 0);
    EXPECT_EQ(grid.get_frame(5, 1), 1);
}

TEST_F(ObjectGridTest, AmbientSoundFollowsTheLoudestSource) {
    grid.put_map_object(Item(BASE_FOUNTAIN), 12, 2);  // 2 cells away: 0.8
    grid.put_map_object(Item(BASE_CLOCK), 15, 2);     // 5 cells away: 0.5
    grid.update_ambient_sound();
    // The clock's 0.5 loses to the fountain's 0.8. One loop plays at a time, logged as its event
    // number and the factor in hundredths.
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"play 26 80"}));
    EXPECT_EQ(sound.ambient_event, AMBIENT_EVENT_FOUNTAIN);

    sound.calls.clear();
    grid.update_ambient_sound();  // same factor: nothing
    EXPECT_TRUE(sound.calls.empty());

    me.x = 11;  // fountain 1 away: louder, same event
    grid.update_ambient_sound();
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"adjust 26 90"}));

    sound.calls.clear();
    me.x = 17;  // the clock is nearer now
    grid.update_ambient_sound();
    // From x 17 the clock is 2 cells away (0.8) and the fountain 5 (0.5). A change of source stops
    // the old loop before starting the new one, where a mere change of distance only adjusts it.
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"stop 26", "play 24 80"}));
    EXPECT_EQ(sound.ambient_event, AMBIENT_EVENT_CLOCK);

    sound.calls.clear();
    me.x = 40;  // too far from everything
    // The clock is 25 cells away and the fountain 28, so both factors are 0 and no source is left.
    grid.update_ambient_sound();
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"stop ambient"}));
    EXPECT_EQ(sound.ambient_event, -1);
    EXPECT_EQ(sound.ambient_factor, -1.0f);

    // After a stop the same place starts the loop again.
    sound.calls.clear();
    me.x = 17;
    grid.update_ambient_sound();
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"play 24 80"}));
}

TEST_F(ObjectGridTest, AmbientSoundStopsWhenBackgroundSoundsAreOff) {
    grid.put_map_object(Item(BASE_WATERFALL), 11, 2);
    grid.update_ambient_sound();
    EXPECT_EQ(sound.ambient_event, AMBIENT_EVENT_WATERFALL);
    // The setting is read at each update, so a loop already playing stops at the next one, though
    // the waterfall is still 1 cell away. SetUp puts the setting back to 0 for the next test.
    client_cfg.set_int("no_background_sounds", 1);
    sound.calls.clear();
    grid.update_ambient_sound();
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"stop ambient"}));
}

TEST_F(ObjectGridTest, EqualSourcesKeepTheFirstFound) {
    grid.put_map_object(Item(BASE_CLOCK), 12, 2);
    // Both sources are 2 cells from the player and give 0.8. The one with the lower cell index
    // wins, x 8 before x 12, although the clock was placed first; a later source has to be louder
    // to take over.
    grid.put_map_object(Item(BASE_WATERFALL), 8, 2);  // same distance, earlier index
    grid.update_ambient_sound();
    EXPECT_EQ(sound.ambient_event, AMBIENT_EVENT_WATERFALL);
}

}  // namespace
