#include "tools/localserver/inventory.h"

#include "core/text.h"

std::vector<PackEntry> demo_pack() {
    // The last three are cards: two kinds in the hand (blessed), one in the
    // deck.
    return {{"100", 50}, {"410", 3}, {"10a", 1}, {"1a1", 2}, {"1a3", 1}, {"1a4", 20},
            {"20000811..Dark_Knight", 1}, {"20000811..Fireball", 2}, {"811..Old_Crown", 1}};
}

std::string pack_chunk(const std::vector<PackEntry>& pack) {
    std::string out;
    for (const PackEntry& e : pack) {
        if (!out.empty()) out += ':';
        out += string_printf("%s@%x", e.item.c_str(), static_cast<unsigned>(e.count));
    }
    return out;
}
