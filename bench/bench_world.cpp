// The level questions the view asks every frame: line of sight to each cell
// of the view, and the derived layers after a level loads.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "data/item_list.h"
#include "data/tiles.h"
#include "state/cmap.h"
#include "state/map_object_grid.h"
#include "state/player.h"
#include "state/session_globals.h"

namespace {

// A full-size level of the fixture game: meadow with one stone wall in five.
void make_level(CMap& m) {
    static bool loaded = (tiledata.load(TESK_TEST_DATA_DIR), true);
    (void)loaded;
    m.set_size(250, 250, false);
    std::srand(7);
    for (int x = 0; x < 250; ++x)
        for (int y = 0; y < 250; ++y) m.set_tile(x, y, std::rand() % 5 == 0 ? 10 : 32);
    m.build_layers();
}

void BM_SightOverTheView(benchmark::State& state) {
    CMap m;
    make_level(m);
    const int radius = 15;
    for (auto _ : state) {
        int seen = 0;
        for (int dx = -radius; dx <= radius; ++dx)
            for (int dy = -radius; dy <= radius; ++dy)
                seen += m.can_see_with_LOS(125, 125, 125 + dx, 125 + dy, 12, false);
        benchmark::DoNotOptimize(seen);
    }
}
BENCHMARK(BM_SightOverTheView);

void BM_BuildLayers(benchmark::State& state) {
    CMap m;
    make_level(m);
    for (auto _ : state) benchmark::DoNotOptimize(m.build_layers());
}
BENCHMARK(BM_BuildLayers);

// A view update: the grid cleared of the server's objects and refilled with
// 60 creatures and items around the player.
void BM_CopyObjectList(benchmark::State& state) {
    make_level(cmap);
    in_level = true;
    me.x = 125;
    me.y = 125;
    g_objects.clear();
    for (int i = 0; i < 60; ++i)
        g_objects.add_object(i % 3 ? 100 + i : -1, Item(0x120 + i % 7), 115 + i % 20, 120 + i / 6,
                             i % 4, 80, 'e', false, 0, 3);
    for (auto _ : state) {
        g_mapobjs.copy_obj_list();
        benchmark::DoNotOptimize(g_mapobjs.get_id(125, 125));
    }
    g_objects.clear();
}
BENCHMARK(BM_CopyObjectList);

}  // namespace

BENCHMARK_MAIN();
