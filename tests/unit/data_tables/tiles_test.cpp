/*
 * Checks how a Tiles object reads its text files and what it answers about them. tiles.txt
 * describes 4096 object codes, mtiles.txt 2560 map tiles, and underneath.txt the underlay lists.
 * Tests write these files into a GameFolder, or use the shared fixture, then call load and look at
 * the arrays or the lookups. load returns true on failure, hence the ASSERT_FALSE around it.
 * Loading again into the same object does not start from scratch: several fields, lists and flags
 * survive, and some tests rely on that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/tiles.h"
#include "tests/unit/data_tables/game_folder.h"

namespace {

const std::string FIXTURE = TESK_TEST_DATA_DIR;

// The table is large: keep it off the stack.
std::unique_ptr<Tiles> fresh_tiles()
{
    return std::make_unique<Tiles>();
}

TEST(TilesTest, FixtureLoadsAsWritten)
{
    auto t = fresh_tiles();
    ASSERT_FALSE(t->load(FIXTURE));
    // Object codes are hexadecimal in the file, while sprites are decimal numbers.
    EXPECT_EQ(t->tiles[0x10].sprite, 160);
    EXPECT_TRUE(t->tiles[0x10].held_overlay);
    EXPECT_TRUE(t->tiles[0x4a1].mirrored);
    EXPECT_EQ(t->tiles[0x21].frame_mode, 'r');
    EXPECT_TRUE(t->tiles[0x20].is_animated());
    EXPECT_FALSE(t->tiles[0xfff].is_animated());  // one frame does not animate
    EXPECT_EQ(t->tiles[0xfff].sprite, 510);
    EXPECT_EQ(t->tiles[0x30].sprite, 511);  // named by no line

    // Every terrain kind is in the fixture.
    struct Terrain {
        int tile;
        bool blocking, water, shore, blocking_shore, is_void, shadow, opaque;
    };
    // The flags are separate answers and not one category: tile 21 is a shore and a blocking
    // shore, yet is_blocking is false for it, and tile 11 blocks without being opaque.
    const Terrain terrain[] = {
        {0, false, false, false, false, true, false, true},
        {1, false, false, false, false, false, false, false},
        {10, true, false, false, false, false, true, true},
        {11, true, false, false, false, false, true, false},
        {20, false, true, false, false, false, false, false},
        {21, false, false, true, true, false, false, false},
        {22, false, false, true, false, false, false, false},
    };
    for (const Terrain& x : terrain) {
        SCOPED_TRACE(x.tile);
        // is_known_tile takes an unsigned number, unlike the other lookups, so the cast is written
        // out.
        EXPECT_TRUE(t->is_known_tile(static_cast<unsigned>(x.tile)));
        EXPECT_EQ(t->is_blocking(x.tile), x.blocking);
        EXPECT_EQ(t->is_water(x.tile), x.water);
        EXPECT_EQ(t->is_shore(x.tile), x.shore);
        EXPECT_EQ(t->is_blocking_shore(x.tile), x.blocking_shore);
        EXPECT_EQ(t->is_void(x.tile), x.is_void);
        EXPECT_EQ(t->has_shadow(x.tile), x.shadow);
        EXPECT_EQ(t->is_opaque(x.tile), x.opaque);
    }
    EXPECT_EQ(t->get_desc(10), "stone wall");
    EXPECT_EQ(t->get_desc_details(10), "A wall of grey stone.");
    EXPECT_EQ(t->get_desc_details(1), "");
    // Tile 4 lies inside the table but has no line; 2559 is the last index of the 2560 tiles.
    EXPECT_FALSE(t->is_known_tile(4));
    EXPECT_TRUE(t->is_known_tile(2559));
    // Without a negative height in the files, marked terrain is decided by a fixed list of tiles
    // that holds 60 but not 61.
    EXPECT_FALSE(t->negative_heights);
    EXPECT_TRUE(t->is_marked_terrain(60));
    EXPECT_FALSE(t->is_marked_terrain(61));
    // The full list holds the tiles of the two lists below as well, in file order.
    EXPECT_EQ(t->underlay_tiles, (std::vector<std::int32_t>{21, 22, 23, 24, 25}));
    EXPECT_EQ(t->under_46_tiles, (std::vector<std::int32_t>{23}));
    EXPECT_EQ(t->under_32_tiles, (std::vector<std::int32_t>{24, 25}));
}

TEST(TilesTest, ObjectCodeLines)
{
    GameFolder g;
    g.write("mtiles.txt", "");
    // The first two codes lie outside 0 to fff and are dropped. Code b has its seven fields,
    // though most are empty, and ends in a carriage return. The first line for c has extra
    // columns, and the last line has an empty code, which reads as 0.
    g.write("tiles.txt",
            "# code\tlabel\tsprite\tframes\tmode\theld\tmirrored\n"
            "1000\ttoo big\t1\t1\tx\t1\t1\n"
            "ffffffff\tminus one\t2\t1\tx\t1\t1\n"
            "fff\tlast\t3\t4\tr\t1\t0\n"
            "\n"
            "a\tshort\t5\t2\n"
            "b\t\t6\t\t\t\t\r\n"
            "c\tlabel\t7\t3\tq\t2\t-1\textra\tcolumns\n"
            "c\tagain\t8\t3\tq\t0\t0\n"
            "\tcode zero\t9\t0\t\t0\t0\n");
    auto t = fresh_tiles();
    ASSERT_FALSE(t->load(g.path()));
    // Sprite 3 and not 2: the line for ffffffff was not cut down to fff in the end.
    EXPECT_EQ(t->tiles[0xfff].sprite, 3);
    EXPECT_EQ(t->tiles[0xfff].frames, 4);
    EXPECT_EQ(t->tiles[0xfff].frame_mode, 'r');
    EXPECT_TRUE(t->tiles[0xfff].held_overlay);
    EXPECT_EQ(t->tiles[0xa].sprite, 511);  // four fields: not a definition
    EXPECT_EQ(t->tiles[0xb].sprite, 6);
    // An empty mode column gives the zero character, not a default letter.
    EXPECT_EQ(t->tiles[0xb].frame_mode, 0);
    EXPECT_EQ(t->tiles[0xc].sprite, 8);  // the later line wins
    // The second line for c replaces the flags too: the first one had a held value of 2.
    EXPECT_FALSE(t->tiles[0xc].held_overlay);
    EXPECT_EQ(t->tiles[0].sprite, 9);
    // Nothing wrapped around into the small codes.
    EXPECT_EQ(t->tiles[1].sprite, 511);
    EXPECT_EQ(t->tiles[2].sprite, 511);
    EXPECT_EQ(t->tiles[0xfff].sprite, 3);
}

TEST(TilesTest, FrameCountsThatDoNotAnimate)
{
    // An animation needs at least two frames, so zero and negative counts from a file count as
    // still pictures.
    for (int frames : {-5, 0, 1}) {
        TileInfo info;
        info.frames = frames;
        EXPECT_FALSE(info.is_animated()) << frames;
    }
    TileInfo two;
    two.frames = 2;
    EXPECT_TRUE(two.is_animated());
}

TEST(TilesTest, MapTileLines)
{
    GameFolder g;
    // Fields are separated by blanks and tile numbers are decimal. Lines for 2560, -1 and x name
    // no tile in 0 to 2559 and are skipped. Underscores stand for spaces in the two texts, and
    // words after the details are ignored.
    g.write("mtiles.txt",
            "# tile picture kind opaque height description details\n"
            "12 5 1 0 0 stone_wall\n"
            "2560 1 1 1 1 beyond\n"
            "-1 1 1 1 1 negative\n"
            "2559 7 2 1 3 last_one some_details extra words\n"
            "x 1 1 1 1 not_a_number\n"
            "\n"
            "30 8 -1 0 0\n"
            "31 9 0\r\n"
            "40 4 0 0 1 a_b\n"
            "40 6 zz 1 1 changed\n");
    auto t = fresh_tiles();
    ASSERT_FALSE(t->load(g.path()));
    EXPECT_EQ(t->map_tiles[12].picture, 5);
    EXPECT_TRUE(t->is_blocking(12));
    EXPECT_FALSE(t->is_opaque(12));
    // Kind 1 alone casts no shadow: this blocking tile has height 0.
    EXPECT_FALSE(t->has_shadow(12));
    EXPECT_EQ(t->get_desc(12), "stone wall");
    EXPECT_EQ(t->get_desc_details(12), "");
    EXPECT_TRUE(t->is_known_tile(2559));
    EXPECT_EQ(t->get_desc_details(2559), "some details");
    // Kind 2 is water.
    EXPECT_TRUE(t->is_water(2559));
    EXPECT_FALSE(t->is_known_tile(2560));
    // Kind -1 is an ordinary shore that does not block.
    EXPECT_TRUE(t->is_shore(30));
    EXPECT_FALSE(t->is_blocking_shore(30));
    EXPECT_EQ(t->get_desc(30), "");
    // A field that does not read ends the line; what follows keeps its value.
    EXPECT_EQ(t->map_tiles[31].picture, 9);
    EXPECT_EQ(t->map_tiles[31].kind, 0);
    EXPECT_EQ(t->map_tiles[40].picture, 6);
    EXPECT_EQ(t->map_tiles[40].height, 1);
    // Reading the second line stopped at "zz", after the picture had become 6. The description is
    // therefore still the one from the first line and not "changed".
    EXPECT_EQ(t->get_desc(40), "a b");
    EXPECT_FALSE(t->is_known_tile(41));
}

TEST(TilesTest, ReloadResetsPicturesAndKeepsTheRest)
{
    GameFolder g;
    g.write("tiles.txt", "5\tfive\t50\t3\tr\t1\t1\n");
    g.write("mtiles.txt", "7 70 1 1 2 wall\n");
    auto t = fresh_tiles();
    ASSERT_FALSE(t->load(g.path()));
    // Both files are now present but empty, so whatever is still set afterwards was left over from
    // the first load.
    g.write("tiles.txt", "");
    g.write("mtiles.txt", "");
    ASSERT_FALSE(t->load(g.path()));
    // The sprite returns to its default of 511, while the frame count and the flags of code 5
    // stay.
    EXPECT_EQ(t->tiles[5].sprite, 511);
    EXPECT_EQ(t->tiles[5].frames, 3);
    EXPECT_TRUE(t->tiles[5].mirrored);
    // Tile 7 stops being known although its kind is still stored, so the kind alone does not tell
    // whether a tile is defined.
    EXPECT_FALSE(t->is_known_tile(7));
    EXPECT_EQ(t->map_tiles[7].kind, 1);

    // Missing files.
    g.remove_file("tiles.txt");
    // tiles.txt may be absent without load failing; a missing mtiles.txt makes it fail.
    EXPECT_FALSE(t->load(g.path()));
    g.remove_file("mtiles.txt");
    EXPECT_TRUE(t->load(g.path()));
}

TEST(TilesTest, MarkedTerrain)
{
    GameFolder g;
    g.write("mtiles.txt", "60 1 0 0 5 flat\n61 1 0 0 2 hill\n62 1 0 0 0 plain\n");
    auto t = fresh_tiles();
    ASSERT_FALSE(t->load(g.path()));
    // No negative height anywhere: the fixed list decides, heights do not.
    const std::pair<int, bool> fixed[] = {{60, true}, {61, false}, {62, true}, {252, true},
                                          {253, false}, {-1, false}, {65535, false}};
    for (const auto& c : fixed)
        EXPECT_EQ(t->is_marked_terrain(c.first), c.second) << c.first;

    g.write("mtiles.txt", "60 1 0 0 5 flat\n61 1 0 0 -2 pit\n63 1 0 0 -1 hole\n");
    ASSERT_FALSE(t->load(g.path()));
    EXPECT_TRUE(t->negative_heights);
    // One negative height switches the rule: a defined tile is now marked when its own height is
    // below zero. Tile 60 loses its mark and 61 gains one. Undefined tiles still go by the list,
    // which has 62 but not 64.
    const std::pair<int, bool> heights[] = {{60, false}, {61, true}, {63, true},
                                            {62, true},  // no longer defined: the list again
                                            {64, false}};
    for (const auto& c : heights)
        EXPECT_EQ(t->is_marked_terrain(c.first), c.second) << c.first;

    // Once seen, negative heights stay switched on.
    g.write("mtiles.txt", "60 1 0 0 5 flat\n");
    ASSERT_FALSE(t->load(g.path()));
    EXPECT_TRUE(t->negative_heights);
    // Tile 60 is on the fixed list, but it is defined with height 5 and the height rule is still
    // in force.
    EXPECT_FALSE(t->is_marked_terrain(60));
}

TEST(TilesTest, Underneath)
{
    struct Case {
        const char* text;
        std::vector<std::int32_t> all, under46, under32;
    };
    // Tiles from the first three lines go into the full list, those of line two also into
    // under_46_tiles and those of line three into under_32_tiles. Zeros, empty pieces and text are
    // dropped, and duplicates stay. A blank line still counts: in the second case 2 is on line
    // three, and 3 on line four is ignored.
    const Case cases[] = {
        {"5,7\n9\n11,0\n", {5, 7, 9, 11}, {9}, {11}},
        {"1,x,1\n\n2\n3\n", {1, 1, 2}, {}, {2}},
        {"", {}, {}, {}},
        {",,\n4,,4\n", {4, 4}, {4, 4}, {}},
    };
    for (const Case& c : cases) {
        GameFolder g;
        g.write("mtiles.txt", "");
        g.write("underneath.txt", c.text);
        auto t = fresh_tiles();
        ASSERT_FALSE(t->load(g.path()));
        EXPECT_EQ(t->underlay_tiles, c.all) << c.text;
        EXPECT_EQ(t->under_46_tiles, c.under46) << c.text;
        EXPECT_EQ(t->under_32_tiles, c.under32) << c.text;
    }
    // A missing file keeps the lists.
    GameFolder g;
    g.write("mtiles.txt", "");
    g.write("underneath.txt", "8\n");
    auto t = fresh_tiles();
    ASSERT_FALSE(t->load(g.path()));
    // Only the file disappears; the same object is loaded again, so the list can only come from
    // the first load.
    g.remove_file("underneath.txt");
    ASSERT_FALSE(t->load(g.path()));
    EXPECT_EQ(t->underlay_tiles, (std::vector<std::int32_t>{8}));
}

TEST(TilesTest, CopyTileInfo)
{
    auto t = fresh_tiles();
    // The two entries differ in all five fields, so the checks below show which ones are copied.
    t->tiles[10] = TileInfo{42, 4, 'r', true, true};
    t->tiles[20] = TileInfo{7, 0, 0, false, false};
    // The first argument is the source, the second the target. Sprite, frame count and mode are
    // copied; the held and mirrored flags of the target stay as they were.
    t->copy_tile_info(10, 20);
    EXPECT_EQ(t->tiles[20].sprite, 42);
    EXPECT_EQ(t->tiles[20].frames, 4);
    EXPECT_EQ(t->tiles[20].frame_mode, 'r');
    EXPECT_FALSE(t->tiles[20].held_overlay);
    EXPECT_FALSE(t->tiles[20].mirrored);

    // A snapshot of the whole table, since a bad index could also change an entry that neither
    // argument names.
    auto before = t->tiles;
    // A bad index on either side must make the call do nothing; 4096 is the first code past the
    // end.
    for (auto pair : {std::pair<int, int>{10, 4096}, {4096, 10}, {-1, 10}, {10, -1}, {10, 65535}})
        t->copy_tile_info(pair.first, pair.second);
    for (std::size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(t->tiles[i].sprite, before[i].sprite) << i;
}

// Every lookup answers its fixed value for -1, the table size and 65535.
TEST(TilesTest, LookupsOutsideTheTables)
{
    auto t = fresh_tiles();
    ASSERT_FALSE(t->load(FIXTURE));
    auto s = [](auto v) { return std::to_string(v); };
    struct Case {
        const char* what;
        int size;
        std::function<std::string(int)> call;
        std::string fallback;
    };
    // The sizes differ because map tiles and object codes live in separate tables. get_map_tile
    // and get_tile return a whole entry, so one or two of its fields stand for the fallback:
    // picture -1, and sprite 511 without animation.
    const Case cases[] = {
        {"is_blocking", 2560, [&](int n) { return s(t->is_blocking(n)); }, "0"},
        {"is_water", 2560, [&](int n) { return s(t->is_water(n)); }, "0"},
        {"is_shore", 2560, [&](int n) { return s(t->is_shore(n)); }, "0"},
        {"is_blocking_shore", 2560, [&](int n) { return s(t->is_blocking_shore(n)); }, "0"},
        {"is_void", 2560, [&](int n) { return s(t->is_void(n)); }, "0"},
        {"has_shadow", 2560, [&](int n) { return s(t->has_shadow(n)); }, "0"},
        {"is_opaque", 2560, [&](int n) { return s(t->is_opaque(n)); }, "0"},
        {"get_desc", 2560, [&](int n) { return t->get_desc(n); }, ""},
        {"get_desc_details", 2560, [&](int n) { return t->get_desc_details(n); }, ""},
        {"is_known_tile", 2560, [&](int n) { return s(t->is_known_tile(static_cast<unsigned>(n))); }, "0"},
        {"is_marked_terrain", 2560, [&](int n) { return s(t->is_marked_terrain(n)); }, "0"},
        {"get_map_tile", 2560, [&](int n) { return s(t->get_map_tile(n).picture); }, "-1"},
        {"get_tile sprite", 4096, [&](int n) { return s(t->get_tile(n).sprite); }, "511"},
        {"get_tile animated", 4096, [&](int n) { return s(t->get_tile(n).is_animated()); }, "0"},
    };
    for (const Case& c : cases) {
        for (int n : {-1, c.size, 65535})
            EXPECT_EQ(c.call(n), c.fallback) << c.what << "(" << n << ")";
    }
}

}  // namespace
