/*
 * Runs the menu and viewer screens one key at a time: do_menu_mode picks a handler by
 * gc_interface_mode, and the handler reads the pass's key from the client object. Handlers change
 * screens by writing gc_interface_mode, together with the display flag or d.menu_page that belongs
 * to the new screen. Changed settings go to client_cfg, options or keymap, and the display, sound
 * or host is then told to apply them. What must survive between passes, such as the action being
 * remapped, is kept in the client object.
 */
#include "client/menu_mode.h"

#include <allegro.h>


#include "client/chat_line.h"
#include "client/client_host.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/keyboard.h"
#include "client/play_commands.h"
#include "core/config_file.h"
#include "core/keymap.h"
#include "core/options.h"
#include "core/text.h"
#include "core/trace.h"
#include "display/display.h"
#include "display/layout_math.h"
#include "display/menu_pages.h"
#include "display/screen.h"
#include "net/socket.h"
#include "session/session_globals.h"
#include "sound/sound_events.h"
#include "state/cmap.h"
#include "state/map_object_grid.h"

void MenuHost::layout() { d.layout(); }
void MenuHost::update_ambient_sound() { g_mapobjs.update_ambient_sound(); }
void MenuHost::load_box_colours() { d.load_box_colours(); }
void MenuHost::book_prev_page() { d.book_prev_page(); }
void MenuHost::book_next_page() { d.book_next_page(); }
void MenuHost::save_client_settings() { client_cfg.save(); }

MenuHost default_menu_host;
// Starts at the default object, so the handlers can call through it without setup; a replacement
// has to stay alive as long as the menus run.
MenuHost* menu_host = &default_menu_host;

namespace {

constexpr int LEVEL_STEP = 5;

bool escape(const GameClient& c) { return c.key_scancode == KEY_ESC; }

void print(const std::string& text) { client_host->print(text); }

// The session ends: the menu goes and the server is told.
void quit_session() {
    gc_interface_mode = NORMAL;
    d.menu_shown = false;
    disconnected = true;
    net.sckSend("q");
}

void toggle_fullscreen() {
    // A nonzero result ends the session: the client marks itself disconnected and sends the same
    // "q" as quit_session.
    if (client_host->toggle_fullscreen() != 0) {
        disconnected = true;
        net.sckSend("q");
        gc_interface_mode = NORMAL;
    }
}

void back_to_main_menu() {
    gc_interface_mode = VORQMENU;
    d.menu_page = MENU_MAIN;
}

void open_sub_menu(int mode, int page) {
    gc_interface_mode = mode;
    d.menu_page = page;
}

void main_menu(GameClient& c) {
    // A page left over from another screen is put back first and this pass's key is dropped, so it
    // can't also trigger a main menu entry.
    if (d.menu_page != MENU_MAIN) {
        d.menu_page = MENU_MAIN;
        return;
    }
    // F12 closes the menu only without CTRL, because CTRL+F12 is the fullscreen key of the
    // resolution page.
    if (escape(c) || (c.key_scancode == KEY_F12 && !client_host->ctrl_held())) {
        gc_interface_mode = NORMAL;
        d.menu_shown = false;
        return;
    }
    switch (c.key_ascii) {
    case 'o': open_sub_menu(OPTIONS, MENU_OPTIONS); break;
    case 'k': open_sub_menu(KEYS, MENU_KEYS); break;
    case 'v': open_sub_menu(VOLUME, MENU_VOLUME); break;
    case 'd': open_sub_menu(RESOLUTION, MENU_RESOLUTION); break;
    case 'c': open_sub_menu(BOXCOLOURS, MENU_COLOURS); break;
    case 'h':
        print("Viewing help ... press ESC when done.");
        gc_interface_mode = HELP;
        d.help_shown = true;
        // The menu is hidden here because help_viewer leaves to NORMAL, not back to the menu.
        d.menu_shown = false;
        d.help_offset = 0;
        break;
    case 'q': quit_session(); break;
    default: break;
    }
}

// What toggling an option changes besides its setting.
void option_follow_up(int n) {
    // Must run after options.toggle: the cases that read client_cfg take the value as it stands by
    // then. The cases that flip a flag read no setting, so they stay in step only if flag and
    // setting agreed before.
    switch (n) {
    case OPT_HEALTH_BAR: d.hide_bar = !d.hide_bar; break;
    case OPT_MUSIC:
        if (client_cfg.get_bool("music"))
            client_host->play_music(cmap.music);
        else
            client_host->stop_music();
        break;
    case OPT_COMBAT_MESSAGES: combat_messages_shown = !combat_messages_shown; break;
    case OPT_LIGHTING: d.old_lighting = !d.old_lighting; break;
    case OPT_FULLSCREEN: toggle_fullscreen(); break;
    case OPT_SHOW_THREAT: d.show_threat = !d.show_threat; break;
    case OPT_MOUSE: mouse_enabled = !mouse_enabled; break;
    case OPT_QUAKE: d.no_quake = !d.no_quake; break;
    case OPT_FPS: d.show_fps = !d.show_fps; break;
    case OPT_SMOOTH_SCALING: d.smooth_scaling = !d.smooth_scaling; break;
    case 22: chat_host->reload_tiles(); break;  // tiles32
    case 23: menu_host->update_ambient_sound(); break;  // no_background_sounds
    case 26:  // hotbar_top
    case 27:  // command_hotbar
        menu_host->layout();
        break;
    case 29: chat_host->set_resolution(res_x, res_y); break;  // remove_border
    case 31:
        d.large_message_font = client_cfg.get_bool("large_message_font");
        menu_host->layout();
        break;
    case 32:
        d.large_statbox = client_cfg.get_bool("large_statbox");
        menu_host->layout();
        break;
    default: break;
    }
}

void options_menu(GameClient& c) {
    if (escape(c)) {
        back_to_main_menu();
        return;
    }
    const int n = option_for_letter(c.key_ascii);
    // Keys that belong to no option give -1 and must stop here, before the cast to unsigned turns
    // that into a huge index.
    if (n < 0) return;
    options.toggle(static_cast<unsigned>(n));
    option_follow_up(n);
}

// The action a key chooses in the key menu, -1 for none.
int key_menu_action(char c) {
    // Digits cover actions 0 to 7 and small letters go on from 8, so '1' is 0, '8' is 7, 'a' is 8
    // and 'c' is 10. The letter range ends with KEYMAP_ACTION_COUNT; '9' and '0' choose nothing.
    if (c >= '1' && c <= '8') return c - '1';
    if (c >= 'a' && c < 'a' + (KEYMAP_ACTION_COUNT - 8)) return 8 + (c - 'a');
    return -1;
}

void keys_menu(GameClient& c) {
    ClientHost& h = *client_host;
    // Remapping takes several passes, and keys_state remembers where it stands. Both cases below
    // return, so the code after the switch handles only the choosing state.
    switch (c.keys_state) {
    case KEYS_CONFIRM_RESET:
        // Only a small 'y' confirms; whatever else arrives, ESC included, declines and goes back
        // to choosing.
        if (c.key_ascii == 'y') {
            keymap.reset_defaults();
            keymap.save();
            print("Keymaps reset to default.");
        } else {
            print("Nevermind.");
        }
        c.keys_state = KEYS_CHOOSING;
        return;
    case KEYS_WAITING_FOR_KEY: {
        const int action = c.remap_action;
        const int sc = c.key_scancode;
        // ESC and ENTER are tested before the binding branch, so neither can be bound here. ESC
        // drops only the remapping and stays in the key menu.
        if (sc == KEY_ESC) {
            print("Skipped!");
            c.keys_state = KEYS_CHOOSING;
        } else if (sc == KEY_ENTER) {
            keymap.unbind(action);
            print(string_printf("[%s] is now unbound!", keymap_action_name(action)));
            c.keys_state = KEYS_CHOOSING;
        } else if (Keymap::is_reserved_scancode(sc)) {
            // This refusal and the next leave keys_state alone, so the following key is tried for
            // the same action.
            print(string_printf("Can't bind to %s - hit another key or Esc to cancel.",
                                scancode_name(sc).c_str()));
        } else if (h.shift_held() || h.alt_held() || h.ctrl_held()) {
            print("Can't bind to shift, alt or ctrl keys - hit another key or Esc to cancel.");
        } else {
            print(string_printf("%s set to key [%s%s%s%s]", keymap_action_name(action), "", "", "",
                                scancode_name(sc).c_str()));
            // The key leaves every other action it was bound to.
            for (int other = 0; other < KEYMAP_ACTION_COUNT; ++other) {
                // The chosen action is skipped because it is set after the loop, and scancode 0
                // never takes a binding away from another action.
                if (other == action || sc == 0 || keymap.get_scancode(other) != sc) continue;
                keymap.unbind(other);
                print(string_printf("[%s] is now unbound!", keymap_action_name(other)));
            }
            keymap.set(action, sc);
            c.keys_state = KEYS_CHOOSING;
        }
        return;
    }
    default: break;
    }

    // Also brings a state that the switch doesn't list back to choosing.
    c.keys_state = KEYS_CHOOSING;
    if (escape(c)) {
        back_to_main_menu();
        return;
    }
    // The capital letter can't clash with an action, since key_menu_action accepts only digits and
    // small letters.
    if (c.key_ascii == 'Z') {
        c.keys_state = KEYS_CONFIRM_RESET;
        print("Are you sure you wish to reset your keymaps? (y/n)");
        return;
    }
    const int action = key_menu_action(c.key_ascii);
    if (action < 0 || keymap_slot_disabled(action)) return;
    c.keys_state = KEYS_WAITING_FOR_KEY;
    // Kept for the next pass, which binds its key to this action.
    c.remap_action = action;
    print(string_printf("Press new key for [%s], or unbind it with ENTER, or cancel with ESC",
                        keymap.describe(action, true).c_str()));
}

// Steps a 0..255 client setting by 5 down or up; false when it stays.
bool step_level(const char* key, bool raise) {
    // Read as the sound system reads it: outside 0..255 counts as 255.
    const int v = volume_setting(client_cfg.get_int(key), 0);
    // A step that would leave the range is refused whole, not cut short: 250 rises to 255 but 251
    // stays, and 5 falls to 0 but 4 stays.
    if (raise ? v > 255 - LEVEL_STEP : v < LEVEL_STEP) return false;
    client_cfg.set_int(key, raise ? v + LEVEL_STEP : v - LEVEL_STEP);
    return true;
}

// One setting with the key that lowers it and the key that raises it.
struct LevelKey {
    char lower, raise;
    const char* setting;
};

// Applies the key to the first matching pair; true when a value changed.
template <std::size_t N>
bool level_keys(char c, const LevelKey (&keys)[N]) {
    // A matching key ends the search even when its step is refused. The table's length is deduced,
    // so rows can be added without changing a count.
    for (const LevelKey& k : keys) {
        if (c == k.lower) return step_level(k.setting, false);
        if (c == k.raise) return step_level(k.setting, true);
    }
    return false;
}

void volume_menu(GameClient& c) {
    if (escape(c)) {
        back_to_main_menu();
        return;
    }
    static const LevelKey KEYS[] = {{'q', 'w', "volume"}, {'a', 's', "music_volume"}};
    // Volumes are applied only after a real change, so a key pressed at the end of the range does
    // nothing.
    if (level_keys(c.key_ascii, KEYS)) client_host->apply_volumes();
}

void colours_menu(GameClient& c) {
    if (escape(c)) {
        back_to_main_menu();
        return;
    }
    static const LevelKey KEYS[] = {{'q', 'w', "boxr"}, {'a', 's', "boxg"}, {'z', 'x', "boxb"}};
    // The display keeps its own box colours, so they are loaded again once a component has
    // changed.
    if (level_keys(c.key_ascii, KEYS)) menu_host->load_box_colours();
}

void resolution_menu(GameClient& c) {
    ClientHost& h = *client_host;
    if (escape(c)) {
        back_to_main_menu();
        return;
    }
    if (c.key_scancode == KEY_F12 && h.ctrl_held() && !h.shift_held() && !h.alt_held()) {
        toggle_fullscreen();
        return;
    }
    // The sixteen letters give indexes 0 to 15, so 'c' selects 2.
    if (c.key_ascii < 'a' || c.key_ascii > 'p') return;
    // A nonzero result leaves the stored size untouched. On zero, res_x and res_y are read after
    // the call, so the settings follow the globals and not the letter.
    if (chat_host->select_resolution(c.key_ascii - 'a') != 0) return;
    client_cfg.set_int("res_x", res_x);
    client_cfg.set_int("res_y", res_y);
}

void help_viewer(GameClient& c) {
    switch (c.key_scancode) {
    case KEY_ESC:
        d.help_shown = false;
        gc_interface_mode = NORMAL;
        print("Done!");
        return;
    // Page keys scroll by a tenth of the play area's height, so 600 gives 60; the arrows move by
    // 1.
    case KEY_PGUP: d.help_offset -= d.play_h / 10; return;
    case KEY_PGDN: d.help_offset += d.play_h / 10; return;
    case KEY_UP: d.help_offset -= 1; return;
    case KEY_DOWN: d.help_offset += 1; return;
    default: break;
    }
    // Reached only by keys the switch doesn't handle; flips between pages 0 and 1.
    if (c.key_ascii == '?') d.help_page = d.help_page == 0 ? 1 : 0;
}

void book_viewer(GameClient& c) {
    const int sc = c.key_scancode;
    if (sc == KEY_ESC) {
        d.book_shown = false;
        gc_interface_mode = NORMAL;
        print("Done!");
    } else if (c.key_ascii == ',' || sc == KEY_LEFT || sc == KEY_4_PAD) {
        menu_host->book_prev_page();
    } else if (c.key_ascii == '.' || sc == KEY_RIGHT || sc == KEY_6_PAD) {
        menu_host->book_next_page();
    }
}

void world_map_viewer(GameClient& c) {
    // The map key closes the map as well as ESC, and follows the player's own key binding.
    if (escape(c) || keymap.is_key(ACTION_MAP, c.key_scancode)) {
        d.world_map_shown = false;
        gc_interface_mode = NORMAL;
        print("Done!");
    }
}

void bind_hotbar(GameClient& c) {
    if (escape(c)) {
        print("Cancelled!");
        gc_interface_mode = NORMAL;
        return;
    }
    // The pressed key stands for the action it is bound to now. The action's number is what gets
    // stored, so remapping that key later doesn't change the button.
    const int action = keymap.find_action(c.key_scancode);
    // A key without an action leaves the mode as it is, so another key can be tried.
    if (action < 0) {
        print("Not a command.");
        return;
    }
    print(string_printf("Bound to %s!", keymap_action_name(action)));
    // Each button has its own setting: button 3 is stored under "hotbar3".
    client_cfg.set_int(string_printf("hotbar%d", c.hotbar_button), action);
    menu_host->save_client_settings();
    gc_interface_mode = NORMAL;
}

}  // namespace

int option_for_letter(char c) {
    // Without this test, a key that carries no character would match an option whose menu_letter
    // is 0.
    if (c == 0) return -1;
    // The lowest-numbered option wins if two share a letter.
    for (unsigned n = 0; n < OPT_MAX_OPTS; ++n)
        if (option_info(n)->menu_letter == c) return static_cast<int>(n);
    return -1;
}

void do_menu_mode(GameClient& client) {
    TraceScope scope("do menu mode");
    // The mode is read once per call, so a handler that changes it hands over on the next call,
    // and one key is not handled by two screens.
    switch (gc_interface_mode) {
    case VORQMENU: main_menu(client); break;
    case OPTIONS: options_menu(client); break;
    case KEYS: keys_menu(client); break;
    case VOLUME: volume_menu(client); break;
    case RESOLUTION: resolution_menu(client); break;
    case BOXCOLOURS: colours_menu(client); break;
    case HELP: help_viewer(client); break;
    case BOOK: book_viewer(client); break;
    case MAP: world_map_viewer(client); break;
    case BIND_HOTBAR: bind_hotbar(client); break;
    default: break;
    }
}
