/*
 * Holds the ended game on its message box until the player presses q, redrawing it between key
 * checks.
 */
#include "display/game_over.h"

#include <allegro.h>

#include "display/display.h"

int wait_for_quit_key(const std::function<bool()>& key_waiting,
                      const std::function<int()>& read_key,
                      const std::function<void()>& redraw_and_pause) {
    for (;;) {
        while (!key_waiting()) redraw_and_pause();
        // Allegro keeps the character in the low byte and the scan code above it.
        const int ch = read_key() & 0xff;
        if (ch == 'q' || ch == 'Q') return ch;
    }
}

int Display::game_over() {
    show_message_screen();
    rest(1500);
    post_message("Game over! Press q to quit.");
    // Keys pressed during the pause are thrown away, so an early q does not quit unseen.
    clear_keybuf();
    return wait_for_quit_key([] { return keypressed() != 0; }, [] { return readkey(); },
                             [this] {
                                 show_message_screen();
                                 rest(1);
                             });
}
