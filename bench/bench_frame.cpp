// One whole frame of the play view, drawn and composed headless: a busy
// night scene (every cell lit by the player and ten lamps, sixty objects and
// creatures, twenty events and particles), at 800 by 600 with 32-pixel tiles
// and at 1920 by 1080 scaled, beside a plain full-screen copy of the same
// size.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>

#include "core/config_file.h"
#include "core/numeric.h"
#include "data/item_list.h"
#include "data/tiles.h"
#include "display/display.h"
#include "state/cmap.h"
#include "state/effects.h"
#include "state/map_object_grid.h"
#include "state/player.h"
#include "state/session_globals.h"
#include "headless_allegro.h"
#include "tests/support/test_display_world.h"

namespace {

constexpr unsigned FLOOR = 32;
constexpr unsigned WALL = 50;
constexpr int MAP_SIDE = 64;
constexpr int PLAYER_X = 32, PLAYER_Y = 32;

// A sheet of coloured cells with a masked corner, 16 cells a row.
BITMAP* make_sheet(int rows) {
    // A 32-pixel cell plus a 2-pixel border, which must agree with sheet_cell and sheet_border in
    // set_up_display. Cell 17 starts at (34, 34) and its fill covers 36 to 65 both ways.
    const int pitch = 34;
    BITMAP* b = create_bitmap(16 * pitch, rows * pitch);
    // Magenta is Allegro's mask colour at these depths, so whatever the fills leave uncovered is
    // transparent to masked drawing.
    clear_to_color(b, makecol(255, 0, 255));
    for (int n = 0; n < 16 * rows; ++n) {
        const int x = (n % 16) * pitch, y = (n / 16) * pitch;
        rectfill(b, x + 2, y + 2, x + 31, y + 31, makecol((n * 37) & 255, (n * 91) & 255, (n * 53) & 255));
        rectfill(b, x + 8, y + 20, x + 24, y + 26, makecol(128, 128, 128));
    }
    return b;
}

// Works on globals, so the guard keeps later runs from building it again; nothing here depends on
// the screen size.
void build_scene() {
    static bool built = false;
    if (built) return;
    built = true;
    for (unsigned t = 0; t < 256; ++t) tiledata.map_tiles[t].picture = static_cast<int>(t % 100);
    tiledata.map_tiles[WALL].opaque = 1;
    for (int c = 0; c < 1024; ++c) {
        tiledata.tiles[static_cast<size_t>(c)].sprite = c % 200;
        tiledata.tiles[static_cast<size_t>(c)].frames = 1;
    }
    // Tile 400 serves both the player and the creatures. It has to be set after the loop above,
    // which would reset its frames to 1.
    tiledata.tiles[400].frames = 4;
    tiledata.tiles[400].held_overlay = true;

    cmap.set_size(MAP_SIDE, MAP_SIDE, false);
    cmap.vis = 1;
    for (int x = 0; x < MAP_SIDE; ++x)
        for (int y = 0; y < MAP_SIDE; ++y) cmap.set_tile(x, y, FLOOR);
    // A few short walls with their shadows, leaving every cell in sight.
    for (int i = 0; i < 4; ++i) {
        // The walls step diagonally from (24, 26) to (39, 35).
        const int wx = PLAYER_X - 8 + 5 * i, wy = PLAYER_Y - 6 + 3 * i;
        cmap.set_tile(wx, wy, WALL);
        // Each map cell has four shade entries along the second index. The wall at (24, 26) sets
        // shade[25][107], entry 3 of the cell to its right, and shade[24][108], entry 0 of the
        // cell below.
        cmap.shade[wx + 1][4 * wy + 3] = 1;
        cmap.shade[wx][4 * (wy + 1) + 0] = 1;
    }
    world_time = 0;  // midnight: the lighting and darkness passes run

    me.x = PLAYER_X;
    me.y = PLAYER_Y;
    me.map_level = 0;
    me.hp = 60;
    me.hp_max = 100;
    me.mana = 30;
    me.mana_max = 50;
    me.code = 400;
    in_level = true;

    g_objects.clear();
    for (int i = 0; i < 10; ++i)  // lamps
        g_objects.add_object(-1, Item(100 + i), PLAYER_X - 9 + 2 * i, PLAYER_Y + ((i % 3) - 1) * 5, 6, 0, 'n', false, 0, 0);
    // Three rows of ten: x runs from 23 to 41 in steps of 2, at y 24, 31 and 38.
    for (int i = 0; i < 30; ++i)  // items
        g_objects.add_object(-1, Item(120 + i), PLAYER_X - 9 + (i % 10) * 2, PLAYER_Y - 8 + (i / 10) * 7, 0, 1 + i % 3,
                             'n', false, 0, 0);
    // Numbers 100 to 129, in five rows of six from (24, 25) to (39, 37).
    for (int i = 0; i < 30; ++i)  // creatures
        g_objects.add_object(100 + i, Item(400), PLAYER_X - 8 + (i % 6) * 3, PLAYER_Y - 7 + (i / 6) * 3, 0, 50 + i,
                             i % 2 ? 'e' : 'g', false, 0, 1 + i % 8);
    // Comes after all seventy additions, so that the grid is filled from the complete list.
    g_mapobjs.copy_obj_list();

    g_events.clear();
    g_particles.clear();
    for (int i = 0; i < 10; ++i) {
        // Uses the numbers of the first ten creatures, 100 to 109; odd ones are damage numbers and
        // even ones kind 2.
        g_events.add_event(100 + i, PLAYER_X - 4 + i, PLAYER_Y + 2, 0, -1, -1, i % 2 ? EVENT_DAMAGE_NUMBER : 2, 5 + i);
        g_particles.add_particle(static_cast<float>(PLAYER_X - 5 + i) + 0.5f, static_cast<float>(PLAYER_Y - 3),
                                 0, 4 | 0x10, 100000, 0xff8800, 0.0f, 0.0f);
    }
}

// Returns false only when Allegro can't start, before any picture is made. The resolution must be
// set before layout(), which sizes the view from it.
bool set_up_display(int w, int h, bool smooth) {
    if (!start_allegro()) return false;
    res_x = w;
    res_y = h;
    // Drops pictures left from an earlier set-up before the pointers below are overwritten.
    d.release_pictures();
    d.make_palette();
    // All three fonts share Allegro's built-in one, so no font file is needed.
    d.main_font = d.names_font = d.message_font = font;
    d.tile_sheet = make_sheet(16);
    d.grey_tile_sheet = make_sheet(16);
    d.overlay_sheet = make_sheet(8);
    d.grey_overlay_sheet = make_sheet(8);
    d.special_pic = create_bitmap(256, 480);
    clear_to_color(d.special_pic, makecol(255, 0, 255));
    // Only the lower part, from row 238 down, is filled; the rows above stay in the mask colour.
    rectfill(d.special_pic, 0, 238, 255, 479, makecol(200, 120, 40));
    d.statbox_bmp = create_bitmap(232, 449);
    clear_to_color(d.statbox_bmp, makecol(40, 40, 60));
    d.sheet_cell = 32;
    d.sheet_border = 2;
    d.smooth_scaling = smooth;
    d.layout();
    d.init_tile_tables();
    test_world().play_ready = [] { return true; };
    build_scene();
    return true;
}

void BM_frame(benchmark::State& st) {
    const int w = static_cast<int>(st.range(0)), h = static_cast<int>(st.range(1));
    if (!set_up_display(w, h, st.range(2) != 0)) return st.SkipWithError("allegro");
    // Reports the tile size and view radius the layout chose, since they decide how many cells a
    // frame draws.
    st.counters["tile"] = d.tile_size;
    st.counters["radius"] = view_radius;
    for (auto _ : st) d.draw_window(true, &target_list);
    d.release_pictures();
}

void BM_plain_blit(benchmark::State& st) {
    if (!start_allegro()) return st.SkipWithError("allegro");
    const int w = static_cast<int>(st.range(0)), h = static_cast<int>(st.range(1));
    // Both bitmaps take the current colour depth, so the blit needs no conversion.
    BITMAP* src = create_bitmap(w, h);
    BITMAP* dst = create_bitmap(w, h);
    clear_to_color(src, makecol(10, 20, 30));
    for (auto _ : st) blit(src, dst, 0, 0, 0, 0, w, h);
    destroy_bitmap(src);
    destroy_bitmap(dst);
}

}  // namespace

BENCHMARK(BM_plain_blit)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
// Arguments: screen width, height, smooth scaling.
BENCHMARK(BM_frame)->Args({800, 600, 0})->Args({1920, 1080, 0})->Args({1920, 1080, 1})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
