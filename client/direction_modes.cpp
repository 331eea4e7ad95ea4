// The modes that ask one key: the direction prompts (talk, get, get one,
// look, activate, cast, search, open, leave a mount or ship, fire a ship's
// cannons) and the stat points after a level gain.
#include <allegro.h>
#include <string>

#include "client/client_host.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/movement.h"
#include "client/play_commands.h"
#include "core/text.h"
#include "data/item_list.h"
#include "data/skills_classes.h"
#include "net/socket.h"
#include "platform/clock.h"
#include "session/session_globals.h"
#include "sound/sound_events.h"
#include "state/map_object_grid.h"
#include "state/player.h"

namespace {

constexpr char KEY_CHAR_ESC = 27;
// Kinds of the look request.
constexpr int LOOK_KIND = 0;
constexpr int ACTIVATE_KIND = 2;

void restart(Cooldown& c) {
    c.ready = false;
    c.stamp = platform::clock().now_ms();
}

void back_to_normal() { gc_interface_mode = NORMAL; }

// The cell the key points at from the player; the player's own cell and 0
// for a key that is no direction.
struct Aim {
    int dir, x, y;
};

Aim aim(const GameClient& c) {
    Aim a{0, me.x, me.y};
    a.dir = key_to_target_cell(c.key_code, a.x, a.y, 5);
    if (a.dir == 0) {
        a.x = me.x;
        a.y = me.y;
    }
    return a;
}

bool own_cell_key(int scancode) {
    return scancode == KEY_SPACE || scancode == KEY_ENTER || scancode == KEY_ENTER_PAD ||
           scancode == KEY_5_PAD;
}

void get_at(GameClient& c, int x, int y, bool all) {
    const int rc = get_item(x, y);
    if (rc == 1) request_item(x, y, all);
    else if (rc == 0) c.host().print("Nothing there!");
    else if (rc == 2) c.host().print("You cannot pick that up!");
    else c.host().print(string_printf("Can't get - rc=%d!", rc));
}

// Ships fire broadsides: across the bow's line, never ahead or diagonally.
void fire_broadside(GameClient& c, const Aim& a) {
    const bool north_south = me.direction == 1 || me.direction == 5;
    const bool east_west = me.direction == 3 || me.direction == 7;
    back_to_normal();
    if ((north_south && a.y != me.y) || (east_west && a.x != me.x) || (!north_south && !east_west) ||
        a.dir == 0) {
        c.host().print("Broadsides only!");
        return;
    }
    net.sckSendf("f %d %d", a.x - me.x, a.y - me.y);
    c.host().print("FIRE!");
    c.host().play_sound(SOUND_GUN);
    ability_delay = me.get_weapon_delay();
    restart(c.ability_ready);
}

// One key of a direction prompt; false when the key was ignored without
// effect on the prompt (F10 while a cast waits for its direction).
bool direction_prompt(GameClient& c) {
    ClientHost& h = c.host();
    const int mode = gc_interface_mode;
    const bool esc = c.key_ascii == KEY_CHAR_ESC;
    if (esc) {
        switch (mode) {
        case TALK: h.print("Talk cancelled!"); break;
        case GET: case GETONE: h.print("Get cancelled!"); break;
        case LOOK: h.print("Look cancelled!"); break;
        case ACTIVATE: h.print("Activate cancelled!"); break;
        case CASTDIR: h.print("Casting cancelled!"); break;
        default: h.print("Cancelled!"); break;
        }
        back_to_normal();
        return true;
    }
    if (mode == CASTDIR && c.key_scancode == KEY_F10) return false;

    const Aim a = aim(c);
    switch (mode) {
    case TALK:
        if (a.dir != 0) talk(c, a.x, a.y);
        else h.print("Invalid direction!");
        back_to_normal();
        break;
    case GET: case GETONE:
        if (a.dir != 0 || own_cell_key(c.key_scancode)) get_at(c, a.x, a.y, mode == GET);
        else h.print("Invalid direction!");
        back_to_normal();
        break;
    case LOOK: case ACTIVATE:
        look_or_activate(a.x, a.y, mode == LOOK ? LOOK_KIND : ACTIVATE_KIND);
        back_to_normal();
        break;
    case CASTDIR: {
        const ItemNode* n = a.dir != 0 ? g_objects.find_at(a.x, a.y, false) : nullptr;
        cast_at_target(c, a.x, a.y, n ? n->id : -1);
        back_to_normal();
        break;
    }
    case SEARCH: case OPEN:
        net.sckSendf("S %d %d %d", a.x, a.y, mode == OPEN ? 1 : 0);
        back_to_normal();
        break;
    case EXIT_MOUNT:
        if (a.dir == 0) break;
        net.sckSendf("X 0 %d %d", a.x, a.y);
        back_to_normal();
        break;
    case FIRE:
        if (a.dir == 0) break;
        fire_broadside(c, a);
        break;
    default:
        break;
    }
    return true;
}

// The level-up mode: a stat's key letter gives it a point.
void level_up_key(GameClient& c) {
    ClientHost& h = c.host();
    if (c.key_ascii == KEY_CHAR_ESC) {
        level_up_pending = true;
        back_to_normal();
        h.print("Level up canceled.");
        me.level_up_points = level_gain;
    } else {
        // A point is given only while there is one: the server may report
        // none, or fewer than none.
        for (int stat = 1; stat <= 3 && me.level_up_points > 0; ++stat) {
            if (c.key_ascii == 0 || c.key_ascii != sc.get_stat_key(stat)) continue;
            ++c.stat_bumps[stat - 1];
            --me.level_up_points;
            std::string name = sc.get_stat_name(stat);
            if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
            h.print(name + "++");
            break;
        }
    }
    h.refresh_side_panel();
    if (gc_interface_mode == LEVEL_UP && me.level_up_points <= 0) {
        back_to_normal();
        if (c.stat_bumps[0] != 0 || c.stat_bumps[1] != 0 || c.stat_bumps[2] != 0)
            net.sckSendf("H %d %d %d %d", c.stat_bumps[0], c.stat_bumps[1], c.stat_bumps[2], 0);
        h.print("Level up complete.");
    }
}

}  // namespace

int get_item(int x, int y) {
    if (g_objects.find_at(x, y, false)) return 1;
    return g_mapobjs.is_map_object(x, y) ? 2 : 0;
}

void request_item(int x, int y, bool all) {
    net.sckSendf("g %d %d %d %d", x, y, static_cast<int>(me.map_level), all ? 1 : 0);
}

void look_or_activate(int x, int y, int kind) { net.sckSendf("s %d %d %d", x, y, kind); }

bool talk(GameClient& c, int x, int y) {
    const ItemNode* n = g_objects.find_at(x, y, false);
    if (!n || n->id < 0) {
        c.host().print("Stop talking to yourself!");
        return true;
    }
    net.sckSendf("t %d %d %u %u", x, y, static_cast<unsigned>(items.checksum(false)),
                 static_cast<unsigned>(items.checksum(true)));
    return false;
}

void do_direction_mode(GameClient& client) {
    if (gc_interface_mode == LEVEL_UP) {
        level_up_key(client);
        return;
    }
    if (direction_prompt(client)) restart(client.move_ready);
}
