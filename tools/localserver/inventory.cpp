#include "tools/localserver/inventory.h"

#include "core/text.h"

std::vector<PackEntry> demo_pack() {
    return {{"100", 50}, {"410", 3}, {"10a", 1}, {"1a1", 2}, {"1a3", 1}, {"1a4", 20}};
}

std::string pack_chunk(const std::vector<PackEntry>& pack) {
    std::string out;
    for (const PackEntry& e : pack) {
        if (!out.empty()) out += ':';
        out += string_printf("%s@%x", e.item.c_str(), static_cast<unsigned>(e.count));
    }
    return out;
}
