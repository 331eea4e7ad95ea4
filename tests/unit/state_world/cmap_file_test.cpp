/*
 * Checks the level file format in both directions: what encode writes, what load_bytes accepts,
 * and how save_map and load use the level folder. A file holds a header, a name line, a run-coded
 * tile stream, then optional lines for objects, regions and overrides; an older-looking key=value
 * header is read as well. Most cases compare exact bytes, so a change in the coding shows up at
 * once. Damaged tile streams and lines are repaired or skipped, while a bad size fails the whole
 * load and leaves the level as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/crc.h"
#include "state/cmap.h"
#include "tests/support/file_text.h"
#include "tests/support/world_fixture.h"

namespace {

// Builds the string byte by byte, so values such as 0 and 255 can sit in the middle, where a zero
// in a C string literal would end the text.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

class LevelFileTest : public ::testing::Test {
protected:
    // The tile table must be in place first, because loading replaces tiles it does not know with
    // floor.
    void SetUp() override { load_test_tiles(); }

    // A level of the given size whose cells are `cells` row by row.
    void fill(int w, int h, const std::vector<unsigned>& cells) {
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_EQ(map.set_size(w, h, false), 0);
        // Cells are numbered row by row: in a level 3 wide, i = 4 is cell (1, 1).
        for (int i = 0; i < w * h; ++i) ASSERT_EQ(map.set_tile(i % w, i / w, cells[i]), 0);
        map.build_layers();
    }

    // Reads the grid back in the same row order that fill uses, so the two lists compare directly.
    std::vector<unsigned> cells_of(const CMap& m) {
        std::vector<unsigned> out;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) out.push_back(m.get_tile(x, y));
        return out;
    }

    CMap map;
};

const std::string HEADER_3x2 = "3 2 1 1 0 0 0 0 0 0\nlevel_2\n";

// A run is the tile, the marker 9 and the full length including the tile already written: four
// cells of 50 become 50, 9, 4. Tiles above 255 take two bytes, high byte first, so 300 is 1, 44 (1
// * 256 + 44). A run of two is spelled out in the middle but coded as a run at the end of the
// stream.
TEST_F(LevelFileTest, TileStreamIsCodedInRuns) {
    struct Case {
        const char* what;
        int w, h;
        std::vector<unsigned> cells;
        std::string stream;
    } cases[] = {
        {"two-byte tile and a run at the end", 3, 2, {50, 50, 50, 50, 300, 300},
         bytes({50, 9, 4, 1, 44, 9, 2})},
        {"run of two in the middle", 3, 2, {50, 46, 46, 50, 50, 50}, bytes({50, 46, 46, 50, 9, 3})},
        {"run of two at the end", 3, 1, {50, 46, 46}, bytes({50, 46, 9, 2})},
        {"single cells", 3, 1, {50, 46, 300}, bytes({50, 46, 1, 44})},
        {"one cell", 1, 1, {46}, bytes({46})},
        {"two-byte run of two in the middle", 3, 1, {300, 300, 50}, bytes({1, 44, 1, 44, 50})},
    };
    for (const auto& c : cases) {
        fill(c.w, c.h, c.cells);
        map.level = 2;
        map.name = "level_2";
        // The ten header numbers are width, height, type, music, vis, exitlvl and the north,
        // south, east and west borders.
        std::string header = std::to_string(c.w) + " " + std::to_string(c.h) +
                             " 1 1 0 0 0 0 0 0\nlevel_2\n";
        EXPECT_EQ(map.encode(), header + c.stream + "\n") << c.what;

        CMap back;
        ASSERT_EQ(back.load_bytes(map.encode(), 0), 0) << c.what;
        EXPECT_EQ(cells_of(back), c.cells) << c.what;
        // Encoding the loaded level again must give the same bytes, or loading and saving would
        // slowly change a file.
        EXPECT_EQ(back.encode(), map.encode()) << c.what;
    }
}

TEST_F(LevelFileTest, TilesTheCodingCannotCarryAreWrittenAsGround) {
    // The level in memory keeps what the server set; only the file falls back.
    fill(4, 1, {2400, 32, 5, 50});
    map.name = "level_2";
    EXPECT_EQ(map.get_tile(0, 0), 2400u);
    EXPECT_EQ(map.get_tile(2, 0), 5u);
    // 2400 has the high byte 9, which would read as a run marker, and a lone 5 would read as the
    // first half of a two-byte tile. Both become 32, which joins the real 32 into one run of
    // three.
    EXPECT_EQ(map.encode(), "4 1 1 1 0 0 0 0 0 0\nlevel_2\n" + bytes({32, 9, 3, 50}) + "\n");
}

TEST_F(LevelFileTest, LongRunsAreSplitAt255) {
    std::vector<std::string> rows(3, std::string(100, 'g'));
    draw_level(map, rows);
    map.name = "field";
    const std::string encoded = map.encode();
    // The length is a single byte, so 300 equal cells are split as 255 + 45, and the tile is
    // repeated before the second run.
    EXPECT_EQ(encoded, "100 3 1 1 0 0 0 0 0 0\nfield\n" + bytes({50, 9, 255, 50, 9, 45}) + "\n");
    CMap back;
    ASSERT_EQ(back.load_bytes(encoded, 0), 0);
    EXPECT_EQ(back.get_tile(99, 2), 50u);
    EXPECT_EQ(back.encode(), encoded);
}

TEST_F(LevelFileTest, WholeLevelReadsBackByteForByte) {
    draw_level(map, {"##########", "#..gg..~~#", "#..rr.,,.#", "##########"});
    map.level = 12;
    map.name = "Old Mill";
    map.type = MAPTYPE_WRAPPING;
    map.music = 4;
    map.vis = 2;
    map.exitlvl = 3;
    map.border_north = 12;
    map.border_south = 100;
    map.border_east = 0;
    map.border_west = 12;
    // Eleven objects are one more than a line of the file holds; the last, with code 0x10a, goes
    // to (0, 2).
    for (int i = 0; i < 11; ++i) map.objects.push_back(MapObject{Item(0x100 + i), i % 10, 1 + i / 10});
    map.objects[3].item.extra1 = 5;
    map.objects[4].item.text = "old_sign";
    map.set_region(1, 1, 4, 2, 2);
    // Clipped on entry: x from -3 to 0 becomes column 0 alone, and the file says r7=0,0,0,3.
    map.set_region(-3, 0, 0, 3, 7);
    map.set_override(3, 1, 46);
    map.set_override(4, 2, 50);
    map.build_layers();

    // Object entries are the code in hex, then x and y, closed by a colon. extra1 follows the code
    // after one dot, as in 103.5; with no extra1 the text follows two dots, as in 104..old_sign.
    // Regions and overrides are decimal.
    const std::string expected =
        "10 4 0 4 2 3 12 100 0 12\n"
        "Old Mill\n" +
        bytes({12, 9, 11, 32, 32, 50, 50, 32, 32, 100, 100, 12, 12, 32, 32, 1, 44, 1, 44, 32, 102,
               102, 32, 12, 9, 11}) +
        "\n"
        "100 0 1:101 1 1:102 2 1:103.5 3 1:104..old_sign 4 1:105 5 1:106 6 1:107 7 1:"
        "108 8 1:109 9 1\n"
        "10a 0 2:\n"
        "r2=1,1,4,2\n"
        "r7=0,0,0,3\n"
        "p3,1,46p4,2,50\n";
    EXPECT_EQ(map.encode(), expected);

    CMap back;
    ASSERT_EQ(back.load_bytes(expected, 0x1234), 0);
    EXPECT_EQ(back.encode(), expected);
    // The CRC is the number handed in by the caller, not one worked out from the bytes.
    EXPECT_EQ(back.file_crc, 0x1234u);
    EXPECT_EQ(back.name, "Old Mill");
    EXPECT_EQ(back.type, MAPTYPE_WRAPPING);
    EXPECT_EQ(back.music, 4);
    EXPECT_EQ(back.vis, 2);
    EXPECT_EQ(back.exitlvl, 3);
    EXPECT_EQ(back.border_south, 100);
    ASSERT_EQ(back.objects.size(), 11u);
    EXPECT_EQ(back.objects[4].item.text, "old_sign");
    EXPECT_EQ(back.objects[10].x, 0);
    EXPECT_EQ(back.objects[10].y, 2);
    EXPECT_EQ(back.get_region(2, 2), 2);
    EXPECT_EQ(back.get_region(0, 3), 7);
    EXPECT_EQ(back.get_under_tile(3, 1), 46);
    // region0_box holds the smallest and then the largest x and y of region 0. Region 7 fills
    // column 0, so x starts at 1.
    EXPECT_EQ(back.region0_box[0], 1);
    EXPECT_EQ(back.region0_box[1], 0);
    EXPECT_EQ(back.region0_box[2], 9);
    EXPECT_EQ(back.region0_box[3], 3);
}

// Without a music line the music comes out as 0 for type 0 and 1 for type 1. A name line without
// "=" gives an empty name instead of failing the load.
TEST_F(LevelFileTest, KeyFormHeader) {
    struct Case {
        const char* what;
        std::string header;
        int type, music, vis, exitlvl;
        const char* name;
    } cases[] = {
        {"with music", "x=2\ny=1\ntype=0\nmusic=5\nvis=3\nname=Cave\nexitlvl=9\n", 0, 5, 3, 9,
         "Cave"},
        {"without music", "x=2\ny=1\ntype=0\nvis=3\nname=Cave\nexitlvl=9\n", 0, 0, 3, 9, "Cave"},
        {"short name line", "x=2\ny=1\ntype=1\nvis=1\nname\nexitlvl=2\n", 1, 1, 1, 2, ""},
    };
    for (const auto& c : cases) {
        CMap m;
        // Key form: bytes per cell (a second byte after 1..8), a line end per row.
        ASSERT_EQ(m.load_bytes(c.header + bytes({1, 44, 46, 10}), 0), 0) << c.what;
        EXPECT_EQ(m.width, 2) << c.what;
        EXPECT_EQ(m.type, c.type) << c.what;
        EXPECT_EQ(m.music, c.music) << c.what;
        EXPECT_EQ(m.vis, c.vis) << c.what;
        EXPECT_EQ(m.exitlvl, c.exitlvl) << c.what;
        EXPECT_EQ(m.name, c.name) << c.what;
        EXPECT_EQ(m.get_tile(0, 0), 300u) << c.what;
        EXPECT_EQ(m.get_tile(1, 0), 46u) << c.what;
        // The key form has no border fields, so the borders must end up 0.
        EXPECT_EQ(m.border_north, 0) << c.what;
    }
}

TEST_F(LevelFileTest, KeyFormKeepsTilesAsReadButNotTheRunMarker) {
    CMap m;
    // 777 is no known tile but the key form keeps it; 9 could never be saved.
    ASSERT_EQ(m.load_bytes("x=3\ny=1\ntype=1\nvis=0\nname=a\nexitlvl=0\n" + bytes({3, 9, 9, 46, 10}), 0),
              0);
    // 3 and 9 form one tile, 3 * 256 + 9 = 777, so that 9 is no marker. The next 9 stands alone as
    // a tile and becomes floor, 32.
    EXPECT_EQ(m.get_tile(0, 0), 777u);
    EXPECT_EQ(m.get_tile(1, 0), 32u);
    EXPECT_EQ(m.get_tile(2, 0), 46u);
}

// A run adds its length minus one, since the tile before it is already placed: lengths 0 and 1 add
// nothing, and 9, 3 at the very start adds two cells of 0. The run copies the stored cell, so
// after unknown tile 77 it repeats 32. Missing cells are filled with 32, and extra ones are
// dropped.
TEST_F(LevelFileTest, NumericStreamOddities) {
    struct Case {
        const char* what;
        std::string stream;
        std::vector<unsigned> cells;
    } cases[] = {
        {"unknown tile becomes floor", bytes({77, 50, 50, 50}), {32, 50, 50, 50}},
        {"run repeats the stored floor", bytes({77, 9, 4}), {32, 32, 32, 32}},
        {"run before the first tile repeats 0", bytes({9, 3, 50}), {0, 0, 50, 32}},
        {"run of 0 and 1 add nothing", bytes({50, 9, 0, 46, 9, 1, 1, 44, 1, 44}), {50, 46, 300, 300}},
        {"run past the end stops", bytes({50, 9, 200}), {50, 50, 50, 50}},
        {"short stream is padded with floor", bytes({50, 46}), {50, 46, 32, 32}},
        {"stream cut inside a two-byte tile", bytes({50, 1}), {50, 32, 32, 32}},
        {"stream cut after a run marker", bytes({46, 9}), {46, 32, 32, 32}},
        {"two-byte tile beyond the table", bytes({8, 255, 50, 50, 50}), {32, 50, 50, 50}},
    };
    for (const auto& c : cases) {
        CMap m;
        ASSERT_EQ(m.load_bytes("2 2 1 1 0 0 0 0 0 0\nx\n" + c.stream, 0), 0) << c.what;
        EXPECT_EQ(cells_of(m), c.cells) << c.what;
    }
}

// A bad entry is dropped by itself and the rest of its line is still read. Here that leaves
// objects 101, 102, 104 and 105, regions 2 and 5, and the overrides at (1, 1) and (2, 0).
TEST_F(LevelFileTest, ObjectRegionAndOverrideLines) {
    const std::string head = "4 3 1 1 0 0 0 0 0 0\nyard\n" + bytes({50, 9, 12}) + "\n";
    CMap m;
    ASSERT_EQ(m.load_bytes(head +
                               "101 1 1:\n"
                               "junk:102 2 2:103 x 3::104 3 0\n"
                               "  105 0 0  \n"
                               "r0=0,0,3,2\n"
                               "r2=-3,0,1,1\n"
                               "r3=9,9,12,12\n"
                               "rubbish\n"
                               "r4=2,2\n"
                               "r5=3,2,3,2\n"
                               "p1,1,46p9,9,46pjunkp2,0,50p0,0,-5p3,2,2560p1,2,65582\n",
                           0),
              0);
    ASSERT_EQ(m.objects.size(), 4u);
    EXPECT_EQ(m.objects[0].item.code, 0x101u);
    EXPECT_EQ(m.objects[1].item.code, 0x102u);
    EXPECT_EQ(m.objects[2].item.code, 0x104u);
    EXPECT_EQ(m.objects[3].item.code, 0x105u);
    EXPECT_EQ(m.objects[3].x, 0);

    ASSERT_EQ(m.regions.size(), 2u);
    EXPECT_EQ(m.regions[0].id, 2);
    // Region 2 was given with x from -3 and is clipped to 0. Region 0 from the file is not stored,
    // as unpainted cells already have that number.
    EXPECT_EQ(m.regions[0].x1, 0);
    EXPECT_EQ(m.get_region(1, 1), 2);
    EXPECT_EQ(m.get_region(3, 2), 5);
    EXPECT_EQ(m.get_region(2, 1), 0);
    EXPECT_EQ(m.region0_box[0], 0);
    EXPECT_EQ(m.region0_box[1], 0);
    EXPECT_EQ(m.region0_box[2], 3);
    EXPECT_EQ(m.region0_box[3], 2);

    ASSERT_EQ(m.overrides.size(), 2u);
    EXPECT_EQ(m.overrides[1].x, 2);
    EXPECT_EQ(m.get_under_tile(1, 1), 46);
    EXPECT_EQ(m.get_under_tile(2, 0), 50);
}

TEST_F(LevelFileTest, LevelWithoutRegionsHasRegionZeroEverywhere) {
    CMap m;
    ASSERT_EQ(m.load_bytes("5 4 1 1 0 0 0 0 0 0\nx\n" + bytes({50, 9, 20}) + "\n", 0), 0);
    EXPECT_EQ(m.region0_box[0], 0);
    EXPECT_EQ(m.region0_box[1], 0);
    EXPECT_EQ(m.region0_box[2], 4);
    EXPECT_EQ(m.region0_box[3], 3);

    ASSERT_EQ(m.load_bytes("1 1 1 1 0 0 0 0 0 0\nx\n" + bytes({50}) + "\nr4=0,0,0,0\n", 0), 0);
    // With the single cell in region 4 no cell is left for region 0, so the box is empty: its
    // minimum 9999 lies above its maximum -1.
    EXPECT_EQ(m.region0_box[0], 9999);
    EXPECT_EQ(m.region0_box[2], -1);
}

TEST_F(LevelFileTest, LaterRegionsWinWhereRegionsOverlap) {
    const std::string head = "4 3 1 1 0 0 0 0 0 0\nyard\n" + bytes({50, 9, 12}) + "\n";
    CMap m;
    ASSERT_EQ(m.load_bytes(head + "r1=0,0,3,2\nr2=1,0,2,2\nr3=2,1,9,1\nr1=0,2,0,2\n", 0), 0);
    // Painted in file order: cell (2, 1) gets 1, then 2, then 3. The second r1 line repaints (0,
    // 2) and is kept as a fourth entry, though its number repeats.
    const int expected[3][4] = {{1, 2, 2, 1}, {1, 2, 3, 3}, {1, 2, 2, 1}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(m.get_region(x, y), expected[y][x]) << x << "," << y;
    EXPECT_EQ(m.regions.size(), 4u);
    EXPECT_EQ(m.region0_box[2], -1);

    // Regions set one by one paint the same.
    CMap direct;
    // Loads just the header and tiles, so the regions come from set_region alone. Its x2 of 9 is
    // clipped like the one in the file.
    ASSERT_EQ(direct.load_bytes(head, 0), 0);
    direct.set_region(0, 0, 3, 2, 1);
    direct.set_region(1, 0, 2, 2, 2);
    direct.set_region(2, 1, 9, 1, 3);
    direct.set_region(0, 2, 0, 2, 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(direct.get_region(x, y), expected[y][x]) << x << "," << y;
}

// 4294967298 is 2 to the power 32 plus 2, so a size cut to 32 bits would pass as 2. The widest
// side allowed is 250, which makes 251 fail.
TEST_F(LevelFileTest, BadFilesFailAndKeepTheLevel) {
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"empty file", ""},
        {"empty first line", "\n3 2 1 1 0 0 0 0 0 0\n"},
        {"zero size", "0 5 1 1 0 0 0 0 0 0\nx\n"},
        {"too wide", "251 5 1 1 0 0 0 0 0 0\nx\n"},
        {"negative", "-3 -3 1 1 0 0 0 0 0 0\nx\n"},
        {"garbage", bytes({0xff, 0x00, 0x9c, 0x12}) + "\n\n"},
        {"key form without a size", "xylophone\n"},
        {"key form too tall", "x=5\ny=900\n"},
        // Sizes beyond 32 bits are too large, not their low bits.
        {"width beyond 32 bits", "4294967298 5 1 1 0 0 0 0 0 0\nx\n"},
        {"key form height beyond 32 bits", "x=5\ny=4294967298\n"},
    };
    for (const auto& c : cases) {
        CMap m;
        fill(3, 1, {50, 46, 300});
        ASSERT_EQ(m.load_bytes(map.encode(), 77), 0);
        // Renamed after loading, so "kept" can only survive if the failed load leaves the name
        // alone. The CRC must likewise stay 77 and not become 99.
        m.name = "kept";
        EXPECT_EQ(m.load_bytes(c.file, 99), 1) << c.what;
        EXPECT_EQ(m.width, 3) << c.what;
        EXPECT_EQ(m.height, 1) << c.what;
        EXPECT_EQ(m.name, "kept") << c.what;
        EXPECT_EQ(m.type, 1) << c.what;
        EXPECT_EQ(m.get_tile(2, 0), 300u) << c.what;
        EXPECT_EQ(m.file_crc, 77u) << c.what;
    }
}

TEST_F(LevelFileTest, HeaderOnlyFileGivesAFloorLevel) {
    CMap m;
    // The name line has no line end and no tiles follow; the six cells are then filled with floor.
    ASSERT_EQ(m.load_bytes("3 2 1 6 1 0 0 0 0 0\nbare", 0), 0);
    EXPECT_EQ(m.name, "bare");
    EXPECT_EQ(m.music, 6);
    EXPECT_EQ(cells_of(m), (std::vector<unsigned>(6, 32)));
    EXPECT_TRUE(m.objects.empty());

    // A header that stops after the size gives a plain level with music 1.
    ASSERT_EQ(m.load_bytes("2 1\nshort\n" + bytes({46, 46}), 0), 0);
    EXPECT_EQ(m.type, MAPTYPE_PLAIN);
    EXPECT_EQ(m.music, 1);
    EXPECT_EQ(m.border_west, 0);
    EXPECT_EQ(m.name, "short");
}

TEST_F(LevelFileTest, SaveAndLoadThroughTheLevelFolder) {
    // The level paths are relative, so the temporary folder has to be in place before cmaps is
    // created.
    InTempFolder folder;
    std::filesystem::create_directory("cmaps");
    fill(3, 2, {50, 50, 50, 50, 300, 300});
    map.level = 7;
    // save_map corrects the level in memory as well as the file: type -1 becomes 1 and vis -1
    // becomes 0. A level without a name is called after its number.
    map.type = -1;
    map.vis = -1;
    ASSERT_EQ(map.save_map(), 0);
    EXPECT_EQ(map.name, "level_7");
    EXPECT_EQ(map.type, 1);
    EXPECT_EQ(map.vis, 0);
    // The number in the file name is padded to three digits, so level 7 is lvl007.map.
    const std::string written = slurp("cmaps/lvl007.map");
    EXPECT_EQ(written, "3 2 1 1 0 0 0 0 0 0\nlevel_7\n" + bytes({50, 9, 4, 1, 44, 9, 2}) + "\n");
    EXPECT_EQ(map.file_crc, file_crc("cmaps/lvl007.map"));

    CMap back;
    EXPECT_EQ(back.load(7), 0);
    EXPECT_EQ(back.level, 7);
    EXPECT_EQ(back.file_crc, map.file_crc);
    EXPECT_EQ(back.get_tile(2, 1), 300u);

    EXPECT_EQ(back.load(8), 1);
    // A failed load still changes the level number to 8, while the size and tiles remain those of
    // level 7. Callers must check the result before trusting level.
    EXPECT_EQ(back.level, 8);
    EXPECT_EQ(back.width, 3);

    // A level folder that cannot be written keeps the old CRC.
    map.level = 1000;
    map.name = "elsewhere";
    // Removing the folder makes the write fail. file_crc then has to keep describing the last file
    // that was really saved.
    std::filesystem::remove_all("cmaps");
    const auto crc = map.file_crc;
    EXPECT_EQ(map.save_map(), 1);
    EXPECT_EQ(map.file_crc, crc);
}

}  // namespace
