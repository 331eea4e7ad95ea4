/*
 * Builds the game menu's pages as lists of placed text lines and leaves the drawing to the caller.
 * menu_page_lines picks a builder by page number, and the builder appends its lines from top to
 * bottom through title and add. The volume, resolution and colour pages show the values in the
 * given MenuView, while the option and key pages read the global options, keymap and common_cfg
 * during the call. Nothing is kept between calls, so a changed setting shows once the lines are
 * built again.
 */
#include "display/menu_pages.h"

#include <algorithm>
#include <cstdio>

#include "core/config_file.h"
#include "core/keymap.h"
#include "core/options.h"

namespace {

// Section of each option in option order: the letters 'a'..'o' with 'A',
// 'P', 'B' and 'R' are the general switches, the others the display's.
const unsigned char SECTIONS[OPT_MAX_OPTS] = {1, 1, 1, 2, 2, 1, 1, 2, 1, 1, 2, 1, 2, 2, 2, 2, 1,
                                              2, 2, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 2, 1, 2, 2};

constexpr int LINE_STEP = 10;  // line height of every page

void add(std::vector<MenuLine>& lines, int y, std::string text, bool transparent = false) {
    lines.push_back(MenuLine{y, std::move(text), transparent});
}

// The underline is as long as the title. It takes y = 30, which is why the pages start their own
// text at 50 or below.
void title(std::vector<MenuLine>& lines, const char* text) {
    const std::string t = text;
    add(lines, 20, t);
    add(lines, 30, std::string(t.size(), '='));
}

void main_page(std::vector<MenuLine>& lines) {
    title(lines, "Main Menu");
    static const char* const ENTRIES[] = {"h ) Help",    "k ) Keys",    "o ) Options", "d ) Display",
                                          "c ) Colours", "v ) Volume", "q ) Quit"};
    int y = 50;
    for (const char* e : ENTRIES) {
        add(lines, y, e);
        y += LINE_STEP;
    }
}

void options_page(std::vector<MenuLine>& lines) {
    title(lines, "Game Options");
    static const char* const SECTION_NAMES[3] = {"", "Misc:", "Display:"};
    int y = 50;
    // The table is walked once per section, so the options of a section stay in option order
    // although the sections are mixed in the table.
    for (int section = 1; section <= 2; ++section) {
        add(lines, y, SECTION_NAMES[section]);
        y += LINE_STEP;
        for (unsigned n = 0; n < OPT_MAX_OPTS; ++n) {
            if (SECTIONS[n] != section) continue;
            const OptionInfo* info = option_info(n);
            // An option without information takes no line and leaves no gap, because y has not
            // moved yet.
            if (!info) continue;
            char line[128];
            std::snprintf(line, sizeof line, "%-2c) %s %s", info->menu_letter,
                          options.get(n) ? "on " : "off", info->label);
            add(lines, y, line);
            y += LINE_STEP;
        }
        y += LINE_STEP;  // one empty line after the section
    }
}

void keys_page(std::vector<MenuLine>& lines) {
    title(lines, "Remap Keys");
    // Pads the names so that the keys line up: a longest name of 20 gives a column of 23. The
    // limit of 64 keeps the padding well within the line buffer.
    const int width = std::clamp(keymap.get_max_name_length() + 3, 0, 64);
    int y = 50;
    for (int slot = 0; slot < KEYMAP_ACTION_COUNT; ++slot) {
        // A disabled slot takes no line, but the others keep their letters, since these come from
        // the slot number and not from the row.
        if (keymap_slot_disabled(slot)) continue;
        const std::string text = keymap.describe(slot, true);
        // Splits at the first ": " and skips both characters. Text without it becomes the name,
        // with an empty key.
        const std::size_t colon = text.find(": ");
        const std::string name = colon == std::string::npos ? text : text.substr(0, colon);
        const std::string key = colon == std::string::npos ? "" : text.substr(colon + 2);
        char line[256];
        std::snprintf(line, sizeof line, "%-2c) %-*s %s", keys_menu_letter(slot), width,
                      name.c_str(), key.c_str());
        add(lines, y, line, true);
        y += LINE_STEP;
    }
    // Fixed height: 31 slots starting at 50 end at 350, which leaves one line empty before this
    // one.
    add(lines, 370, "Z) reset to default keymaps");
}

void volume_page(std::vector<MenuLine>& lines, const MenuView& v) {
    title(lines, "Volume");
    add(lines, 50, "Use Q/W to set sound volume & A/S to set music.");
    add(lines, 70, "Sound: " + menu_level_text(v.volume));
    add(lines, 80, "Music: " + menu_level_text(v.music_volume));
}

void resolution_page(std::vector<MenuLine>& lines, const MenuView& v) {
    title(lines, "Display Resolution");
    // At most the 26 letters; the display offers 16.
    const int n = static_cast<int>(std::min<std::size_t>(v.offered.size(), 26));
    for (int i = 0; i < n; ++i) {
        const ScreenSize& s = v.offered[static_cast<std::size_t>(i)];
        char line[64];
        // '>' marks the size in use, compared by width and height; the letters follow the order of
        // the offered sizes.
        std::snprintf(line, sizeof line, "%c) %c%4d x %d", 'a' + i,
                      s.w == v.res_x && s.h == v.res_y ? '>' : ' ', s.w, s.h);
        add(lines, 50 + LINE_STEP * i, line);
    }
    char line[96];
    std::snprintf(line, sizeof line, "Current resolution: %d x %d", v.res_x, v.res_y);
    // The lines below the list move with its length: 16 sizes end at y = 200, and this line stands
    // at 230.
    add(lines, 10 * n + 70, line);
    std::snprintf(line, sizeof line, "Tile size: %d", v.tile_size);
    add(lines, 10 * n + 80, line);
    add(lines, 10 * n + 100, "You can also change your resolution to almost anything by");
    add(lines, 10 * n + 110, "typing #res at the chat prompt (escape from this menu first).");
    add(lines, 10 * n + 130, "You can toggle in and out of fullscreen mode by hitting CTRL-F12.");
}

void colours_page(std::vector<MenuLine>& lines, const MenuView& v) {
    title(lines, "Colours");
    add(lines, 50, "Use Q/W to set red component, A/S to set green, Z/X to set blue.");
    add(lines, 70, "Red:   " + menu_level_text(v.red));
    add(lines, 80, "Green: " + menu_level_text(v.green));
    add(lines, 90, "Blue:  " + menu_level_text(v.blue));
}

}  // namespace

// The bounds test keeps a number past the last option from reading beyond the table.
int option_section(unsigned n) { return n < OPT_MAX_OPTS ? SECTIONS[n] : 0; }

// Slot 7 gives '8', slot 8 gives 'a' and slot 30 gives 'w'.
char keys_menu_letter(int slot) {
    return static_cast<char>(slot < 8 ? '1' + slot : 'a' + (slot - 8));
}

bool keymap_slot_disabled(int slot) {
    char key[32];
    std::snprintf(key, sizeof key, "disable_keymap_%d", slot);
    return common_cfg.get_int(key) != 0;
}

std::string menu_level_text(int value) {
    // The division rounds down: 128 gives 50 and five marks, 254 gives 99 and nine marks, and only
    // 255 fills the bar. After clamping, filled lies in 0..10, so neither string length below can
    // become negative.
    const int percent = std::clamp(value, 0, 255) * 100 / 255;
    const int filled = percent / 10;
    char text[32];
    std::snprintf(text, sizeof text, "%03d [%s%s]", percent,
                  std::string(static_cast<std::size_t>(filled), '#').c_str(),
                  std::string(static_cast<std::size_t>(10 - filled), '-').c_str());
    return text;
}

std::vector<MenuLine> menu_page_lines(int page, const MenuView& view) {
    std::vector<MenuLine> lines;
    switch (page) {
    case MENU_MAIN: main_page(lines); break;
    case MENU_OPTIONS: options_page(lines); break;
    case MENU_KEYS: keys_page(lines); break;
    case MENU_VOLUME: volume_page(lines, view); break;
    case MENU_RESOLUTION: resolution_page(lines, view); break;
    case MENU_COLOURS: colours_page(lines, view); break;
    default: break;
    }
    return lines;
}
