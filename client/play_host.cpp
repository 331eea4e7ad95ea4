#include "client/play_host.h"

#include <allegro.h>

#include "display/display.h"

bool PlayHost::crosshair_on() { return d.targeting; }

void PlayHost::set_crosshair(bool on) { d.targeting = on; }

void PlayHost::open_help() { d.help_shown = true; }

void PlayHost::simulate_keypress(int key_code) {
    // Without the keyboard driver (no window yet) there is no buffer to fill.
    if (keyboard_driver) ::simulate_keypress(key_code);
}
