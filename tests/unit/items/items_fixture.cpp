/*
 * Puts the shared game state into a known condition around each item test and feeds keys to the
 * list code. The player's equipment, binds and marks live in globals, so they are cleared both
 * before and after a test. A key can go straight to the selection list or through the current
 * mode's handler, which also collects the messages sent.
 */
#include "items_fixture.h"

#include <allegro.h>

#include <cstdint>
#include <string>

#include "client/game_client.h"
#include "client/play_commands.h"
#include "core/keymap.h"
#include "data/item_drop.h"
#include "data/item_list.h"
#include "display/display.h"
#include "state/player.h"
#include "state/session_globals.h"

namespace {
void clear_player() {
    // An arms line of '#' and fifteen zeros takes off all equipment in one call.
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

void ListModeTest::SetUp() {
    ItemsTest::SetUp();
    panel = PanelHost();
    client_host = &panel;
    session_host = &panel;
    chat_host = &line;
    d.list_highlight.clear();
    d.list_search.clear();
    d.list_pointer_row = -1;
    client().clicked_item = Item(static_cast<std::uint32_t>(-1));
    client().input_line.clear();
}

void ListModeTest::TearDown() {
    // The host must be put back before the fixture goes, because line is its member.
    chat_host = &default_chat_host;
    selection_list.clear();
    d.curr_display = 0;
    ItemsTest::TearDown();
}

void ListModeTest::press(int scancode, char ascii, int statbox_mode) {
    ListKey k;
    k.code = key_value(scancode, static_cast<unsigned char>(ascii));
    d.list_input(selection_list, k, statbox_mode, false);
}

std::vector<std::string> ListModeTest::key(int scancode, char ascii, bool shift) {
    GameClient& c = client();
    panel.shift = shift;
    c.key_scancode = scancode;
    c.key_ascii = ascii;
    c.key_code = key_value(scancode, static_cast<unsigned char>(ascii));
    do_non_normal_mode(c);
    // SHIFT counts for this one key only and must not leak into the next.
    panel.shift = false;
    return stack.take();
}
