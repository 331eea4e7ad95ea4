// The message path of the main loop: one server message per pass through
// the dispatcher, and a group inflated, split and queued at once.
#include <benchmark/benchmark.h>

#include <string>

#include "net/compress.h"
#include "session/game_session.h"
#include "session/process_pkt.h"
#include "../tests/support/quiet_session_host.h"

namespace {

class QuietHost : public QuietSessionHost {
public:
    void print(const std::string&) override {}
};

void BM_SmallMessage(benchmark::State& state) {
    QuietHost host;
    SessionHost* previous = session_host;
    session_host = &host;
    const std::string message = "t 1000 3";
    for (auto _ : state) benchmark::DoNotOptimize(process_pkt(message));
    session_host = previous;
}
BENCHMARK(BM_SmallMessage);

// A group of `n` view-sized messages: queued, then replayed one per pass.
void BM_GroupReplay(benchmark::State& state) {
    QuietHost host;
    SessionHost* previous = session_host;
    session_host = &host;
    std::string joined;
    for (int i = 0; i < state.range(0); ++i) {
        if (i) joined += GROUP_SEPARATOR;
        joined += "t " + std::to_string(i) + " 1 and some padding as a view entry would carry";
    }
    const std::string group = "*" + tesk::deflate(joined);
    GameSession& session = *game_session;
    for (auto _ : state) {
        process_pkt(group);
        while (!session.grouped_queue.empty()) {
            const std::string next = session.grouped_queue.back();
            session.grouped_queue.pop_back();
            process_pkt(next);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    session_host = previous;
}
BENCHMARK(BM_GroupReplay)->Arg(10)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
