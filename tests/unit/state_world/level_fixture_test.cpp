// The level files of the shared fixture game folder (tests/data/cmaps) are
// what the writer makes of two small levels, byte for byte.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/crc.h"
#include "state/cmap.h"
#include "tests/support/file_text.h"
#include "tests/support/world_fixture.h"

namespace {

// Map tiles of the shared fixture table (tests/data/dat/mtiles.txt).
unsigned shared_tile(char c) {
    switch (c) {
        case '#': return 10;   // stone wall
        case '.': return 32;   // meadow
        case ',': return 46;   // sand
        case '~': return 20;   // deep water
        case 's': return 22;   // sandy shore
        case 'f': return 24;   // flowers
        case 'g': return 50;   // short grass
        case 'r': return 300;  // cobbled road
    }
    return 0;
}

// The first row sets the width, so rows must not be empty and no row may be shorter than the
// first. A failed ASSERT leaves only this helper, and the calling test runs on.
void draw_shared(CMap& m, const std::vector<std::string>& rows) {
    ASSERT_EQ(m.set_size(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), false), 0);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) ASSERT_EQ(m.set_tile(x, y, shared_tile(rows[y][x])), 0);
}

// Level 1: a yard with objects, a region, an override and borders.
void make_level_1(CMap& m) {
    draw_shared(m, {
                       "##########",
                       "#..ff..~~#",
                       "#rrrrr.s~#",
                       "#..gg.,,.#",
                       "##########",
                   });
    m.level = 1;
    m.name = "Fixture Yard";
    m.type = MAPTYPE_PLAIN;
    m.music = 2;
    m.vis = 1;
    m.exitlvl = 0;
    m.border_north = 10;
    m.border_south = 20;
    m.border_east = 0;
    m.border_west = 10;
    m.objects = {MapObject{Item(0x103), 2, 1}, MapObject{Item(0x111), 5, 3}, MapObject{Item(0x1a2), 8, 3}};
    m.objects[2].item.text = "old_sign";
    m.set_region(1, 1, 4, 3, 1);
    // The drawn tile of this cell is meadow, 32; the override gives it 46, which get_under_tile
    // reports after loading.
    m.set_override(6, 1, 46);
    m.build_layers();
}

// Level 2: the 3 x 2 level of cells 50, 50, 50, 50, 300, 300.
void make_level_2(CMap& m) {
    draw_shared(m, {"ggg", "grr"});
    m.level = 2;
    m.build_layers();
}

class LevelFixtureTest : public ::testing::Test {
protected:
    // The tile table is shared with other tests, so TearDown loads the usual test table again.
    void SetUp() override { load_shared_tiles(); }
    void TearDown() override { load_test_tiles(); }

    static std::string fixture(int level) {
        return std::string(TESK_TEST_DATA_DIR) + "/cmaps/lvl00" + std::to_string(level) + ".map";
    }
};

TEST_F(LevelFixtureTest, WriterMakesTheFixtureFiles) {
    InTempFolder folder;
    // The level is written to a path relative to the current folder, so cmaps has to exist there
    // before save_map runs.
    ASSERT_EQ(mkdir("cmaps", 0755), 0);
    for (int level : {1, 2}) {
        CMap m;
        level == 1 ? make_level_1(m) : make_level_2(m);
        ASSERT_EQ(m.save_map(), 0);
        const std::string written = slurp("cmaps/lvl00" + std::to_string(level) + ".map");
        EXPECT_EQ(written, slurp(fixture(level))) << "level " << level;
        EXPECT_EQ(m.file_crc, file_crc(fixture(level))) << "level " << level;
    }
    // Spelled out here so that one level is also checked against bytes in the code: a change made
    // to both the writer and the stored file would still fail. Level 2 is given no name, and the
    // file says level_2.
    EXPECT_EQ(slurp("cmaps/lvl002.map"),
              std::string("3 2 1 1 0 0 0 0 0 0\nlevel_2\n") + "\x32\x09\x04\x01\x2c\x09\x02\n");
}

TEST_F(LevelFixtureTest, FixtureFilesLoadIntoTheirLevels) {
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(TESK_TEST_DATA_DIR), 0);
    CMap loaded[2];
    // Loading depends on the current folder, so both levels are read before changing back. The
    // results are kept and checked later, because an ASSERT failing here would end the test with
    // the process still in the data folder.
    const int results[2] = {loaded[0].load(1), loaded[1].load(2)};
    ASSERT_EQ(chdir(old), 0);

    for (int level : {1, 2}) {
        CMap& m = loaded[level - 1];
        ASSERT_EQ(results[level - 1], 0) << "level " << level;
        CMap made;
        level == 1 ? make_level_1(made) : make_level_2(made);
        // The loaded level is compared both with the level built in code and with the file, so
        // loading and encoding again must lose nothing.
        EXPECT_EQ(m.encode(), made.encode()) << "level " << level;
        EXPECT_EQ(m.encode(), slurp(fixture(level))) << "level " << level;
        EXPECT_EQ(m.file_crc, file_crc(fixture(level))) << "level " << level;
    }
    const CMap& yard = loaded[0];
    EXPECT_EQ(yard.get_tile(3, 2), 300u);
    // Column -1 is off the map and answers with the western border tile, 10.
    EXPECT_EQ(yard.get_tile(-1, 2), 10u);
    EXPECT_EQ(yard.get_region(2, 2), 1);
    EXPECT_EQ(yard.get_under_tile(6, 1), 46);
    EXPECT_FALSE(yard.notblocked(8, 1, false));  // deep water
    EXPECT_TRUE(yard.is_wet(7, 2));              // the shore
    ASSERT_EQ(yard.objects.size(), 3u);
    EXPECT_EQ(yard.objects[2].item.text, "old_sign");
}

}  // namespace
