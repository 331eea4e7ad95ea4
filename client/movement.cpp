// The play input of every main-loop pass: steps with their local
// prediction, melee attacks, the right-click context action, middle-button
// targeting, hotbar clicks, modifier casts, ranged shots and the target
// switch key.
#include "client/movement.h"

#include <allegro.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/client_host.h"
#include "client/command_helpers.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/play_commands.h"
#include "client/play_host.h"
#include "core/config_file.h"
#include "core/keymap.h"
#include "core/numeric.h"
#include "core/options.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/spells.h"
#include "net/socket.h"
#include "platform/clock.h"
#include "session/play_state.h"
#include "sound/sound_events.h"
#include "state/adjacent_cell.h"
#include "state/cmap.h"
#include "state/health_state.h"
#include "state/map_object_grid.h"
#include "state/player.h"
#include "state/target.h"
#include "state/terrain.h"
#include "state/world_random.h"

namespace {

// Actions a command-hotbar button may press: those after the directions.
constexpr int HOTBAR_ACTION_FIRST = ACTION_ACTIVATE;
constexpr int HOTBAR_ACTION_LAST = ACTION_USE;


// Slots of the hotbar's spell and item buttons: those of F1 to F8.
constexpr int HOTBAR_SLOT_FIRST = 10;

// Tiles and bases the steps look at.
constexpr unsigned TILE_SHIP_WATER = 126;  // with deep water, where a ship sails
constexpr unsigned TILE_AMBIENT = 45;      // where an ambient creature may show
constexpr int BASE_BLOCKING_OBJECT = 291;
// The unnamed health state that lets a flyer over mountains.
constexpr int HEALTH_PASS_MOUNTAIN = 61;
constexpr int PERK_DRUNKEN_IMMUNITY = 9;

// Steps are predicted only this close to the confirmed position.
constexpr double PREDICTION_RANGE = 4.0;
// Player objects have ids below this; creatures and things above.
constexpr int FIRST_CREATURE_ID = 100;
// A step of more than this many cells in x crosses the seam of a wrapping
// level.
constexpr int WRAP_STEP = 20;

bool down(int scancode) { return scancode > 0 && client_host->key_down(scancode); }

bool action_down(int action) { return down(keymap.get_scancode(action)); }

bool is_action_key(int action, int scancode) {
    return scancode > 0 && keymap.get_scancode(action) == scancode;
}

bool any_direction_action_down() {
    for (int action = ACTION_NORTH; action <= ACTION_NORTHWEST; ++action)
        if (action_down(action)) return true;
    return false;
}

using command::active;

// Confused, or drunk without the perk that shrugs drink off.
bool reeling() {
    return active(HN_CONFUSED) || (active(HN_DRUNK) && !me.has_perk(PERK_DRUNKEN_IMMUNITY));
}

std::int64_t now_ms() { return platform::clock().now_ms(); }

using command::restart;

int level_number() { return static_cast<int>(me.map_level); }

void blocked_message() {
    if (options.get(OPT_BLOCK_MESSAGES)) client_host->print("Blocked!");
}

bool valid_spell_text(const std::string& text) { return !text.empty() && text != "invalid"; }

}  // namespace

int direction_to(int x, int y) {
    int dx = x - me.x;
    if (cmap.type == MAPTYPE_WRAPPING && cmap.width > 0) {
        if (dx > cmap.width / 2) dx -= cmap.width;
        if (dx < -cmap.width / 2) dx += cmap.width;
    }
    return direction_between(0, 0, dx, y - me.y);
}

void face_cell(int x, int y) {
    const int d = direction_to(x, y);
    if (d != 0) me.direction = static_cast<std::int16_t>(d);
}

bool player_free_to_act() { return !active(HN_HELD) && !active(HN_ASLEEP) && !active(HN_IN_STOCKS); }

int held_direction() {
    const bool up = down(KEY_UP), dn = down(KEY_DOWN), left = down(KEY_LEFT),
               right = down(KEY_RIGHT);
    if (down(KEY_7_PAD) || action_down(ACTION_NORTHWEST) || (up && left)) return 7;
    if (down(KEY_9_PAD) || action_down(ACTION_NORTHEAST) || (up && right)) return 9;
    if (down(KEY_3_PAD) || action_down(ACTION_SOUTHEAST) || (dn && right)) return 3;
    if (down(KEY_1_PAD) || action_down(ACTION_SOUTHWEST) || (dn && left)) return 1;
    if (up || down(KEY_8_PAD) || action_down(ACTION_NORTH)) return 8;
    if (dn || down(KEY_2_PAD) || action_down(ACTION_SOUTH)) return 2;
    if (right || down(KEY_6_PAD) || action_down(ACTION_EAST)) return 6;
    if (left || down(KEY_4_PAD) || action_down(ACTION_WEST)) return 4;
    return 5;
}

int key_keypad_number(int key_code) {
    const int sc = (key_code >> 8) & 0xff;
    int keypad = 5;
    // Later tests win, so a key bound to a diagonal beats a plain arrow.
    if (sc == KEY_LEFT || sc == KEY_4_PAD || is_action_key(ACTION_WEST, sc)) keypad = 4;
    if (sc == KEY_RIGHT || sc == KEY_6_PAD || is_action_key(ACTION_EAST, sc)) keypad = 6;
    if (sc == KEY_UP || sc == KEY_8_PAD || is_action_key(ACTION_NORTH, sc)) keypad = 8;
    if (sc == KEY_DOWN || sc == KEY_2_PAD || is_action_key(ACTION_SOUTH, sc)) keypad = 2;
    if (sc == KEY_7_PAD || is_action_key(ACTION_NORTHWEST, sc)) keypad = 7;
    if (sc == KEY_9_PAD || is_action_key(ACTION_NORTHEAST, sc)) keypad = 9;
    if (sc == KEY_3_PAD || is_action_key(ACTION_SOUTHEAST, sc)) keypad = 3;
    if (sc == KEY_1_PAD || is_action_key(ACTION_SOUTHWEST, sc)) keypad = 1;
    return keypad;
}

int keypad_to_compass(int keypad) {
    switch (keypad) {
    case 8: return 1;
    case 9: return 2;
    case 6: return 3;
    case 3: return 4;
    case 2: return 5;
    case 1: return 6;
    case 4: return 7;
    case 7: return 8;
    default: return 0;
    }
}

int key_to_target_cell(int key, int& x, int& y, int keypad) {
    if (key != -1) keypad = key_keypad_number(key);
    // A reeling player may stagger anywhere, standing still included.
    if (reeling() && keypad != 5) keypad = 1 + world_random().below(9);
    return adjacent_cell(keypad_to_compass(keypad), x, y);
}

void turn_toward(int x, int y) {
    const int d = direction_to(x, y);
    if (d == 0) return;
    me.direction = static_cast<std::int16_t>(d);
    net.sckSendf("r %hd", static_cast<short>(d));
}

int pilot_turned_facing(int facing, bool left) {
    if (left) {
        const int turned = facing - 2;
        return turned <= 0 ? 7 : turned;
    }
    const int turned = facing + 2;
    return turned >= 8 ? 1 : turned;
}

int offset_key_code(int dx, int dy) {
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return 0;
    if (dx == 0 && dy == 0) return key_value(KEY_SPACE, ' ');
    static const int digits[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    const int digit = digits[dy + 1][dx + 1];
    return key_value(KEY_0_PAD + digit, '0' + digit);
}

const char* direction_name(int direction) {
    static const char* const names[9] = {"None",  "North", "Northeast", "East",     "Southeast",
                                         "South", "Southwest", "West",  "Northwest"};
    return direction >= 0 && direction <= 8 ? names[direction] : names[0];
}

namespace {

// What the play input knows about one pass.
struct PassInput {
    bool shift = false, ctrl = false, alt = false;
    int held = 5;         // keypad number of the direction keys held
    int dir = 0;          // compass direction of the action, 0 none
    int tx = 0, ty = 0;   // the cell it aims at
    int object_id = -1;   // the object on that cell
    int object_align = 0;
    const ItemNode* object = nullptr;
    int under_pointer = -1;  // id of the object drawn under the pointer
    bool in_zone = false;    // the pointer is in the play view's inner area
    bool over_hotbar = false;
};

// Whatever stands on the target cell stops the step.
bool object_blocks(const PassInput& in) {
    const bool shared = client_cfg.get_int("no_share") == 0;
    if (in.object) {
        if (in.object_id >= FIRST_CREATURE_ID && in.object_align != 's') return true;
        if (in.object_id >= 0 && in.object_id < FIRST_CREATURE_ID &&
            !(in.object_align == 'p' && shared))
            return true;
    }
    for (const ItemNode* n = g_objects.head; n; n = n->next)
        if (n->x == in.tx && n->y == in.ty && get_base_code(n->item) == BASE_BLOCKING_OBJECT)
            return true;
    const Item grid_item = g_mapobjs.get_item(in.tx, in.ty);
    if (grid_item.is_valid() && wl.get_type(grid_item) == 'f' && !active(HN_FLYING)) {
        const bool sharing_player = in.object && in.object_id >= 0 &&
                                    in.object_id < FIRST_CREATURE_ID && in.object_align == 'p' &&
                                    shared;
        if (!sharing_player) return true;
    }
    return false;
}

// The terrain refuses the step: the rules for flyers, walkers and floaters.
bool terrain_blocks(const PassInput& in) {
    const int x = in.tx, y = in.ty;
    if (active(HN_FLYING)) {
        if (cmap.type != MAPTYPE_WRAPPING && !cmap.notblocked(x, y, active(HEALTH_PASS_MOUNTAIN)) &&
            !cmap.is_wet(x, y) && cmap.get_tile(x, y) != TILE_VOID)
            return true;
    } else if (!cmap.notblocked(x, y, false)) {
        const bool dm_walks = me.is_dm() && client_cfg.get_int("block_dm") == 0;
        const bool passes = in.object && wl.lets_pass(in.object->item);
        if (!dm_walks && !active(HN_FLOATING) && !passes) return true;
    }
    return active(HN_FLOATING) && !cmap.is_wet(x, y);
}

// After a predicted step onto a meadow at midday, now and then an ambient
// creature shows a few cells away.
void place_ambient_creature(int x, int y) {
    ambient_cell_x = -1;
    ambient_cell_y = -1;
    const int hour = get_game_hour();
    if (cmap.get_tile(x, y) != TILE_AMBIENT || cmap.type != MAPTYPE_WRAPPING || hour < 10 ||
        hour > 15 || world_random().below(7) != 1)
        return;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int ox = world_random().below(11) - 5;
        const int oy = world_random().below(11) - 5;
        int cx = x + ox;
        const int cy = y + oy;
        cmap.wrap_x(cx);
        if (!cmap.inside(cx, cy) || cmap.get_tile(cx, cy) != TILE_AMBIENT) continue;
        if (std::abs(ox) < 4 && std::abs(oy) < 4) continue;
        if (attempt < 18) {
            ambient_cell_x = cx;
            ambient_cell_y = cy;
        }
        return;
    }
}

// The step's move message, and the local move while the server's last
// confirmed position is near.
void send_move(GameClient& c, const PassInput& in) {
    const int x = in.tx, y = in.ty;
    const double distance = std::hypot(static_cast<double>(me.x - server_x),
                                       static_cast<double>(me.y - server_y));
    if (distance >= PREDICTION_RANGE) {
        // Too far from what the server knows: ask again from where we stand.
        net.sckSendf("m %d %d %d %d %d", static_cast<int>(me.x), static_cast<int>(me.y),
                     level_number(), static_cast<int>(me.x), static_cast<int>(me.y));
        return;
    }
    if (move_token == 0) {
        move_token = 1 + world_random().below(98);
        move_token_time = now_ms();
    }
    net.sckSendf("m %d %d %d %d %d %d", x, y, level_number(), static_cast<int>(me.x),
                 static_cast<int>(me.y), move_token);
    if (client_cfg.get_int("dir_msg") != 0) client_host->print(direction_name(in.dir));
    restart(c.stealth_ready);

    int sx = me.x - x;
    if (sx > WRAP_STEP) sx = -1;
    else if (sx < -WRAP_STEP) sx = 1;
    play_host->scroll_view(sx, me.y - y, options.get(OPT_SMOOTH_SCROLLING));

    const bool on_rim = x <= 0 || y <= 0 || x >= cmap.width - 1 || y >= cmap.height - 1;
    if (cmap.type == 2 && on_rim) {
        // The server brings the next level; input waits for it.
        c.in_session = false;
        return;
    }
    if (y < 0 || y >= cmap.height || (cmap.type != MAPTYPE_WRAPPING && (x < 0 || x >= cmap.width)))
        return;

    if (me.hp > 0 && !active(HN_FLOATING) && !active(HN_FLYING) && !active(HN_HIDING))
        client_host->play_sound(active(HN_HALLUCINATING) ? SOUND_STEP_HALLUCINATING : SOUND_STEP);
    if (active(HN_MOUNTED) || (!active(HN_PILOT) && !active(HN_PASSENGER))) face_cell(x, y);
    me.x = static_cast<std::int16_t>(x);
    me.y = static_cast<std::int16_t>(y);
    place_ambient_creature(x, y);
}

// The pilot's keys: North sails ahead, West and East turn by two eighths.
// False when the step goes no further.
bool pilot_step(PassInput& in) {
    if (in.dir == 7 || in.dir == 3) {
        const int facing = pilot_turned_facing(me.direction, in.dir == 7);
        me.direction = static_cast<std::int16_t>(facing);
        net.sckSendf("r %hd", static_cast<short>(facing));
        return false;
    }
    if (in.dir != 1) return false;
    int x = me.x, y = me.y;
    switch (me.direction) {
    case 1: --y; break;
    case 3: ++x; break;
    case 5: ++y; break;
    case 7: --x; break;
    default: break;
    }
    if (cmap.type == MAPTYPE_WRAPPING) cmap.wrap_x(x);
    const unsigned tile = cmap.get_tile(x, y);
    if (tile != TILE_SHIP_WATER && tile != TILE_DEEP_WATER) {
        blocked_message();
        return false;
    }
    in.tx = x;
    in.ty = y;
    // The object at the new cell is the one ahead, not the one first aimed at.
    in.object = g_objects.find_at(x, y, false);
    in.object_id = in.object ? in.object->id : -1;
    in.object_align = in.object ? in.object->alignment : 0;
    return true;
}

void step(GameClient& c, PassInput& in) {
    restart(c.move_ready);
    c.press_moved = true;
    c.repeat_cast = c.repeat_make = c.repeat_use = false;
    repeat_item = Item(0);

    if (active(HN_PASSENGER)) return;
    if (active(HN_PILOT)) {
        if (!pilot_step(in)) return;
    } else if (terrain_blocks(in)) {
        blocked_message();
        turn_toward(in.tx, in.ty);
        return;
    }
    if (object_blocks(in)) {
        blocked_message();
        turn_toward(in.tx, in.ty);
        return;
    }
    if (g_objects.has_locked_door_at(in.tx, in.ty)) {
        client_host->print("Locked!");
        return;
    }
    send_move(c, in);
}

bool step_wanted(const GameClient& c, const PassInput& in) {
    if (in.dir == 0 || !c.move_ready.ready || active(HN_HAMSTRUNG)) return false;
    if (active(HN_PEERING) && common_cfg.get_int("turn_based") == 0) return false;
    if (map_request_pending || in.ctrl || in.shift || in.alt) return false;
    if (in.held != 5) return true;
    const bool free_cell = !(in.object && in.object_id >= 0) || in.object_align == 'p' ||
                           in.object_align == 's';
    return mouse_enabled && c.left_held && !c.press_attacked && free_cell && in.in_zone &&
           (!play_host->crosshair_on() || in.under_pointer == -1) && c.cursor_kind != -4;
}

void melee(GameClient& c, const PassInput& in) {
    restart(c.ability_ready);
    c.press_attacked = true;
    // The attack's pace is that of an open attack, even from hiding.
    const std::int16_t hiding = me.healthnums[HN_HIDING];
    me.healthnums[HN_HIDING] = 0;
    ability_delay = me.get_weapon_delay();
    me.healthnums[HN_HIDING] = hiding;
    const double since_step = static_cast<double>(now_ms() - c.move_ready.stamp);
    net.sckSendf("a n %d %d %d %d %.0f %d %s", in.tx, in.ty, level_number(), in.object_id,
                 since_step, 0, me.weapon.str().c_str());
    me.set_counter(4, common_cfg.get_int("combat_cooloff"));
    face_cell(in.tx, in.ty);
}

void right_click_context(GameClient& c, const PassInput& in) {
    const Item held = play_host->context_item();
    if (held.code != 0) {
        if (!c.use_ready.ready) return;
        restart(c.use_ready);
        use_at(c, held, me.x, me.y);
        return;
    }
    const int mx = me.x + client_host->mouse_cell_dx();
    const int my = me.y + client_host->mouse_cell_dy();
    net.sckSendf("$ %d %d %d %d %d %d", mx, my, level_number(), in.shift ? 1 : 0, in.ctrl ? 1 : 0,
                 in.alt ? 1 : 0);
    restart(c.get_ready);
}

void hotbar_click(GameClient& c) {
    const int shown = options.get(OPT_COMMAND_HOTBAR) ? 16 : 8;
    const int j = client_host->hotbar_button_at_pointer();
    if (j < 0 || j >= shown) return;
    if (j < 8) {
        const int slot = HOTBAR_SLOT_FIRST + j;
        c.chosen_spell = spells.get_spell_str(me.get_spell_bind(slot));
        if (valid_spell_text(c.chosen_spell))
            cast_chosen_spell(c);
        else if (me.get_item_bind(slot).is_valid())
            use_bound_item(c, key_value(KEY_F1 + j, 0));
        return;
    }
    const int action = client_cfg.get_int("hotbar" + std::to_string(j));
    if (action < HOTBAR_ACTION_FIRST || action > HOTBAR_ACTION_LAST) return;
    const int sc = keymap.get_scancode(action);
    if (sc > 0) play_host->simulate_keypress(key_value(sc, 0));
}

// The key slot a modifier cast takes: the modifier rows while the right
// button is up, the mouse rows while it is down; -1 for none.
int modifier_slot(const GameClient& c, const PassInput& in) {
    if (!c.right_held) {
        if (in.ctrl && in.alt && in.shift) return 15;
        if (in.alt && in.ctrl) return 14;
        if (in.alt && in.shift) return 13;
        if (in.ctrl && in.shift) return 12;
        if (in.alt) return 11;
        if (in.shift) return 10;
        return -1;
    }
    if (!mouse_enabled) return -1;
    if (in.ctrl) return 17;
    if (client_cfg.get_int("right_click_context") == 0 && !card_level) return 16;
    return -1;
}

// A spell or item bound to a modifier key or mouse button, at the target
// cell. False when the cast is not taken at all.
bool modifier_cast(GameClient& c, const PassInput& in) {
    const bool context_clicks = client_cfg.get_int("right_click_context") != 0;
    const bool mouse_cast = mouse_enabled && c.right_held && !card_level && !in.over_hotbar &&
                            (!context_clicks || in.ctrl);
    if (me.hp <= 0 || (in.dir == 0 && !mouse_cast)) return false;
    c.chosen_spell.clear();
    const int slot = modifier_slot(c, in);
    if (slot < 0) return false;

    c.chosen_spell = spells.get_spell_str(me.get_spell_bind(slot));
    if (valid_spell_text(c.chosen_spell)) {
        if (c.cast_ready.ready) {
            cast_at_cell(c, c.chosen_spell, in.tx, in.ty);
            c.last_spell = c.chosen_spell;
        } else if (client_cfg.get_int("spell_queueing") != 0 &&
                   (!c.queue_armed || c.chosen_spell != c.last_spell || !last_cast_ok)) {
            queued_spell = c.chosen_spell;
            c.queued_dx = in.tx - me.x;
            c.queued_dy = in.ty - me.y;
        }
        c.queue_armed = true;
    } else {
        c.queue_armed = false;
    }

    if (c.use_ready.ready) {
        const Item item = me.get_item_bind(slot);
        if (item.is_valid()) {
            if (items.get_qty(item) <= 0) {
                client_host->print("You don't have a " + wl.get_full_name(item) +
                                   " to use/equip!");
            } else {
                use_at(c, item, in.tx, in.ty);
                c.last_used_item = item;
                c.repeat_cast = c.repeat_make = c.repeat_use = false;
                c.last_use_dir = offset_key_code(in.tx - me.x, in.ty - me.y);
            }
            restart(c.use_ready);
        }
    }
    return true;
}

void switch_target_key(GameClient& c, const PassInput& in) {
    if (!action_down(ACTION_SWITCH_TARGET)) {
        target_key_latch = false;
        return;
    }
    if (target_locked || c.target_switched || target_key_latch) return;
    const bool crosshair = play_host->crosshair_on();
    if (!crosshair) select_first_target();
    else if (in.shift) select_previous_target();
    else select_next_target();
    c.target_switched = true;
    play_host->show_target();
    c.target_switch_time = now_ms();
    target_key_latch = true;
    play_host->set_crosshair(true);
    client_host->refresh_side_panel();
}

}  // namespace

void cast_chosen_spell(GameClient& c) {
    if (c.cast_ready.ready) {
        if (cast_spell(c, c.chosen_spell, 1) == -1) gc_interface_mode = CASTDIR;
        c.last_spell = c.chosen_spell;
        c.repeat_use = c.repeat_cast = c.repeat_make = false;
    } else if (client_cfg.get_int("spell_queueing") != 0) {
        queued_spell = c.chosen_spell;
        c.queued_dx = 999;
    }
}

bool ClientHost::ambient_object_cell(int& x, int& y) {
    if (ambient_cell_x < 0) return false;
    x = ambient_cell_x;
    y = ambient_cell_y;
    return true;
}

void GameClient::handle_play_input() {
    if (gc_interface_mode != NORMAL && gc_interface_mode != CHAT) return;
    if (!player_free_to_act()) return;
    ClientHost& h = host();

    PassInput in;
    in.shift = h.shift_held();
    in.ctrl = h.ctrl_held();
    in.alt = h.alt_held();
    in.in_zone = h.mouse_in_move_zone();
    in.over_hotbar = h.pointer_over_hotbar();

    // 1. The direction keys held.
    in.held = held_direction();
    in.tx = me.x;
    in.ty = me.y;
    in.dir = key_to_target_cell(-1, in.tx, in.ty, in.held);
    if (gc_interface_mode == CHAT && any_direction_action_down()) {
        // Those keys are being typed into the chat line.
        in.dir = 0;
        in.tx = me.x;
        in.ty = me.y;
    }
    if (in.dir != 0) h.clear_keys();

    // 2. The mouse's direction.
    if (in.dir == 0 && (left_clicked || left_held || right_held) && in.in_zone &&
        !in.over_hotbar && mouse_dir >= 1 && mouse_dir <= 8) {
        in.dir = reeling() ? 1 + world_random().below(8) : mouse_dir;
        adjacent_cell(in.dir, in.tx, in.ty);
    }

    // 3. What stands there and what the pointer shows.
    in.object = g_objects.find_at(in.tx, in.ty, false);
    in.object_id = in.object ? in.object->id : -1;
    in.object_align = in.object ? in.object->alignment : 0;
    in.under_pointer = play_host->object_under_pointer();

    // 4. The right-click context action.
    if (right_clicked && !in.ctrl && in.in_zone && get_ready.ready &&
        (client_cfg.get_int("right_click_context") != 0 || card_level))
        right_click_context(*this, in);

    // 5, 6. A step.
    if (step_wanted(*this, in)) step(*this, in);

    // 7. A melee attack.
    if (in.dir != 0 && ability_ready.ready && !in.shift && !in.alt && me.hp > 0 &&
        !wl.is_ranged(me.weapon) &&
        ((in.ctrl && in.held != 5) ||
         (mouse_enabled && left_held && cursor_kind >= 11 && !press_moved)))
        melee(*this, in);

    // 8. The middle button picks the target.
    if (in.under_pointer != -1 && mouse_enabled && middle_held) {
        select_target_by_id(in.under_pointer);
        target_switched = true;
        play_host->show_target();
        target_switch_time = platform::clock().now_ms();
        play_host->set_crosshair(true);
    }

    // 9. A hotbar button.
    if (mouse_enabled && left_clicked && options.get(OPT_HOTBAR) && !card_level)
        hotbar_click(*this);

    // 10. A cast or use bound to a modifier or a mouse button.
    if (!modifier_cast(*this, in)) queue_armed = false;

    // 11. A ranged shot.
    if (wl.is_ranged(me.weapon) && in.ctrl && !in.shift && !in.alt &&
        ((in.held != 5 && in.dir != 0) || (mouse_enabled && left_held)) && me.hp > 0 &&
        ability_ready.ready)
        shoot(*this, 0);

    // 12. The target switch key.
    switch_target_key(*this, in);

    // 13. A West or East key keeps the switch for the next pass.
    if (in.dir != 7 && in.dir != 3) target_switched = false;
}
