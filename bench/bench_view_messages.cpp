// The view messages of the main loop: a full view of many objects with its
// position part, and a batch of creature positions, each rebuilding the
// object grid once.
#include <benchmark/benchmark.h>

#include <string>

#include "data/item_list.h"
#include "session/message_handlers.h"
#include "../tests/support/packed_text.h"
#include "../tests/support/quiet_session_host.h"
#include "session/view_updates.h"
#include "state/cmap.h"
#include "state/map_object_grid.h"
#include "state/player.h"
#include "state/world_sound.h"

namespace {

class QuietHost : public QuietSessionHost {
public:
    void print(const std::string&) override {}
};

// A sound system that plays nothing, so that the refresh message looks for
// the ambient sound as it does in the client.
class SilentSound : public WorldSound {
public:
    float volume_by_distance(int x1, int y1, int x2, int y2) override {
        const int d = (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
        return d < 100 ? 1.0f - d / 100.0f : 0.0f;
    }
    void play_scaled(int, float) override {}
    void stop_loop(int) override {}
    void adjust_loop(int, float) override {}
    void stop_ambient() override {}
};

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

// The refresh message alone, with the level's objects (a fountain among
// them) and the ambient sound looked for.
void BM_RefreshWithSound(benchmark::State& state) {
    QuietHost host;
    SessionHost* previous = session_host;
    session_host = &host;
    SilentSound sound;
    on_a_level();
    cmap.objects.clear();
    for (int i = 0; i < 30; ++i) cmap.objects.push_back({Item(0x120 + i % 5), i, 20});
    cmap.objects.push_back({Item(BASE_FOUNTAIN), 8, 5});
    g_mapobjs.set_sound(&sound);
    const std::string message = "R " + pack(5) + " " + pack(5) + " " + pack(1) + " 0";
    for (auto _ : state) refresh_packet(message);
    g_mapobjs.set_sound(nullptr);
    cmap.objects.clear();
    session_host = previous;
}
BENCHMARK(BM_RefreshWithSound);

}  // namespace
BENCHMARK_MAIN();
