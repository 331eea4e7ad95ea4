#pragma once
// A client object driven without a window: a clock the test moves, a host
// that plays back keys and mouse samples and records what the client asked
// of the display, the scripts and the message box.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "client/client_host.h"
#include "client/game_client.h"
#include "core/config_file.h"
#include "platform/clock.h"

class ManualClock : public platform::Clock {
public:
    std::int64_t now_ms() const override { return now; }
    std::int64_t now = 100000;
};

class ScriptedHost : public ClientHost {
public:
    // ---- what the test sets ----
    std::string folder;            // the program's folder
    int display_result = 0;
    bool scripts_created = true;
    std::deque<int> keys;          // keys the player will type
    MouseSample mouse;
    std::set<int> held_keys;       // scancodes down in the key array
    bool shift = false, ctrl = false, alt = false;
    bool over_hotbar = false;
    int hotbar_button = -1;
    std::string link;              // the message-box link under the pointer
    int cell_dx = 0, cell_dy = 0;
    double angle = 0;
    bool in_move_zone = false;
    bool can_draw_play = false;
    int scripts_failing = 0;
    int fullscreen_result = 0;
    // Called on every pause: lets a test act "while the client waits".
    std::function<void()> on_pause;

    // ---- what the client did ----
    std::vector<std::string> printed;
    std::vector<int> key_hooks;    // key values handed to auxbox_keypressed
    int auxbox_calls = 0;
    int frames = 0;
    int media_released = 0;
    int mouse_hidden = 0;
    int mouse_cursor = 0;
    int list_redraws = 0;
    int intro_calls = 0;
    std::vector<int> music_volumes_applied;  // the setting at each application

    std::string program_folder() override { return folder; }
    int init_display(int) override { return display_result; }
    void install_close_button() override {}
    void apply_gfx_mode() override {}
    void request_gfx_mode() override {}
    bool restrict_to_one_processor() override { return true; }
    void set_up_tile_tables() override {}
    void release_media() override { ++media_released; }
    void poll_keyboard() override {}
    void pause_ms(int) override {
        if (on_pause) on_pause();
    }

    bool key_waiting() override { return !keys.empty(); }
    int read_key() override {
        if (keys.empty()) return 0;
        const int k = keys.front();
        keys.pop_front();
        return k;
    }
    MouseSample read_mouse() override { return mouse; }
    bool key_down(int scancode) override { return held_keys.count(scancode) != 0; }
    bool shift_held() override { return shift; }
    bool ctrl_held() override { return ctrl; }
    bool alt_held() override { return alt; }
    bool hardware_cursor() override { return true; }
    void keyboard_extras_off() override {}
    int desktop_depth() override { return 32; }
    int toggle_fullscreen() override { return fullscreen_result; }

    void hide_mouse() override { ++mouse_hidden; }
    int mouse_cell_dx() override { return cell_dx; }
    int mouse_cell_dy() override { return cell_dy; }
    double mouse_angle() override { return angle; }
    bool mouse_in_move_zone() override { return in_move_zone; }
    bool ok_to_draw_play_window() override { return can_draw_play; }
    bool pointer_over_hotbar() override { return over_hotbar; }
    int hotbar_button_at_pointer() override { return hotbar_button; }
    std::string click_region_at_pointer() override { return link; }
    void set_mouse_cursor(int kind) override { mouse_cursor = kind; }
    void draw_list() override { ++list_redraws; }
    void draw_window(bool) override { ++frames; }
    void apply_volumes() override {
        music_volumes_applied.push_back(client_cfg.get_int("music_volume"));
    }

    int init_sound() override { return 0; }
    bool create_scripts() override { return scripts_created; }
    int init_scripts() override { return 0; }
    int reload_scripts() override { return scripts_failing; }
    void close_scripts() override {}
    void auxbox() override { ++auxbox_calls; }
    void auxbox_keypressed(int key, int, int) override { key_hooks.push_back(key); }

    void print(const std::string& text) override { printed.push_back(text); }
    int do_intro(std::string&, std::string&, char&, std::int16_t&, std::int16_t&, std::int32_t&,
                 int&) override {
        ++intro_calls;
        return -1;
    }

    bool printed_line(const std::string& text) const {
        for (const auto& p : printed)
            if (p == text) return true;
        return false;
    }
};

// Installs the host and the clock for one test, and puts the client object
// and the loop flags back into their start state.
class ClientTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets all four session flags.
    void make_ready();

    ManualClock clock;
    ScriptedHost host;
    GameClient& client();
};
