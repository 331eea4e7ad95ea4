// Message path throughput: scramble + frame on the sending side, header
// check + unscramble on the receiving side, for typical message sizes (a
// keep-alive, a command, a view update, a grouped message).
#include <benchmark/benchmark.h>

#include <string>

#include "net/frame.h"
#include "net/scramble.h"

namespace {

std::string message_of(std::size_t n) {
    std::string m;
    for (std::size_t i = 0; m.size() < n; ++i) m += static_cast<char>(' ' + (i * 7) % 90);
    return m;
}

void BM_ScrambleFrameUnframeUnscramble(benchmark::State& state) {
    const std::string body = message_of(static_cast<std::size_t>(state.range(0)));
    const std::string text = tesk::DEFAULT_SCRAMBLE_TEXT;
    tesk::RecentKeys keys;
    tesk::MessageKey key;
    std::string frame, out;
    for (auto _ : state) {
        key.number = (key.number + 1) & 0xFFFF;
        frame.clear();
        tesk::append_frame(tesk::scramble_body(body, key, text), frame);
        tesk::FrameHeader h = tesk::read_frame_header(frame.substr(0, tesk::FRAME_HEADER_SIZE));
        std::string wire = frame.substr(tesk::FRAME_HEADER_SIZE, h.length);
        tesk::unscramble_body(wire, text, keys, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ScrambleFrameUnframeUnscramble)->Arg(1)->Arg(16)->Arg(100)->Arg(1000)->Arg(30000);

}  // namespace

BENCHMARK_MAIN();
