#include "tools/localserver/inventory.h"

#include "core/text.h"

std::vector<PackEntry> demo_pack() {
    return {
        {"100", 50},     // gold
        {"1a2", 1},      // long sword
        {"1a3", 1},      // short bow
        {"1a4", 20},     // arrows
        {"400", 1},      // chain mail
        {"401", 1},      // leather cap
        {"402", 1},      // wooden shield
        {"403", 1},      // ring of the north
        {"406", 1},      // copper ring
        {"410", 3},      // bread
        {"411", 2},      // apples
        {"10a", 1},      // water flask
        {"10b", 2},      // healing potions
        {"1a1", 2},      // torches
        {"60051d", 1},   // tome of Sprint (spell 6)
        {"5d6.1a2", 1},  // recipe for a long sword
        {"30011e", 1},   // scroll of Light (spell 3)
        // Cards: two kinds in the hand (blessed), one in the deck.
        {"20000811..Dark_Knight", 1},
        {"20000811..Fireball", 2},
        {"811..Old_Crown", 1},
    };
}

std::vector<PackEntry> demo_bank() {
    return {{"40000100", 200}, {"40000405", 1}, {"40000412", 2}};
}

std::string pack_chunk(const std::vector<PackEntry>& pack) {
    std::string out;
    for (const PackEntry& e : pack) {
        if (!out.empty()) out += ':';
        out += string_printf("%s@%x", e.item.c_str(), static_cast<unsigned>(e.count));
    }
    return out;
}
