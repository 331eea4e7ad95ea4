// The play view over the game's own world: the level, the object grid, the
// automap and the player's character.
#include "core/config_file.h"
#include "display/display.h"
#include "state/cmap.h"
#include "state/map_object_grid.h"
#include "state/player.h"
#include "state/target.h"

namespace {

// Adapter that lets draw_view read the live game through ViewWorld: level and object reads go to
// the globals, remembered tiles to the display. It holds only a reference, so it must not outlive
// the display.
class GameViewWorld : public ViewWorld {
public:
    explicit GameViewWorld(Display& disp) : disp_(disp) {}

    const CMap& map() const override { return cmap; }
    Item item(int x, int y) const override { return g_mapobjs.get_item(x, y); }
    int id(int x, int y) const override { return g_mapobjs.get_id(x, y); }
    int health(int x, int y) const override { return g_mapobjs.get_health(x, y); }
    int align(int x, int y) const override { return g_mapobjs.get_align(x, y); }
    int facing(int x, int y) const override { return g_mapobjs.get_dir(x, y); }
    int light(int x, int y) const override { return g_mapobjs.get_light(x, y); }
    int frame(int x, int y) const override { return g_mapobjs.get_frame(x, y); }
    int flags(int x, int y) const override { return g_mapobjs.get_flags(x, y); }
    std::string flag_letters(int x, int y) const override { return g_mapobjs.get_flag_letters(x, y); }
    bool is_map_object(int x, int y) const override { return g_mapobjs.is_map_object(x, y); }
    bool is_large(int x, int y) const override { return g_mapobjs.is_large(x, y); }
    void animate(int x, int y) override { g_mapobjs.animate(x, y); }
    bool remembered(int x, int y) const override {
        // The automap counts only once it has its full 62500 cells; before that nothing is
        // remembered. Cells are stored column by column: x 2, y 5 is at 2 * 250 + 5 = 505.
        if (x < 0 || y < 0 || x >= 250 || y >= 250 || disp_.automap_seen.size() != 250u * 250u) return false;
        return disp_.automap_seen[static_cast<std::size_t>(x) * 250u + static_cast<std::size_t>(y)] != 0;
    }
    void remember(int x, int y, int tile) override { disp_.mark_automap(x, y, tile); }

private:
    Display& disp_;
};

// Copies the character into plain values, so that the drawing code works from one fixed state and
// not from Player. The number of the meditation skill is looked up in the common settings on each
// call.
ViewPlayer snapshot(const Player& p) {
    ViewPlayer v;
    v.x = p.x, v.y = p.y, v.level = p.map_level;
    v.hp = p.hp, v.hp_max = p.get_hp_max();
    v.mana = p.mana, v.mana_max = p.get_mana_max();
    v.rage = p.rage;
    v.sight = p.get_sight();
    v.xray = p.has_xray();
    v.infravision = p.has_infravision();
    v.pvp = p.can_pvp();
    v.visible = p.is_visible();
    v.large = p.large;
    v.direction = p.direction;
    v.nudge_x = p.nudge_x, v.nudge_y = p.nudge_y;
    v.draw_code = p.get_draw_code();
    v.combat_cooloff = p.get_counter(COUNTER_COMBAT_COOLOFF);
    v.meditation_skill = p.get_skill(common_cfg.get_int("skill_SK_MEDITATION"));
    v.weapon = p.weapon, v.shield = p.shield;
    for (int i = 0; i < MAXHEALTHNUMS; ++i) v.health[i] = static_cast<std::int16_t>(p.get_health(i));
    return v;
}

}  // namespace

// Runs draw_view for the game's own player. The target goes in through view_target and is copied
// back afterwards, because drawing may drop it or move it along with its creature.
void Display::draw_window(bool animate, ItemList* targets) {
    if (!ok_to_draw_play_window()) {
        show_message_screen();
        return;
    }
    GameViewWorld w(*this);
    view_target.kind = client_cfg.get_int("target_type");
    view_target.pvp = me.can_pvp();
    view_target.list = targets;
    view_target.current_id = curr_target_id;
    view_target.current_x = curr_target_x;
    view_target.current_y = curr_target_y;
    draw_view(w, snapshot(me), animate);
    curr_target_id = view_target.current_id;
    curr_target_x = view_target.current_x;
    curr_target_y = view_target.current_y;
    // The list belongs to the caller; the pointer is dropped so that a later draw_view cannot
    // write to a list that may be gone.
    view_target.list = nullptr;
}
