/*
 * Brings the headless client to a known state before each key test and drives its two key handlers
 * by hand. SetUp lets the base fixture go first, then puts fresh recording hosts behind the global
 * host pointers and resets the globals and client fields. The two drivers differ just in the
 * handler they call: both set the modifiers, fill the three key fields, run the handler and empty
 * the message stack into their answer.
 */
#include "keys_fixture.h"

#include "client/game_client.h"
#include "client/play_commands.h"
#include "state/player.h"
#include "data/item_drop.h"
#include "data/item_list.h"
#include "display/display.h"
#include "session/play_state.h"
#include "session/session_globals.h"
#include "state/target.h"

void KeysTest::SetUp() {
    PlayTest::SetUp();
    host = CommandHost();
    lists = ListHost();
    input = InputLineHost();
    client_host = &host;
    session_host = &host;
    play_host = &lists;
    chat_host = &input;

    target_type = 0;
    target_list.clear();
    curr_target_id = -1;
    locked_target_id = -1;
    level_up_pending = false;
    bank_synced = false;
    drop_selection.clear();
    repeat_item = Item(0);
    d.msg_scroll = 0;
    GameClient& c = client();
    c.last_used_item = Item(static_cast<std::uint32_t>(-1));
    c.force_direction = false;
    c.bind_slot = 0;
    c.use_target_x = c.use_target_y = 0;
    c.last_cast_dir = 0;
    c.input_line.clear();
    c.trade_id = 0;
    for (int& b : c.stat_bumps) b = 7;
    me.level_up_points = 0;
}

void KeysTest::TearDown() {
    // The input host is a member and dies with the fixture, so the global pointer must let go of
    // it here.
    chat_host = &default_chat_host;
    PlayTest::TearDown();
}

void KeysTest::hold(bool shift, bool ctrl, bool alt) {
    host.shift = shift;
    host.ctrl = ctrl;
    host.alt = alt;
}

std::vector<std::string> KeysTest::command(int scancode, bool shift, bool ctrl, bool alt) {
    hold(shift, ctrl, alt);
    client().key_scancode = scancode;
    client().key_ascii = 0;
    client().key_code = scancode * 256;
    do_command_keys(client());
    return stack.take();
}

std::vector<std::string> KeysTest::function(int scancode, bool shift, bool ctrl, bool alt) {
    hold(shift, ctrl, alt);
    client().key_scancode = scancode;
    client().key_ascii = 0;
    client().key_code = scancode * 256;
    do_function_keys(client());
    return stack.take();
}
