// The largest messages a server can send, each of which must leave the main
// loop within 50 ms: a 1 MB working list ("u"), the chunks of a long
// inventory transfer ("h") into an inventory that grows to its size, a view
// ("G") of thousands of ids into an object list that is already full, and an
// identify ("l") over a full inventory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/item.h"
#include "data/item_list.h"
#include "net/compress.h"
#include "session/inventory_messages.h"
#include "session/message_handlers.h"
#include "session/process_pkt.h"
#include "../tests/support/quiet_session_host.h"
#include "session/view_updates.h"
#include "state/cmap.h"
#include "state/player.h"

namespace {

class QuietHost : public QuietSessionHost {
public:
    void print(const std::string&) override {}
};

std::string pack(int value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>(33 + value % 222));
        value /= 222;
    } while (value > 0);
    return digits;
}

std::string hex(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
    return text;
}

void BM_MegabyteSelectionList(benchmark::State& state) {
    QuietHost host;
    SessionHost* previous = session_host;
    session_host = &host;
    std::string message = "u ";
    for (int i = 0; message.size() < 1000000; ++i) message += hex(0x1000 + i % 5000) + " 1 1u:";
    for (auto _ : state) {
        selection_list.clear();
        process_pkt(message);
    }
    selection_list.clear();
    session_host = previous;
}
BENCHMARK(BM_MegabyteSelectionList)->Unit(benchmark::kMillisecond);

// `range(0)` chunks of 25,000 distinct items each, as the inventory dialogue
// inflates and adds them; the time per chunk is what one "*" costs.
void BM_InventoryTransferChunks(benchmark::State& state) {
    constexpr int CHUNK_ITEMS = 25000;
    const int chunks = static_cast<int>(state.range(0));
    std::vector<std::string> wire;
    for (int c = 0; c < chunks; ++c) {
        std::string text;
        for (int i = 0; i < CHUNK_ITEMS; ++i) text += hex(0x1000 + c * CHUNK_ITEMS + i) + "@1:";
        wire.push_back(tesk::deflate(text));
    }
    for (auto _ : state) {
        items.clear();
        for (const std::string& chunk : wire) add_inventory_chunk(tesk::inflate(chunk), items);
    }
    state.SetItemsProcessed(state.iterations() * chunks);
    // Seconds per chunk.
    state.counters["per_chunk"] = benchmark::Counter(
        static_cast<double>(chunks) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    items.clear();
}
BENCHMARK(BM_InventoryTransferChunks)->Arg(1)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond);

// A view of `range(0)` new ids, into an object list filled to `range(1)`.
void BM_ViewIntoFullRegistry(benchmark::State& state) {
    QuietHost host;
    SessionHost* previous = session_host;
    session_host = &host;
    cmap.load_bytes("40 40 1 2 1 0 10 20 0 10\nBench Field\n", 0);
    me.map_level = 1;
    const int n = static_cast<int>(state.range(0));
    const int filled = static_cast<int>(state.range(1));
    std::string message = "G" + std::to_string(n);
    for (int i = 0; i < n; ++i)
        message += std::string(1, VIEW_SEPARATOR) + pack(1000000 + i) + " " + pack(0x1a2) + " " +
                   pack(i % 40) + " " + pack(i / 40 % 40) + " " + pack(0x7f3);
    message += std::string(1, VIEW_SEPARATOR) + "R " + pack(5) + " " + pack(5) + " " + pack(1) + " 0";
    for (auto _ : state) {
        state.PauseTiming();
        g_objects.clear();
        for (int i = 0; i < filled; ++i)
            g_objects.add_object(100 + i, Item(0x1a2), i % 40, i / 40 % 40, 0, -1, 'n', false, 0, 0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(process_fov_data(message));
    }
    g_objects.clear();
    session_host = previous;
}
BENCHMARK(BM_ViewIntoFullRegistry)
    ->Args({24000, 0})
    ->Args({24000, ItemList::MAX_NODES - 1000})
    ->Args({5000, ItemList::MAX_NODES})
    ->Unit(benchmark::kMillisecond);

// The identify message over a full inventory of unidentified items: every
// entry is replaced and named in the message box.
void BM_IdentifyFullInventory(benchmark::State& state) {
    QuietHost host;
    SessionHost* previous = session_host;
    session_host = &host;
    for (auto _ : state) {
        state.PauseTiming();
        items.clear();
        for (int i = 0; i < ItemList::MAX_NODES; ++i)
            items.add(Item(static_cast<std::uint32_t>(0x1000 + i) | ITEM_BIT_UNIDENTIFIED), 1, 1, false);
        state.ResumeTiming();
        process_pkt("l 0 0");
    }
    items.clear();
    session_host = previous;
}
BENCHMARK(BM_IdentifyFullInventory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
