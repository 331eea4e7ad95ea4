// The change of screen size while the game runs.
#include <allegro.h>

#include "core/config_file.h"
#include "display/display.h"
#include "display/layout_math.h"
#include "display/screen.h"

// Returns 0 when the new size was set, 1 when the old size or 800 by 600 was used instead, and -2
// when nothing worked. The old values are saved first, since the fields are overwritten before the
// mode is tried.
int Display::set_resolution(int width, int height) {
    const int old_w = res_x, old_h = res_y, old_card = gfx_card;
    const bool old_fullscreen = fullscreen;
    res_x = width;
    res_y = height;
    int desktop_w = 0, desktop_h = 0;
    // Full screen is chosen when the wanted size equals the desktop's: on a 1920 by 1080 desktop,
    // 1280 by 720 asks for a window. An unknown desktop size also means a window.
    fullscreen = system_driver && get_desktop_resolution(&desktop_w, &desktop_h) == 0 &&
                 desktop_w == width && desktop_h == height;
    client_cfg.set_int("fullscreen", fullscreen ? 1 : 0);
    set_mode(GFX_TEXT, 0, 0);
    gfx_card = fullscreen ? 1 : 2;
    int result = 0;
    if (set_mode(fullscreen ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED, width, height) != 0) {
        platform_message("Error setting graphics mode, trying something safer.");
        result = 1;
        // The size that worked before is the safest there is.
        if (old_w > 0 && old_h > 0 &&
            set_mode(old_card == 1 ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED, old_w, old_h) == 0) {
            res_x = old_w;
            res_y = old_h;
            gfx_card = old_card;
            fullscreen = old_fullscreen;
            client_cfg.set_int("fullscreen", fullscreen ? 1 : 0);
        } else {
            gfx_card = 2;
            if (set_mode(GFX_AUTODETECT_WINDOWED, 800, 600) != 0) {
                platform_message(
                    "Unable to set a safe mode, how did this get here I'm not good with computers!");
                return -2;
            }
            res_x = 800;
            res_y = 600;
        }
    }
    // The layout waits until the fallbacks are over and res_x and res_y hold the size really set.
    layout();
    remove_border();
    apply_switch_mode();
    if (mouse_driver && screen) show_mouse(screen);
    return result;
}

// n counts the offered modes, whose entries are indexes into resolution_table; a bad value of
// either gives null.
const ScreenSize* Display::offered_size(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= offered_modes.size()) return nullptr;
    const int index = offered_modes[static_cast<std::size_t>(n)];
    if (index < 0 || index >= RESOLUTION_COUNT) return nullptr;
    return &resolution_table[index];
}
