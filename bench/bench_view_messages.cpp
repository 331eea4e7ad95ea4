// The view messages of the main loop: a full view of many objects with its
// position part, and a batch of creature positions, each rebuilding the
// object grid once.
#include <benchmark/benchmark.h>

#include <string>

#include "data/item_list.h"
#include "session/message_handlers.h"
#include "session/session_host.h"
#include "session/view_updates.h"
#include "state/cmap.h"
#include "state/player.h"

namespace {

class QuietHost : public SessionHost {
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

void on_a_level() {
    cmap.load_bytes("40 40 1 2 1 0 10 20 0 10\nBench Field\n", 0);
    me.map_level = 1;
}

void BM_FullView(benchmark::State& state) {
    QuietHost host;
    SessionHost* previous = session_host;
    session_host = &host;
    on_a_level();
    const int n = static_cast<int>(state.range(0));
    std::string message = "F" + std::to_string(n);
    for (int i = 0; i < n; ++i)
        message += std::string(1, VIEW_SEPARATOR) + pack(100 + i) + " " + pack(0x1a2) + " " +
                   pack(i % 40) + " " + pack(i / 40) + " " + pack(0x7f3) + " 3";
    message += std::string(1, VIEW_SEPARATOR) + "R " + pack(5) + " " + pack(5) + " " + pack(1) + " 0";
    for (auto _ : state) benchmark::DoNotOptimize(process_fov_data(message));
    g_objects.clear();
    session_host = previous;
}
BENCHMARK(BM_FullView)->Arg(10)->Arg(100);

void BM_CreaturePositions(benchmark::State& state) {
    QuietHost host;
    SessionHost* previous = session_host;
    session_host = &host;
    on_a_level();
    const int n = static_cast<int>(state.range(0));
    std::string message = "o";
    for (int i = 0; i < n; ++i)
        message += std::string(1, VIEW_SEPARATOR) + pack(100 + i) + " " + pack(i % 40) + " " +
                   pack(i / 40) + " " + pack(1) + " " + pack(0x1a2) + " 0 " + pack(90) + " " +
                   pack(0) + " 2 e";
    for (auto _ : state) update_sent_pos(message);
    g_objects.clear();
    session_host = previous;
}
BENCHMARK(BM_CreaturePositions)->Arg(10)->Arg(100);

}  // namespace
BENCHMARK_MAIN();
