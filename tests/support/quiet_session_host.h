#pragma once
// A session host for tests and benchmarks that answers every operation
// without a window: nothing is shown or heard, the keyboard is empty, the
// mode is kept, the make cooldown is ready, and the automap is a grid of its
// own. Test hosts derive from it and record what their tests look at.
#include <cstdint>
#include <string>
#include <vector>

#include "session/session_host.h"

class QuietSessionHost : public SessionHost {
public:
    int mode = NORMAL;
    std::vector<std::uint8_t> seen = std::vector<std::uint8_t>(AUTOMAP_CELLS, 0);

    void print(const std::string&) override {}
    void show_message_screen() override {}
    void message_box(const std::string&) override {}
    std::string graphics_library_id() override { return "test"; }
    void apply_gfx_mode() override {}
    void request_gfx_mode() override {}
    void set_default_mouse_cursor() override {}
    bool key_waiting() override { return false; }
    int read_key() override { return 0; }
    void clear_keys() override {}
    void pause_ms(int) override {}
    void stop_music() override {}
    void poll_music() override {}
    int do_intro(std::string&, std::string&, char&, std::int16_t&, std::int16_t&, std::int32_t&,
                 int&) override {
        return -1;
    }
    int interface_mode() override { return mode; }
    void set_interface_mode(int m) override { mode = m; }
    void refresh_side_panel() override {}
    void redraw_list(int) override {}
    void redraw_play_view() override {}
    void stop_repeats() override {}
    void stop_make_repeat() override {}
    bool make_ready() override { return true; }
    void open_list(int) override {}
    void open_input_line(const std::string&) override {}
    void end_history_browse() override {}
    void hide_input_line() override {}
    void open_book(const std::string&) override {}
    void clear_automap() override { seen.assign(AUTOMAP_CELLS, 0); }
    void reveal_automap() override {}
    void view_map() override {}
    void save_screenshot() override {}
    void game_over_screen() override {}
    std::uint8_t* automap_seen() override { return seen.data(); }
    bool ambient_object_cell(int&, int&) override { return false; }
    bool world_map_open() override { return false; }
    void redraw_world_map() override {}
    void reset_view_scroll() override {}
    void clear_repeat_item() override {}
    char item_colour_byte(const Item&) override { return 16; }
    void play_sound(int) override {}
    void play_sound_scaled(int, float) override {}
    void play_spell_sound(int, float) override {}
    void stop_spell_sound(int) override {}
    float sound_factor(int, int, int, int) override { return 1.0f; }
    void play_music(int) override {}
    void stop_ambient_sound() override {}
    void load_mount_sounds() override {}
    void auxbox_server_message(const std::string&, const std::string&,
                               const std::string&) override {}
};
