// Packed numbers arrive in server messages: any bytes must give a value
// without reading past the field, and well-formed fields must decode exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/packed_number.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view field(reinterpret_cast<const char*>(data), size);
    int value = unpack_number(field);

    // Recompute well-formed fields the long way and compare.
    bool negative = size > 0 && data[0] == PACKED_NEGATIVE;
    std::size_t first = negative ? 1 : 0;
    bool well_formed = size - first <= static_cast<std::size_t>(PACKED_MAX_DIGITS) &&
                       !(size == 1 && data[0] == PACKED_MINUS_ONE);
    std::uint32_t expect = 0;
    for (std::size_t i = first; i < size && well_formed; ++i) {
        if (data[i] < PACKED_DIGIT_BASE || data[i] > 254) well_formed = false;
        expect = expect * PACKED_RADIX + (data[i] - PACKED_DIGIT_BASE);
    }
    if (well_formed) {
        if (negative) expect = 0u - expect;
        if (value != static_cast<int>(expect)) std::abort();
    } else if (value != -1) {
        std::abort();
    }
    return 0;
}
