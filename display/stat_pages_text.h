#pragma once
// The side panel's other pages as text: perks, skills, spells and key binds,
// and the list of creatures in view, built from the character's numbers
// without any drawing. The display draws what these give.
#include <string>
#include <vector>

#include "display/statbox_text.h"

class Player;
class Keymap;
class FovList;
struct StatboxRules;

constexpr int STAT_PAGE_COUNT = 7;
constexpr int STAT_PAGE_LINES = 44;        // perks, skills and spells pages
constexpr int SPELLS_PER_PAGE = 42;
// A key binds line never holds more than this.
constexpr std::size_t KEYBIND_LINE_CAPACITY = 49;

// A worn slot's marker in the special picture: an 8 by 8 square copied,
// masked, in front of the line that names what the slot holds.
struct SlotMarker {
    int line = 0;
    int sx = 0, sy = 0;
};

struct TextPage {
    std::vector<StatLine> lines;       // the page's lines, all drawn at (9, 5 + 10 i)
    std::vector<SlotMarker> markers;   // perks page only
};

// A key binds line: a slot line shows the key's name, and its bind (when
// there is one) further right; any other line is plain text.
struct KeybindLine {
    int slot = -1;          // -1: not a slot line
    std::string key_name;   // of the slot's key
    StatLine bind;          // the text; for a slot line, the bind
};

struct KeybindPage {
    std::vector<KeybindLine> lines;
};

// One creature of the list under the main page: its two bars (rectangles
// with both corners included) and its text, at panel pixels.
struct CreatureRow {
    int y = 0;               // the row's base line
    int health_x2 = 0;       // the red bar from (128, y - 7) to (health_x2, y - 3)
    int second_x2 = 0;       // the blue bar from (128, y - 2) to (second_x2, y)
    std::string text;        // drawn at (9, y - 7)
    StatColour colour;
    bool flag = false;       // the flag marker at (115, y - 8)
};

// The page after (before, when backward) the given one; the second spells
// page is skipped while all known spells fit on the first.
int next_stat_page(int page, bool backward, int spell_count);

// The pages for the character. The player is not changed.
TextPage build_perks_page(const Player& p);
TextPage build_skills_page(const Player& p, const StatboxRules& rules);
// page: 3 lists the first 42 entries, 4 those from the 43rd on.
TextPage build_spells_page(const Player& p, int page);
// The spell numbers in the order the spells pages list them.
std::vector<int> spell_page_order(const Player& p);
// sub_page: 1 the digits, F-keys and shortcuts, 2 the letters and
// punctuation.
KeybindPage build_keybinds_page(const Player& p, const Keymap& keys, int sub_page);
// The creatures of the view list from line first on, at most most of them.
std::vector<CreatureRow> build_creature_list(const FovList& fov, int target_id, int first, int most);
