/*
 * Builds the world in which attacks are tried out and turns its event and missile lists into
 * strings that tests can compare. Tiles and game data are loaded once per suite, while SetUp puts
 * the globals back to a known state. Tests with a table of cases call SetUp again for each one.
 */
#include "combat_fixture.h"

#include "tests/support/world_fixture.h"
#include "core/config_file.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "display/screen.h"
#include "session/combat_messages.h"
#include "session/session_globals.h"
#include "state/cmap.h"
#include "state/map_object_grid.h"
#include "state/player.h"
#include "core/text.h"

void CombatTest::SetUpTestSuite() {
    load_shared_tiles();
    wl.reload(TESK_TEST_DATA_DIR "/");
}

void CombatTest::SetUp() {
    // The clock belongs to the fixture object, so TearDown must unhook it before that object is
    // destroyed. Its time is not put back here.
    platform::set_clock(&clock);
    clear_records();
    client_cfg.values.clear();
    combat_messages_shown = true;
    view_radius = 10;
    me = Player();
    me.id = 5;
    me.hp = 40;
    me.gender = 'M';
    open_level(40, 30, false, 10, 10);
    g_objects.clear();
    g_events.clear();
    g_missiles.clear();
    g_mapobjs.clear(true);
    g_dpst = g_dtpst = 0;
    recent_hit_damage.clear();
    recent_hit_gaps.clear();
    // -1 means no attack yet, so the first one records a gap of 0.
    last_attack_time = -1;
    hit_shake_countdown = 0;
}

void CombatTest::TearDown() { platform::set_clock(nullptr); }

void CombatTest::open_level(int width, int height, bool wrapping, int x, int y) {
    draw_level(cmap, std::vector<std::string>(height, std::string(width, '.')),
               wrapping ? MAPTYPE_WRAPPING : MAPTYPE_PLAIN);
    me.map_level = 1;
    me.x = static_cast<std::int16_t>(x);
    me.y = static_cast<std::int16_t>(y);
}

void CombatTest::add_creature(int id, int x, int y) {
    g_objects.add_object(id, Item(0x100), x, y, 0, 100, 'e', false, 0, 3);
}

std::vector<std::string> event_rows() {
    std::vector<std::string> rows;
    // New nodes sit at the head; inserting each row at the front turns the order to oldest first.
    for (const ItemNode* n = g_events.head; n; n = n->next)
        rows.insert(rows.begin(), string_printf("%d %d %d %d %d %d %d %d", n->id, n->x, n->y, n->a,
                                                n->b, n->c, n->kind, n->quantity));
    return rows;
}

std::vector<std::string> missile_rows() {
    std::vector<std::string> rows;
    for (const ItemNode* n = g_missiles.head; n; n = n->next)
        rows.insert(rows.begin(),
                    string_printf("%d %d %d %d %d", n->x, n->y, n->a, n->b, n->kind));
    return rows;
}
