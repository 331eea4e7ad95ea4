#include "items_fixture.h"

#include <string>

#include "data/item_drop.h"
#include "data/item_list.h"
#include "state/player.h"
#include "state/session_globals.h"

namespace {
void clear_player() {
    std::string none = "#";
    for (int i = 0; i < 15; ++i) none += " 0";
    me.sync_arms(none);
    me.dm = false;
    me.cls = 0;
    me.lvl = 1;
    for (int p = 0; p < NUM_PERKS; ++p) me.set_perk(p, false);
    for (int s = 0; s < NUM_BINDS; ++s) {
        me.set_item_bind(s, Item(0));
        me.set_spell_bind(s, -1);
    }
    PLAYER_LEVELS = false;
    drop_selection.clear();
    offer_list.clear();
}
}  // namespace

void ItemsTest::SetUp() {
    PlayTest::SetUp();
    clear_player();
}

void ItemsTest::TearDown() {
    clear_player();
    PlayTest::TearDown();
}
