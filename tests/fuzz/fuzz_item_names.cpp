// Item names, effects and prices over item records and items built from the
// input: parents and recipes may point anywhere (also back at themselves),
// effect lists and settings may hold any number. Nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/config_file.h"
#include "data/item_data.h"

namespace {

// Hands out the input front to back, one byte at a time. Past the end byte() gives 0 instead of
// failing, so a half-built record or item is still completed; loops must test empty() to stop.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // The first byte read becomes the highest; with only 01 02 left the result is 0x01020000.
    std::uint32_t word() {
        std::uint32_t w = 0;
        for (int k = 0; k < 4; ++k) w = (w << 8) | byte();
        return w;
    }
    // The length byte is reduced to 0..max: with max 8, a byte of 20 gives 20 % 9 = 2 characters,
    // fewer if the input ends first.
    std::string text(std::size_t max) {
        std::string s;
        const std::size_t n = byte() % (max + 1);
        for (std::size_t k = 0; k < n && !empty(); ++k) s += static_cast<char>(byte());
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Bases the names and prices treat specially, so the input reaches them often.
const int SPECIAL_BASES[] = {0,    264,  271,  286,  320,  324,  350,  366,  372,  1085, 1112,
                             1295, 1309, 1333, 1334, 1349, 1354, 1409, 1410, 1461, 1462, 1467,
                             1494, 1536, 1537, 1792, 2047, 2058, 2059, 2065};
const char TYPES[] = "0hasWbgmtrxFfiXIBSeG";

// A first byte below 128 picks from the table, so 31 gives entry 31 % 30 = 1, base 264. From 128
// up a second byte joins in and the mask keeps 12 bits: 0x92 0x34 gives 0x234.
int pick_base(Input& in) {
    const std::uint8_t b = in.byte();
    if (b < 128) return SPECIAL_BASES[b % (sizeof SPECIAL_BASES / sizeof SPECIAL_BASES[0])];
    return static_cast<int>(((b << 8) | in.byte()) & 0xfff);
}

// Only the low 12 bits of the code are replaced by a picked base; the upper 20 stay as the input
// gave them.
Item make_item(Input& in) {
    Item i(in.word(), in.word());
    i.code = (i.code & ~0xfffu) | static_cast<std::uint32_t>(pick_base(in));
    if (in.byte() & 1) i.extra2 = in.word();
    if (in.byte() & 1) i.text = in.text(12);
    return i;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    // These tables outlive a call, so they are emptied first; otherwise a result would depend on
    // earlier inputs.
    for (auto& r : wl.records) r.reset();
    wl.creature_names.clear();
    common_cfg.values.clear();
    common_cfg.set_string("level_req_multiplier", in.text(8));
    common_cfg.set_string("enchant_1", in.text(8));

    const int records = in.byte() % 12;
    for (int k = 0; k < records && !in.empty(); ++k) {
        const int base = pick_base(in);
        auto r = std::make_unique<ItemRecord>(base, in.text(8), TYPES[in.byte() % (sizeof TYPES - 1)]);
        const std::uint8_t flags = in.byte();
        r->named = flags & 1;
        if (flags & 2) r->parent = static_cast<int>(in.word());
        if (flags & 4) r->short_name = in.text(4);
        if (flags & 8) r->material_class = 'B';
        r->value = static_cast<int>(in.word());
        r->level_req = static_cast<int>(in.byte()) - 128;
        // Going through int allows negative numbers but keeps NaN and infinity out.
        r->defence = static_cast<float>(static_cast<int>(in.word()));
        r->grade = "lmhau"[in.byte() % 5];
        const int effects = in.byte() % 4;
        // Ids and values are pushed in pairs, so both lists keep equal length; an id may repeat.
        for (int e = 0; e < effects; ++e) {
            r->effect_ids.push_back(static_cast<int>(in.byte() % 18));
            r->effect_values.push_back(static_cast<int>(in.word()));
        }
        // A base picked twice keeps only the later record.
        wl.records[base] = std::move(r);
    }
    if (in.byte() & 1) wl.creature_names[static_cast<int>(in.word() & 0xfff)] = in.text(6);

    // Each pass takes at least 16 bytes, or what is left, so the loop ends.
    while (!in.empty()) {
        const Item i = make_item(in);
        wl.get_name(i);
        wl.get_short_name(i);
        wl.get_article(i);
        wl.get_full_name(i, true);
        wl.get_med_name(i, false);
        wl.get_med_name_abbrev(i);
        wl.get_trophy_name(i);
        wl.get_spell_item_name(i);
        wl.make_tile_name(i);
        wl.get_recipe_name(i, true);
        wl.get_description(i);
        const int kind = in.byte() % 18;
        int value = 0;
        wl.get_effect(i, kind, &value);
        wl.has_effect(i, kind, value);
        wl.is_enchanted(i);
        wl.get_ac(i);
        wl.get_magic_resistance(i, true);
        wl.get_material_dmg_mult(i, true);
        wl.get_price(i);
        wl.get_sell_price(i);
        wl.req_level_skill(kind, static_cast<int>(in.word()));
        wl.get_level_req(i);
        wl.get_min_id_skill(i);
        wl.get_stat_influence(i);
    }
    return 0;
}
