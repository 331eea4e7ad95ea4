#pragma once
// What the server session needs from the parts of the client above it: the
// message box and the screens, the keyboard, the music, the login screens,
// the interface mode and the views that react to server messages. The
// client installs its own SessionHost (session_host) at start-up; until
// then, and in tests, the defaults below answer: the message box print goes
// to the display's history, everything else does nothing.
#include <cstdint>
#include <string>

#include "state/interface_mode.h"

class Item;

class SessionHost {
public:
    virtual ~SessionHost() = default;

    // ---- message box and screens ----
    // One message into the message box (the text is never a format).
    virtual void print(const std::string& text);
    // The screen that shows the message box alone (during the login).
    virtual void show_message_screen() {}
    // The platform's modal message box.
    virtual void message_box(const std::string& text);
    // The graphics library's identification text.
    virtual std::string graphics_library_id();
    virtual void apply_gfx_mode() {}
    virtual void request_gfx_mode() {}
    virtual void set_default_mouse_cursor() {}

    // ---- keyboard, music and time ----
    virtual bool key_waiting() { return false; }
    // Scancode * 256 + character.
    virtual int read_key() { return 0; }
    virtual void clear_keys() {}
    virtual void pause_ms(int ms);
    virtual void stop_music() {}
    virtual void poll_music() {}

    // ---- login screens ----
    // -1 quit, 0 log in an existing character, 1 create a new one.
    virtual int do_intro(std::string& account, std::string& new_name, char& gender,
                         std::int16_t& race, std::int16_t& cls, std::int32_t& appearance,
                         int& server_index);

    // ---- play-time views ----
    virtual int interface_mode() { return NORMAL; }
    virtual void set_interface_mode(int) {}
    virtual void refresh_side_panel() {}
    virtual void redraw_list(int /*kind*/) {}
    virtual void redraw_play_view() {}
    // Switches the use, cast and make repeats off.
    virtual void stop_repeats() {}
    virtual void hide_input_line() {}
    // Sets the book-open flag and shows the text in the book viewer.
    virtual void open_book(const std::string&) {}
    virtual void clear_automap() {}
    virtual void reveal_automap() {}
    virtual void view_map() {}
    virtual void save_screenshot() {}
    // Runs the game-over screen ("Game over! Press q to quit.").
    virtual void game_over_screen() {}

    // ---- the view, sound and map the level and view messages touch ----
    // The automap's seen grid: AUTOMAP_CELLS bytes, index x * 250 + y (by
    // default the display's).
    static constexpr int AUTOMAP_CELLS = 250 * 250;
    virtual std::uint8_t* automap_seen();
    // The cell where the view shows an ambient creature, when there is one.
    virtual bool ambient_object_cell(int& /*x*/, int& /*y*/) { return false; }
    virtual bool world_map_open() { return false; }
    virtual void redraw_world_map() {}
    // The view's smooth-scrolling offset back to none.
    virtual void reset_view_scroll();
    // The repeat keys forget the last item used or made.
    virtual void clear_repeat_item() {}
    // The colour byte the message box shows an item's name in.
    virtual char item_colour_byte(const Item&) { return 16; }
    virtual void play_sound(int /*event*/) {}
    // A sound event, or a spell's own sound, at the effect volume times a
    // distance factor (0..1); the end of a spell's looping sound.
    virtual void play_sound_scaled(int /*event*/, float /*factor*/) {}
    virtual void play_spell_sound(int /*spell*/, float /*factor*/) {}
    virtual void stop_spell_sound(int /*spell*/) {}
    // 0..1: how loud a sound at (x1, y1) is heard at (x2, y2) on the current
    // level with the current view (by default the sound system's reckoning).
    virtual float sound_factor(int x1, int y1, int x2, int y2);
    virtual void play_music(int /*track*/) {}
    virtual void stop_ambient_sound() {}
    virtual void load_mount_sounds() {}

    // ---- client scripts ----
    // The scripts' hook for every chat or game text shown ("M", "O"): the
    // message kind and the channel, one character each (the channel "" when
    // the message has none), and the text. Nothing here: the client's host
    // hands it to the script host.
    virtual void auxbox_server_message(const std::string& /*kind*/, const std::string& /*channel*/,
                                       const std::string& /*text*/) {}
};

extern SessionHost* session_host;

// printf into the message box through session_host.
void session_print(const char* format, ...) __attribute__((format(printf, 1, 2)));
