#pragma once
#include <cstdint>

namespace platform {

// Milliseconds from a monotonic clock (CLOCK_MONOTONIC). Every cooldown, timer
// and frame stamp uses this: the C clock() counts processor time on Linux.
std::int64_t monotonic_ms();

// A clock the code under test can replace. The default reads monotonic_ms().
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t now_ms() const;
};

// The clock the program uses; tests may install their own (nullptr restores
// the monotonic one). Not owned.
Clock& clock();
void set_clock(Clock* c);

}  // namespace platform
