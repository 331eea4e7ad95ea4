#pragma once
// Non-negative numbers in the packed base-222 form the view messages carry,
// for the messages tests and benchmarks send the client.
#include <string>

#include "core/packed_number.h"

inline std::string pack(int value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>(PACKED_DIGIT_BASE + value % PACKED_RADIX));
        value /= PACKED_RADIX;
    } while (value > 0);
    return digits;
}
