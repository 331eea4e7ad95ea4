/*
 * Time is read through the pointer g_current, which starts at the built-in clock and never becomes
 * null, because set_clock turns null back into that clock.
 */
#include "platform/clock.h"

#include <ctime>

namespace platform {

std::int64_t monotonic_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::int64_t Clock::now_ms() const { return monotonic_ms(); }

namespace {
Clock g_monotonic;
Clock* g_current = &g_monotonic;
}  // namespace

Clock& clock() { return *g_current; }

void set_clock(Clock* c) { g_current = c ? c : &g_monotonic; }

}  // namespace platform
