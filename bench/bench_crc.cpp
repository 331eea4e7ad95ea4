// Throughput of the file CRC beside zlib's crc32 over the same bytes: the
// login checksums every data file, so the table-driven CRC should keep up
// with zlib's.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "core/crc.h"

namespace {

// Times a checksum over the same pseudo-random bytes three ways: file_crc reading them from disk,
// buffer_crc on memory, and zlib's crc32. The bytes come from one static vector, which file_of
// also writes to a temporary file. That vector holds a single size at a time, so a reference
// obtained earlier sees new contents once another size is requested.
const std::vector<unsigned char>& buffer(std::size_t size) {
    static std::vector<unsigned char> data;
    if (data.size() != size) {
        data.resize(size);
        // The fixed seed makes the bytes identical on every run, so timings stay comparable.
        std::mt19937 rng(42);
        for (unsigned char& b : data) b = static_cast<unsigned char>(rng());
    }
    return data;
}

// The same bytes in a file, so that file_crc reads what the others compute.
std::string file_of(std::size_t size) {
    static std::string path;
    static std::size_t written = 0;
    if (path.empty()) {
        // mkstemp replaces the X's in place, so the name must be a writable array.
        char name[] = "/tmp/tesk-bench-crc-XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        path = name;
        // The static path is constructed before this handler is registered, so it is still alive
        // when the handler runs at exit.
        std::atexit([] { unlink(path.c_str()); });
    }
    // Rewritten only when the size changes: going from 4096 to 1048576 bytes truncates the file
    // and fills it again.
    if (written != size) {
        const auto& data = buffer(size);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            std::fwrite(data.data(), 1, data.size(), f);
            std::fclose(f);
        }
        written = size;
    }
    return path;
}

void BM_file_crc(benchmark::State& state) {
    std::size_t size = static_cast<std::size_t>(state.range(0));
    std::string path = file_of(size);
    for (auto _ : state) benchmark::DoNotOptimize(file_crc(path));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void BM_buffer_crc(benchmark::State& state) {
    const auto& data = buffer(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(buffer_crc(data.data(), data.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}

void BM_zlib_crc32(benchmark::State& state) {
    const auto& data = buffer(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0L, data.data(), static_cast<uInt>(data.size())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}

}  // namespace

BENCHMARK(BM_file_crc)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_buffer_crc)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_zlib_crc32)->Arg(4 << 10)->Arg(1 << 20);

BENCHMARK_MAIN();
