#pragma once
#include <cmath>
#include <limits>

// Truncation toward zero of a computed value into an int. The character's
// numbers mix server values into real arithmetic, so a value may come out as
// nan or beyond the int range: nan gives 0 and large values saturate instead
// of the undefined conversion.
inline int trunc_int(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// A wide integer clamped into the range of an int.
inline int clamp_int(long long v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
