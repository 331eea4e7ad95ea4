/*
 * Puts the globals the play input works on into a known state before each test and then drives
 * that input one step at a time. The data tables are loaded once per suite; SetUp points the
 * clock, socket layer, random source and hosts at the fixture's own members and resets the level,
 * player and client. pass() and type() each run one step and drain the recording stack.
 */
#include "tests/support/play_fixture.h"

#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/keyboard.h"
#include "client/movement.h"
#include "core/config_file.h"
#include "core/keymap.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/spells.h"
#include "data/tiles.h"
#include "net/frame.h"
#include "net/scramble.h"
#include "net/socket.h"
#include "session/play_state.h"
#include "state/cmap.h"
#include "state/map_object_grid.h"
#include "state/player.h"
#include "state/target.h"

// Each call counts as a draw and uses up one scripted value, even one that does not fit. With
// values {7, 2}, below(5) gives 0 for the 7 and then 2; an empty list gives 0.
int ScriptedRandom::below(int n) {
    ++draws;
    int v = 0;
    if (!values.empty()) {
        v = values.front();
        values.pop_front();
    }
    return n > 0 && v >= 0 && v < n ? v : 0;
}

void PlayTest::SetUpTestSuite() {
    install_key_names();  // as the client's start-up does
    ASSERT_EQ(tiledata.load(TESK_TEST_DATA_DIR), 0);
    ASSERT_EQ(wl.reload(TESK_TEST_DATA_DIR), 0);
    spells.load(TESK_TEST_DATA_DIR "/");
}

GameClient& PlayTest::client() { return gc; }

void PlayTest::SetUp() {
    platform::set_clock(&clock);
    platform::set_tcp_stack(&stack);
    set_world_random(&random);
    // RecordingStack ignores the descriptor, so no open socket has to stand behind this number.
    net.sockets[0] = 77;
    keys = KeyHost();
    play = RecordingPlayHost();
    random.values.clear();
    client_host = &keys;
    session_host = &keys;
    play_host = &play;

    client_cfg.values.clear();
    common_cfg.values.clear();
    keymap.reset_defaults();
    gc_interface_mode = NORMAL;
    mouse_enabled = true;

    ASSERT_EQ(cmap.set_size(12, 12, false), 0);
    cmap.type = MAPTYPE_PLAIN;
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y) cmap.set_tile(x, y, GRASS);
    g_objects.clear();
    g_mapobjs.clear(true);
    items.clear();

    me.reset();
    me.clear_health_states(false);
    me.hp = 10;
    me.x = 5;
    me.y = 5;
    me.direction = 1;
    me.map_level = 3;
    // Matches me.x and me.y above, so the player starts with no step the server has yet to
    // confirm.
    server_x = 5;
    server_y = 5;
    move_token = 0;
    move_token_time = 0;
    map_request_pending = false;
    card_level = false;
    target_locked = false;
    target_key_latch = false;
    queued_spell.clear();
    ambient_cell_x = ambient_cell_y = -1;

    GameClient& c = gc;
    for (Cooldown* cd : {&c.move_ready, &c.ability_ready, &c.use_ready, &c.get_ready,
                         &c.space_ready, &c.cast_ready, &c.hide_ready, &c.make_ready,
                         &c.stealth_ready})
        *cd = Cooldown{};
    c.in_session = true;
    c.left_held = c.right_held = c.middle_held = false;
    c.left_clicked = c.right_clicked = c.middle_clicked = false;
    c.mouse_dir = 0;
    c.cursor_kind = 0;
    c.press_moved = c.press_attacked = false;
    c.target_switched = c.queue_armed = false;
    c.repeat_use = c.repeat_cast = c.repeat_make = false;
    c.chosen_spell.clear();
    c.last_spell.clear();
    c.queued_dx = c.queued_dy = 0;
    c.last_use_dir = 0;
    c.stat_page_reset = false;
    c.key_code = c.key_scancode = 0;
    c.key_ascii = 0;
    // Drops anything sent during the set-up, so the first pass() or type() does not return it.
    stack.take();
}

// The globals outlive the fixture, so they must let go of its members before it is destroyed.
void PlayTest::TearDown() {
    net.sockets[0] = -1;
    platform::set_tcp_stack(nullptr);
    platform::set_clock(nullptr);
    set_world_random(nullptr);
    client_host = &default_client_host;
    session_host = client_host;
    play_host = &default_play_host;
}

std::vector<std::string> PlayTest::pass() {
    gc.handle_play_input();
    return stack.take();
}

std::vector<std::string> PlayTest::type(int scancode, char ascii) {
    gc.key_scancode = scancode;
    gc.key_ascii = ascii;
    // Scancode in the high byte, character in the low one: scancode 3 with 'c' (99) gives 3 * 256
    // + 99 = 867. The cast keeps a character above 127 from turning negative and spoiling the
    // scancode part.
    gc.key_code = scancode * 256 + static_cast<unsigned char>(ascii);
    do_normal_mode(gc);
    return stack.take();
}
