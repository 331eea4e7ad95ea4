#pragma once
// What the server session needs from the parts of the client above it: the
// message box and the screens, the keyboard, the music, the login screens,
// the interface mode and the views that react to server messages. Every
// operation is the client's to perform: the client's host (ClientHost)
// implements each one and is installed before any session code runs; tests
// install hosts of their own.
#include <cstdint>
#include <string>

#include "state/interface_mode.h"

class Item;

class SessionHost {
public:
    virtual ~SessionHost() = default;

    // ---- message box and screens ----
    // One message into the message box (the text is never a format).
    virtual void print(const std::string& text) = 0;
    // The screen that shows the message box alone (during the login).
    virtual void show_message_screen() = 0;
    // The platform's modal message box.
    virtual void message_box(const std::string& text) = 0;
    // The graphics library's identification text.
    virtual std::string graphics_library_id() = 0;
    virtual void apply_gfx_mode() = 0;
    virtual void request_gfx_mode() = 0;
    virtual void set_default_mouse_cursor() = 0;

    // ---- keyboard, music and time ----
    virtual bool key_waiting() = 0;
    // Scancode * 256 + character.
    virtual int read_key() = 0;
    virtual void clear_keys() = 0;
    virtual void pause_ms(int ms) = 0;
    virtual void stop_music() = 0;
    virtual void poll_music() = 0;

    // ---- login screens ----
    // -1 quit, 0 log in an existing character, 1 create a new one.
    virtual int do_intro(std::string& account, std::string& new_name, char& gender,
                         std::int16_t& race, std::int16_t& cls, std::int32_t& appearance,
                         int& server_index) = 0;

    // ---- play-time views ----
    virtual int interface_mode() = 0;
    virtual void set_interface_mode(int mode) = 0;
    virtual void refresh_side_panel() = 0;
    virtual void redraw_list(int kind) = 0;
    virtual void redraw_play_view() = 0;
    // Switches the use, cast and make repeats off.
    virtual void stop_repeats() = 0;
    // Switches the make repeat alone off.
    virtual void stop_make_repeat() = 0;
    // The make cooldown has run out.
    virtual bool make_ready() = 0;
    // Shows selection_list in the side panel in a statbox mode and hands it
    // the opening key: the list waits for the player's choice.
    virtual void open_list(int statbox_mode) = 0;
    // Empties the line typed under the message box and shows it with a
    // prompt, the cursor at its start.
    virtual void open_input_line(const std::string& prompt) = 0;
    // The chat history is no longer browsed: its position goes past the
    // newest line.
    virtual void end_history_browse() = 0;
    virtual void hide_input_line() = 0;
    // Sets the book-open flag and shows the text in the book viewer.
    virtual void open_book(const std::string& text) = 0;
    virtual void clear_automap() = 0;
    virtual void reveal_automap() = 0;
    virtual void view_map() = 0;
    virtual void save_screenshot() = 0;
    // Runs the game-over screen ("Game over! Press q to quit.").
    virtual void game_over_screen() = 0;

    // ---- the view, sound and map the level and view messages touch ----
    // The automap's seen grid: AUTOMAP_CELLS bytes, index x * 250 + y.
    static constexpr int AUTOMAP_CELLS = 250 * 250;
    virtual std::uint8_t* automap_seen() = 0;
    // The cell where the view shows an ambient creature, when there is one.
    virtual bool ambient_object_cell(int& x, int& y) = 0;
    virtual bool world_map_open() = 0;
    virtual void redraw_world_map() = 0;
    // The view's smooth-scrolling offset back to none.
    virtual void reset_view_scroll() = 0;
    // The repeat keys forget the last item used or made.
    virtual void clear_repeat_item() = 0;
    // The colour byte the message box shows an item's name in.
    virtual char item_colour_byte(const Item& item) = 0;
    virtual void play_sound(int event) = 0;
    // A sound event, or a spell's own sound, at the effect volume times a
    // distance factor (0..1); the end of a spell's looping sound.
    virtual void play_sound_scaled(int event, float factor) = 0;
    virtual void play_spell_sound(int spell, float factor) = 0;
    virtual void stop_spell_sound(int spell) = 0;
    // 0..1: how loud a sound at (x1, y1) is heard at (x2, y2) on the current
    // level with the current view.
    virtual float sound_factor(int x1, int y1, int x2, int y2) = 0;
    virtual void play_music(int track) = 0;
    virtual void stop_ambient_sound() = 0;
    virtual void load_mount_sounds() = 0;

    // ---- client scripts ----
    // The scripts' hook for every chat or game text shown ("M", "O"): the
    // message kind and the channel, one character each (the channel "" when
    // the message has none), and the text.
    virtual void auxbox_server_message(const std::string& kind, const std::string& channel,
                                       const std::string& text) = 0;
};

// The host the session uses; the client installs its own before any
// session code runs.
extern SessionHost* session_host;

// printf into the message box through session_host.
void session_print(const char* format, ...) __attribute__((format(printf, 1, 2)));
