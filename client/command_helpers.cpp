/*
 * The checks read the global player or the client's current key, while restart and repeats_off
 * write only to the object they are given.
 */
#include "client/command_helpers.h"

#include <allegro.h>

#include "client/game_client.h"
#include "platform/clock.h"
#include "state/health_state.h"
#include "state/player.h"

namespace command {

bool active(int state) { return me.get_health(state) != 0; }

bool transformed() { return active(HN_WEREWOLF_FORM) || active(HN_POLYMORPHED); }

void restart(Cooldown& c) {
    c.ready = false;
    c.stamp = platform::clock().now_ms();
}

void repeats_off(GameClient& c) { c.repeat_use = c.repeat_cast = c.repeat_make = false; }

bool is_escape(const GameClient& c) { return c.key_scancode == KEY_ESC || c.key_ascii == 27; }

}  // namespace command
