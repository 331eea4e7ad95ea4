// What the display asks of the game: the client fills it in at start-up.
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "core/numeric.h"
#include "data/item_list.h"
#include "display/display.h"
#include "session/play_state.h"
#include "session/session_globals.h"
#include "state/player.h"
#include "state/session_globals.h"

void connect_display_world() {
    DisplayWorld& w = d.world;
    w.play_ready = [] { return in_level && !map_request_pending && data_loaded; };
    w.connected = [] { return intro_state == INTRO_CONNECTED; };
    w.player_cell = [](int& x, int& y, int& level) {
        x = me.x;
        y = me.y;
        level = me.map_level;
    };
    w.add_particle = [](int kind, int x, int y, int level, int life_ms, int colour) {
        g_particles.add_particle(static_cast<float>(x), static_cast<float>(y), level, kind, life_ms,
                                 colour, -1.0f, -1.0f);
    };
    w.in_npc_talk = [] { return gc_interface_mode == NPCTALK; };
    w.random_below = [](int n) { return rand_below(n); };
    w.home_game = [] { return is_home_game; };
}
