/*
 * Serves the login screens from three places: keys and mouse come straight from Allegro, drawing
 * goes to the display `d`, and music and pauses go to `session_host`. The methods keep no state
 * and do little beyond forwarding, so `session_host` must point to a host before the screens poll
 * music or pause. Where a missing keyboard or mouse needs an answer, Allegro's driver pointer is
 * checked first.
 */
#include "session/intro_allegro.h"

#include <allegro.h>

#include <cstdlib>

#include "core/numeric.h"
#include "data/item.h"
#include "display/display.h"
#include "session/session_host.h"

// `keyboard_driver` is null while Allegro's keyboard is not installed; no key is reported then, so
// a caller that asks here first does not reach `read_key`.
bool AllegroIntroIo::key_waiting() { return keyboard_driver && keypressed(); }
// Allegro's readkey waits while its buffer is empty: ask `key_waiting` first to keep the frames
// running.
int AllegroIntroIo::read_key() { return readkey(); }
void AllegroIntroIo::clear_keys() {
    if (keyboard_driver) clear_keybuf();
}
// Without a mouse driver no button reads as held.
int AllegroIntroIo::mouse_buttons() { return mouse_driver ? ::mouse_b : 0; }
// The `::` picks Allegro's global; the bare name would find this method itself.
int AllegroIntroIo::mouse_x() { return ::mouse_x; }
int AllegroIntroIo::mouse_y() { return ::mouse_y; }

void AllegroIntroIo::poll_music() { session_host->poll_music(); }
void AllegroIntroIo::pause_ms(int ms) { session_host->pause_ms(ms); }
int AllegroIntroIo::random_below(int n) { return rand_below(n); }
bool AllegroIntroIo::home_game() { return d.intro_home_game(); }
void AllegroIntroIo::end_program(int status) { std::exit(status); }

void AllegroIntroIo::clear_screen_buffer() { d.clear_screen_buffer(); }
void AllegroIntroIo::draw_title_screen() { d.draw_title_screen(); }
void AllegroIntroIo::draw_intro_menu(int choice, bool force) { d.draw_intro_menu(choice, force); }
void AllegroIntroIo::draw_login_form(int focus, const std::string& account,
                                     const std::string& name, const std::string& password,
                                     const std::string& server) {
    d.draw_login_form(focus, account, name, password, server);
}
void AllegroIntroIo::draw_creation_form(int focus, const std::string& name, char gender,
                                        std::int16_t race, std::int16_t cls, std::int32_t avatar,
                                        const std::string& password, const std::string& account,
                                        const std::string& server, bool animate) {
    d.draw_creation_form(focus, name, gender, race, cls, avatar, password, account, server,
                         animate);
}
void AllegroIntroIo::draw_press_enter() { d.draw_press_enter(); }
void AllegroIntroIo::draw_item_large(int code, int x, int y, int frame) {
    d.draw_item_large(code, x, y, frame);
}
void AllegroIntroIo::present() { d.present(); }
int AllegroIntroIo::intro_line_height() { return d.intro_line_height(); }
void AllegroIntroIo::draw_map_tile(int cx, int cy, int tile) { d.draw_map_tile(cx, cy, tile, false, 1); }
void AllegroIntroIo::draw_figure(int cx, int cy, std::int32_t code, int frame) {
    // IntroIo passes the code signed while Item is built from the unsigned form; the cast keeps
    // all 32 bits.
    d.draw_item(cx, cy, Item(static_cast<std::uint32_t>(code)), false, 1, frame, false, false, 0);
}
void AllegroIntroIo::draw_held(int cx, int cy, std::int32_t code, int facing) {
    d.draw_creature(cx, cy, Item(static_cast<std::uint32_t>(code)), false, facing, false, false,
                    false);
}
void AllegroIntroIo::draw_special_icon(int cx, int cy, int sx, int sy) {
    d.draw_special_icon(cx, cy, sx, sy);
}
