/*
 * Carries out what the client object and the server session ask of their surroundings, mostly by
 * handing each call to the display d, the sound system, the scripts or Allegro. Little is kept
 * here: the mouse movement totals are the object's own, while the input line, repeat flags and
 * interface mode are globals shared with the rest of the client. Keyboard and mouse reads first
 * test Allegro's driver pointers and give a neutral answer while no driver is installed. The
 * methods are virtual, so an override affects only the callers that go through the method, not
 * code here that calls the display or Allegro directly.
 */
#include "client/client_host.h"

#include <allegro.h>
#include <ctime>

#include "client/chat_line.h"
#include "client/close_button.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/keyboard.h"
#include "client/list_keys.h"
#include "client/script_modes.h"
#include "core/keymap.h"
#include "data/item_list.h"
#include "display/display.h"
#include "platform/affinity.h"
#include "platform/process.h"
#include "script/script_host.h"
#include "session/play_state.h"
#include "session/session_globals.h"
#include "session/intro.h"
#include "sound/sound_system.h"
#include "state/map_object_grid.h"

// The keyboard and mouse exist only once the display has installed them;
// before that (and in tests without a window) nothing is pressed.
bool ClientHost::key_waiting() { return keyboard_driver && keypressed(); }

// With a keyboard installed, readkey waits until a key is pressed, so a caller that must not block
// asks key_waiting first. The 0 stands for no key.
int ClientHost::read_key() { return keyboard_driver ? readkey() : 0; }

void ClientHost::clear_keys() {
    if (keyboard_driver) clear_keybuf();
}

void ClientHost::print(const std::string& text) { d.post_text(text); }

void ClientHost::message_box(const std::string& text) {
    d.post_text(text);
    show_message_screen();
    // platform_message is optional; without it the text appears only in the message box.
    if (d.platform_message) d.platform_message(text);
}

std::string ClientHost::graphics_library_id() { return allegro_id; }

void ClientHost::set_default_mouse_cursor() { set_mouse_cursor(-3); }

void ClientHost::pause_ms(int ms) {
    if (ms <= 0) return;
    // Split into seconds and nanoseconds because nanosleep refuses a nanosecond part of a full
    // second or more: 1500 ms becomes 1 s and 500000000 ns. The remaining time is not asked for,
    // so a signal can end the pause early.
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}

void ClientHost::redraw_list(int /*kind*/) { draw_list(); }

void ClientHost::redraw_play_view() {
    if (ok_to_draw_play_window()) draw_window(false);
}

// Clears the three repeat flags together; stop_make_repeat below leaves use and cast running.
void ClientHost::stop_repeats() { gc.repeat_use = gc.repeat_cast = gc.repeat_make = false; }

void ClientHost::stop_make_repeat() { gc.repeat_make = false; }

bool ClientHost::make_ready() { return gc.make_ready.ready; }

// The list pointer is updated first because selection_list is handed on right after it.
void ClientHost::open_list(int statbox_mode) {
    update_list_pointer();
    ListKey open;
    open.code = LIST_KEY_OPEN;
    d.list_input(selection_list, open, statbox_mode, false);
}

// Empties the line and shows it, but leaves gc_interface_mode alone; the caller has to set the
// mode in which the typed keys reach the editor.
void ClientHost::open_input_line(const std::string& prompt) {
    gc.input_line.clear();
    gc.input_cursor = 0;
    gc.chat_prompt = prompt;
    chat_host->show_input_line(gc.chat_prompt, gc.input_line, gc.input_cursor);
}

// One past the newest line, the same resting place the chat editor uses, so that Insert starts
// from the newest.
void ClientHost::end_history_browse() { gc.history_index = static_cast<int>(gc.chat_history.size()); }

void ClientHost::clear_repeat_item() { repeat_item = Item(0); }

std::uint8_t* ClientHost::automap_seen() {
    // Makes the array full size before its address is given out. A wrong size clears the whole
    // array; at the right size the cells already seen are kept. The pointer holds only until the
    // vector is resized.
    if (d.automap_seen.size() != static_cast<std::size_t>(AUTOMAP_CELLS))
        d.automap_seen.assign(AUTOMAP_CELLS, 0);
    return d.automap_seen.data();
}

void ClientHost::reset_view_scroll() { d.scroll_dx = d.scroll_dy = d.scroll_step = 0; }

char ClientHost::item_colour_byte(const Item& item) {
    return static_cast<char>(d.colour_code(d.item_colour(item)));
}

float ClientHost::sound_factor(int x1, int y1, int x2, int y2) {
    return sound_system.volume_by_distance(x1, y1, x2, y2);
}

void ClientHost::stop_music() { sound_system.stop_music(); }

void ClientHost::poll_music() { sound_system.poll_mp3(); }

int ClientHost::interface_mode() { return gc_interface_mode; }

void ClientHost::set_interface_mode(int mode) { gc_interface_mode = mode; }

void ClientHost::apply_gfx_mode() { d.apply_gfx_mode(); }

void ClientHost::request_gfx_mode() { d.request_gfx_mode(); }

std::string ClientHost::program_folder() { return platform::program_folder(); }

int ClientHost::init_display(int fullscreen) { return d.init(fullscreen); }

void ClientHost::install_close_button() {
    // Allegro's system driver must be there before a callback can be set; without it the call does
    // nothing.
    if (system_driver) set_close_button_callback(close_window);
}

bool ClientHost::restrict_to_one_processor() { return platform::restrict_to_one_processor(); }

void ClientHost::set_up_tile_tables() { d.init_tile_tables(); }

void ClientHost::apply_switch_mode() { d.apply_switch_mode(); }

void ClientHost::show_message_screen() { d.show_message_screen(); }

void ClientHost::hide_input_line() { d.hide_input_line(); }
void ClientHost::save_screenshot() { d.save_screenshot(); }
void ClientHost::game_over_screen() {
    set_mouse_cursor(-3);  // the default pointer
    d.game_over();
}

void ClientHost::open_book(const std::string& text) {
    d.book_shown = true;
    d.open_book(text);
}

int ClientHost::mouse_cell_dx() { return d.mouse_cell_dx(); }

int ClientHost::mouse_cell_dy() { return d.mouse_cell_dy(); }

void ClientHost::hide_mouse() { d.hide_mouse(); }

void ClientHost::show_mouse() { d.show_pointer(); }

double ClientHost::mouse_angle() { return d.mouse_angle(); }

bool ClientHost::mouse_in_move_zone() { return d.mouse_in_move_zone(); }

// An item code of 0 means that the pointer holds nothing.
bool ClientHost::item_on_pointer() { return d.context_item.code != 0; }

void ClientHost::set_mouse_cursor(int kind) { d.set_mouse_cursor(kind); }

void ClientHost::clear_automap() { d.clear_automap(); }

void ClientHost::reveal_automap() { d.reveal_automap(); }

bool ClientHost::ok_to_draw_play_window() { return d.ok_to_draw_play_window(); }

void ClientHost::draw_window(bool animate) {
    // What the frame shows of the session: the moon, the ship's hull and
    // whether the level is played with cards; and whether ALT is held.
    d.frame_context.moon_phase = moon_phase;
    d.frame_context.hull_percent = hull_percent;
    d.frame_context.card_level = card_level;
    // Read directly and not through alt_held(), so replacing that method does not change what the
    // frame is told.
    d.frame_context.alt_held = alt_pressed();
    d.draw_window(animate, &target_list);
}

void ClientHost::draw_list() {
    // Without a current display page there is nothing to draw on, and the list pointer is not
    // touched either.
    if (d.curr_display == 0) return;
    update_list_pointer();
    d.draw_list(selection_list, -1, nullptr);
}

void ClientHost::advance_prompt_frame() { d.advance_prompt_frame(); }

// The page number is ignored, so refresh_side_panel's 0 has no meaning of its own.
void ClientHost::playerstats(int /*page*/) { d.playerstats(nullptr); }
void ClientHost::free_title_pictures() { d.free_title_images(); }

int ClientHost::do_intro(std::string& account, std::string& new_name, char& gender,
                         std::int16_t& race, std::int16_t& cls, std::int32_t& appearance,
                         int& server_index) {
    // The leading :: reaches the free function; without it the name would find this method, which
    // would call itself without end.
    return ::do_intro(account, new_name, gender, race, cls, appearance, server_index);
}

void ClientHost::release_media() {
    sound_system.release();
    d.release_pictures();
}

void ClientHost::poll_keyboard() {
    // The :: picks Allegro's function over this method of the same name.
    if (keyboard_driver) ::poll_keyboard();
}

// Without a mouse the sample is all zeros, its movement counts included, and the totals stay as
// they are.
MouseSample ClientHost::read_mouse() {
    MouseSample m;
    if (!mouse_driver) return m;
    poll_mouse();
    int dx = 0, dy = 0;
    // Allegro reports the movement since the previous call, so it is summed here: calls that yield
    // 3 and then 4 return 3 and then 7. Callers take differences of the totals. Reading the
    // mickeys elsewhere would take movement away from these sums.
    get_mouse_mickeys(&dx, &dy);
    mickey_total_x_ += dx;
    mickey_total_y_ += dy;
    m.x = mouse_x;
    m.y = mouse_y;
    m.z = mouse_z;
    m.buttons = mouse_b;
    m.mickey_x = mickey_total_x_;
    m.mickey_y = mickey_total_y_;
    return m;
}

bool ClientHost::key_down(int scancode) {
    // The range test keeps the index inside Allegro's key array, which has KEY_MAX entries;
    // scancode 0 is no key.
    if (!keyboard_driver || scancode <= 0 || scancode >= KEY_MAX) return false;
    return key[scancode] != 0;
}

bool ClientHost::shift_held() { return keyboard_driver && shift_pressed(); }
bool ClientHost::ctrl_held() { return keyboard_driver && ctrl_pressed(); }
bool ClientHost::alt_held() { return keyboard_driver && alt_pressed(); }

bool ClientHost::hardware_cursor() { return (gfx_capabilities & GFX_HW_CURSOR) != 0; }

void ClientHost::keyboard_extras_off() {
    key_led_flag = 0;
    three_finger_flag = 0;
}

// Gives 0 while Allegro is not started, since the desktop cannot be asked before then.
int ClientHost::desktop_depth() { return system_driver ? desktop_color_depth() : 0; }

int ClientHost::toggle_fullscreen() { return d.toggle_fullscreen(); }

bool ClientHost::pointer_over_hotbar() { return mouse_driver && d.mouse_over_hotbar(); }

// Tests the shown buttons from 0 upwards and returns the first one hit; buttons that are not shown
// are never tested.
int ClientHost::hotbar_button_at_pointer() {
    if (!mouse_driver) return -1;
    const int shown = d.hotbar_shown();
    for (int i = 0; i < shown; ++i)
        if (d.hotbar_button_under_mouse(i)) return i;
    return -1;
}

// Opening the map sets two things that belong together: the display's world_map_shown, which
// world_map_open reports, and the MAP interface mode. Code that closes the map has to undo both.
void ClientHost::view_map() {
    d.world_map_shown = true;
    d.draw_world_map(true);
    gc_interface_mode = MAP;
    d.post_message("Viewing map ... press ESC when done.");
}

bool ClientHost::world_map_open() { return d.world_map_shown; }

void ClientHost::redraw_world_map() { d.draw_world_map(true); }

// Uses Allegro's current pointer position, not a sample taken earlier by read_mouse.
std::string ClientHost::click_region_at_pointer() {
    if (!mouse_driver) return "";
    return d.click_region_at(mouse_x, mouse_y);
}

// The grid gets the sound system whether or not init succeeds; the result of init goes to the
// caller.
int ClientHost::init_sound() {
    // The object grid starts and steers the ambient loops through the sound system.
    g_mapobjs.set_sound(&sound_system);
    return sound_system.init();
}
void ClientHost::apply_volumes() { sound_system.apply_volumes(); }
void ClientHost::play_sound(int event) { sound_system.play(event); }
bool ClientHost::play_shot(int base_code) { return sound_system.play_shot(base_code); }
void ClientHost::play_sound_scaled(int event, float factor) {
    sound_system.play_scaled(event, factor);
}
void ClientHost::play_spell_sound(int spell, float factor) {
    sound_system.play_spell_scaled(spell, factor);
}
void ClientHost::stop_spell_sound(int spell) { sound_system.stop_spell_sound(spell); }
// Calls the sound system itself with force off, so an override of the two-argument form does not
// see these calls.
void ClientHost::play_music(int track) { sound_system.play_music(track, false); }
void ClientHost::play_music(int track, bool force) { sound_system.play_music(track, force); }
void ClientHost::stop_loop(int event) { sound_system.stop_loop(event); }
void ClientHost::stop_ambient_sound() { sound_system.stop_ambient(); }
void ClientHost::load_mount_sounds() { sound_system.load_mount_sounds(); }

bool ClientHost::create_scripts() { return create_script_state(); }
int ClientHost::init_scripts() { return init_scripting(open_mode_interface); }
int ClientHost::reload_scripts() { return load_client_scripts(); }
void ClientHost::close_scripts() { close_scripting(); }
void ClientHost::auxbox() { hook_auxbox(); }
void ClientHost::auxbox_server_message(const std::string& kind, const std::string& channel,
                                       const std::string& text) {
    hook_auxbox_server_message(kind, channel, text);
}
void ClientHost::auxbox_keypressed(int key_value, int ascii, int scancode) {
    hook_auxbox_keypressed(key_value, ascii, scancode);
}
