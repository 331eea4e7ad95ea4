// One pass of the main loop: it runs about a thousand times a second, so
// what it costs when nothing happens is what every frame pays.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "client/client_host.h"
#include "client/game_client.h"
#include "net/socket.h"
#include "platform/clock.h"
#include "session/game_session.h"
#include "session/session_host.h"

namespace {

class StepClock : public platform::Clock {
public:
    std::int64_t now_ms() const override { return now; }
    std::int64_t now = 1000;
};

// No window: no keys, a resting mouse, frames drawn nowhere.
class QuietHost : public ClientHost {
public:
    void pause_ms(int) override {}
    void poll_keyboard() override {}
    bool key_waiting() override { return false; }
    MouseSample read_mouse() override { return MouseSample(); }
    void draw_window(bool) override {}
    void print(const std::string&) override {}
};

struct LoopSetUp {
    StepClock clock;
    QuietHost host;
    int fds[2] = {-1, -1};

    LoopSetUp() {
        platform::set_clock(&clock);
        client_host = &host;
        session_host = &host;
        game_session = &gc;
        // A connection with nothing to read: the pass polls and finds nothing.
        socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
        fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
        net.sockets[0] = fds[0];
        // Before the session starts nothing is sent, so nothing fills the
        // connection that nobody reads.
        gc.reset_session();
    }
    ~LoopSetUp() {
        net.sockets[0] = -1;
        close(fds[0]);
        close(fds[1]);
        platform::set_clock(nullptr);
        client_host = &default_client_host;
        session_host = client_host;
    }
};

void BM_IdlePass(benchmark::State& state) {
    LoopSetUp s;
    for (auto _ : state) {
        ++s.clock.now;
        benchmark::DoNotOptimize(gc.main_loop_pass());
    }
}
BENCHMARK(BM_IdlePass);

// A pass that replays one message of a received group.
void BM_GroupedMessagePass(benchmark::State& state) {
    LoopSetUp s;
    for (auto _ : state) {
        state.PauseTiming();
        if (gc.grouped_queue.empty()) gc.grouped_queue.assign(64, "t 120");
        state.ResumeTiming();
        ++s.clock.now;
        benchmark::DoNotOptimize(gc.main_loop_pass());
    }
}
BENCHMARK(BM_GroupedMessagePass);

}  // namespace

BENCHMARK_MAIN();
