/*
 * Checks the built-in demo level from two sides. Its bytes are written to a level file and read
 * back through the client's own map reader, which must find the same CRC, size, name and tiles.
 * The level in memory is then searched for the terrain, creatures, door and closed edge that play
 * relies on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sys/stat.h>

#include "tests/support/temp_folder.h"
#include "core/crc.h"
#include "data/tiles.h"
#include "state/cmap.h"
#include "tools/localserver/level.h"

namespace {

class DemoLevelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(tiledata.load(TESK_TEST_DATA_DIR)); }
    // This is built with the fixture object, before SetUp runs, so building the level must not
    // depend on SetUp having loaded the tile tables.
    DemoLevel level = build_demo_level();
};

TEST_F(DemoLevelTest, TheClientReadsTheFileWithTheSameCrc) {
    InTempFolder in;
    ASSERT_EQ(mkdir("cmaps", 0755), 0);
    {
        // The inner block closes the stream before the file is read, so no bytes are left in its
        // buffer.
        std::ofstream out(level_file_name(DEMO_LEVEL), std::ios::binary);
        out << level.bytes;
    }
    // The path is spelled out here to pin the file name as well: level 10 is padded to three
    // digits.
    EXPECT_EQ(file_crc("cmaps/lvl010.map"), level.crc);
    CMap read;
    ASSERT_EQ(read.load(DEMO_LEVEL), 0);
    EXPECT_EQ(read.file_crc, level.crc);
    // The sizes must agree before the loops below compare cell by cell.
    ASSERT_EQ(read.width, DEMO_SIZE);
    ASSERT_EQ(read.height, DEMO_SIZE);
    EXPECT_EQ(read.name, level.map.name);
    for (int y = 0; y < DEMO_SIZE; ++y)
        for (int x = 0; x < DEMO_SIZE; ++x)
            ASSERT_EQ(read.get_tile(x, y), level.map.get_tile(x, y)) << x << "," << y;
    EXPECT_EQ(read.objects.size(), level.map.objects.size());
}

TEST_F(DemoLevelTest, HoldsWhatTheGameShows) {
    std::map<int, int> kinds;  // terrain kind -> cells
    for (int y = 0; y < DEMO_SIZE; ++y)
        for (int x = 0; x < DEMO_SIZE; ++x) {
            const unsigned t = level.map.get_tile(x, y);
            // The client stores an unknown tile as meadow: every tile must be known.
            ASSERT_TRUE(tiledata.is_known_tile(t)) << t << " at " << x << "," << y;
            ++kinds[tiledata.map_tiles[t].kind];
        }
    EXPECT_GT(kinds[1], 100) << "walls and trees";
    EXPECT_GT(kinds[2], 50) << "water";
    EXPECT_GT(kinds[0], 800) << "open ground";
    EXPECT_FALSE(level.map.objects.empty());
    EXPECT_EQ(level.creatures.size(), 5u);
    ASSERT_EQ(level.view_objects.size(), 1u);
    const ViewObject& door = level.view_objects[0];
    EXPECT_EQ(door.code, DOOR_CODE);
    EXPECT_FALSE(level.map.notblocked(door.x, door.y, false)) << "the door stands in a wall";
    EXPECT_TRUE(level.map.notblocked(level.start_x, level.start_y, false));
    for (const Creature& c : level.creatures)
        EXPECT_TRUE(level.map.notblocked(c.x, c.y, false)) << c.name;
    // Each i covers one cell on each of the four sides, and the corners are simply visited twice.
    for (int i = 0; i < DEMO_SIZE; ++i)
        for (auto [x, y] : {std::pair{i, 0}, {i, DEMO_SIZE - 1}, {0, i}, {DEMO_SIZE - 1, i}})
            ASSERT_FALSE(level.map.notblocked(x, y, false)) << "the edge is walled: " << x << "," << y;
}

}  // namespace
