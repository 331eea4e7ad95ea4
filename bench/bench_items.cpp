// Item text forms (every inventory and view message carries items), the
// item table's start-up load and the list operations of the message path.
#include <benchmark/benchmark.h>

#include <string>

#include "core/config_file.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/skills_classes.h"

namespace {

void BM_ItemDotFormRead(benchmark::State& state) {
    Item i;
    for (auto _ : state) {
        i.from_text("1a2.3.red_cap.5");
        benchmark::DoNotOptimize(i);
    }
}
BENCHMARK(BM_ItemDotFormRead);

void BM_ItemDotFormWrite(benchmark::State& state) {
    Item i(0x1a2, 3);
    i.text = "red cap";
    i.extra2 = 5;
    for (auto _ : state) benchmark::DoNotOptimize(i.str());
}
BENCHMARK(BM_ItemDotFormWrite);

void BM_ItemPackedRead(benchmark::State& state) {
    const std::string packed = "\"!#\x1b#\x1bname";
    for (auto _ : state) benchmark::DoNotOptimize(parse_packed_item(packed));
}
BENCHMARK(BM_ItemPackedRead);

void BM_ItemTableReload(benchmark::State& state) {
    common_cfg = ConfigFile(std::string(TESK_TEST_DATA_DIR) + "/dat/common.cfg");
    common_cfg.load();
    sc.load(TESK_TEST_DATA_DIR);
    for (auto _ : state) benchmark::DoNotOptimize(wl.reload(TESK_TEST_DATA_DIR));
}
BENCHMARK(BM_ItemTableReload)->Unit(benchmark::kMicrosecond);

// A view update walks the object list once per object it names.
void BM_ObjectListUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ItemList objs;
    for (int id = 0; id < n; ++id) objs.add_object_default(id, Item(0x1a2), id % 40, id / 40, 0);
    for (auto _ : state)
        for (int id = 0; id < n; ++id)
            benchmark::DoNotOptimize(objs.add_object_default(id, Item(0x1a3), id % 40, id / 40, 0));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ObjectListUpdate)->Arg(50)->Arg(500);

}  // namespace

BENCHMARK_MAIN();
