// Colours of spells by school and of items by kind and state.
#include "display/statbox_colours.h"

#include <algorithm>

#include "core/config_file.h"
#include "core/text.h"
#include "data/item.h"
#include "data/item_data.h"
#include "data/spells.h"
#include "state/truncate.h"

namespace {

// A component darkened by the circle; a circle outside the data's range
// cannot push it out of a colour byte.
int darken(int c, int circle) {
    // The product is formed in 64 bits, so an extreme circle cannot overflow it. A component of
    // 204 at circle 8 loses 204 * 8 / 32 = 51 and becomes 153; from circle 32 on it is 0.
    return std::clamp(clamp_int(c - static_cast<long long>(c) * circle / 32), 0, 255);
}

}  // namespace

StatColour school_rgb(std::uint32_t rule_value, int circle) {
    // Returned before any darkening, so the grey is the same at each circle.
    if (rule_value == 0) return {204, 204, 204};
    const int r = (rule_value >> 16) & 0xff, g = (rule_value >> 8) & 0xff, b = rule_value & 0xff;
    return {darken(r, circle), darken(g, circle), darken(b, circle)};
}

StatColour spell_school_rgb(int spell) {
    const unsigned skill = static_cast<unsigned>(spells.get_skill(spell));
    // The rule's name ends in the skill number in lower-case hex: skill 10 reads "schoolcolora".
    return school_rgb(common_cfg.get_hex(string_printf("schoolcolor%x", skill)), spells.get_circle(spell));
}

StatColour item_rgb(const Item& item, bool detect_traps) {
    const int base = get_base_code(item);
    // For these kinds the modifier is a spell number, and the item's own state never matters.
    if (base == BASE_SPELL_ITEM || base == BASE_SPELL_ITEM_2 || base == BASE_TOME || base == 1462)
        return spell_school_rgb(get_modifier(item));
    if (base == 1461) {
        const std::uint32_t c = item.code;
        return {static_cast<int>(16 * ((c >> 20) & 0xf)), static_cast<int>(16 * ((c >> 16) & 0xf)),
                static_cast<int>(16 * ((c >> 12) & 0xf))};
    }
    if (base == BASE_TROPHY && item.extra1 != 0) {
        const std::uint32_t e = item.extra1;
        // The two flag bits win over the 4-bit colour fields below; a trophy with none of them set
        // goes on to the state checks.
        if (e & (1u << 14)) return {128, 240, 128};
        if (e & (1u << 15)) return {128, 128, 240};
        if (e & 0xfffu)
            return {static_cast<int>(16 * ((e >> 8) & 0xf)), static_cast<int>(16 * ((e >> 4) & 0xf)),
                    static_cast<int>(16 * (e & 0xf))};
    }
    // From here the first match wins, so the order is the priority. Without detect_traps a cursed
    // item with the blessed bit passes on to the later checks.
    if (is_cursed(item) && (detect_traps || !has_blessed_bit(item))) return {254, 0, 0};
    if (is_unidentified(item)) return {255, 153, 51};
    if (is_blessed(item)) return {209, 185, 255};
    if (wl.is_lesser_artifact(item)) return {204, 255, 0};
    if (wl.is_artifact(item)) return {255, 222, 0};
    if (is_quest_item(item)) return {51, 153, 255};
    if (wl.get_parent_code(item) == 1116) return {170, 170, 255};
    if (base == 2065) return {200, 164, 109};
    if (wl.is_named(item)) return item.text.empty() ? StatColour{192, 66, 254} : StatColour{172, 66, 254};
    if (wl.is_enchanted(item)) return {0, 255, 0};
    return {221, 221, 221};
}

StatColour muted_rgb(std::uint32_t rgb) {
    // Black rises to 64 and white falls to 217, which narrows the range around 160.
    auto m = [](std::uint32_t c) { return std::min(255, static_cast<int>(c * 0.6 + 64)); };
    return {m((rgb >> 16) & 0xff), m((rgb >> 8) & 0xff), m(rgb & 0xff)};
}
