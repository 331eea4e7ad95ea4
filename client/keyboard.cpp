// Allegro's keyboard state and key names. Allegro's header stays in this
// file: it defines key, clear, MIN, MAX and more.
#include "client/keyboard.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include "core/keymap.h"

static_assert(SCANCODE_LIMIT == KEY_MAX, "the scancode bound must match Allegro's");

bool old_shift_func = false;
bool old_ctrl_func = false;
bool old_alt_func = false;

bool shift_pressed() {
    if (old_shift_func) return (key_shifts & KB_SHIFT_FLAG) != 0;
    return key[KEY_LSHIFT] || key[KEY_RSHIFT];
}

bool ctrl_pressed() {
    if (old_ctrl_func) return (key_shifts & KB_CTRL_FLAG) != 0;
    return key[KEY_LCONTROL] || key[KEY_RCONTROL];
}

bool alt_pressed() {
    if (old_alt_func) return (key_shifts & KB_ALT_FLAG) != 0;
    return key[KEY_ALT] || key[KEY_ALTGR];
}

std::string scancode_name(int scancode) {
    if (scancode < 0 || scancode >= KEY_MAX) return "";
    const char* name = nullptr;
    // Without an installed keyboard (tests, tools) Allegro's own table answers.
    if (keyboard_driver)
        name = scancode_to_name(scancode);
    else
        name = _keyboard_common_names[scancode];
    return name ? name : "";
}

void install_key_names() { set_key_name_source(scancode_name); }
