#pragma once
// Login screens without a screen: the keys and the mouse come from a script
// of passes, and every drawing call is recorded.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "session/intro.h"

// One pass of the screens: at most one key, the mouse buttons and where the
// pointer is, in panel coordinates.
struct Pass {
    int key = 0;      // scancode * 256 + character; 0 none
    int buttons = 0;  // bit 0 left, bit 1 right
    int x = -100, y = -100;
};

// Keys as Allegro's readkey gives them.
int key_char(int c);             // a typed character (its scancode does not matter here)
int key_scan(int scancode, int c = 0);

struct LoginDrawn {
    int focus = -2;
    std::string account, name, password, server;
};

struct CreationDrawn {
    int focus = -2;
    std::string name;
    char gender = 0;
    int race = -2, cls = -2;
    std::int32_t avatar = -2;
    std::string password, account, server;
};

class FakeIntroIo : public IntroIo {
public:
    std::vector<Pass> passes;
    bool home = false;
    std::deque<int> randoms;  // answers of random_below (reduced modulo n); 0 when empty
    int line_height = 20;
    int ended_with = -1;  // status given to end_program

    // Recorded.
    std::vector<std::string> calls;  // "menu 2 forced", "login", "creation", "scene", ...
    LoginDrawn login;                 // last login form drawn with a focus
    CreationDrawn creation;           // last creation form drawn with a focus
    int menu_draws = 0;
    int scene_tiles = 0;
    struct Figure {
        int x, y;
        std::int32_t code;
        int frame;
        bool held;
    };
    std::vector<Figure> figures;
    std::vector<std::int32_t> large_codes;
    std::size_t passes_run = 0;
    bool ran_out = false;  // the script ended and the window was "closed"

    // Pass helpers.
    void key(int k) { passes.push_back(Pass{k, 0, -100, -100}); }
    void keys(const std::string& text);
    void click(int x, int y, int button = 1);
    void idle(int n) {
        for (int i = 0; i < n; ++i) passes.push_back(Pass{});
    }

    bool key_waiting() override;
    int read_key() override;
    void clear_keys() override {}
    int mouse_buttons() override { return current().buttons; }
    int mouse_x() override;
    int mouse_y() override;
    void poll_music() override {}
    void pause_ms(int) override;
    int random_below(int n) override;
    bool home_game() override { return home; }
    void end_program(int status) override { ended_with = status; }

    void clear_screen_buffer() override {}
    void draw_title_screen() override {}
    void draw_intro_menu(int choice, bool force) override;
    void draw_login_form(int focus, const std::string& account, const std::string& name,
                         const std::string& password, const std::string& server) override;
    void draw_creation_form(int focus, const std::string& name, char gender, std::int16_t race,
                            std::int16_t cls, std::int32_t avatar, const std::string& password,
                            const std::string& account, const std::string& server,
                            bool animate) override;
    void draw_press_enter() override { calls.push_back("press enter"); }
    void draw_item_large(int code, int, int, int) override { large_codes.push_back(code); }
    void present() override {}
    int intro_line_height() override { return line_height; }
    void draw_map_tile(int, int, int) override { ++scene_tiles; }
    void draw_figure(int cx, int cy, std::int32_t code, int frame) override {
        figures.push_back({cx, cy, code, frame, false});
    }
    void draw_held(int cx, int cy, std::int32_t code, int facing) override {
        figures.push_back({cx, cy, code, facing, true});
    }
    void draw_special_icon(int cx, int cy, int, int) override {
        figures.push_back({cx, cy, 0, 0, false});
    }

    // Runs do_intro on the script with these values.
    struct Values {
        std::string account;
        std::string new_name;
        char gender = 'M';
        std::int16_t race = 0;
        std::int16_t cls = CLASS_NOT_CHOSEN;
        std::int32_t appearance = APPEARANCE_NOT_CHOSEN;
        int server_index = 0;
    };
    int run(Values& v);

private:
    bool key_taken_ = false;
    Pass current() const;
};

// The usual world of the tests: three servers, races with their classes
// and figures, fresh run-wide values, the working folder a temporary one.
class IntroWorld {
public:
    IntroWorld();
    ~IntroWorld();
    InTempFolder folder;
};
