/*
 * Gives each test the same start state although the client object and the session variables are
 * globals that live on between tests. The clock is installed before the session reset, because the
 * reset stamps its timers with the current time. The reset also ends the session, so a test calls
 * make_ready after SetUp.
 */
#include "client_fixture.h"

#include "client/interface_mode.h"
#include "core/config_file.h"
#include "data/item_drop.h"
#include "net/socket.h"
#include "platform/end_request.h"
#include "session/game_session.h"
#include "session/play_state.h"
#include "session/session_globals.h"
#include "session/session_host.h"
#include "state/player.h"
#include "state/session_globals.h"

GameClient& ClientTest::client() { return gc; }

void ClientTest::SetUp() {
    platform::set_clock(&clock);
    client_host = &host;
    session_host = &host;
    game_session = &gc;
    client_cfg.values.clear();
    common_cfg.values.clear();
    gc_interface_mode = NORMAL;
    me.reset();
    me.dm = false;
    drop_selection.clear();
    gc.grouped_queue.clear();
    gc.packet_dump = false;
    gc.clicked_item = Item(0xffffffffu);
    gc.left_held = gc.right_held = gc.middle_held = false;
    gc.last_mickey_x = gc.last_mickey_y = 0;
    gc.mouse_z_now = 0;
    gc.reset_session();
    intro_state = INTRO_MENU;
    close_button_armed = false;
    platform::end_requested = false;
}

void ClientTest::TearDown() {
    net.sckClose(0);
    platform::set_clock(nullptr);
    // The scripted host is a member of the test object and dies with it, so the global pointers
    // must leave it here.
    client_host = &default_client_host;
    session_host = client_host;
}

void ClientTest::make_ready() {
    gc.in_session = true;
    data_loaded = true;
    in_level = true;
    inventory_synced = true;
}
