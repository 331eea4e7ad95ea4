#pragma once
// What the client object needs from around it: the graphics library's
// keyboard, mouse and window, the display's panels and pointer, the sound
// system and the client scripts. One object serves as the server session's
// host too. The defaults below reach the real graphics library, display,
// sound system and scripts; where one of those is not written yet, its
// default does nothing (noted at each). Tests replace single operations.
#include <cstdint>
#include <string>

#include "session/session_host.h"

// The mouse as the graphics library last reported it.
struct MouseSample {
    int x = 0, y = 0;          // pointer position, screen pixels
    int z = 0;                 // wheel position
    int buttons = 0;           // mask 1 left, 2 right, 4 middle
    int mickey_x = 0, mickey_y = 0;  // movement counted since the program started
};

class ClientHost : public SessionHost {
public:
    // ---- server session host, over the real keyboard, sound and modes ----
    void print(const std::string& text) override;
    // Shown in the message box and in the platform's own message window.
    void message_box(const std::string& text) override;
    std::string graphics_library_id() override;
    void set_default_mouse_cursor() override;
    void pause_ms(int ms) override;
    bool key_waiting() override;
    int read_key() override;
    void clear_keys() override;
    void stop_music() override;
    void poll_music() override;
    int interface_mode() override;
    void set_interface_mode(int mode) override;
    void apply_gfx_mode() override;
    void request_gfx_mode() override;
    void refresh_side_panel() override { playerstats(0); }
    int do_intro(std::string& account, std::string& new_name, char& gender, std::int16_t& race,
                 std::int16_t& cls, std::int32_t& appearance, int& server_index) override;
    // The cell the play input picked for an ambient creature.
    bool ambient_object_cell(int& x, int& y) override;
    void redraw_list(int kind) override;
    void redraw_play_view() override;
    void stop_repeats() override;
    void stop_make_repeat() override;
    bool make_ready() override;
    // The selection list handed the opening key in a statbox mode.
    void open_list(int statbox_mode) override;
    // The client object's input line, emptied and shown with the prompt.
    void open_input_line(const std::string& prompt) override;
    void end_history_browse() override;
    void clear_repeat_item() override;
    std::uint8_t* automap_seen() override;
    void reset_view_scroll() override;
    char item_colour_byte(const Item& item) override;
    float sound_factor(int x1, int y1, int x2, int y2) override;

    // ---- start-up and the end of the program ----
    // The folder of the running program, with a trailing '/'.
    virtual std::string program_folder();
    // Display::init: 0 ready, 1 failed, 2 the tile sheets are missing.
    virtual int init_display(int fullscreen);
    virtual void install_close_button();
    virtual bool restrict_to_one_processor();
    virtual void set_up_tile_tables();
    virtual void apply_switch_mode();
    // Frees the pictures and samples; run before the program ends.
    virtual void release_media();

    // ---- keyboard and mouse ----
    virtual void poll_keyboard();
    virtual MouseSample read_mouse();
    // The key array of the graphics library, at the time of the call.
    virtual bool key_down(int scancode);
    virtual bool shift_held();
    virtual bool ctrl_held();
    virtual bool alt_held();
    virtual bool hardware_cursor();
    // No keyboard lights and no Ctrl+Alt+Del exit while playing.
    virtual void keyboard_extras_off();
    virtual int desktop_depth();
    virtual int toggle_fullscreen();

    // ---- display: pointer, panels and the frame ----
    void show_message_screen() override;
    void hide_input_line() override;
    void save_screenshot() override;
    void game_over_screen() override;
    // Opens the book the server sent in the book reader.
    void open_book(const std::string& text) override;
    virtual int mouse_cell_dx();
    virtual int mouse_cell_dy();
    virtual bool ok_to_draw_play_window();
    // The whole frame: the play view, then the panels over it.
    virtual void draw_window(bool animate);
    virtual void advance_prompt_frame();
    // The pointer: hidden, shown again, its angle around the play area's
    // centre, whether it lies in the zone where it steers the player, and
    // whether the display holds an item on it (a card of the hand).
    virtual void hide_mouse();
    virtual void show_mouse();
    virtual double mouse_angle();
    virtual bool mouse_in_move_zone();
    virtual bool item_on_pointer();
    virtual bool pointer_over_hotbar();
    // The hotbar button under the pointer, -1 for none.
    virtual int hotbar_button_at_pointer();
    // The world map: shown in place of the play view in the map mode.
    void view_map() override;
    bool world_map_open() override;
    void redraw_world_map() override;
    // The automap emptied; every cell of the level seen.
    void clear_automap() override;
    void reveal_automap() override;
    // The link text of the message box under the pointer, "" for none.
    virtual std::string click_region_at_pointer();
    // The pointer's picture by kind (Display::set_mouse_cursor).
    virtual void set_mouse_cursor(int kind);
    // The selection list, drawn again so that the detail follows the pointer.
    virtual void draw_list();
    // Draws the side panel's page again (into the panel's own picture; the
    // next frame shows it).
    virtual void playerstats(int page);
    virtual void free_title_pictures();

    // ---- sound ----
    virtual int init_sound();
    virtual void apply_volumes();
    void play_sound(int event) override;
    void play_sound_scaled(int event, float factor) override;
    void play_spell_sound(int spell, float factor) override;
    void stop_spell_sound(int spell) override;
    void play_music(int track) override;
    virtual void play_music(int track, bool force);
    virtual void stop_loop(int event);
    // The wielded weapon's own shot sample of a base code; false when it
    // has none (the caller plays a sound event instead).
    virtual bool play_shot(int base_code);
    void stop_ambient_sound() override;
    void load_mount_sounds() override;

    // ---- client scripts ----
    virtual bool create_scripts();
    virtual int init_scripts();
    virtual int reload_scripts();
    virtual void close_scripts();
    virtual void auxbox();
    virtual void auxbox_keypressed(int key, int ascii, int scancode);
    void auxbox_server_message(const std::string& kind, const std::string& channel,
                               const std::string& text) override;

private:
    int mickey_total_x_ = 0, mickey_total_y_ = 0;
};

// The host the client object uses (never null); at start it is the
// program's own, default_client_host.
extern ClientHost* client_host;
extern ClientHost default_client_host;
