// Feeds arbitrary text to the item data loader. The first byte picks the
// item file that the rest of the input replaces in a scratch copy of the
// fixture game folder; the whole item table is then reloaded and every
// record is looked at through the lookups.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/config_file.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "data/tiles.h"
#include "scratch_game_folder.h"

namespace {

const char* const FILES[] = {"materials.txt", "weapons.txt", "wearable.txt",
                             "misc.txt",      "other.txt",   "food.txt",
                             "named.txt",     "mobnames.txt", "cards.txt"};
constexpr std::size_t NUM_FILES = sizeof FILES / sizeof FILES[0];

struct Scratch {
    ScratchGameFolder folder{std::vector<std::string>(FILES, FILES + NUM_FILES)};

    Scratch() {
        common_cfg = ConfigFile(ScratchGameFolder::fixture_dat() + "common.cfg");
        common_cfg.load();
        sc.load(TESK_TEST_DATA_DIR);
        spells.load(TESK_TEST_DATA_DIR);
        tiledata.load(TESK_TEST_DATA_DIR);
    }
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

void look_at(const Item& i) {
    (void)wl.get_type(i);
    (void)wl.get_material_name(i);
    (void)wl.get_short_material_name(i);
    (void)wl.get_mag_prop(i);
    (void)wl.get_short_mag_prop(i);
    (void)wl.get_wep_skill_name(i);
    (void)wl.get_scroll_name(i);
    (void)wl.is_metal_food(i);
    (void)wl.is_legit(i);
    for (int cls = -1; cls <= sc.max_classes(); ++cls) (void)wl.check_class(i, cls);
    // Parent chains must end.
    Item cur = i;
    for (int step = 0; step < ITEM_RECORD_SLOTS + 1; ++step) {
        Item up = wl.get_parent_code(cur);
        if (get_base_code(up) == get_base_code(cur)) break;
        if (step == ITEM_RECORD_SLOTS) std::abort();
        cur = up;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Scratch& s = scratch();
    std::size_t which = data[0] % NUM_FILES;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    s.folder.replace(which, text);
    wl.reload(s.folder.base());

    ItemList list;
    for (int base = 0; base < ITEM_RECORD_SLOTS; ++base) {
        const ItemRecord* r = wl.records[static_cast<std::size_t>(base)].get();
        if (!r) continue;
        // Every material and prefix over the record, the artifact ones too.
        Item plain(static_cast<std::uint32_t>(base));
        look_at(plain);
        look_at(make_code(base, 255, base % 16, base % 128));
        Item prefixed(static_cast<std::uint32_t>(base), 0xff);
        look_at(prefixed);
        list.add(plain, 1 + base % 3, 0, false);
    }
    for (const auto& card : wl.cards) {
        (void)card.second.get_type_name();
        (void)card.second.get_power_str();
        if (card.second.picture.find('/') != std::string::npos) std::abort();
    }
    s.folder.restore(which);
    return 0;
}
