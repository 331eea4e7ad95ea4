// Ranged shots: the ammunition a shot takes, its sound and missile, and
// the shot request.
#include <string>

#include "client/client_host.h"
#include "client/command_helpers.h"
#include "client/game_client.h"
#include "client/movement.h"
#include "client/play_commands.h"
#include "core/config_file.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "net/socket.h"
#include "platform/clock.h"
#include "sound/sound_events.h"
#include "state/health_state.h"
#include "state/player.h"
#include "state/target.h"

namespace {

using command::active;
using command::restart;

// Weapons with their own shot sample have base codes below this.
constexpr int SHOT_SAMPLE_BASES = 80;
constexpr int OUT_OF_AMMO_DELAY = 200;
// Missile kinds of the view.
constexpr int MISSILE_ARROW = 0;
constexpr int MISSILE_BULLET = 3;
constexpr int MISSILE_BOLT = 4;
constexpr int MISSILE_THROWN = 5;
constexpr int MISSILE_THROWN_ARTIFACT = 6;

// The ammunition the shot takes: the readied kind when the player carries
// it and it suits the weapon, else the weapon's own kind; code 0 for a
// weapon that needs none.
Item shot_ammo() {
    const Item wanted = wl.get_ammo_type(me.weapon);
    if (wanted.code == 0) return Item(0);
    Item a = me.ammo;
    if (a.code == 0 || items.get_qty(a) <= 0 || get_base_code(a) != get_base_code(wanted)) a = wanted;
    return a;
}

int missile_kind() {
    const char damage = wl.get_weapon_damage_type(me.weapon);
    if (damage == 'e') return MISSILE_BOLT;
    if (damage == 'g') return MISSILE_BULLET;
    if (wl.get_ammo_type(me.weapon).code == 0)
        return wl.is_artifact(me.weapon) ? MISSILE_THROWN_ARTIFACT : MISSILE_THROWN;
    return MISSILE_ARROW;
}

}  // namespace

void shot_effects(GameClient& c, bool launch) {
    const int base = get_base_code(me.weapon);
    if (base >= SHOT_SAMPLE_BASES || !c.host().play_shot(base)) {
        const char type = wl.get_type(me.weapon);
        c.host().play_sound(type == 'g' ? SOUND_GUN : type == 'e' ? SOUND_ENERGY : SOUND_BOW);
    }
    if (launch) g_missiles.add_missile(me.x, me.y, curr_target_x, curr_target_y, missile_kind());
}

int shoot(GameClient& c, int swap) {
    ClientHost& h = c.host();
    restart(c.ability_ready);
    const Item a = shot_ammo();
    if (a.code != 0 && items.get_qty(a) <= 0) {
        h.print("Out of ammo (" + wl.get_name(a) + ")!");
        ability_delay = OUT_OF_AMMO_DELAY;
        return 0;
    }
    if (active(HN_CONFUSED)) {
        h.print("You fumble your ammo!");
        return 0;
    }
    if (curr_target_id == -1) select_first_target();
    else confirm_target();
    ability_delay = me.get_weapon_delay();
    if (curr_target_id == -1) {
        h.print("No target!");
        return 0;
    }
    shot_effects(c, true);
    if (a.code != 0) items.remove(a, 1);
    const double since_step = static_cast<double>(platform::clock().now_ms() - c.move_ready.stamp);
    net.sckSendf("a r %d %d %d %d %.0f %d %s %s", curr_target_x, curr_target_y,
                 static_cast<int>(me.map_level), curr_target_id, since_step, swap != 0 ? 1 : 0,
                 me.weapon.str().c_str(), a.str().c_str());
    me.set_counter(COUNTER_COMBAT_COOLOFF, common_cfg.get_int("combat_cooloff"));
    face_cell(curr_target_x, curr_target_y);
    return 1;
}
