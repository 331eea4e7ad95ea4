/*
 * Works out what each hotbar button holds and the text it shows. Slots 0 to 7 are command buttons,
 * whose action comes from the client settings; slots 10 to 17 hold the player's bound spell or
 * item. hotbar_button_content makes that choice, and the tooltip and the spell lines build on its
 * result.
 */
#include "display/hotbar.h"

#include <cstdio>

#include "core/config_file.h"
#include "core/keymap.h"
#include "data/item_data.h"
#include "data/spells.h"
#include "display/widget.h"
#include "state/player.h"

namespace {

constexpr int FIRST_ACTION = 8;   // the actions after the eight directions
constexpr int LAST_ACTION = 30;
constexpr int FIRST_FKEY_SLOT = 10;
constexpr int LAST_FKEY_SLOT = 17;

bool is_fkey_slot(int key) { return key >= FIRST_FKEY_SLOT && key <= LAST_FKEY_SLOT; }

bool names_a_spell(const std::string& text) { return !text.empty() && text != "invalid"; }

}  // namespace

bool hotbar_button_contains(const Widget& b, int px, int py) {
    // A disabled button answers for no point, even one inside its rectangle.
    if (b.disabled) return false;
    // Widened so that the position plus the size cannot overflow. The right and bottom edges are
    // exclusive.
    const long long left = b.x, top = b.y;
    return left <= px && px < left + b.w && top <= py && py < top + b.h;
}

int hotbar_button_count(bool command_hotbar) { return command_hotbar ? 16 : 8; }

std::vector<std::string> hotbar_text_lines(const std::string& text) {
    std::vector<std::string> lines;
    // "fireball" gives "fire" and "ball"; anything past 16 characters is dropped.
    for (std::size_t k = 0; k < 4 && 4 * k < text.size(); ++k) lines.push_back(text.substr(4 * k, 4));
    return lines;
}

std::string hotbar_command_name(int action) {
    if (action < FIRST_ACTION || action > LAST_ACTION) return "";
    return keymap_action_name(action);
}

int hotbar_command_action(int key) {
    if (key < 0 || key > 7) return 0;
    char name[16];
    // Button 0 reads "hotbar8" and button 7 "hotbar15".
    std::snprintf(name, sizeof name, "hotbar%d", key + 8);
    return client_cfg.get_int(name);
}

HotbarContent hotbar_button_content(int key) {
    HotbarContent c;
    if (key >= 0 && key <= 7) {
        // Only the kind is set; the action is looked up separately through hotbar_command_action.
        c.shows = HotbarShows::COMMAND;
        return c;
    }
    if (!is_fkey_slot(key)) return c;
    const std::string text = spells.get_spell_str(me.get_spell_bind(key));
    // The spell is tested before the item, so an item bound to the same slot shows only once the
    // spell bind is gone.
    if (names_a_spell(text)) {
        c.shows = HotbarShows::SPELL;
        c.spell_text = text;
        c.spell_id = spells.get_spell_id(text);
        return c;
    }
    const Item item = me.get_item_bind(key);
    if (item.is_valid()) {
        c.shows = HotbarShows::ITEM;
        c.item = item;
    }
    return c;
}

std::vector<std::string> hotbar_spell_lines(const HotbarContent& content) {
    if (content.shows != HotbarShows::SPELL) return {};
    // A spell cast without words shows its name in pieces of four; one cast with words gets a line
    // for each letter, up to four.
    if (!spells.is_cast_with_words(content.spell_id))
        return hotbar_text_lines(spells.get_full_spell_name(content.spell_id, false));
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < 4 && i < content.spell_text.size(); ++i)
        lines.push_back(Spells::get_word(content.spell_text[i]).substr(0, 4));
    return lines;
}

std::string hotbar_tooltip_name(int key) {
    const HotbarContent c = hotbar_button_content(key);
    if (c.shows == HotbarShows::SPELL) {
        std::string name = spells.get_full_spell_name(c.spell_text, false);
        // The same lookup with true gives the words, put in brackets after the plain name.
        if (spells.is_cast_with_words(c.spell_id))
            name += " (" + spells.get_full_spell_name(c.spell_text, true) + ")";
        return name;
    }
    if (c.shows == HotbarShows::ITEM) return wl.get_full_name(c.item, false);
    return "";
}

const char* hotbar_modifier_text(int key) {
    static const char* const TEXTS[] = {"SHIFT",    "ALT",            "CTRL+SHIFT", "SHIFT+ALT",
                                        "CTRL+ALT", "CTRL+SHIFT+ALT", "RMB",        "CTRL+RMB"};
    // The table starts at slot 10, so slot 12 reads entry 2, "CTRL+SHIFT". The range test keeps
    // the index inside its eight entries.
    return is_fkey_slot(key) ? TEXTS[key - FIRST_FKEY_SLOT] : "";
}
