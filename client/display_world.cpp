// What the display asks of the game, answered from the client's state.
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

namespace {

// Holds no fields: answers are read from the game's globals at the moment of the call, so nothing
// here has to be refreshed when they change.
class ClientDisplayWorld : public DisplayWorld {
public:
    // Being in a level is not enough: while a map request is pending or the data is not loaded,
    // the answer stays false.
    bool play_ready() override { return in_level && !map_request_pending && data_loaded; }
    bool connected() override { return intro_state == INTRO_CONNECTED; }
    void player_cell(int& x, int& y, int& level) override {
        x = me.x;
        y = me.y;
        level = me.map_level;
    }
    // The particle store takes the position and level before the kind, unlike this method. Level
    // and kind are both whole numbers, so the compiler would not notice if they were exchanged.
    void add_particle(int kind, int x, int y, int level, int life_ms, int colour) override {
        g_particles.add_particle(static_cast<float>(x), static_cast<float>(y), level, kind, life_ms,
                                 colour, -1.0f, -1.0f);
    }
    bool in_npc_talk() override { return gc_interface_mode == NPCTALK; }
    int random_below(int n) override { return rand_below(n); }
    bool home_game() override { return is_home_game; }
    void statbox_rules(StatboxRules& r) override {
        r.level_cap = level_cap;
        r.level_up_hint = level_up_hint;
        r.levels_per_remort = levels_per_remort;
        r.stat_total_cap = stat_total_cap;
        r.skill_point_cap = skill_point_cap;
        r.skill_cap_active = skill_cap_active;
        r.show_age_line = show_age_line;
        r.show_class_skills = show_class_skills;
        r.show_skill_cap = show_skill_cap;
        // assign replaces the old contents, so a StatboxRules object used again does not collect
        // hits from earlier calls.
        r.recent_hit_damage.assign(recent_hit_damage.begin(), recent_hit_damage.end());
        r.recent_hit_gaps.assign(recent_hit_gaps.begin(), recent_hit_gaps.end());
    }
    bool cast_ready() override { return gc.cast_ready.ready; }
    bool use_ready() override { return gc.use_ready.ready; }
    int mouse_idle_ms() override { return gc.mouse_idle_ms; }
    void overlay_state(OverlayState& s) override {
        s.repeat_use = gc.repeat_use;
        s.repeat_make = gc.repeat_make;
        s.repeat_cast = gc.repeat_cast;
        s.queued_spell = queued_spell;
        s.bytes_in = bytes_received_per_second;
        s.bytes_out = bytes_sent_per_second;
        s.mouse_angle = client_host->mouse_angle();
    }
};

ClientDisplayWorld client_display_world;

}  // namespace

// The object lives as long as the program, so the pointer stays valid; the call must come before
// the display first uses display_world.
void connect_display_world() { display_world = &client_display_world; }
