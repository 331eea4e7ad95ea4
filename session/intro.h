#pragma once
// The screens before a game session: the title scene (home game only), the
// intro menu, the login form and the character-creation form. `do_intro`
// runs them one pass per frame until the player logs in, asks for a new
// character or quits.
//
// Everything the screens read or draw goes through IntroIo, so that the
// state machine runs headless in tests; intro_io is the one the client uses
// (Allegro's keyboard and mouse, the display `d`).
#include <cstdint>
#include <string>

class IntroIo {
public:
    virtual ~IntroIo() = default;

    // ---- input ----
    virtual bool key_waiting() = 0;
    // Scancode * 256 + character.
    virtual int read_key() = 0;
    virtual void clear_keys() = 0;
    // Bit 0 the left button, bit 1 the right one.
    virtual int mouse_buttons() = 0;
    // Screen pixels.
    virtual int mouse_x() = 0;
    virtual int mouse_y() = 0;

    // ---- the rest of the client ----
    virtual void poll_music() = 0;
    virtual void pause_ms(int ms) = 0;
    // 0 to n - 1; 0 when n < 2.
    virtual int random_below(int n) = 0;
    virtual bool home_game() = 0;
    // Ends the program (no race to create a character with). Returns only
    // in tests; do_intro then returns -1.
    virtual void end_program(int status) = 0;

    // ---- drawing: the title screens of the display ----
    virtual void clear_screen_buffer() = 0;
    virtual void draw_title_screen() = 0;
    virtual void draw_intro_menu(int choice, bool force) = 0;
    virtual void draw_login_form(int focus, const std::string& account, const std::string& name,
                                 const std::string& password, const std::string& server) = 0;
    virtual void draw_creation_form(int focus, const std::string& name, char gender,
                                    std::int16_t race, std::int16_t cls, std::int32_t avatar,
                                    const std::string& password, const std::string& account,
                                    const std::string& server, bool animate) = 0;
    virtual void draw_press_enter() = 0;
    virtual void draw_item_large(int code, int x, int y, int frame) = 0;
    virtual void present() = 0;
    virtual int intro_line_height() = 0;
    // The title scene, into the view picture's cells.
    virtual void draw_map_tile(int cx, int cy, int tile) = 0;
    virtual void draw_figure(int cx, int cy, std::int32_t code, int frame) = 0;
    virtual void draw_held(int cx, int cy, std::int32_t code, int facing) = 0;
    virtual void draw_special_icon(int cx, int cy, int sx, int sy) = 0;
};

// The client's screens: Allegro input and the display `d`.
extern IntroIo* intro_io;

// What do_intro answers.
constexpr int INTRO_QUIT = -1;
constexpr int INTRO_LOG_IN = 0;
constexpr int INTRO_CREATE = 1;

// The class value of a character whose class is not chosen yet (0xFFFF as
// an unsigned 16-bit number: one value, whichever way it is written).
constexpr std::int16_t CLASS_NOT_CHOSEN = -1;
// The appearance of a character whose figure is not chosen yet.
constexpr std::int32_t APPEARANCE_NOT_CHOSEN = -1;

// Longest texts the forms take.
constexpr std::size_t LOGIN_NAME_LIMIT = 30;
constexpr std::size_t ACCOUNT_LIMIT = 15;
constexpr std::size_t PASSWORD_LIMIT = 15;
constexpr std::size_t NEW_NAME_LIMIT = 15;

// Runs the screens from the state intro_state names (0 title scene, 1 menu,
// 4 creation form). INTRO_LOG_IN stores the login name, the account and
// (when the setting "savepasswd" asks for it) the password; INTRO_CREATE the
// account and the password, with the new character in the arguments;
// INTRO_QUIT (also when the window was closed) stores nothing.
int do_intro(IntroIo& io, std::string& account, std::string& new_name, char& gender,
             std::int16_t& race, std::int16_t& cls, std::int32_t& appearance, int& server_index);
// The same on intro_io.
int do_intro(std::string& account, std::string& new_name, char& gender, std::int16_t& race,
             std::int16_t& cls, std::int32_t& appearance, int& server_index);

// Values of the whole run (defined in session/globals.cpp).
extern int intro_choice;        // selected menu entry, 1 to 4
extern int create_class_index;  // position of the class in the race's class list
extern std::int32_t scene_hero;  // object code of the title scene's hero; 0 until chosen
extern int left_figure, right_figure;  // the large figures beside the home game's panel
extern bool intro_figures_chosen;
