// Key bindings are read from "dat/keymap.cfg": whatever it holds, every
// bound scancode must be a valid index into Allegro's key array and no two
// actions may share a key.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/keymap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (!file) return 0;
    Keymap k;
    k.reset_defaults();
    k.load_stream(file);
    std::fclose(file);
    for (int i = 0; i < KEYMAP_ACTION_COUNT; ++i) {
        int s = k.get_scancode(i);
        if (s < 0 || s >= SCANCODE_LIMIT) std::abort();
        for (int j = i + 1; j < KEYMAP_ACTION_COUNT; ++j)
            if (s != 0 && s == k.get_scancode(j)) std::abort();
        if (k.describe(i, true).empty()) std::abort();
        scancode_to_slot(s);
    }
    return 0;
}
