// The chat line: the keys that open it, editing, the history, what it sends
// in chat and in talk with a creature, and the reply to whisperers.
#include <gtest/gtest.h>

#include <allegro.h>

#include <ctime>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "chat_fixture.h"
#include "client/chat_line.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/play_commands.h"
#include "core/keymap.h"
#include "display/display.h"
#include "net/socket.h"
#include "platform/clock.h"
#include "session/process_pkt.h"
#include "tests/peer/test_peer.h"

namespace {

// Goes through the keys handled while no line is open, by way of do_chat_keys. A key that opens
// the line must set the mode, the starting text and a cursor behind that text, and must draw the
// line at once. A key that doesn't must leave the mode alone and draw nothing.
TEST_F(ChatTest, KeysOfPlayOpenTheLine) {
    struct Case {
        const char* name;
        int scancode;
        char ascii;
        bool shift, ctrl;
        int mode;
        std::string line;
        int cursor;
    };
    const std::vector<Case> cases = {
        {"Enter", KEY_ENTER, 13, false, false, CHAT, "", 0},
        {"SHIFT+Enter speaks to the guild", KEY_ENTER, 13, true, false, CHAT, "/g ", 3},
        {"CTRL+Enter opens nothing", KEY_ENTER, 13, false, true, NORMAL, "", 0},
        {"slash begins a command to the server", KEY_SLASH, '/', false, false, CHAT, "/", 1},
        {"backslash speaks to the party", KEY_BACKSLASH, '\\', false, false, CHAT, "/p ", 3},
        {"bar begins an emote", KEY_BACKSLASH, '|', true, false, CHAT, "/me ", 4},
        {"a letter opens nothing", KEY_A, 'a', false, false, NORMAL, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a closed, empty line, because the case before may have left the
        // chat mode on.
        gc_interface_mode = NORMAL;
        gc.input_line.clear();
        gc.input_cursor = 0;
        chat.shown.clear();
        keys.shift = c.shift;
        keys.ctrl = c.ctrl;
        press(c.scancode, c.ascii);
        do_chat_keys(gc);
        EXPECT_EQ(gc_interface_mode, c.mode);
        EXPECT_EQ(gc.input_line, c.line);
        EXPECT_EQ(gc.input_cursor, c.cursor);
        if (c.mode == CHAT) {
            ASSERT_FALSE(chat.shown.empty());
            // For SHIFT+Enter this reads "Say: /g |3".
            EXPECT_EQ(chat.shown.back(), "Say: " + c.line + "|" + std::to_string(c.cursor));
        } else {
            EXPECT_TRUE(chat.shown.empty());
        }
    }
}

// One typed script and all that it must leave behind: messages sent, text printed, and the mode,
// line and cursor. A line that closes keeps its text, so line_after is often what was typed.
struct LineCase {
    const char* name;
    int mode;
    std::vector<int> script;  // characters typed; ENTER, ESC, or a scancode + 1000
    std::vector<std::string> sent;
    std::vector<std::string> printed;
    int mode_after;
    std::string line_after;
    int cursor_after;
};

// The editing case shows that Delete moves the cursor left and Page Down moves it right. "abc"
// becomes "xabc" and then "xabcy"; Delete steps back before the y, Backspace removes the c, two
// Page Downs reach the end and stay there, and z gives "xabyz". The talk messages are split into
// several literals because a hex escape takes in every hex digit after it, so "\x1f" directly
// followed by 42 would be read as one longer escape.
TEST_F(ChatTest, LinesTypedAndSent) {
    const std::vector<LineCase> cases = {
        {"a chat line", CHAT, type_text("hello there") + std::vector<int>{ENTER},
         {"T hello there"}, {}, NORMAL, "hello there", 11},
        {"Enter alone sends nothing and closes", CHAT, {ENTER}, {}, {}, NORMAL, "", 0},
        {"a client command is not sent", CHAT, type_text("#rt") + std::vector<int>{ENTER}, {},
         {"tiles reloaded"}, NORMAL, "#rt", 3},
        {"format characters travel as text", CHAT, type_text("%s%n 100%") + std::vector<int>{ENTER},
         {"T %s%n 100%"}, {}, NORMAL, "%s%n 100%", 9},
        {"control bytes and high bytes are not typed", CHAT,
         {'a', 1, 9, 31, 127, 0xC8, 'b', ENTER}, {"T ab"}, {}, NORMAL, "ab", 2},
        {"editing keys move the cursor", CHAT,
         type_text("abc") + std::vector<int>{SC + KEY_HOME, 'x', SC + KEY_END, 'y', SC + KEY_DEL,
                                             8, SC + KEY_PGDN, SC + KEY_PGDN, 'z', ENTER},
         {"T xabyz"}, {}, NORMAL, "xabyz", 5},
        {"Backspace at the start does nothing", CHAT,
         type_text("ab") + std::vector<int>{SC + KEY_HOME, 8, SC + KEY_DEL}, {}, {}, CHAT, "ab",
         0},
        {"ESC cancels a chat line", CHAT, type_text("never mind") + std::vector<int>{ESC}, {},
         {"Cancelled!"}, NORMAL, "never mind", 10},
        {"a line said to a creature", NPCTALK, type_text("job") + std::vector<int>{ENTER},
         {"T\x1f" "42\x1fjob"}, {}, NPCTALK, "", 0},
        {"talk goes on line after line", NPCTALK,
         type_text("name") + std::vector<int>{ENTER} + type_text("bye bye") +
             std::vector<int>{ENTER},
         {"T\x1f" "42\x1fname", "T\x1f" "42\x1f" "bye bye"}, {}, NPCTALK, "", 0},
        {"bye in any case ends the talk unsent", NPCTALK, type_text("ByE") + std::vector<int>{ENTER},
         {}, {"Bye!"}, NORMAL, "ByE", 3},
        {"a '#' line is said to a creature, not run", NPCTALK,
         type_text("#rt") + std::vector<int>{ENTER}, {"T\x1f" "42\x1f#rt"}, {}, NPCTALK, "", 0},
        {"ESC on an empty talk line says goodbye", NPCTALK, {ESC}, {}, {"Bye!"}, NORMAL, "", 0},
        {"ESC on a talk line with text cancels", NPCTALK, type_text("wh") + std::vector<int>{ESC},
         {}, {"Cancelled!"}, NORMAL, "wh", 2},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset_line(c.mode);
        // Filled for chat lines as well, so the check below proves that closing either kind of
        // line empties the list.
        d.talk_keywords = {"job", "name"};
        // This number must come back between the separators of each message sent in talk.
        talk_npc_id = 42;
        run_script(c.script);
        // take also empties the record, so it is read once for each case.
        EXPECT_EQ(stack.take(), c.sent);
        EXPECT_EQ(keys.printed, c.printed);
        EXPECT_EQ(gc_interface_mode, c.mode_after);
        EXPECT_EQ(gc.input_line, c.line_after);
        EXPECT_EQ(gc.input_cursor, c.cursor_after);
        if (c.mode_after == NORMAL) {
            EXPECT_FALSE(chat.input_shown);
            EXPECT_TRUE(d.talk_keywords.empty());
        } else {
            EXPECT_TRUE(chat.input_shown);
            // reset_line leaves the prompt empty, so a match also proves that the line was drawn
            // during the script.
            EXPECT_EQ(chat.prompt, c.mode_after == NPCTALK ? "Your interest? " : "Say: ");
        }
    }
}

// The b is character 200, and the c and d are refused. Backspace at the end then makes room for
// one more, so y goes in at the front and z is refused, which shows that the limit also holds for
// inserting.
TEST_F(ChatTest, LineHoldsAtMostTwoHundredCharacters) {
    reset_line(CHAT);
    run_script(type_text(std::string(199, 'a') + "bcd"));
    EXPECT_EQ(gc.input_line, std::string(199, 'a') + "b");
    run_script({SC + KEY_END, 8, SC + KEY_HOME, 'y', 'z'});
    EXPECT_EQ(gc.input_line, "y" + std::string(199, 'a'));
    run_script({ENTER});
    EXPECT_EQ(stack.take(), std::vector<std::string>{"T y" + std::string(199, 'a')});
}

TEST_F(ChatTest, HistoryKeepsTheLastFiftyLines) {
    for (int i = 0; i <= 50; ++i) {
        // The history has to survive from line to line, hence false.
        reset_line(CHAT, false);
        run_script(type_text("line " + std::to_string(i)) + std::vector<int>{ENTER});
    }
    stack.take();
    ASSERT_EQ(gc.chat_history.size(), CHAT_HISTORY_LINES);
    EXPECT_EQ(gc.chat_history.front(), "line 1");
    EXPECT_EQ(gc.history_index, 50);

    reset_line(CHAT, false);
    struct Step {
        int key;
        std::string line;
    };
    const std::vector<Step> steps = {
        {SC + KEY_INSERT, "line 50"}, {SC + KEY_INSERT, "line 49"}, {SC + KEY_PGUP, "line 50"},
        {SC + KEY_PGUP, "line 50"},   {SC + KEY_INSERT, "line 49"},
    };
    for (const Step& s : steps) {
        run_script({s.key});
        EXPECT_EQ(gc.input_line, s.line);
        EXPECT_EQ(gc.input_cursor, static_cast<int>(s.line.size()));
    }
    // More presses than there are lines, to show that the walk stops at the oldest and doesn't
    // wrap.
    for (int i = 0; i < 60; ++i) run_script({SC + KEY_INSERT});
    EXPECT_EQ(gc.input_line, "line 1");
    EXPECT_EQ(gc.history_index, 0);
    // Cancelling puts the index past the newest line again, so the next walk starts from there.
    run_script({ESC});
    EXPECT_EQ(gc.history_index, 50);
}

// With nothing to recall, neither history key may wipe or change what is already typed.
TEST_F(ChatTest, InsertOnAnEmptyHistoryLeavesTheLine) {
    reset_line(CHAT);
    run_script(type_text("ab") + std::vector<int>{SC + KEY_INSERT, SC + KEY_PGUP});
    EXPECT_EQ(gc.input_line, "ab");
}

// With CTRL held, each press puts the next whisperer's name in the reply line and moves the index
// and the last sender along with it. The walk starts on the last of three names, so the first
// press must wrap round to index 0.
TEST_F(ChatTest, ReplyKeyWalksThroughTheWhisperers) {
    const int talk = keymap.get_scancode(26);
    // The test needs a key bound to action 26; a scancode of 0 would make the presses below
    // meaningless.
    ASSERT_NE(talk, 0);
    reset_line(CHAT);
    gc.whisper_senders = {"Ann", "Bo", "Cy"};
    gc.whisper_index = 2;
    gc.last_whisper_sender = "Cy";
    // Already the untouched reply to the current whisperer, which is the state in which the key
    // may replace the line.
    gc.input_line = "/msg Cy ";
    gc.input_cursor = 8;
    keys.ctrl = true;
    struct Step {
        std::string line;
        int index;
    };
    // Three presses visit every name and the fourth wraps round again.
    for (const Step& s : std::vector<Step>{{"/msg Ann ", 0}, {"/msg Bo ", 1}, {"/msg Cy ", 2},
                                          {"/msg Ann ", 0}}) {
        press(talk, 0);
        do_text_line_mode(gc);
        EXPECT_EQ(gc.input_line, s.line);
        EXPECT_EQ(gc.input_cursor, static_cast<int>(s.line.size()));
        EXPECT_EQ(gc.whisper_index, s.index);
        EXPECT_EQ(gc.last_whisper_sender, gc.whisper_senders[static_cast<std::size_t>(s.index)]);
    }
    // Once the player typed a message, or with SHIFT, the key does nothing.
    gc.input_line = "/msg Ann hi";
    press(talk, 0);
    do_text_line_mode(gc);
    EXPECT_EQ(gc.input_line, "/msg Ann hi");
    // Back to a line the key would replace, so that SHIFT alone explains why nothing changes.
    gc.input_line = "/msg Ann ";
    keys.shift = true;
    press(talk, 0);
    do_text_line_mode(gc);
    EXPECT_EQ(gc.input_line, "/msg Ann ");
}

// A whisperer's name comes from the server; what the reply line sends
// carries only printable bytes, whatever the name held.
TEST_F(ChatTest, ReplyToANameWithControlBytesSendsOnlyPrintableBytes) {
    reset_line(CHAT);
    // The name is put straight into the line, since typing would drop its control bytes before
    // they could reach the sending code. The literal is split so that the 1 isn't read as part of
    // the hex escape. Three control bytes go and "Ev1il" remains.
    gc.input_line = std::string("/msg Ev\x1f" "1\x04\x01il ");
    gc.input_cursor = static_cast<int>(gc.input_line.size());
    run_script(type_text("hi") + std::vector<int>{ENTER});
    EXPECT_EQ(stack.take(), std::vector<std::string>{"T /msg Ev1il hi"});
}

// The whole road over a real connection: the line typed goes to the server,
// and its echo lands in the message box.
TEST_F(ChatTest, ChatLineReachesTheServerAndItsEchoIsShown) {
    InTempFolder in_tmp;  // the client log of the connection
    // Takes out the recording stack that SetUp installed, so the client talks to the peer over
    // real sockets.
    platform::set_tcp_stack(nullptr);
    tesk_test::TestPeer peer;
    peer.expect("T hello world").send("McMira: hello world");
    peer.start();
    ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);

    // Also clears the printed record, so text printed while connecting doesn't count in the last
    // check.
    reset_line(NORMAL);
    press(KEY_ENTER, 13);
    // Enter has to pass through do_chat_keys to open the line; only then does the text line mode
    // take the typed characters.
    do_chat_keys(gc);
    run_script(type_text("hello world") + std::vector<int>{ENTER});

    std::string echo;
    // Five seconds at most, so a lost echo fails the test instead of hanging it.
    const std::int64_t until = platform::monotonic_ms() + 5000;
    while (echo.empty() && platform::monotonic_ms() < until) {
        std::string message;
        const int rc = net.get_message(0, message);
        // 1 means that a whole message was read. Below -1 the loop gives up, and for other results
        // it sleeps one millisecond and asks again.
        if (rc == 1) {
            echo = message;
        } else if (rc < -1) {
            break;
        } else {
            timespec t{0, 1000000};
            nanosleep(&t, nullptr);
        }
    }
    EXPECT_TRUE(peer.finish()) << peer.failure();
    // Closed before the ASSERT, which would leave the test at once if the echo were wrong.
    net.sckClose(0);
    ASSERT_EQ(echo, "McMira: hello world");
    // Handling the message drops its leading "Mc", and the rest is printed as the chat text.
    process_pkt(echo);
    EXPECT_EQ(keys.printed, std::vector<std::string>{"Mira: hello world"});
}

}  // namespace
