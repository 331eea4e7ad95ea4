// The game look of the tile sheets, drawn from the demo game's data as the
// game folder gets it (the fixture's files followed by the demo's lines),
// checked against the cells the local server's level really uses.
#include <allegro.h>
#include <loadpng.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/item.h"
#include "data/tiles.h"
#include "tools/localserver/level.h"
#include "tools/localserver/login.h"
#include "tools/picgen/game_cells.h"
#include "tools/picgen/game_look.h"
#include "tools/picgen/picgen.h"

namespace fs = std::filesystem;
using picgen::CellLook;
using picgen::Picture;

namespace {

constexpr int CELL = 32, BORDER = 2, PITCH = CELL + BORDER, U = CELL / 16;
constexpr int ROWS = 16, SHEETS = 2, CELLS = 16 * ROWS * SHEETS;

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
    bool operator<(const Rgb& o) const { return r != o.r ? r < o.r : g != o.g ? g < o.g : b < o.b; }
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << '(' << c.r << ", " << c.g << ", " << c.b << ')';
}
Rgb rgb(picgen::Rgb c) { return {c.r, c.g, c.b}; }
constexpr Rgb MASK{255, 0, 255};

class GameLook : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static bool started = false;
        if (!started) {
            ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
            set_color_depth(32);
            _png_screen_gamma = 0.0;
            started = true;
        }
        char pattern[] = "/tmp/picgen_game_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = new fs::path(pattern);
        fs::create_directories(*folder_ / "dat");
        fs::create_directories(*folder_ / "pics");
        // The game folder's data: each fixture file with the demo's lines after it.
        const fs::path fixture = fs::path(TESK_TEST_DATA_DIR) / "dat";
        const fs::path demo = fs::path(TESK_SOURCE_DIR) / "tools/game/demo/dat";
        for (const char* name : {"tiles.txt", "mtiles.txt", "underneath.txt"}) {
            std::string text = read_file(fixture / name);
            if (fs::exists(demo / name)) {
                if (!text.empty() && text.back() != '\n') text += '\n';
                text += read_file(demo / name);
            }
            std::ofstream(*folder_ / "dat" / name, std::ios::binary) << text;
        }
        tiles_ = new Tiles;
        ASSERT_FALSE(tiles_->load(folder_->string() + "/"));

        picgen::GameSet set;
        set.cell = CELL;
        set.border = BORDER;
        set.sheets = SHEETS;
        set.rows_per_sheet = ROWS;
        set.game_dat = (*folder_ / "dat").string();
        ASSERT_TRUE(picgen::write_game_pictures((*folder_ / "pics").string(), set));
        ASSERT_TRUE(picgen::read_cell_looks(set.game_dat, CELLS, looks_));
        for (int i = 0; i < SHEETS; ++i) {
            const std::string name = (*folder_ / "pics" / ("btiles2" + std::to_string(i) + ".png")).string();
            sheets_[i] = load_png(name.c_str(), nullptr);
            ASSERT_NE(sheets_[i], nullptr) << name;
            ASSERT_EQ(sheets_[i]->w, 16 * PITCH);
            ASSERT_EQ(sheets_[i]->h, ROWS * PITCH);
        }
    }
    static void TearDownTestSuite() {
        for (BITMAP*& s : sheets_) {
            if (s) destroy_bitmap(s);
            s = nullptr;
        }
        delete tiles_;
        if (folder_) fs::remove_all(*folder_);
        delete folder_;
        folder_ = nullptr;
    }

    // Pixel (x, y) of sheet cell n, as the client cuts cells from its sheet.
    static Rgb at(int n, int x, int y) {
        BITMAP* s = sheets_[n / (16 * ROWS)];
        const int row = (n % (16 * ROWS)) / 16, col = n % 16;
        const int p = getpixel(s, col * PITCH + x, row * PITCH + y);
        return {getr32(p), getg32(p), getb32(p)};
    }
    static Rgb probe(int n) { return at(n, picgen::PROBE_X * U, picgen::PROBE_Y * U); }
    static std::vector<Rgb> corners(int n) {
        return {at(n, 0, 0), at(n, CELL - 1, 0), at(n, 0, CELL - 1), at(n, CELL - 1, CELL - 1)};
    }

    // The probe colour of cell n drawn at 16 pixels, the small sheets' size.
    static Rgb small_probe(int n) {
        BITMAP* b = create_bitmap_ex(32, 16, 16);
        picgen::draw_game_cell(b, 0, 0, 16, looks_[n]);
        const int p = getpixel(b, picgen::PROBE_X, picgen::PROBE_Y);
        destroy_bitmap(b);
        return {getr32(p), getg32(p), getb32(p)};
    }

    static fs::path* folder_;
    static Tiles* tiles_;
    static std::vector<CellLook> looks_;
    static BITMAP* sheets_[SHEETS];
};

fs::path* GameLook::folder_ = nullptr;
Tiles* GameLook::tiles_ = nullptr;
std::vector<CellLook> GameLook::looks_;
BITMAP* GameLook::sheets_[SHEETS] = {};

TEST_F(GameLook, EveryTerrainOfTheDemoLevelShowsItsPictureAndItsProbeColour) {
    // What each map tile of the level must look like: ground fills its
    // cell, a feature stands on meadow, and a feature drawn over the tile
    // beneath ("dat/underneath.txt") is see-through around.
    enum Fill { GROUND, FEATURE, SEE_THROUGH };
    struct Want {
        Picture picture;
        Fill fill;
    };
    const std::map<unsigned, Want> want = {
        {10, {Picture::WALL, GROUND}},         {11, {Picture::TREE, FEATURE}},
        {12, {Picture::BOULDER, FEATURE}},     {20, {Picture::WATER, GROUND}},
        {22, {Picture::SHORE, GROUND}},        {24, {Picture::FLOWERS, SEE_THROUGH}},
        {25, {Picture::BUSH, SEE_THROUGH}},    {32, {Picture::MEADOW, GROUND}},
        {50, {Picture::GRASS, GROUND}},        {61, {Picture::STONE_FLOOR, GROUND}},
        {300, {Picture::ROAD, GROUND}},
    };
    const DemoLevel level = build_demo_level();
    std::set<unsigned> used;
    for (int y = 0; y < DEMO_SIZE; ++y)
        for (int x = 0; x < DEMO_SIZE; ++x) used.insert(level.map.get_tile(x, y));

    std::set<Rgb> colours;
    for (unsigned t : used) {
        SCOPED_TRACE("map tile " + std::to_string(t));
        const auto w = want.find(t);
        ASSERT_NE(w, want.end()) << "the level uses a tile this test does not know";
        const int n = tiles_->get_map_tile(static_cast<int>(t)).picture;
        ASSERT_GE(n, 0);
        ASSERT_LT(n, CELLS);
        EXPECT_EQ(looks_[n].picture, w->second.picture);
        EXPECT_EQ(looks_[n].see_through, w->second.fill == SEE_THROUGH);
        const Rgb main = rgb(picgen::probe_colour(looks_[n]));
        EXPECT_EQ(probe(n), main);
        EXPECT_EQ(small_probe(n), main);
        colours.insert(main);

        int masked = 0, main_pixels = 0;
        for (int y = 0; y < CELL; ++y)
            for (int x = 0; x < CELL; ++x) {
                masked += at(n, x, y) == MASK;
                main_pixels += at(n, x, y) == main;
            }
        if (w->second.fill == SEE_THROUGH) {
            for (const Rgb& c : corners(n)) EXPECT_EQ(c, MASK);
        } else {
            EXPECT_EQ(masked, 0);
            // Ground is mostly of its main colour: a view of it shows that
            // colour in plenty.
            EXPECT_GT(main_pixels, w->second.fill == GROUND ? CELL * CELL / 2 : CELL * CELL / 5);
        }
        // The spare border pixels stay see-through.
        EXPECT_EQ(at(n, CELL, 0), MASK);
        EXPECT_EQ(at(n, 0, CELL + 1), MASK);
    }
    EXPECT_EQ(colours.size(), used.size()) << "two terrains share a probe colour";
}

TEST_F(GameLook, ObjectsCreaturesAndThePlayerAreFiguresOnTheMask) {
    const DemoLevel level = build_demo_level();
    struct Thing {
        unsigned code;
        Picture picture;
    };
    std::vector<Thing> things = {
        {DEFAULT_APPEARANCE, Picture::PERSON},  // the player's figure
        {DOOR_CODE, Picture::DOOR},
        {0x20, Picture::FLAME},   // torch
        {0x21, Picture::FLAME},   // campfire
        {0x1a2, Picture::SWORD},  // long sword
        {0x16, Picture::MONSTER}, // golem
        {0x4a2, Picture::ANIMAL}, // mule
        {0x11, Picture::PERSON},  // the merchant
        {0x12, Picture::PERSON},  // the banker
        {0x1c2, Picture::ITEM},   // chest
        {0x1c3, Picture::ITEM},   // workbench
        {0x100, Picture::ITEM},   // gold coins of the pack: no line of their own, cell 511
    };
    // Everything the level holds is among them.
    for (const MapObject& o : level.map.objects) {
        bool known = false;
        for (const Thing& t : things) known |= t.code == static_cast<unsigned>(get_base_code(o.item));
        EXPECT_TRUE(known) << std::hex << get_base_code(o.item);
    }
    for (const Creature& c : level.creatures) {
        bool known = false;
        for (const Thing& t : things) known |= t.code == c.code;
        EXPECT_TRUE(known) << std::hex << c.code;
    }
    std::set<int> cells;
    for (const Thing& t : things) {
        const TileInfo& info = tiles_->get_tile(static_cast<int>(t.code));
        for (int f = 0; f < std::max(1, info.frames); ++f) {
            const int n = info.sprite + f;
            SCOPED_TRACE("object " + std::to_string(t.code) + " cell " + std::to_string(n));
            ASSERT_GE(n, 0);
            ASSERT_LT(n, CELLS);
            EXPECT_TRUE(cells.insert(n).second) << "two objects of the level share a cell";
            EXPECT_EQ(looks_[n].picture, t.picture);
            EXPECT_EQ(probe(n), rgb(picgen::probe_colour(looks_[n])));
            EXPECT_EQ(small_probe(n), rgb(picgen::probe_colour(looks_[n])));
            EXPECT_NE(probe(n), MASK);
            for (const Rgb& c : corners(n)) EXPECT_EQ(c, MASK);
        }
    }
}

TEST_F(GameLook, AFigureFacingEastIsTheMirrorOfItsWestwardOne) {
    const int west = tiles_->get_tile(0x4a2).sprite, east = tiles_->get_tile(0x4a3).sprite;
    ASSERT_TRUE(looks_[east].mirrored);
    ASSERT_FALSE(looks_[west].mirrored);
    int differ = 0;
    for (int y = 0; y < CELL; ++y)
        for (int x = 0; x < CELL; ++x) {
            EXPECT_EQ(at(east, x, y), at(west, CELL - 1 - x, y)) << x << "," << y;
            differ += !(at(west, x, y) == at(west, CELL - 1 - x, y));
        }
    EXPECT_GT(differ, 0) << "the figure is the same both ways";
}

// A small data folder of its own: which definition a cell's picture comes
// from.
TEST(GameCells, MapTilesClaimCellsBeforeObjectsAndLaterLinesReplaceEarlierOnes) {
    char pattern[] = "/tmp/picgen_cells_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dat(pattern);
    std::ofstream(dat / "mtiles.txt") << "# tile picture kind opaque height description\n"
                                         "5 7 1 1 2 stone_wall\n"
                                         "5 8 0 0 0 meadow\n"
                                         "6 30 2 0 0 deep_water\n"
                                         "9999 3 0 0 0 grass\n";
    std::ofstream(dat / "tiles.txt") << "20\ttorch\t8\t3\t-\t0\t0\n"
                                        "4a3\tmule, facing east\t12\t0\t-\t0\t1\n"
                                        "1000\thuman male\t2\t0\t-\t1\t1\n"
                                        "22\tgolem\t900\t0\t-\t0\t1\n";
    std::vector<CellLook> looks;
    ASSERT_TRUE(picgen::read_cell_looks(dat.string(), 512, looks));
    ASSERT_EQ(looks.size(), 512u);

    EXPECT_EQ(looks[7].picture, Picture::EMPTY);  // the replaced line's cell
    EXPECT_EQ(looks[8].picture, Picture::MEADOW);  // the torch's first frame lost it
    EXPECT_EQ(looks[9].picture, Picture::FLAME);
    EXPECT_EQ(looks[10].picture, Picture::FLAME);
    EXPECT_EQ(looks[10].frame, 2);
    EXPECT_EQ(looks[30].picture, Picture::WATER);  // by its kind
    EXPECT_EQ(looks[12].picture, Picture::ANIMAL);
    EXPECT_TRUE(looks[12].mirrored);
    EXPECT_EQ(looks[3].picture, Picture::EMPTY);  // tile 9999 is no map tile
    EXPECT_EQ(looks[2].picture, Picture::EMPTY);  // code 1000 is no object code
    EXPECT_EQ(looks[511].picture, Picture::ITEM);

    fs::remove(dat / "tiles.txt");
    EXPECT_FALSE(picgen::read_cell_looks(dat.string(), 512, looks));
    fs::remove_all(dat);
}

// Whether pixel (x, y) of the builtin glyph of c is set.
bool builtin_pixel(char c, int x, int y) {
    if (x < 0 || x > 7) return false;
    BITMAP* g = create_bitmap_ex(32, 8, 8);
    clear_to_color(g, 0);
    const char text[2] = {c, 0};
    textout_ex(g, font, text, 0, 0, makecol32(255, 255, 255), -1);
    const bool on = getpixel(g, x, y) != 0;
    destroy_bitmap(g);
    return on;
}

TEST_F(GameLook, TheGameFolderShipsTheMenuFontTheClientLoads) {
    const std::string path = (*folder_ / "pics" / "menu.dat").string();
    DATAFILE* df = load_datafile_object(path.c_str(), "menu");
    ASSERT_NE(df, nullptr);
    ASSERT_EQ(df->type, DAT_FONT);
    FONT* f = static_cast<FONT*>(df->dat);
    EXPECT_EQ(text_height(f), picgen::MENU_FONT_HEIGHT);
    // Narrow enough that the forms' labels end before their values.
    EXPECT_EQ(text_length(f, "Character Name:"), 15 * picgen::MENU_FONT_WIDTH);
    EXPECT_LT(200 + text_length(f, "Character Name:"), 370);
    EXPECT_LT(90 + text_length(f, "Character Name:"), 253);
    // Each glyph is the builtin one doubled in height and one column bolder,
    // the descender row once.
    EXPECT_EQ(picgen::menu_font_source_row(2), -1);
    EXPECT_EQ(picgen::menu_font_source_row(3), 0);
    EXPECT_EQ(picgen::menu_font_source_row(16), 6);
    EXPECT_EQ(picgen::menu_font_source_row(17), 7);
    BITMAP* b = create_bitmap_ex(32, 9 * 4, 18);
    for (char c : std::string("Aq_%")) {
        clear_to_color(b, 0);
        const char text[2] = {c, 0};
        textout_ex(b, f, text, 0, 0, makecol32(255, 255, 255), -1);
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 9; ++x) {
                const int sy = picgen::menu_font_source_row(y);
                const bool want =
                    sy >= 0 && (builtin_pixel(c, x, sy) || builtin_pixel(c, x - 1, sy));
                EXPECT_EQ(getpixel(b, x, y) != 0, want) << c << " at " << x << "," << y;
            }
    }
    destroy_bitmap(b);
    unload_datafile_object(df);
}

TEST_F(GameLook, TheTitleShowsTheGameNameOnADrawnPlate) {
    const std::string path = (*folder_ / "pics" / "title.png").string();
    BITMAP* title = load_png(path.c_str(), nullptr);
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->w, 800);
    ASSERT_EQ(title->h, 602);
    auto at = [&](int x, int y) {
        const int p = getpixel(title, x, y);
        return Rgb{getr32(p), getg32(p), getb32(p)};
    };
    auto gold = [](Rgb c) { return c.r >= 190 && c.b <= 135 && c.g >= 110; };
    // Read the name back from the picture, one enlarged glyph pixel at a time.
    const int S = picgen::TITLE_NAME_SCALE;
    for (int i = 0; i < 4; ++i)
        for (int gy = 0; gy < 8; ++gy)
            for (int gx = 0; gx < 8; ++gx) {
                const Rgb c = at(picgen::title_name_glyph_x(i) + gx * S + S / 2,
                                 picgen::TITLE_NAME_Y + gy * S + S / 2);
                EXPECT_EQ(gold(c), builtin_pixel(picgen::TITLE_NAME[i], gx, gy))
                    << picgen::TITLE_NAME[i] << " " << gx << "," << gy << " " << c;
            }
    // Around the letters the plate is drawn, not one flat colour.
    std::set<Rgb> plate;
    for (int y = 50; y < 320; y += 3) plate.insert(at(120, y));
    EXPECT_GT(plate.size(), 20u);
    EXPECT_EQ(at(50, 10), MASK);
    EXPECT_NE(at(400, 45), MASK);
    // The forms' panel is there, dark enough for the form colours.
    const Rgb panel = at(400, 430);
    EXPECT_NE(panel, MASK);
    EXPECT_LT(panel.r + panel.g + panel.b, 150);
    destroy_bitmap(title);
}

TEST_F(GameLook, TheSpecialPictureHoldsTheFlyingArrowAndThePromptGlyph) {
    BITMAP* special = picgen::make_special();
    ASSERT_NE(special, nullptr);
    auto at = [&](int x, int y) {
        const int p = getpixel(special, x, y);
        return Rgb{getr32(p), getg32(p), getb32(p)};
    };
    // The arrow of direction sector d (0 east, 2 south: the view's y grows
    // downward) at (32 d, 32): its white head lies on the side it flies to.
    for (int d = 0; d < 8; ++d) {
        int n = 0, sx = 0, sy = 0;
        for (int y = 32; y < 64; ++y)
            for (int x = 32 * d; x < 32 * d + 32; ++x)
                if (at(x, y) == (Rgb{255, 255, 255})) ++n, sx += x - (32 * d + 16), sy += y - 48;
        ASSERT_GT(n, 0) << d;
        const double a = d * 3.14159265358979 / 4;
        EXPECT_GT(sx * std::cos(a) + sy * std::sin(a), 0.0) << d;
    }
    // The four frames of the idle prompt glyph, 8 by 8 at (68 + 9 k, 17),
    // each inked and each unlike the one before.
    auto frame = [&](int k) {
        std::vector<bool> inked;
        for (int y = 17; y < 25; ++y)
            for (int x = 68 + 9 * k; x < 76 + 9 * k; ++x) inked.push_back(at(x, y) != MASK);
        return inked;
    };
    for (int k = 0; k < 4; ++k) {
        const std::vector<bool> f = frame(k);
        EXPECT_GT(std::count(f.begin(), f.end(), true), 4) << k;
        if (k > 0) {
            EXPECT_NE(f, frame(k - 1)) << k;
        }
    }
    destroy_bitmap(special);
}

TEST_F(GameLook, TheEffectIconsTheViewDrawsArePicturesOnTheMask) {
    const std::string path = (*folder_ / "pics" / "special.png").string();
    BITMAP* special = load_png(path.c_str(), nullptr);
    ASSERT_NE(special, nullptr);
    const int rows = picgen::EFFECT_ICONS / 8;
    ASSERT_GE(special->h, picgen::EFFECT_ICON_Y + 32 * rows);
    auto at = [&](int n, int x, int y) {
        const int p = getpixel(special, 32 * (n % 8) + x, picgen::EFFECT_ICON_Y + 32 * (n / 8) + y);
        return Rgb{getr32(p), getg32(p), getb32(p)};
    };
    // The icons of blows, spells and missiles in flight: the flying orb's
    // frames, the bolt in its eight directions, the stone, sparks, the
    // splashes of hits, the fireball, puffs, area patches, the fading flash.
    std::set<int> drawn = {16, 17, 18, 19, 20, 21, 22, 23, 28, 29, 30, 40};
    for (int n : {0, 1, 2, 3, 24, 25, 26, 27, 32, 33, 34, 35}) drawn.insert(n);
    for (int d = 0; d < 8; ++d) drawn.insert(8 + d);
    for (int n = 0; n < picgen::EFFECT_ICONS; ++n) {
        const Rgb probe = at(n, picgen::PROBE_X * 2, picgen::PROBE_Y * 2);
        EXPECT_EQ(probe, rgb(picgen::effect_icon_probe(n))) << n;
        if (!drawn.count(n)) {
            EXPECT_EQ(probe, MASK) << n;
            continue;
        }
        // A picture of its own, not the numbered square, with the view
        // showing through around it.
        EXPECT_NE(probe, MASK) << n;
        EXPECT_NE(probe, rgb(picgen::icon_colour(n))) << n;
        std::set<Rgb> colours;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) colours.insert(at(n, x, y));
        EXPECT_GE(colours.size(), 3u) << n;
        EXPECT_EQ(at(n, 0, 0), MASK) << n;
        EXPECT_EQ(at(n, 31, 31), MASK) << n;
    }
    // The hit is a red splash, the critical hit is one over a burst.
    EXPECT_GT(at(18, 20, 16).r, 2 * at(18, 20, 16).g);
    EXPECT_EQ(at(20, 20, 16), at(18, 20, 16));
    auto yellow = [&](int n) {
        int k = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const Rgb c = at(n, x, y);
                k += c.r > 200 && c.g > 180 && c.b < 120;
            }
        return k;
    };
    EXPECT_EQ(yellow(18), 0);
    EXPECT_GT(yellow(20), 20);
    // A bolt's trail lies behind it: the bolt flying east has it on the west.
    auto inked = [&](int n, int x0, int x1) {
        int k = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = x0; x < x1; ++x) k += at(n, x, y) != MASK;
        return k;
    };
    EXPECT_GT(inked(8, 0, 10), inked(8, 22, 32));
    EXPECT_GT(inked(12, 22, 32), inked(12, 0, 10));
    // The puff grows frame by frame; the flash shrinks.
    for (int k = 1; k < 4; ++k) {
        EXPECT_GT(inked(24 + k, 0, 32), inked(23 + k, 0, 32)) << k;
        EXPECT_LT(inked(32 + k, 0, 32), inked(31 + k, 0, 32)) << k;
    }
    destroy_bitmap(special);
}

}  // namespace
