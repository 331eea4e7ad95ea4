// Reads arbitrary bytes as a level file. A file that loads must write back
// bytes that load again, and from then on stay the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/tiles.h"
#include "state/cmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool tiles_loaded = (tiledata.load(TESK_TEST_DATA_DIR), true);
    (void)tiles_loaded;

    CMap level;
    level.level = 1;
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (level.load_bytes(input, 0) != 0) return 0;
    for (int x = -3; x < level.width + 3; x += 7)
        for (int y = -3; y < level.height + 3; y += 5) {
            level.get_tile(x, y);
            level.can_see_with_LOS(x, y, level.width / 2, level.height / 2, 12, false);
        }

    const std::string first = level.encode();
    CMap again;
    again.level = 1;
    if (again.load_bytes(first, 0) != 0) std::abort();
    const std::string second = again.encode();
    CMap third;
    third.level = 1;
    if (third.load_bytes(second, 0) != 0) std::abort();
    if (third.encode() != second) std::abort();
    return 0;
}
