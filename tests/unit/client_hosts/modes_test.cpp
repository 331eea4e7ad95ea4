// Every mode a key or a message can open lets the player out with ESC, and
// the one-key prompts answer their own keys.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "real_host_fixture.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "core/config_file.h"
#include "data/item_list.h"
#include "data/skills_classes.h"
#include "display/display.h"
#include "session/session_globals.h"
#include "state/health_state.h"
#include "state/map_object_grid.h"
#include "state/player.h"

namespace {
constexpr char ESC = 27;
using Sent = std::vector<std::string>;
}  // namespace

// The modes are set directly instead of being opened by their keys, so ESC is also tried with
// empty lists and no prompt prepared. None of the modes in the table may send anything on ESC.
TEST_F(RealHostTest, EscLeavesEveryModeWithItsCancelMessage) {
    struct Case {
        int mode;
        const char* message;
    };
    const Case cases[] = {
        {TALK, "Talk cancelled!"},       {GET, "Get cancelled!"},
        {GETONE, "Get cancelled!"},      {LOOK, "Look cancelled!"},
        {ACTIVATE, "Activate cancelled!"}, {CASTDIR, "Casting cancelled!"},
        {SEARCH, "Cancelled!"},          {OPEN, "Cancelled!"},
        {EXIT_MOUNT, "Cancelled!"},      {FIRE, "Cancelled!"},
        {CAST, "Cancelled!"},            {BIND_KEY, "Cancelled!"},
        {ABILITY, "Cancelled!"},         {VIEW_INV, "Cancelled!"},
        {VIEW_BANK, "Done!"},
        {USE, "Use cancelled!"},         {DROPALL, "Cancelled!"},
        {GETLIST, "Finished!"},          {MAKE, "Cancelled!"},
        {MAKE_CHOOSE_MAT, "Cancelled!"}, {LEVEL_UP, "Level up canceled."},
    };
    level_gain = 1;
    for (const Case& c : cases) {
        gc_interface_mode = c.mode;
        EXPECT_TRUE(key(KEY_ESC, ESC).empty()) << c.mode;
        EXPECT_EQ(gc_interface_mode, NORMAL) << c.mode;
        EXPECT_EQ(newest_text(), c.message) << c.mode;
    }
    // A trade ends with its offer list, empty here.
    for (int mode : {BUY, SELL}) {
        gc_interface_mode = mode;
        EXPECT_EQ(key(KEY_ESC, ESC), (Sent{"j 0 0 0 0 0 0"})) << mode;
        EXPECT_EQ(gc_interface_mode, NORMAL) << mode;
        EXPECT_EQ(newest_text(), "Finished!") << mode;
    }
}

// The player stands at 5 5, as the LOOK row with A shows by naming that square. Keypad 8 gives 5
// 4, 6 gives 6 5, 2 gives 5 6 and 4 gives 4 5. LOOK and ACTIVATE share the s message and differ in
// its last number, 0 or 2; SEARCH and OPEN share S with 0 or 1, and GET and GETONE share g with 1
// or 0.
TEST_F(RealHostTest, DirectionPromptsSendTheirRequest) {
    // Placed on 5 4, the square north of the player, so that the rows with keypad 8 have something
    // to take.
    g_objects.add_object(150, Item(0x100), 5, 4, 0, 0, 'e', false, 0, 0);
    struct Case {
        int mode;
        int scancode;
        char ascii;
        Sent sent;
        const char* message;  // nullptr: nothing printed
        int mode_after;
    };
    // A key that is no direction is treated differently by mode: LOOK falls back to the player's
    // own square, TALK and GET give up with a message, and EXIT_MOUNT keeps waiting.
    const Case cases[] = {
        {LOOK, KEY_8_PAD, '8', {"s 5 4 0"}, nullptr, NORMAL},
        {LOOK, KEY_A, 'a', {"s 5 5 0"}, nullptr, NORMAL},
        {ACTIVATE, KEY_6_PAD, '6', {"s 6 5 2"}, nullptr, NORMAL},
        {SEARCH, KEY_2_PAD, '2', {"S 5 6 0"}, nullptr, NORMAL},
        {OPEN, KEY_4_PAD, '4', {"S 4 5 1"}, nullptr, NORMAL},
        {EXIT_MOUNT, KEY_A, 'a', {}, nullptr, EXIT_MOUNT},
        {EXIT_MOUNT, KEY_6_PAD, '6', {"X 0 6 5"}, nullptr, NORMAL},
        {TALK, KEY_8_PAD, '8', {"t 5 4 0 0"}, nullptr, NORMAL},
        {TALK, KEY_2_PAD, '2', {}, "Stop talking to yourself!", NORMAL},
        {TALK, KEY_A, 'a', {}, "Invalid direction!", NORMAL},
        {GET, KEY_8_PAD, '8', {"g 5 4 3 1"}, nullptr, NORMAL},
        {GETONE, KEY_8_PAD, '8', {"g 5 4 3 0"}, nullptr, NORMAL},
        {GET, KEY_SPACE, ' ', {}, "Nothing there!", NORMAL},
        {GET, KEY_A, 'a', {}, "Invalid direction!", NORMAL},
        {CASTDIR, KEY_F10, 0, {}, nullptr, CASTDIR},
    };
    for (const Case& c : cases) {
        // Cleared so that a row expecting no message compares against an empty line and not
        // against the text left by the row before.
        d.messages.back().text.clear();
        client().move_ready.ready = true;
        gc_interface_mode = c.mode;
        EXPECT_EQ(key(c.scancode, c.ascii), c.sent) << c.mode << " " << c.scancode;
        EXPECT_EQ(newest_text(), c.message ? c.message : "") << c.mode << " " << c.scancode;
        EXPECT_EQ(gc_interface_mode, c.mode_after) << c.mode << " " << c.scancode;
        // Apart from the CASTDIR row, move_ready must be off afterwards, even when the key was
        // refused or the prompt stays open. Otherwise the same key press could also be taken as a
        // step.
        EXPECT_EQ(client().move_ready.ready, c.mode == CASTDIR)
            << "the prompt's key does not also walk " << c.mode;
    }
}

TEST_F(RealHostTest, ShipsFireBroadsidesOnly) {
    // Puts the player at a ship's controls, which is what limits the firing directions below.
    me.set_health(HN_PILOT, -1);
    struct Case {
        int facing, scancode;
        Sent sent;
        const char* message;
    };
    // Facing 1 fires only along x, so keypad 6 gives 1 0 and 4 gives -1 0, while 8 and the
    // diagonal 9 are refused. Facing 3 fires along y, so 2 gives 0 1.
    const Case cases[] = {
        {1, KEY_6_PAD, {"f 1 0"}, "FIRE!"},  {1, KEY_4_PAD, {"f -1 0"}, "FIRE!"},
        {1, KEY_8_PAD, {}, "Broadsides only!"}, {1, KEY_9_PAD, {}, "Broadsides only!"},
        {3, KEY_2_PAD, {"f 0 1"}, "FIRE!"},  {2, KEY_6_PAD, {}, "Broadsides only!"},
    };
    for (const Case& c : cases) {
        me.direction = static_cast<std::int16_t>(c.facing);
        // Set again for each row because a shot turns it off. A refused direction leaves it on, so
        // the player can try another at once.
        client().ability_ready.ready = true;
        gc_interface_mode = FIRE;
        EXPECT_EQ(key(c.scancode, 0), c.sent) << c.facing << " " << c.scancode;
        EXPECT_EQ(newest_text(), c.message) << c.facing << " " << c.scancode;
        EXPECT_EQ(gc_interface_mode, NORMAL);
        EXPECT_EQ(client().ability_ready.ready, c.sent.empty()) << "a shot waits for the guns";
    }
}

TEST_F(RealHostTest, SpellWordsAreTypedAndTakenBack) {
    common_cfg.set_int("cast_with_words", 1);
    GameClient& g = client();
    // The mode is set by hand, so both buffers are emptied here: chosen_spell collects the typed
    // letters and input_line the words shown for them.
    g.chosen_spell.clear();
    g.input_line.clear();
    gc_interface_mode = CAST;
    key(KEY_A, 'a');
    key(KEY_B, 'b');
    EXPECT_EQ(g.chosen_spell, "ab");
    const std::string two_words = g.input_line;
    key(KEY_BACKSPACE, 8);
    EXPECT_EQ(g.chosen_spell, "a");
    EXPECT_LT(g.input_line.size(), two_words.size());
    // rfind with position 0 tests for a prefix: the backspace must remove the last word and leave
    // the earlier text as it was.
    EXPECT_EQ(two_words.rfind(g.input_line, 0), 0u);
    // One letter is already there, so twelve more would make 13; the spell stops growing at 10.
    for (int i = 0; i < 12; ++i) key(KEY_C, 'c');
    EXPECT_EQ(g.chosen_spell.size(), 10u) << "ten letters at most";

    g.chosen_spell.clear();
    key(KEY_ENTER, 13);
    EXPECT_EQ(newest_text(), "What spell?");
    EXPECT_EQ(gc_interface_mode, NORMAL);

    // Binding a key uses the same typed spell but checks the name on Enter. An unknown one ends
    // the mode, just as an empty one does when casting.
    gc_interface_mode = BIND_KEY;
    g.chosen_spell = "zzzz";
    key(KEY_ENTER, 13);
    EXPECT_EQ(newest_text(), "Invalid spell!");
    EXPECT_EQ(gc_interface_mode, NORMAL);
}

TEST_F(RealHostTest, LevelUpTakesStatKeysUntilThePointsAreGiven) {
    // Names and keys pair up by position: d is second in stat_keys, so it raises Dexterity, the
    // second name.
    common_cfg.set_string("stats", "Strength,Dexterity,Intelligence");
    common_cfg.set_string("stat_keys", "s,d,i");
    sc.load(TESK_TEST_DATA_DIR "/");
    // The counters live in the shared client object, so points given in an earlier test would
    // otherwise be counted again.
    for (int& b : client().stat_bumps) b = 0;
    me.level_up_points = 2;
    level_gain = 2;
    gc_interface_mode = LEVEL_UP;
    EXPECT_TRUE(key(KEY_X, 'x').empty());
    // The first of two points only changes the counters and sends nothing. The S key spends the
    // second, which sends both in one H message and ends the mode.
    EXPECT_TRUE(key(KEY_D, 'd').empty());
    EXPECT_EQ(newest_text(), "Dexterity++");
    EXPECT_EQ(gc_interface_mode, LEVEL_UP);
    EXPECT_EQ(key(KEY_S, 's'), Sent{"H 1 1 0 0"});
    EXPECT_EQ(newest_text(), "Level up complete.");
    EXPECT_EQ(gc_interface_mode, NORMAL);

    me.level_up_points = 2;
    gc_interface_mode = LEVEL_UP;
    // Spends one of the two points before ESC, so the 2 expected below proves that the point was
    // returned. level_up_pending stays set because the gain is still to be given out.
    key(KEY_I, 'i');
    key(KEY_ESC, ESC);
    EXPECT_EQ(gc_interface_mode, NORMAL);
    EXPECT_EQ(me.level_up_points, 2) << "the points of the last gain come back";
    EXPECT_TRUE(level_up_pending);
}

TEST_F(RealHostTest, LevelUpWithoutPointsEndsAtTheFirstKey) {
    common_cfg.set_string("stats", "Strength,Dexterity,Intelligence");
    common_cfg.set_string("stat_keys", "s,d,i");
    sc.load(TESK_TEST_DATA_DIR "/");
    // Zero and a negative number must act alike: even a valid stat key gives nothing, sends
    // nothing and ends the mode, and the number is left as it was.
    for (int points : {0, -3}) {
        for (int& b : client().stat_bumps) b = 0;
        me.level_up_points = points;
        gc_interface_mode = LEVEL_UP;
        EXPECT_TRUE(key(KEY_S, 's').empty()) << points;
        EXPECT_EQ(gc_interface_mode, NORMAL) << points;
        EXPECT_EQ(me.level_up_points, points) << "no point is given that is not there";
        EXPECT_EQ(newest_text(), "Level up complete.");
    }
}
