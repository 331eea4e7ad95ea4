/*
 * Ties the IntroIo interface to the real keyboard, mouse and display, so that the screens' state
 * machine, which knows the interface alone, can run in the client.
 */
#pragma once
// The login screens of the client: keys and mouse from Allegro, drawing by
// the display `d`.
#include "session/intro.h"

// Overrides every pure method of IntroIo, as it must to be instantiable: a method added there has
// to be added here too, or `allegro_intro_io` no longer compiles.
class AllegroIntroIo : public IntroIo {
public:
    bool key_waiting() override;
    int read_key() override;
    void clear_keys() override;
    int mouse_buttons() override;
    int mouse_x() override;
    int mouse_y() override;
    void poll_music() override;
    void pause_ms(int ms) override;
    int random_below(int n) override;
    bool home_game() override;
    void end_program(int status) override;

    void clear_screen_buffer() override;
    void draw_title_screen() override;
    void draw_intro_menu(int choice, bool force) override;
    void draw_login_form(int focus, const std::string& account, const std::string& name,
                         const std::string& password, const std::string& server) override;
    void draw_creation_form(int focus, const std::string& name, char gender, std::int16_t race,
                            std::int16_t cls, std::int32_t avatar, const std::string& password,
                            const std::string& account, const std::string& server,
                            bool animate) override;
    void draw_press_enter() override;
    void draw_item_large(int code, int x, int y, int frame) override;
    void present() override;
    int intro_line_height() override;
    void draw_map_tile(int cx, int cy, int tile) override;
    void draw_figure(int cx, int cy, std::int32_t code, int frame) override;
    void draw_held(int cx, int cy, std::int32_t code, int facing) override;
    void draw_special_icon(int cx, int cy, int sx, int sy) override;
};

// The shared object has no fields; whatever its methods change lives in Allegro, `d` or
// `session_host`.
extern AllegroIntroIo allegro_intro_io;
