// Cost of the item names the lists and the side panel build on every redraw:
// the abbreviated medium name (equipment lines, selection lists) and the full
// name (item pages, messages), over items of the fixture game folder.
#include <benchmark/benchmark.h>

#include "data/item_data.h"

namespace {

void load_items() {
    static bool loaded = false;
    if (!loaded) {
        wl.reload(TESK_TEST_DATA_DIR);
        loaded = true;
    }
}

// A steel long sword of vigour +3 (abbreviated: its medium name is long),
// a plain shield and a ring with a stat bonus.
const Item ITEMS[] = {make_code(0x1a2, MAT_STEEL, MP_VIGOUR, 3), Item(0x402),
                      make_code(0x403, 0, MP_STR_BONUS, 2)};

void BM_MediumNameAbbreviated(benchmark::State& state) {
    load_items();
    for (auto _ : state)
        for (const Item& i : ITEMS) benchmark::DoNotOptimize(wl.get_med_name_abbrev(i));
}
BENCHMARK(BM_MediumNameAbbreviated);

void BM_FullName(benchmark::State& state) {
    load_items();
    for (auto _ : state)
        for (const Item& i : ITEMS) benchmark::DoNotOptimize(wl.get_full_name(i, true));
}
BENCHMARK(BM_FullName);

void BM_Price(benchmark::State& state) {
    load_items();
    for (auto _ : state)
        for (const Item& i : ITEMS) benchmark::DoNotOptimize(wl.get_price(i));
}
BENCHMARK(BM_Price);

}  // namespace

BENCHMARK_MAIN();
