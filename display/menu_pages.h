#pragma once
// The text of the game menu's six pages: every line with its height on the
// page, built from the settings without any drawing so that the pages can
// be checked line by line.
#include <string>
#include <vector>

#include "display/layout_math.h"

enum MenuPage {
    MENU_MAIN = 0,
    MENU_OPTIONS = 1,
    MENU_KEYS = 2,
    MENU_VOLUME = 3,
    MENU_RESOLUTION = 4,
    MENU_COLOURS = 5
};

// One line of a page: y in pixels from the top of the screen; a
// transparent line is drawn without the text background.
struct MenuLine {
    int y = 0;
    std::string text;
    bool transparent = false;
};

// What the pages show besides the option switches (core `options`), the
// key bindings (core `keymap`) and the game rules (`common_cfg`).
struct MenuView {
    int volume = 0, music_volume = 0;  // 0..255
    int red = 0, green = 0, blue = 0;  // the message-box colour, 0..255
    std::vector<ScreenSize> offered;   // the screen sizes offered
    int res_x = 800, res_y = 600;
    int tile_size = 32;
};

// The lines of the page; an unknown page has none.
std::vector<MenuLine> menu_page_lines(int page, const MenuView& view);

// A level 0..255 as a percentage and a ten-character bar: "050 [#####-----]".
// Values outside 0..255 are shown clamped.
std::string menu_level_text(int value);

// The section of option n in the options page: 1 "Misc:", 2 "Display:";
// 0 for no option.
int option_section(unsigned n);

// The hotkey of key-menu slot i (0..30): '1'..'8', then 'a'...
char keys_menu_letter(int slot);

// The game rules switch slot i of the key menu off ("disable_keymap_%d").
bool keymap_slot_disabled(int slot);
