// Settings files are read from disk as they are: every line shape must load,
// and every typed read of every value must stay within bounds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (!file) return 0;
    ConfigFile cfg("fuzz.cfg");
    cfg.load_stream(file);
    std::fclose(file);
    if (cfg.values.size() > static_cast<std::size_t>(cfg.pair_count)) std::abort();
    long sum = 0;
    for (const auto& [key, value] : cfg.values) {
        if (key.find('=') != std::string::npos) std::abort();
        sum += cfg.get_int(key);
        sum += static_cast<long>(cfg.get_hex(key));
        sum += static_cast<long>(cfg.get_float(key) != 0.0f);
        sum += cfg.get_bool(key);
        sum += static_cast<long>(cfg.get_string(key).size());
    }
    volatile long sink = sum;  // keep the reads from being optimised away
    (void)sink;
    return 0;
}
