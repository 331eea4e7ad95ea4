// The mouse update, the key fetch and the special keys of play.
#include <allegro.h>

#include "client/interface_mode.h"
#include "client_fixture.h"
#include "core/config_file.h"
#include "core/options.h"
#include "data/item_drop.h"
#include "display/display.h"
#include "net/socket.h"
#include "session/session_globals.h"
#include "state/player.h"
#include "tests/peer/test_peer.h"

namespace {

using tesk_test::TestPeer;

// The scancode sits above the low eight bits and the character within them, so shifting right by 8
// gives the scancode back. This holds for characters from 0 to 255, such as the 0xe9 used below.
constexpr int key(int scancode, int ascii) { return scancode * 256 + ascii; }

class InputTest : public ClientTest {
protected:
    // One mouse update with these buttons down (after a millisecond).
    void mouse_update(int buttons, int z = 0) {
        ++clock.now;
        host.mouse.buttons = buttons;
        host.mouse.z = z;
        gc.update_mouse();
    }
    // A click is a press and a release in two updates, so it takes two milliseconds. Both carry
    // the same wheel position, which keeps the release from counting as a turn of the wheel.
    void click(int mask, int z = 0) {
        mouse_update(mask, z);
        mouse_update(0, z);
    }
};

TEST(PointerDirection, OffsetsNearAndAngleFar) {
    struct Case {
        int dx, dy;
        double angle;
        int dir;
    };
    const Case cases[] = {
        {0, -1, 0, 1},    {1, -1, 0, 2},     {1, 0, 0, 3},      {1, 1, 0, 4},
        {0, 1, 0, 5},     {-1, 1, 0, 6},     {-1, 0, 0, 7},     {-1, -1, 0, 8},
        {0, 0, 90, 0},    {5, 0, 0, 3},      {5, 0, -22.5, 3},  {5, 0, 22.5, 2},
        {0, -5, 90, 1},   {0, -5, 112.5, 8}, {-5, 0, 157.5, 7}, {-5, 0, -157.6, 7},
        {-5, 5, -157.5, 6}, {0, 5, -90, 5},  {5, 5, -67.5, 4},  {5, 5, -22.6, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pointer_direction(c.dx, c.dy, c.angle), c.dir)
            << c.dx << "," << c.dy << " " << c.angle;
}

TEST_F(InputTest, LetterFromAnotherKeyReachesOnlyTheScripts) {
    struct Case {
        int key_value;
        bool consumed;
    };
    const Case cases[] = {
        {key(KEY_A, 'a'), false},
        {key(KEY_Z, 'Z'), false},
        {key(KEY_1_PAD, 'e'), true},  // a letter through a keypad key
        {key(0, 0xe9), false},        // a composed character that is no letter
        {key(KEY_F1, 0), false},
    };
    // A true result from fetch_input means that no key is left for the current mode. The key code
    // and the script hook are checked in both outcomes, since a consumed key must still reach
    // them.
    for (const Case& c : cases) {
        host.keys = {c.key_value};
        host.key_hooks.clear();
        EXPECT_EQ(gc.fetch_input(), c.consumed) << c.key_value;
        EXPECT_EQ(gc.key_code, c.key_value);
        EXPECT_EQ(gc.key_scancode, c.key_value >> 8);
        EXPECT_EQ(host.key_hooks, std::vector<int>{c.key_value});
    }
}

TEST_F(InputTest, TwoWheelNotchesGiveOneKey) {
    gc_interface_mode = USE;
    mouse_update(0, -2);
    EXPECT_FALSE(gc.fetch_input());
    EXPECT_EQ(gc.key_code, key(KEY_DOWN, 0));
    // The wheel position is remembered once it has been turned into a key, so the next fetch sees
    // no difference and reports nothing.
    EXPECT_EQ(gc.last_mouse_z, -2);
    EXPECT_TRUE(gc.fetch_input());  // no further change: nothing

    host.ctrl = true;
    // From -2 to 1 the wheel moves three notches, again for a single key, and with ctrl held that
    // key pages instead of stepping.
    mouse_update(0, 1);
    EXPECT_FALSE(gc.fetch_input());
    EXPECT_EQ(gc.key_code, key(KEY_PGUP, 0));
}

TEST_F(InputTest, RightClickInDropModeIsNeverTab) {
    gc_interface_mode = DROPALL;
    // An item lies under the pointer in both halves, so the mode alone accounts for the different
    // results.
    gc.clicked_item = Item(0x123);
    click(2);
    ASSERT_TRUE(gc.right_clicked);
    EXPECT_TRUE(gc.fetch_input());
    EXPECT_NE(gc.key_code, key(KEY_TAB, 9));

    // Elsewhere a right click on an item is TAB.
    gc_interface_mode = USE;
    click(2);
    EXPECT_FALSE(gc.fetch_input());
    EXPECT_EQ(gc.key_code, key(KEY_TAB, 9));
}

TEST_F(InputTest, LeftClickBecomesTheKeyOfThePointedCell) {
    struct Case {
        int mode;
        int dx, dy;
        bool item;
        bool consumed;
        int key_value;
    };
    // In USEDIR the cell offset picks the keypad key: (-1, 1) is down-left and gives 1, the
    // player's own cell gives space, and (2, 0) is no neighbour, so the click is swallowed. The
    // last column is not compared for swallowed clicks.
    const Case cases[] = {
        {USEDIR, 0, -1, false, false, key(KEY_8_PAD, '8')},
        {USEDIR, -1, 1, false, false, key(KEY_1_PAD, '1')},
        {USEDIR, 0, 0, false, false, key(KEY_SPACE, ' ')},
        {USEDIR, 2, 0, false, true, 0},
        {USE, 3, 3, true, false, key(KEY_ENTER, 13)},
        {NPCTALK, 1, 0, false, true, 0},
    };
    for (const Case& c : cases) {
        gc_interface_mode = c.mode;
        host.cell_dx = c.dx;
        host.cell_dy = c.dy;
        // The value 0xffffffff stands for no item under the pointer.
        gc.clicked_item = Item(c.item ? 0x77u : 0xffffffffu);
        // Cleared so that a key left by the case before cannot satisfy this one.
        gc.key_code = 0;
        click(1);
        EXPECT_EQ(gc.fetch_input(), c.consumed) << c.mode << " " << c.dx << "," << c.dy;
        if (!c.consumed) {
            EXPECT_EQ(gc.key_code, c.key_value);
        }
    }
    // In the drop list a click with marked items is only a selection.
    gc_interface_mode = DROPALL;
    drop_selection.set_count(Item(0x55), 2);
    host.cell_dx = host.cell_dy = 0;
    click(1);
    EXPECT_TRUE(gc.fetch_input());
}

TEST_F(InputTest, RightClickOnCommandButtonStartsBinding) {
    // The options outlive a test and toggle flips them, so each is switched only when it is found
    // off.
    for (unsigned n : {25u, 27u})
        if (!options.get(n)) options.toggle(n);
    host.over_hotbar = true;
    host.hotbar_button = 9;
    click(2);
    EXPECT_TRUE(gc.fetch_input());
    EXPECT_EQ(gc_interface_mode, BIND_HOTBAR);
    EXPECT_EQ(gc.hotbar_button, 9);
    EXPECT_TRUE(host.printed_line(
        "Binding command to hotbar button 9: hit the key corresponding command."));
}

TEST_F(InputTest, RestingPointerHidesAndMovementShowsIt) {
    d.mouse_shown = true;
    host.mouse.mickey_x += 1;
    mouse_update(0);
    // Each update adds a millisecond of its own: 1999 + 1 makes exactly 2000 at rest, which still
    // shows the pointer, and the second update reaches 2001 and hides it. The limit has to be
    // exceeded, not just met.
    clock.now += 1999;
    mouse_update(0);
    EXPECT_TRUE(d.mouse_shown);  // 2000 ms at rest: not yet
    mouse_update(0);
    EXPECT_FALSE(d.mouse_shown);
    EXPECT_EQ(host.mouse_hidden, 1);
    host.mouse.mickey_x += 3;
    mouse_update(0);
    EXPECT_TRUE(d.mouse_shown);
    EXPECT_EQ(gc.mouse_idle_ms, 0);

    // Outside play the pointer stays.
    gc_interface_mode = USE;
    clock.now += 5000;
    mouse_update(0);
    EXPECT_TRUE(d.mouse_shown);
}

TEST_F(InputTest, ClickingByeEndsTheTalkWithoutSending) {
    TestPeer peer;
    // The literal is split after the separator because a hex escape takes in every hex digit that
    // follows; written in one piece, the digits of 42 would become part of it. The quiet period at
    // the end proves that "bye" sends nothing.
    peer.expect(std::string("T\x1f") + "42\x1f" + "Quest").expect_quiet(50);
    peer.start();
    ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
    talk_npc_id = 42;
    gc_interface_mode = NPCTALK;
    host.link = "Quest";
    click(1);
    EXPECT_EQ(host.mouse_cursor, -4);
    EXPECT_EQ(gc_interface_mode, NPCTALK);
    host.link = "bye";
    click(1);
    EXPECT_EQ(gc_interface_mode, NORMAL);
    EXPECT_TRUE(host.printed_line("Bye!"));
    EXPECT_TRUE(peer.finish()) << peer.failure();
}

TEST_F(InputTest, PointerKindFollowsModeAndZone) {
    struct Case {
        int mode;
        bool zone, play;
        int dx, dy;
        double angle;
        int kind;
    };
    // Kinds 1 to 8 are the walking directions. Outside the move zone, or when the play window
    // cannot be drawn, the kind is -3, and the help and menu modes give 0. LOOK shows -2 on a
    // neighbouring cell but falls back to a direction farther out.
    const Case cases[] = {
        {HELP, true, true, 1, 0, 0, 0},
        {VORQMENU, true, true, 1, 0, 0, 0},
        {NORMAL, false, true, 1, 0, 0, -3},
        {NORMAL, true, false, 1, 0, 0, -3},
        {NORMAL, true, true, 3, 0, 0, 3},
        {NORMAL, true, true, 0, -1, 0, 1},
        {LOOK, true, true, 0, -1, 0, -2},
        {LOOK, true, true, 0, -3, 90, 1},
        {LOOK, true, true, -3, -3, 135, 8},
    };
    for (const Case& c : cases) {
        gc_interface_mode = c.mode;
        host.in_move_zone = c.zone;
        host.can_draw_play = c.play;
        host.cell_dx = c.dx;
        host.cell_dy = c.dy;
        host.angle = c.angle;
        // The pointer is moved in every case, so each update sees a moving mouse and not one at
        // rest.
        host.mouse.mickey_y += 1;
        mouse_update(0);
        EXPECT_EQ(gc.cursor_kind, c.kind) << c.mode << " " << c.dx << "," << c.dy;
        EXPECT_EQ(host.mouse_cursor, c.kind);
    }
}

TEST_F(InputTest, RageBarKeyCyclesBackToOff) {
    host.held_keys = {KEY_F3};
    host.ctrl = true;
    rage_bar_mode = 0;
    const char* const lines[] = {"Rage bar: on", "Mana bar: on", "Rage/mana bar: off"};
    // The keys are never released between the calls, so every call counts as one press and the
    // third brings the mode back to 0.
    for (const char* line : lines) {
        host.printed.clear();
        gc.handle_special_keys();
        EXPECT_EQ(host.printed, std::vector<std::string>{line});
    }
    EXPECT_EQ(rage_bar_mode, 0);
    EXPECT_EQ(client_cfg.get_int("rage_bar"), 0);
}

TEST_F(InputTest, SpecialKeysNeedTheirModifiersAndRights) {
    struct Case {
        int held;
        bool shift, ctrl, alt, dm;
        int mode_after;
        const char* printed;  // "" none
    };
    const Case cases[] = {
        {KEY_F12, false, false, false, false, VORQMENU, ""},
        {KEY_F12, true, false, false, false, NORMAL, ""},
        {KEY_D, true, true, true, true, NORMAL, "Packet dump: on"},
        {KEY_D, true, true, true, false, NORMAL, ""},
        {KEY_O, true, true, true, true, NORMAL, "Objlist: on"},
        {KEY_F5, false, false, true, false, NORMAL, "Scripts reloaded."},
    };
    for (const Case& c : cases) {
        gc_interface_mode = NORMAL;
        // Both switches start off, as the cases expect the toggles to report "on".
        gc.packet_dump = false;
        gc.object_list_debug = false;
        host.held_keys = {c.held};
        host.shift = c.shift;
        host.ctrl = c.ctrl;
        host.alt = c.alt;
        me.dm = c.dm;
        host.printed.clear();
        gc.key_scancode = c.held;
        gc.handle_special_keys();
        EXPECT_EQ(gc_interface_mode, c.mode_after) << c.held;
        if (*c.printed) {
            EXPECT_EQ(host.printed, std::vector<std::string>{c.printed}) << c.held;
        } else {
            EXPECT_TRUE(host.printed.empty()) << c.held;
        }
    }
    // The alt+F5 of the last case is still held, so this call reloads the scripts again, now with
    // two of them failing.
    host.scripts_failing = 2;
    host.printed.clear();
    gc.handle_special_keys();
    EXPECT_EQ(host.printed, std::vector<std::string>{"2 scripts failed to load!"});
}

TEST_F(InputTest, KeysWaitUntilTheSessionIsReady) {
    TestPeer peer;
    peer.expect_quiet(30);
    peer.start();
    ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
    host.held_keys = {KEY_F12};
    host.keys = {key(KEY_F12, 0)};
    gc.main_loop_pass();
    // The first pass must leave the key in the queue instead of dropping it: once the session is
    // ready, the next pass takes that same key and opens the menu.
    EXPECT_EQ(host.keys.size(), 1u);
    EXPECT_EQ(gc_interface_mode, NORMAL);
    make_ready();
    gc.main_loop_pass();
    EXPECT_TRUE(host.keys.empty());
    EXPECT_EQ(gc_interface_mode, VORQMENU);
    EXPECT_TRUE(peer.finish()) << peer.failure();
}

}  // namespace
