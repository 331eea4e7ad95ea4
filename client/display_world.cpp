// What the display asks of the game: the client fills it in at start-up.
#include "client/client_host.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "core/numeric.h"
#include "data/item_list.h"
#include "display/display.h"
#include "display/overlay_text.h"
#include "display/statbox_text.h"
#include "session/combat_messages.h"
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
    w.statbox_rules = [](StatboxRules& r) {
        r.level_cap = level_cap;
        r.level_up_hint = level_up_hint;
        r.levels_per_remort = levels_per_remort;
        r.stat_total_cap = stat_total_cap;
        r.skill_point_cap = skill_point_cap;
        r.skill_cap_active = skill_cap_active;
        r.show_age_line = show_age_line;
        r.show_class_skills = show_class_skills;
        r.show_skill_cap = show_skill_cap;
        r.recent_hit_damage.assign(recent_hit_damage.begin(), recent_hit_damage.end());
        r.recent_hit_gaps.assign(recent_hit_gaps.begin(), recent_hit_gaps.end());
    };
    w.cast_ready = [] { return gc.cast_ready.ready; };
    w.use_ready = [] { return gc.use_ready.ready; };
    w.mouse_idle_ms = [] { return gc.mouse_idle_ms; };
    w.overlay_state = [](OverlayState& s) {
        s.repeat_use = gc.repeat_use;
        s.repeat_make = gc.repeat_make;
        s.repeat_cast = gc.repeat_cast;
        s.queued_spell = queued_spell;
        s.bytes_in = bytes_received_per_second;
        s.bytes_out = bytes_sent_per_second;
        s.mouse_angle = client_host->mouse_angle();
    };
}
