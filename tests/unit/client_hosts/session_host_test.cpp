// What the server's messages and the play keys do through the program's own
// hosts: the repeat modes, the automap, the colour of a received item, the
// platform message box, the last-used item, the smooth scrolling and the
// full-screen switch.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "real_host_fixture.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/play_host.h"
#include "core/config_file.h"
#include "data/item_list.h"
#include "display/display.h"
#include "display/overlay_text.h"
#include "session/play_state.h"
#include "session/process_pkt.h"
#include "session/session_host.h"
#include "state/cmap.h"
#include "state/player.h"
#include "state/session_globals.h"

// Every case raises all three repeat flags and fills the repeat item afresh, because the message
// before it has just cleared them. A message that clears nothing would otherwise pass on the work
// of its predecessor.
TEST_F(RealHostTest, ServerMessagesSwitchTheRepeatsOff) {
    struct Case {
        const char* message;
        bool forgets_item;  // the repeat item is emptied too
    };
    const Case cases[] = {{"A 0 0 0", false}, {"c", false},          {"m 0 5 5 3 1", true},
                          {"K", true},       {"B x 1 100 0", false}, {"b x 1 100 0", false},
                          {"U", false}};
    for (const Case& c : cases) {
        GameClient& g = client();
        g.repeat_use = g.repeat_cast = g.repeat_make = true;
        repeat_item = Item(0x1a2);
        process_pkt(c.message);
        // The joined condition is false only when all three flags are off, so one repeat left
        // running fails the case and prints its message.
        EXPECT_FALSE(g.repeat_use || g.repeat_cast || g.repeat_make) << c.message;
        EXPECT_EQ(repeat_item == Item(0), c.forgets_item) << c.message;
    }
}

TEST_F(RealHostTest, CraftMessagesReadTheMakeCooldownAndRepeat) {
    GameClient& g = client();
    g.repeat_use = g.repeat_make = true;
    process_pkt("CxYou lack the tools.");
    EXPECT_EQ(newest_text(), "You lack the tools.");
    EXPECT_FALSE(g.repeat_make);
    EXPECT_TRUE(g.repeat_use) << "only the make repeat stops";

    // The same "Cm" message is sent twice, with only the cooldown changed between. While it is not
    // ready the refusal comes at once; when it is ready the request gets as far as the check of
    // the resources.
    g.make_ready.ready = false;
    process_pkt("Cm 5 1a2");
    EXPECT_EQ(newest_text(), "You are not ready to craft another item just yet!");
    g.make_ready.ready = true;
    process_pkt("Cm 5 1a2");
    // The message is long enough to wrap into two lines.
    const std::string last_two = d.messages[d.messages.size() - 2].text + d.messages.back().text;
    EXPECT_NE(last_two.find("not the resources to make"), std::string::npos) << last_two;
    g.repeat_use = false;
}

TEST_F(RealHostTest, ConversationUsesTheClientsInputLine) {
    GameClient& g = client();
    // The line, the cursor and the prompt hold leftovers from ordinary chat, so the checks below
    // prove that "T" replaced them. A cursor left at 4 would point past the end of the emptied
    // line.
    g.input_line = "half a line";
    g.input_cursor = 4;
    g.chat_prompt = "Say: ";
    process_pkt("T 42");
    EXPECT_EQ(gc_interface_mode, NPCTALK);
    EXPECT_EQ(g.input_line, "");
    EXPECT_EQ(g.input_cursor, 0);
    EXPECT_EQ(g.chat_prompt, "Your interest? ");

    // With two entries in the history, ending the talk must move the index from 0 to 2, one past
    // the newest entry.
    g.chat_history = {"job", "time"};
    g.history_index = 0;
    process_pkt("V");
    EXPECT_EQ(gc_interface_mode, NORMAL);
    EXPECT_EQ(g.history_index, 2);
    EXPECT_EQ(newest_text(), "Bye!");
    g.chat_history.clear();
    g.history_index = 0;
    g.chat_prompt.clear();
}

TEST_F(RealHostTest, AutomapMessageRevealsTheLevelOrClearsIt) {
    // The table holds 250 cells for each x, so cell (30, 30) is entry 30 * 250 + 30 = 7530. That
    // cell lies outside the 12 by 12 level, and being set beforehand it shows that the clearing
    // message empties the whole table and not just the level's part.
    const auto seen = [](int x, int y) { return d.automap_seen[x * 250 + y]; };
    d.automap_seen[30 * 250 + 30] = 1;
    process_pkt("z 0 0");
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y) ASSERT_NE(seen(x, y), 0) << x << "," << y;
    EXPECT_EQ(seen(12, 0), 0) << "only cells of the level are seen";
    EXPECT_EQ(gc_interface_mode, MAP);
    EXPECT_TRUE(d.world_map_shown);

    process_pkt("z 0 1");
    for (int x = 0; x < 250; ++x)
        for (int y = 0; y < 250; ++y) ASSERT_EQ(seen(x, y), 0) << x << "," << y;
}

TEST_F(RealHostTest, ReceivedItemIsNamedInItsColour) {
    process_pkt("I 80001a2 1 0");  // a cursed long sword
    const std::string line = newest_text();
    ASSERT_FALSE(line.empty());
    // The line's own colour byte is already cut off by newest_text, so the first character here is
    // the colour code that belongs to the item's name.
    EXPECT_EQ(line[0], static_cast<char>(d.colour_code(d.col_red))) << "red for a cursed item";
    EXPECT_NE(line.find("added to your inventory."), std::string::npos) << line;
}

TEST_F(RealHostTest, PlatformMessageBoxIsShownInTheWindowToo) {
    std::vector<std::string> boxes;
    const auto previous = d.platform_message;
    d.platform_message = [&](const std::string& text) { boxes.push_back(text); };
    // No patcher lies beside the test program, so it cannot start.
    client().launch_patcher();
    // The lambda refers to the local list of boxes. The old handler goes back before the first
    // ASSERT, since a failing ASSERT leaves the function and the display would keep a handler
    // whose list is gone.
    d.platform_message = previous;
    ASSERT_EQ(boxes.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this checks a
    // prefix and leaves the rest of the text free.
    EXPECT_EQ(boxes[0].rfind("Failed to launch patcher!", 0), 0u) << boxes[0];
    bool in_window = false;
    for (const MessageLine& m : d.messages)
        if (m.text.find("Failed to launch patcher!") != std::string::npos) in_window = true;
    EXPECT_TRUE(in_window);
}

TEST_F(RealHostTest, F9BeforeAnythingWasUsedSaysNothing) {
    GameClient fresh_client_state;
    // A newly built client supplies the value that means nothing was used yet, so the test need
    // not know what that value is.
    client().last_used_item = fresh_client_state.last_used_item;
    EXPECT_TRUE(type(KEY_F9, 0).empty());
    EXPECT_EQ(newest_line(), "");
}

TEST_F(RealHostTest, SmoothScrollRunsDownOverTheMoveCooldown) {
    client_cfg.set_int("smooth_scrolling", 1);
    d.tile_size = 32;
    play_host->scroll_view(1, 0, true);
    ASSERT_EQ(d.scroll_step, 32);
    const int period = client().move_period();
    // A period of 1 would make the half step below zero milliseconds, and the slide would not have
    // moved.
    ASSERT_GT(period, 1);
    GameClient& g = client();
    clock.now += period / 2;
    // Frames are paced by this stamp; zeroing it makes a frame due whatever the last one's time
    // was. The two draws fall half a period and one and a half periods after the slide began.
    g.last_frame_time = 0;
    g.draw_frame();
    EXPECT_GT(d.scroll_step, 0);
    EXPECT_LT(d.scroll_step, 32);
    clock.now += period;
    g.last_frame_time = 0;
    g.draw_frame();
    EXPECT_EQ(d.scroll_step, 0) << "the slide ends when the next step may start";
}

TEST_F(RealHostTest, LevelChangeStopsTheSlide) {
    play_host->scroll_view(0, 1, true);
    session_host->reset_view_scroll();
    EXPECT_EQ(d.scroll_step, 0);
    EXPECT_EQ(d.scroll_dx, 0);
    EXPECT_EQ(d.scroll_dy, 0);
}

TEST(SmoothScroll, PixelsLeftOfTheSlide) {
    struct {
        int tile;
        long long elapsed;
        int period, left;
    } cases[] = {{32, 0, 400, 32}, {32, 100, 400, 24}, {32, 399, 400, 1}, {32, 400, 400, 0},
                 {64, 200, 400, 32}, {32, 50, 0, 0}, {32, -5, 400, 32}};
    for (const auto& c : cases)
        EXPECT_EQ(smooth_scroll_left(c.tile, c.elapsed, c.period), c.left)
            << c.tile << " " << c.elapsed << " " << c.period;
}

TEST_F(RealHostTest, FailedFullScreenSwitchReturnsToTheCaller) {
    std::vector<std::string> boxes;
    const auto previous = d.platform_message;
    d.platform_message = [&](const std::string& text) { boxes.push_back(text); };
    const bool was_fullscreen = d.fullscreen;
    // Without a system driver no graphics mode can be set: the switch
    // reports it instead of ending the program.
    EXPECT_EQ(default_client_host.toggle_fullscreen(), 1);
    d.platform_message = previous;
    // The flag is put back by hand because the display outlives this test and the attempted switch
    // may have changed it.
    d.fullscreen = was_fullscreen;
    EXPECT_EQ(boxes, (std::vector<std::string>{"Error setting graphics mode, trying something safer.",
                                               "Unable to set a safe mode, quitting!"}));
}

TEST_F(RealHostTest, DisplayAsksTheClientsState) {
    DisplayWorld& w = *display_world;
    in_level = data_loaded = true;
    map_request_pending = false;
    EXPECT_TRUE(w.play_ready());
    map_request_pending = true;
    EXPECT_FALSE(w.play_ready()) << "a level file is on its way";
    map_request_pending = false;

    // The zeros differ from every expected value, so an output that player_cell leaves unwritten
    // is noticed. The position itself comes from the fixture's set-up, as nothing in this test
    // places the player.
    int x = 0, y = 0, level = 0;
    w.player_cell(x, y, level);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
    EXPECT_EQ(level, 3);

    gc_interface_mode = NPCTALK;
    EXPECT_TRUE(w.in_npc_talk());
    gc_interface_mode = NORMAL;
    EXPECT_FALSE(w.in_npc_talk());

    client().cast_ready.ready = false;
    EXPECT_FALSE(w.cast_ready());
    client().repeat_cast = true;
    OverlayState s;
    w.overlay_state(s);
    EXPECT_TRUE(s.repeat_cast);
    in_level = data_loaded = false;
}
