// The per-pass input: the mouse update, the fetch of one key (typed, or made
// from a click or the wheel), the special keys of play and the item prompts.
#include <algorithm>
#include <allegro.h>
#include <cstdlib>

#include "client/chat_line.h"
#include "client/client_host.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/movement.h"
#include "core/config_file.h"
#include "core/keymap.h"
#include "core/options.h"
#include "core/text.h"
#include "data/item_drop.h"
#include "data/item_list.h"
#include "display/display.h"
#include "net/socket.h"
#include "platform/clock.h"
#include "session/play_state.h"
#include "session/session_globals.h"
#include "session/session_host.h"
#include "state/cmap.h"
#include "state/health_state.h"
#include "state/player.h"

namespace {

// The options of the hotbar and of the command hotbar.

// A map tile that is a sign: clicking it reads it.
constexpr unsigned TILE_SIGN = 103;

// How long a resting pointer stays visible in play.
constexpr int MOUSE_HIDE_MS = 2000;

// In these modes update_mouse redraws the list in every pass where the pointer moved or a button
// is down. A new list mode has to be added here to get that redraw.
bool is_list_mode(int mode) {
    switch (mode) {
    case VIEW_INV: case VIEW_BANK: case USE: case READY: case BUY: case SELL: case MAKE:
    case ABILITY: case MAKE_CHOOSE_MAT: case FORCEUSEDIR: case GETLIST: case DROPALL:
        return true;
    default:
        return false;
    }
}

// Modes that ask for a direction or a target next to the player.
bool asks_direction(int mode) {
    switch (mode) {
    case USEDIR: case TALK: case GET: case DROP2: case DROPALL3: case LOOK: case ACTIVATE:
    case CASTDIR: case SEARCH: case OPEN: case EXIT_MOUNT: case FIRE: case GETONE:
        return true;
    default:
        return false;
    }
}

// ASCII letters alone count, whatever the locale, because fetch_input compares the result with the
// scancodes 1 to 26 of the letter keys.
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

const char* on_off(bool on) { return on ? "on" : "off"; }

}  // namespace

// Farther than one cell away the angle decides, in eight half-open sectors of 45 degrees centred
// on the directions: 0 gives 3 (right), 45 gives 2 (up right), 90 gives 1 (up). Direction 7
// straddles the seam at 180 degrees, so it takes both ends of the range, and what no test has
// caught is -67.5 up to -22.5, direction 4. The angle is expected within -180 to 180.
int pointer_direction(int dx, int dy, double angle) {
    if (std::abs(dx) > 1 || std::abs(dy) > 1) {
        if (angle >= -22.5 && angle < 22.5) return 3;
        if (angle >= 22.5 && angle < 67.5) return 2;
        if (angle >= 67.5 && angle < 112.5) return 1;
        if (angle >= 112.5 && angle < 157.5) return 8;
        if (angle >= 157.5 || angle < -157.5) return 7;
        if (angle >= -157.5 && angle < -112.5) return 6;
        if (angle >= -112.5 && angle < -67.5) return 5;
        return 4;
    }
    // Rows are dy and columns dx, both shifted by one; the test above keeps both offsets within -1
    // to 1. For dx = 1, dy = -1 the entry is row 0, column 2: direction 2. The player's own cell
    // gives 0.
    static const int by_offset[3][3] = {{8, 1, 2}, {7, 0, 3}, {6, 5, 4}};
    return by_offset[dy + 1][dx + 1];
}

// Works from the difference between this sample and the last one, so it has to run once per pass
// and before fetch_input, which reads the click flags and mouse_z_now set here.
void GameClient::update_mouse() {
    ClientHost& h = host();
    const std::int64_t now = platform::clock().now_ms();
    const int mode = gc_interface_mode;
    const MouseSample m = h.read_mouse();

    // A held button counts as activity even when the pointer rests, so the pointer stays visible
    // during a long press.
    const bool activity =
        m.mickey_x != last_mickey_x || m.mickey_y != last_mickey_y || m.buttons != 0;
    if (!activity) {
        // Idle time is the sum of the gaps between passes. A gap that is not positive, as after
        // the clock was set back, adds nothing, and the cap of 1 << 30 keeps the sum inside an
        // int.
        const std::int64_t idle = now - last_mouse_update;
        if (idle > 0) mouse_idle_ms = static_cast<int>(std::min<std::int64_t>(
                          static_cast<std::int64_t>(mouse_idle_ms) + idle, 1 << 30));
        // Testing mouse_shown makes the hiding happen once per rest. Outside NORMAL the pointer
        // stays, but the idle time goes on counting, so it may vanish as soon as play resumes.
        if (mouse_idle_ms > MOUSE_HIDE_MS && mode == NORMAL && d.mouse_shown) {
            h.hide_mouse();
            d.mouse_shown = false;
        }
    } else {
        // The host is asked to show the pointer for a hardware cursor alone; in the other case
        // setting mouse_shown is all that is done here.
        if (!d.mouse_shown && h.hardware_cursor()) h.show_mouse();
        d.mouse_shown = true;
        mouse_idle_ms = 0;
        if (is_list_mode(mode)) h.draw_list();
    }

    last_mouse_update = now;
    last_mickey_x = m.mickey_x;
    last_mickey_y = m.mickey_y;
    mouse_z_now = m.z;

    const bool left = (m.buttons & 1) != 0;
    const bool right = (m.buttons & 2) != 0;
    const bool middle = (m.buttons & 4) != 0;
    // A click is the release: the button was down in the last pass and is up now. Down, down, up
    // gives one click, in the third pass. These lines must stay ahead of the update of the held
    // flags below, or no release would be noticed.
    left_clicked = !left && left_held;
    right_clicked = !right && right_held;
    middle_clicked = !middle && middle_held;
    if (left_clicked) {
        inventory_drag = false;
        inventory_drag_started = false;
        // One press either walks or attacks; the next press may do either.
        press_moved = false;
        press_attacked = false;
    }
    left_held = left;
    right_held = right;
    middle_held = middle;

    const int dx = h.mouse_cell_dx();
    const int dy = h.mouse_cell_dy();
    mouse_dir = pointer_direction(dx, dy, h.mouse_angle());
    const bool near = std::abs(dx) <= 1 && std::abs(dy) <= 1;
    const bool blind = me.get_health(HN_BLIND) != 0;

    // The first matching case wins, so the order is the priority: full-screen modes and menus, an
    // item under the pointer, the area outside the movement zone, then the map. On the map the
    // kind is the direction 0 to 8, or that plus 10 over an object.
    if (mode == HELP || mode == KEYS || mode == BOOK || is_menu_mode(mode)) {
        cursor_kind = 0;
    } else if (h.item_on_pointer()) {
        cursor_kind = -4;
    } else if (!h.mouse_in_move_zone() || mode == NPCTALK) {
        cursor_kind = -3;
    } else if (h.ok_to_draw_play_window()) {
        const int px = me.x + dx, py = me.y + dy;
        cursor_kind = mouse_dir;
        // Objects are looked up within one cell of the player, so a distant object leaves the
        // plain direction cursor.
        const ItemNode* object = near ? g_objects.find_at(px, py, false) : nullptr;
        if (near && asks_direction(mode)) {
            cursor_kind = -2;
        } else if (cmap.get_tile(px, py) == TILE_SIGN && !blind) {
            // Signs, unlike objects, are recognised at any distance; blindness hides both.
            cursor_kind = -4;
        } else if (object && !blind && object->alignment != 'p' && object->alignment != 's' &&
                   !(object->alignment == 'g' && object->id >= 100 && !me.is_dm())) {
            // An object to the right of the player (direction 3) gives 13. Alignments 'p' and 's'
            // do not count as objects here, nor does 'g' with an id of 100 or more unless the
            // player is a DM.
            cursor_kind = mouse_dir + 10;
        }
    } else {
        cursor_kind = -3;
    }

    const std::string link = h.click_region_at_pointer();
    if (!link.empty() && mode == NPCTALK) {
        cursor_kind = -4;
        if (left_clicked) {
            // "Bye" in any letter case ends the talk on this side without a message to the server.
            // Any other keyword goes out with character 31 before and after the NPC's id, and the
            // talk stays open.
            if (to_upper(link) == "BYE") {
                h.hide_input_line();
                h.print("Bye!");
                gc_interface_mode = NORMAL;
                d.talk_keywords.clear();
            } else {
                net.sckSendf("T%c%d%c%s", 31, talk_npc_id, 31, sendable_line(link).c_str());
            }
        }
    }

    // The host hears of a cursor change once, not in every pass.
    if (cursor_kind != last_cursor_kind) {
        last_cursor_kind = cursor_kind;
        h.set_mouse_cursor(cursor_kind);
    }
}

// Takes at most one key per pass, trying the keyboard, the left click, then the wheel or the right
// click. False means key_code, key_ascii and key_scancode are set for the mode's handler; true
// means there is nothing for it to do.
bool GameClient::fetch_input() {
    ClientHost& h = host();
    const int mode = gc_interface_mode;

    if (h.key_waiting()) {
        // The low byte is the character and the next byte the scancode: 0x0161 is 'a' (0x61) from
        // scancode 1.
        key_code = h.read_key();
        key_ascii = static_cast<char>(key_code & 0xff);
        key_scancode = (key_code >> 8) & 0xff;
        // A letter that did not come from a letter key (a keypad or a
        // composed character) reaches the scripts but no mode handler.
        const bool consumed = is_letter(key_ascii) && !(key_scancode >= 1 && key_scancode <= 26);
        // The scripts get the key before the caller learns whether it was consumed. The cast makes
        // characters above 127 negative on every platform, also where plain char is unsigned.
        h.auxbox_keypressed(key_code, static_cast<signed char>(key_ascii), key_scancode);
        return consumed;
    }

    if (is_menu_mode(mode)) return false;

    // 0xffffffff is the code -1 that clicked_item starts with, meaning no item.
    const bool item_clicked = clicked_item.code != 0xffffffffu;
    if (left_clicked && mode != VIEW_INV) {
        // A click on an item acts as Enter. On the map it becomes the key for the clicked cell's
        // offset from the player, and an offset without a key (code 0) is dropped, as is a click
        // while another display is up.
        if (item_clicked) {
            key_code = key_value(KEY_ENTER, 13);
        } else if (d.curr_display != 0) {
            return true;
        } else {
            key_code = offset_key_code(h.mouse_cell_dx(), h.mouse_cell_dy());
            if (key_code == 0) return true;
        }
        // In NPCTALK update_mouse has already acted on the click, and in DROPALL a started
        // selection must not be disturbed by a made-up key. key_ascii and key_scancode are left as
        // they were.
        if (mode == NPCTALK || (mode == DROPALL && !drop_selection.empty())) return true;
        key_ascii = static_cast<char>(key_code & 0xff);
        key_scancode = key_code >> 8;
        return false;
    }

    // A right click goes before the wheel, except in DROPALL, where right clicks have no meaning
    // here and the wheel is still read.
    if (!right_clicked || mode == DROPALL) {
        const bool ctrl = h.ctrl_held();
        if (mouse_z_now < last_mouse_z)
            key_code = key_value(ctrl ? KEY_PGDN : KEY_DOWN, 0);
        else if (mouse_z_now > last_mouse_z)
            key_code = key_value(ctrl ? KEY_PGUP : KEY_UP, 0);
        else
            return true;
        // However far the wheel turned, it makes one key: from 5 to 8 is a single KEY_UP. Passes
        // that return earlier leave last_mouse_z alone, so a turn made during them is picked up
        // later.
        last_mouse_z = mouse_z_now;
        key_ascii = 0;
        key_scancode = key_code >> 8;
        return false;
    }

    // A right click.
    if (!options.get(OPT_HOTBAR) || !h.pointer_over_hotbar() || mode != NORMAL || card_level) {
        // Away from the hotbar a right click on an item acts as Tab; without an item it does
        // nothing.
        if (!item_clicked) return true;
        key_code = key_value(KEY_TAB, 9);
        key_ascii = 9;
        key_scancode = KEY_TAB;
        return false;
    }
    const int button = h.hotbar_button_at_pointer();
    if (common_cfg.get_int("cast_with_words") != 0 && button >= 0 && button <= 7) {
        // Buttons 0 to 7 stand for the slots 10 to 17 of F1 to F8, so button 3 binds slot 13.
        bind_slot = button + 10;
        begin_spell_bind(bind_slot, true);
        // The key is cleared because this returns false: without it the handler would see the key
        // of an earlier pass again.
        key_code = 0;
        key_ascii = 0;
        key_scancode = 0;
        return false;
    }
    if (options.get(OPT_COMMAND_HOTBAR) && button >= 8 && button <= 15) {
        // Buttons 8 to 15 take a command instead. The button is remembered in hotbar_button while
        // BIND_HOTBAR waits for the key, and the click itself yields no key.
        gc_interface_mode = BIND_HOTBAR;
        session_print("Binding command to hotbar button %d: hit the key corresponding command.",
                      button);
        hotbar_button = button;
    }
    return true;
}

// At most one branch runs per call. The first two compare the key of this pass with the player's
// key map; the others ask the host whether a fixed key is down.
void GameClient::handle_special_keys() {
    ClientHost& h = host();
    const bool shift = h.shift_held();
    const bool ctrl = h.ctrl_held();
    const bool alt = h.alt_held();
    const bool alone = !shift && !ctrl && !alt;

    if (keymap.is_key(ACTION_TALK, key_scancode) && ctrl && !shift && !alt &&
        !last_whisper_sender.empty()) {
        gc_interface_mode = CHAT;
        input_line = "/msg " + last_whisper_sender + " ";
        // The insertion position goes behind the trailing space, so the player can type the reply
        // at once.
        input_cursor = static_cast<int>(input_line.size());
        chat_prompt = CHAT_PROMPT;
        chat_host->show_input_line(chat_prompt, input_line, input_cursor);
    } else if (keymap.is_key(ACTION_EXIT_MOUNT, key_scancode) && alone) {
        const bool polymorphed = me.get_health(HN_POLYMORPHED) != 0;
        const bool mounted = me.get_health(HN_MOUNTED) != 0;
        // Leaving shares the cooldown of getting items, which starts even when the player still
        // has to pick a direction.
        if ((me.get_health(HN_PILOT) != 0 || me.get_health(HN_PASSENGER) != 0 || mounted ||
             polymorphed) &&
            get_ready.ready) {
            get_ready.ready = false;
            get_ready.stamp = platform::clock().now_ms();
            // Polymorph is tested first, so it is what ends when the player is also mounted. A
            // mount on dry ground is left on the spot; pilots, passengers and riders on a wet cell
            // must choose a direction.
            if (polymorphed) {
                net.sckSendf("X %d %d %d", 9, me.x, me.y);
            } else if (mounted && !cmap.is_wet(me.x, me.y)) {
                h.print("X-it mount!");
                net.sckSendf("X %d %d %d", 0, me.x, me.y);
            } else {
                h.print("X-it ... which direction?");
                gc_interface_mode = EXIT_MOUNT;
            }
        }
    } else if (ctrl && shift && alt && h.key_down(KEY_D)) {
        if (me.is_dm()) {
            packet_dump = !packet_dump;
            session_print("Packet dump: %s", on_off(packet_dump));
        }
    } else if (ctrl && shift && alt && (h.key_down(KEY_B) || h.key_down(KEY_O))) {
        if (me.is_dm()) {
            object_list_debug = !object_list_debug;
            session_print("Objlist: %s", on_off(object_list_debug));
        }
    } else if (h.key_down(KEY_F1) && (ctrl || alt) && !shift) {
        if (me.hp <= 0) net.sckSend("^ d");
    } else if (h.key_down(KEY_F3) && (ctrl || alt) && !shift) {
        rage_bar_mode = (rage_bar_mode + 1) % 3;
        // The remainder keeps its sign in C++, so a negative stored mode such as -3 would give -2
        // here and index outside the three names below.
        if (rage_bar_mode < 0) rage_bar_mode = 0;
        client_cfg.set_int("rage_bar", rage_bar_mode);
        static const char* const names[3] = {"Rage/mana", "Rage", "Mana"};
        session_print("%s bar: %s", names[rage_bar_mode], on_off(rage_bar_mode != 0));
    } else if (h.key_down(KEY_F5) && alt && !ctrl && !shift) {
        const int failed = h.reload_scripts();
        if (failed != 0)
            session_print("%d scripts failed to load!", failed);
        else
            h.print("Scripts reloaded.");
    } else if (h.key_down(KEY_F12) && alone) {
        gc_interface_mode = VORQMENU;
        d.menu_shown = true;
        d.menu_page = 0;
    } else if (h.key_down(KEY_F12) && ctrl && !shift && !alt) {
        // A nonzero result ends the session: the flag stops the loop's use of the connection and
        // "q" tells the server.
        if (h.toggle_fullscreen() != 0) {
            disconnected = true;
            net.sckSend("q");
            gc_interface_mode = NORMAL;
        }
    }
}

void GameClient::prompt_use() {
    // The first number is the item filter, the second the prompt_kind. force_direction widens or
    // narrows nothing but the filter, 0 in place of 5.
    prompt_item(force_direction ? 0 : 5, 1, "USE", "You have nothing to use in your inventory.",
                "What would you like to use?", "Use item ...");
}

void GameClient::prompt_eat() {
    prompt_item(3, 2, "EAT", "You have nothing to eat!", "What would you like to eat?",
                "Use food ...");
}

void GameClient::prompt_drink() {
    prompt_item(1, 3, "DRINK", "You have nothing to drink!", "What would you like to drink?",
                "Use potion/beverage ...");
}

void GameClient::prompt_read() {
    prompt_item(2, 4, "READ", "You don't have anything to read!", "What would you like to read?",
                "Read book/scroll ...");
}
