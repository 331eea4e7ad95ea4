// The dispatcher: groups, the kinds it handles itself, and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "core/config_file.h"
#include "core/numeric.h"
#include "net/compress.h"
#include "net/socket.h"
#include "tests/support/recording_host.h"
#include "session/game_session.h"
#include "session/process_pkt.h"
#include "session/session_globals.h"
#include "state/player.h"
#include "tests/peer/test_peer.h"

namespace {

// Feeds raw server messages to process_pkt and checks what they change: global game state, the
// session's message queue, and the output and screen calls that RecordingHost collects. The first
// character of a message selects its kind and the rest carries its fields. Tests hand a message
// straight to process_pkt, or go through pass() when queued messages have to come first. The
// fixture points the global game_session at its own session and resets a set of globals, because
// process_pkt works on shared state that outlives a single test.
const std::string UNEXPECTED = "Unexpected message from server ...";

// Builds a group message: the kind character and then the compressed text, in which the caller has
// put \x05 between the single messages.
std::string group_of(const std::string& joined) { return "*" + tesk::deflate(joined); }

class Dispatch : public ::testing::Test {
protected:
    InTempFolder in_tmp;  // the client log is written to the working folder
    RecordingHost host;
    GameSession session;
    // Holds the global pointer from before the test, so that TearDown can put it back before the
    // fixture's own session is destroyed.
    GameSession* previous = nullptr;

    // Without these resets a test would see what an earlier one left behind, such as me.dm from a
    // "d" message. Setting combat_messages_shown to true is also what lets the "v" row of
    // SmallMessagesHandledInline print its line.
    void SetUp() override {
        previous = game_session;
        game_session = &session;
        client_cfg.values.clear();
        me = Player();
        world_time = 0;
        moon_phase = 0;
        disconnected = false;
        level_up_pending = false;
        combat_messages_shown = true;
    }
    void TearDown() override { game_session = previous; }

    // One main-loop pass: the next queued message if any, else `incoming`.
    void pass(const std::string& incoming = "") {
        // The message is copied out and popped before the call, because process_pkt may itself
        // replace the queue. When something is queued, `incoming` is not used in that pass.
        std::string message = incoming;
        if (!session.grouped_queue.empty()) {
            message = session.grouped_queue.back();
            session.grouped_queue.pop_back();
        }
        EXPECT_FALSE(process_pkt(message));
    }
};

TEST_F(Dispatch, GroupReplaysInOrderOnePerPass) {
    // The first pass only unpacks the group into three queued messages; each later pass runs one,
    // giving 600, then the dm flag, then 900. The literal is split before "d" because \x05d would
    // be read as one hexadecimal escape.
    pass(group_of("t 600 3\x05" "d 1\x05t 900 5"));
    EXPECT_EQ(session.grouped_queue.size(), 3u);
    pass();
    EXPECT_EQ(world_time, 600);
    EXPECT_FALSE(me.dm);
    pass();
    EXPECT_TRUE(me.dm);
    EXPECT_EQ(world_time, 600);
    pass();
    EXPECT_EQ(world_time, 900);
    EXPECT_EQ(moon_phase, 5);
    EXPECT_TRUE(session.grouped_queue.empty());
    EXPECT_TRUE(host.printed.empty());
}

// The text after the last separator counts as a message even when it is empty, so "t 60 1\x05"
// queues two. The second reaches the dispatcher as "" and is reported as unexpected.
TEST_F(Dispatch, TrailingSeparatorLeavesAnEmptyMessage) {
    pass(group_of("t 60 1\x05"));
    ASSERT_EQ(session.grouped_queue.size(), 2u);
    pass();
    EXPECT_TRUE(host.printed.empty());
    pass();
    EXPECT_EQ(host.printed, std::vector<std::string>{UNEXPECTED});
}

TEST_F(Dispatch, NewGroupReplacesTheQueuedOne) {
    pass(group_of("t 1 1\x05t 2 2\x05t 3 3"));
    pass();
    // The next message to run sits at the back of the queue. With "t 1 1" done, "t 2 2" and "t 3
    // 3" remain, and a group pushed at the back runs before them. Unpacking it drops both, which
    // is why world_time is still 1 at the end.
    ASSERT_EQ(session.grouped_queue.size(), 2u);
    // The group arrives while two messages of the first still wait.
    session.grouped_queue.push_back(group_of("d 1"));
    pass();
    ASSERT_EQ(session.grouped_queue, std::vector<std::string>{"d 1"});
    pass();
    EXPECT_TRUE(me.dm);
    EXPECT_EQ(world_time, 1);
}

TEST_F(Dispatch, GroupsThatHoldNothingAreIgnored) {
    session.grouped_queue = {"t 5 5"};
    // A group without a body, one that does not inflate and one that inflates to nothing leave the
    // queue as it was. process_pkt is called directly here, since pass() would take the waiting "t
    // 5 5" instead of m.
    for (const std::string& m : {std::string("*"), std::string("*not zlib"), group_of("")}) {
        EXPECT_FALSE(process_pkt(m));
        EXPECT_EQ(session.grouped_queue, std::vector<std::string>{"t 5 5"}) << m;
    }
    EXPECT_TRUE(host.printed.empty());
}

// Compares the full printed output and the number of side panel refreshes for each message. In the
// first row \\n is a backslash and an n, which the help text turns into a space. "X 1" lacks its
// second field and does nothing, while a bare "d" or "P" is still accepted.
TEST_F(Dispatch, SmallMessagesHandledInline) {
    struct Case {
        const char* message;
        std::vector<std::string> printed;
        int side_panel_refreshes;
    };
    const Case cases[] = {
        {"P Press\\nF1 for help", {"Help: \x09Press F1 for help"}, 0},
        {"P", {"Help: \x09"}, 0},
        {"X 1 2",
         {"\x12You have gained a level! Hit CTRL+F2 or ALT+F2 to level up and increase your "
          "stats!"},
         1},
        {"X 1", {}, 0},
        {"r", {"Resurrected!"}, 1},
        {"n Lord of Nothing", {}, 1},
        {"v 40 80", {"Hull strength: 40"}, 0},
        {"t 1439 7", {}, 0},
        {"d", {}, 0},
        {"a", {UNEXPECTED}, 0},
        {"7", {UNEXPECTED}, 0},
        {"{", {UNEXPECTED}, 0},
        {"\x01", {UNEXPECTED}, 0},
        {"", {UNEXPECTED}, 0},
        {"f", {UNEXPECTED}, 0},
        {"w", {UNEXPECTED}, 0},
        {"x", {UNEXPECTED}, 0},
        {"g", {UNEXPECTED}, 0},
    };
    for (const Case& c : cases) {
        // The host keeps adding to its records, so both are cleared to make each row stand alone.
        host.printed.clear();
        host.side_panel_refreshes = 0;
        EXPECT_FALSE(process_pkt(c.message)) << c.message;
        EXPECT_EQ(host.printed, c.printed) << c.message;
        EXPECT_EQ(host.side_panel_refreshes, c.side_panel_refreshes) << c.message;
    }
}

TEST_F(Dispatch, InlineKindsChangeTheirValues) {
    // Points are added to those already held: 3 + 2 = 5.
    me.level_up_points = 3;
    process_pkt("X 9 2");
    EXPECT_EQ(level_gain, 2);
    EXPECT_TRUE(level_up_pending);
    EXPECT_EQ(me.level_up_points, 5);

    process_pkt("n Lord of Nothing");
    EXPECT_EQ(me.title, "Lord of Nothing");
    process_pkt("n");
    EXPECT_EQ(me.title, "");

    // Any number but 0 switches the flag on; text that is not a number counts as 0 and switches it
    // off.
    process_pkt("d 4");
    EXPECT_TRUE(me.dm);
    process_pkt("d x");
    EXPECT_FALSE(me.dm);

    process_pkt("t 100 2");
    // Without a second field the moon phase stays at 2 from the message before.
    process_pkt("t 200");
    EXPECT_EQ(world_time, 200);
    EXPECT_EQ(moon_phase, 2);

    combat_messages_shown = false;
    process_pkt("v 30 60");
    EXPECT_EQ(hull_strength, 30);
    EXPECT_EQ(hull_percent, 60);
    // The values are stored even with combat messages off; only the line is held back. The empty()
    // test comes first because back() on an empty vector is undefined.
    EXPECT_TRUE(host.printed.empty() || host.printed.back() != "Hull strength: 30");

    // The first field is hexadecimal, so 1f is 31; the fields after it are decimal.
    process_pkt("y 1f 3 4 2 6 15 500 700 1.5 0.5 2.0");
    EXPECT_EQ(me.form_code, 0x1f);
    EXPECT_EQ(me.form_thaco, 3);
    EXPECT_EQ(me.form_ac, 4);
    EXPECT_EQ(me.form_dmg_dice, 2);
    EXPECT_EQ(me.form_dmg_sides, 6);
    EXPECT_EQ(me.form_magic_resistance, 15);
    EXPECT_EQ(me.form_delay, 500);
    EXPECT_EQ(me.form_attack_delay, 700);
    EXPECT_FLOAT_EQ(me.form_str_factor, 1.5f);
    EXPECT_FLOAT_EQ(me.form_dex_factor, 0.5f);
    EXPECT_FLOAT_EQ(me.form_intel_factor, 2.0f);
    // Missing fields keep their values; factors that are not numbers too.
    process_pkt("y 2a 9 8 1 4 0 100 200 nan inf");
    // This message has ten fields, not eleven: nan and inf stand in the places of the strength and
    // dexterity factors and the last one is absent, so 1.5, 0.5 and 2.0 survive from the message
    // before.
    EXPECT_EQ(me.form_code, 0x2a);
    EXPECT_EQ(me.form_attack_delay, 200);
    EXPECT_FLOAT_EQ(me.form_str_factor, 1.5f);
    EXPECT_FLOAT_EQ(me.form_dex_factor, 0.5f);
    EXPECT_FLOAT_EQ(me.form_intel_factor, 2.0f);
}

// The sum would be 4294966000, beyond a 32-bit int, so the total stops at 2147483647.
TEST_F(Dispatch, LevelPointsDoNotOverflow) {
    me.level_up_points = 2147483000;
    process_pkt("X 1 2147483000");
    EXPECT_EQ(me.level_up_points, 2147483647);
}

TEST_F(Dispatch, NumbersBeyondTheirRangeAreClamped) {
    combat_messages_shown = false;
    process_pkt("v 99999999999 -99999999999");
    EXPECT_EQ(hull_strength, 2147483647);
    EXPECT_EQ(hull_percent, -2147483647 - 1);
    process_pkt("y 123456789 99999999999");
    // 123456789 is read as hexadecimal and needs more than 32 bits. The expected -1 is the pattern
    // ffffffff, the largest 32-bit value, and not the low bits 23456789.
    EXPECT_EQ(me.form_code, -1);
    EXPECT_EQ(me.form_thaco, 2147483647);
    process_pkt("X 1 99999999999");
    EXPECT_EQ(level_gain, 2147483647);
    process_pkt("d 4294967296");  // its low 32 bits are 0, yet it is not 0
    EXPECT_TRUE(me.dm);
}

TEST_F(Dispatch, GameClockStaysWithinTheDay) {
    struct Case {
        const char* message;
        int minutes;
    };
    const Case cases[] = {
        {"t 0", 0},         {"t 1439", 1439},        {"t 1440", 1439},
        {"t -1", 0},        {"t 99999999999", 1439}, {"t -99999999999", 0},
    };
    for (const Case& c : cases) {
        // Starting from 600, which no row expects, exposes a message that was ignored instead of
        // clamped to 0 or 1439.
        world_time = 600;
        process_pkt(c.message);
        EXPECT_EQ(world_time, c.minutes) << c.message;
        EXPECT_GE(get_game_hour(), 0) << c.message;
        EXPECT_LE(get_game_hour(), 23) << c.message;
    }
    world_time = 600;
    process_pkt("t");
    EXPECT_EQ(world_time, 600);
}

TEST_F(Dispatch, HelpMessagesCanBeSwitchedOff) {
    client_cfg.set_int("disable_help_messages", 1);
    process_pkt("P some help");
    EXPECT_TRUE(host.printed.empty());
}

// The order of the recorded calls counts as well. For "z" a missing second field acts like 0, so
// the map is revealed and then viewed.
TEST_F(Dispatch, ViewsAndModes) {
    struct Case {
        const char* message;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"z 0 1", {"clear automap"}},
        {"z 0 0", {"reveal automap", "view map"}},
        {"z", {"reveal automap", "view map"}},
        {"Q", {"screenshot", "game over"}},
    };
    for (const Case& c : cases) {
        host.calls.clear();
        process_pkt(c.message);
        EXPECT_EQ(host.calls, c.calls) << c.message;
    }
    EXPECT_TRUE(disconnected);

    host.calls.clear();
    // The compressed page follows the kind letter directly, with no blank between them.
    process_pkt("q" + tesk::deflate("Page one"));
    EXPECT_EQ(host.mode, BOOK);
    EXPECT_EQ(host.books, std::vector<std::string>{"Page one"});
    EXPECT_EQ(host.calls, std::vector<std::string>{"hide input"});
    EXPECT_EQ(host.printed.back(),
              "Viewing book ... use the arrow keys or , . to turn pages. Press ESC when done.");

    // A book that does not inflate opens nothing.
    host.mode = NORMAL;
    host.printed.clear();
    for (const char* m : {"q", "qgarbage"}) process_pkt(m);
    EXPECT_EQ(host.mode, NORMAL);
    // The count of one is the book opened above; neither bad message has added another.
    EXPECT_EQ(host.books.size(), 1u);
    EXPECT_TRUE(host.printed.empty());
}

// In READY mode "H" puts list_kind back to 0 and redraws that list, leaving the side panel alone;
// in NORMAL mode it refreshes the panel instead.
TEST_F(Dispatch, StatusRedrawsTheReadyListOrTheSidePanel) {
    host.mode = READY;
    session.list_kind = 3;
    process_pkt("H");
    EXPECT_EQ(session.list_kind, 0);
    EXPECT_EQ(host.lists_redrawn, std::vector<int>{0});
    EXPECT_EQ(host.side_panel_refreshes, 0);
    host.mode = NORMAL;
    process_pkt("H");
    EXPECT_EQ(host.side_panel_refreshes, 1);
}

// The three numbers are side panel refreshes, view redraws and stopped repeats. "A 1 2 3", for
// example, refreshes the panel once and stops repeats once, while "M chat" does none of the three.
TEST_F(Dispatch, HandedOnKindsRedrawAndStopRepeats) {
    struct Case {
        const char* message;
        int refreshes, redraws, repeats_stopped;
    };
    const Case cases[] = {
        {"A 1 2 3", 1, 0, 1}, {"D 1 2", 1, 0, 0}, {"E 1 2", 0, 1, 0}, {"e 1", 0, 1, 0},
        {"c x 1", 0, 0, 1},   {"@", 1, 0, 0},     {"K 1 2", 0, 0, 1}, {"M chat", 0, 0, 0},
    };
    for (const Case& c : cases) {
        host.side_panel_refreshes = host.view_redraws = host.repeats_stopped = 0;
        host.printed.clear();
        EXPECT_FALSE(process_pkt(c.message)) << c.message;
        EXPECT_EQ(host.side_panel_refreshes, c.refreshes) << c.message;
        EXPECT_EQ(host.view_redraws, c.redraws) << c.message;
        EXPECT_EQ(host.repeats_stopped, c.repeats_stopped) << c.message;
    }
}

TEST_F(Dispatch, EveryKindOfTheVocabularyIsKnown) {
    // The letters a, f, g, w and x are left out because they are refused. Each kind is sent
    // without fields, so this also covers the shortest form of every message listed.
    const std::string kinds = "*#@ABCDEFGHIJKLMNOPQRSTUVWXYZbcdehijklmnopqrstuvyz";
    net.sckClose(0);  // "L" answers; with no connection nothing is sent
    for (char k : kinds) {
        host.printed.clear();
        process_pkt(std::string(1, k));
        // Kinds such as "P" and "r" print lines of their own, so the check is for the refusal text
        // and not for silence.
        for (const std::string& line : host.printed) EXPECT_NE(line, UNEXPECTED) << k;
    }
}

TEST_F(Dispatch, LinkRequestIsAnswered) {
    tesk_test::TestPeer peer;
    // The second reply keeps its trailing blank although "L" brought no text. The script has to be
    // complete before start().
    peer.expect("^ f some text").expect("^ f ");
    peer.start();
    ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
    process_pkt("L some text");
    process_pkt("L");
    EXPECT_TRUE(peer.finish()) << peer.failure();
    net.sckClose(0);
}

}  // namespace
