// The hotbar over the play view and the tests of the pointer over it.
#include <allegro.h>

#include <algorithm>

#include "core/options.h"
#include "display/display.h"
#include "display/hotbar.h"

namespace {
}

int Display::hotbar_shown() const {
    return std::min(hotbar_button_count(options.get(OPT_COMMAND_HOTBAR)),
                    static_cast<int>(hotbar_buttons.size()));
}

bool Display::hotbar_button_under_mouse(int n) const {
    if (n < 0 || n >= hotbar_shown()) return false;
    return hotbar_button_contains(hotbar_buttons[static_cast<std::size_t>(n)], mouse_x, mouse_y);
}

bool Display::mouse_over_hotbar() const {
    const int shown = hotbar_shown();
    for (int i = 0; i < shown; ++i)
        if (hotbar_button_under_mouse(i)) return true;
    return false;
}

void Display::draw_hotbar(BITMAP* bitmap) {
    if (!bitmap) return;
    const int shown = hotbar_shown();
    for (int i = 0; i < shown; ++i) {
        Button& b = hotbar_buttons[static_cast<std::size_t>(i)];
        b.draw(bitmap);
        if (hotbar_button_under_mouse(i)) b.draw_tooltip(bitmap, mouse_x, mouse_y);
    }
}
