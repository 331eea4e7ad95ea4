// The session reset, the cooldowns, the periodic jobs, the one-message-per-
// pass rule, the lost connection and the close button.
#include <cstdint>
#include <fstream>
#include <sstream>

#include "tests/support/temp_folder.h"

#include "client/close_button.h"
#include "client/interface_mode.h"
#include "client_fixture.h"
#include "core/config_file.h"
#include "core/numeric.h"
#include "data/item_list.h"
#include "display/display.h"
#include "state/cmap.h"
#include "net/socket.h"
#include "session/play_state.h"
#include "session/session_globals.h"
#include "state/health_state.h"
#include "state/player.h"
#include "state/session_globals.h"
#include "state/target.h"
#include "tests/peer/test_peer.h"

namespace {

using tesk_test::TestPeer;

class LoopTest : public ClientTest {
protected:
    // Connects the client's socket to the peer (the script must be built).
    void connect(TestPeer& peer) {
        peer.start();
        ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
    }
    // Moves the clock one millisecond at a time, running the timers.
    void run_timers_for(int ms) {
        // Single steps let each timer meet its own due time, which is how a test can tell 100 ms
        // from 101. One large jump would blur that.
        for (int i = 0; i < ms; ++i) {
            ++clock.now;
            gc.update_timers();
        }
    }
};

TEST_F(LoopTest, ResetSessionStartsEveryClockAndFlagAfresh) {
    // The values set here all differ from their start values, and the clock is moved as well, so a
    // field or stamp that the reset misses keeps its old value and is noticed.
    gc.in_session = true;
    gc.key_code = 0x1e61;
    gc.last_mouse_z = 4;
    gc.trade_id = 12;
    gc.frame_count = 40;
    gc.use_ready = {false, 5};
    gc.cast_ready = {false, 5};
    gc.repeat_cast = true;
    gc.xfer_failures = 4;
    data_loaded = in_level = inventory_synced = true;
    disconnected = true;
    quit_requested = true;
    level_sync_errors = 3;
    move_token = 17;
    server_x = 40;
    curr_target_id = 9;
    clock.now = 777777;

    gc.reset_session();

    EXPECT_FALSE(gc.in_session);
    EXPECT_EQ(gc.key_code, 0);
    EXPECT_EQ(gc.last_mouse_z, 0);
    EXPECT_EQ(gc.trade_id, -1);
    EXPECT_EQ(gc.frame_count, 0);
    EXPECT_FALSE(data_loaded || in_level || inventory_synced);
    EXPECT_FALSE(disconnected);
    EXPECT_FALSE(quit_requested);
    EXPECT_FALSE(gc.repeat_cast);
    EXPECT_EQ(gc.xfer_failures, 0);
    EXPECT_EQ(level_sync_errors, 0);
    EXPECT_EQ(move_token, 0);
    EXPECT_EQ(server_x, -1);
    EXPECT_EQ(server_y, -1);
    EXPECT_EQ(curr_target_id, -1);
    // A cooldown starts ready but carries the present time and not zero, like the frame and
    // keep-alive stamps below.
    for (const Cooldown* c : {&gc.move_ready, &gc.use_ready, &gc.cast_ready, &gc.stealth_ready}) {
        EXPECT_TRUE(c->ready);
        EXPECT_EQ(c->stamp, 777777);
    }
    EXPECT_EQ(gc.last_frame_time, 777777);
    EXPECT_EQ(gc.keep_alive_time, 777777);
}

TEST_F(LoopTest, CooldownsReArmStrictlyAfterTheirPeriod) {
    ability_delay = 700;
    cast_delay = 1500;
    make_delay = 2500;
    struct Case {
        Cooldown GameClient::*flag;
        bool turn_based;
        int period;
    };
    // Turn-based play shortens the use, space, hide, make and ability cooldowns to 100 ms, while
    // get keeps its 250 and cast its full delay. The 700, 1500 and 2500 come from the delays set
    // above. The pointer to member lets one loop body test every cooldown.
    const Case cases[] = {
        {&GameClient::use_ready, false, 1000},      {&GameClient::use_ready, true, 100},
        {&GameClient::space_ready, false, 1000},    {&GameClient::space_ready, true, 100},
        {&GameClient::hide_ready, false, 2000},     {&GameClient::hide_ready, true, 100},
        {&GameClient::make_ready, false, 2500},     {&GameClient::make_ready, true, 100},
        {&GameClient::ability_ready, false, 700},   {&GameClient::ability_ready, true, 100},
        {&GameClient::get_ready, false, 250},       {&GameClient::get_ready, true, 250},
        {&GameClient::cast_ready, false, 1500},     {&GameClient::cast_ready, true, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period << " turn " << c.turn_based);
        common_cfg.set_int("turn_based", c.turn_based ? 1 : 0);
        Cooldown& cd = gc.*c.flag;
        cd.ready = false;
        cd.stamp = clock.now;
        // Exactly one period later the flag must still be down; it takes one millisecond more. For
        // get that means not ready at 250 ms and ready at 251.
        clock.now += c.period;
        gc.update_timers();
        EXPECT_FALSE(cd.ready);
        clock.now += 1;
        gc.update_timers();
        EXPECT_TRUE(cd.ready);
    }
}

TEST_F(LoopTest, CastFractionShowsWhatIsLeftOfTheCast) {
    cast_delay = 1000;
    gc.cast_ready = {false, clock.now};
    clock.now += 250;
    gc.update_timers();
    EXPECT_FLOAT_EQ(d.cast_fraction, 0.75f);
    // In all 1001 of 1000 ms have passed, so the fraction has to stop at zero and not turn
    // slightly negative.
    clock.now += 751;
    gc.update_timers();
    EXPECT_FLOAT_EQ(d.cast_fraction, 0.0f);
}

TEST_F(LoopTest, GroundSlowsTheWalkerButNotTheRider) {
    struct Case {
        unsigned tile;
        bool deep, pilot;
        double factor;
    };
    // A tile's own factor comes before deep ground: 64 stays at 2.0 even when deep, while the
    // plain tile 10 rises to 2.5. A pilot on that same deep tile is not slowed.
    const Case cases[] = {
        {47, false, false, 1.5}, {64, false, false, 2.0}, {44, false, false, 1.5},
        {43, false, false, 2.0}, {10, true, false, 2.5},  {10, true, true, 1.0},
        {10, false, false, 1.0}, {64, true, false, 2.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(terrain_factor(c.tile, c.deep, c.pilot), c.factor) << c.tile;

    cmap.set_size(4, 4, false);
    cmap.set_tile(1, 1, 47);
    me.x = me.y = 1;
    me.hp = 10;
    const int plain = me.get_delay(false, items.total_weight);
    // The product is cut to whole milliseconds, so a plain delay of 333 would become 499.
    EXPECT_EQ(gc.move_period(), static_cast<int>(plain * 1.5));
    me.set_health(HN_MOUNTED, 1);
    // The delay is asked for again, because being mounted may change it as well; what matters is
    // that the ground adds nothing to it.
    EXPECT_EQ(gc.move_period(), me.get_delay(false, items.total_weight));
    me.set_health(HN_MOUNTED, 0);
    // Without hit points the ground no longer counts, although the slow tile still lies under the
    // player.
    me.hp = 0;
    EXPECT_EQ(gc.move_period(), plain);
}

TEST_F(LoopTest, PeriodicJobsSendKeepAliveAndTradeReport) {
    TestPeer peer;
    peer.expect("+").expect("+").expect("+").expect("| 7").expect_quiet(100);
    connect(peer);
    gc.in_session = true;
    gc.trade_id = 7;
    // The reset stamps all timers with the present time, so the milliseconds below count from
    // here. It also ends the session and forgets the trade, which is why both are set again after
    // it.
    gc.reset_session();
    gc.in_session = true;
    gc.trade_id = 7;
    gc_interface_mode = BUY;
    const int hooks_before = host.auxbox_calls;

    run_timers_for(100);
    EXPECT_EQ(host.auxbox_calls, hooks_before);
    run_timers_for(1);
    EXPECT_EQ(host.auxbox_calls, hooks_before + 1);
    // Brings the total to 10001 ms, within which three keep-alives go out, followed by the trade
    // report with the id set above.
    run_timers_for(10001 - 101);
    EXPECT_TRUE(peer.finish()) << peer.failure();
}

TEST_F(LoopTest, NothingIsSentBeforeTheSessionStarts) {
    TestPeer peer;
    peer.expect_quiet(100);
    connect(peer);
    // Three keep-alives fit into the 10001 ms of the test before this one, so 3500 ms is long
    // enough for at least one to have been sent if a session were running.
    run_timers_for(3500);
    EXPECT_TRUE(peer.finish()) << peer.failure();
}

TEST_F(LoopTest, WorldClockAndLevelSyncRecovery) {
    struct Case {
        int world_time, errors;
        bool turn_based;
        int world_after, errors_after;
        bool reset_sent;
    };
    // The world time wraps from 1439 to 0. One sync error is forgiven when the time reaches 20 but
    // none at 19. Five errors send the reset request and clear the count; turn-based games do this
    // too, only without the printed notice.
    const Case cases[] = {
        {1439, 0, false, 0, 0, false},
        {18, 3, false, 19, 3, false},
        {19, 3, false, 20, 2, false},
        {100, 5, false, 101, 0, true},
        {100, 5, true, 101, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world_time);
        TestPeer peer;
        if (c.reset_sent) peer.expect("^ f -1");
        peer.expect_quiet(30);
        connect(peer);
        common_cfg.set_int("turn_based", c.turn_based ? 1 : 0);
        world_time = c.world_time;
        level_sync_errors = c.errors;
        host.printed.clear();
        // With the step below the stamp is 2001 ms old, enough for one tick of the world clock and
        // no more.
        gc.world_clock_time = clock.now - 2000;
        clock.now += 1;
        gc.update_timers();
        EXPECT_EQ(world_time, c.world_after);
        EXPECT_EQ(level_sync_errors, c.errors_after);
        EXPECT_EQ(host.printed_line("Too many level sync errors; requesting reset."),
                  c.reset_sent && !c.turn_based);
        EXPECT_TRUE(peer.finish()) << peer.failure();
        // Each case has a peer of its own, so the socket must be closed before the next connect.
        net.sckClose(0);
    }
}

TEST_F(LoopTest, BuffTickSkippedInTurnBasedGames) {
    for (bool turn_based : {false, true}) {
        common_cfg.set_int("turn_based", turn_based ? 1 : 0);
        // Set inside the loop, because the real-time round has already counted it down to 4.
        me.set_health(HN_WOUNDED, 5);
        gc.buff_tick_time = clock.now;
        clock.now += 1001;
        gc.update_timers();
        EXPECT_EQ(me.get_health(HN_WOUNDED), turn_based ? 5 : 4);
    }
}

TEST_F(LoopTest, GroupIsHandledOneMessagePerPassInItsOrder) {
    TestPeer peer;
    peer.expect_quiet(30);
    connect(peer);
    me.dm = true;
    // The dump prints every message as it is taken, so the printed lines show which one each pass
    // handled. The end-of-group line belongs to the pass that empties the queue, and the pass
    // after that prints nothing.
    gc.packet_dump = true;
    // A group is kept last to first.
    gc.grouped_queue = {"P third", "P second", "P first"};
    const std::string help = std::string("Help: ") + '\x09';
    const std::vector<std::vector<std::string>> expected = {
        {"*P first", help + "first"},
        {"*P second", help + "second"},
        {"*P third", "END GROUPED", help + "third"},
    };
    for (const auto& lines : expected) {
        host.printed.clear();
        EXPECT_EQ(gc.main_loop_pass(), PassResult::Continue);
        EXPECT_EQ(host.printed, lines);
    }
    host.printed.clear();
    gc.main_loop_pass();
    EXPECT_TRUE(host.printed.empty());
    EXPECT_TRUE(peer.finish()) << peer.failure();
}

TEST_F(LoopTest, LostConnectionWaitsForQ) {
    TestPeer peer;
    peer.close();
    connect(peer);
    ASSERT_TRUE(peer.wait_until_done());
    // Only a plain q ends the wait. The second key has the character 81 - 64 = 17 in its low byte
    // and must be skipped like the x; the emptied queue shows that all three were read.
    host.keys = {'x', 'Q' - 64 + 256 * 3, 'q'};
    PassResult r = PassResult::Continue;
    // The closed connection may take a few passes to be noticed, and the limit of 100 keeps a
    // failure from looping for ever.
    for (int i = 0; i < 100 && r == PassResult::Continue; ++i) r = gc.main_loop_pass();
    EXPECT_EQ(r, PassResult::EndLoop);
    EXPECT_TRUE(disconnected);
    EXPECT_TRUE(host.keys.empty());
    EXPECT_TRUE(host.printed_line("Connection from server closed."));
    EXPECT_TRUE(host.printed_line("Press q to quit."));
    // A second report while disconnected leaves at once, waiting for nothing.
    host.keys = {'z'};
    EXPECT_EQ(gc.main_loop_pass(), PassResult::EndLoop);
    EXPECT_EQ(host.keys.size(), 1u);
}

TEST_F(LoopTest, LostConnectionWaitEndsWhenTheWindowCloses) {
    TestPeer peer;
    peer.close();
    connect(peer);
    ASSERT_TRUE(peer.wait_until_done());
    close_button_armed = true;
    // No keys are queued, so the wait can end only through the window, closed from inside one of
    // its own pauses. The button has to be armed first, or close_window does nothing.
    host.on_pause = [] { close_window(); };
    PassResult r = PassResult::Continue;
    for (int i = 0; i < 100 && r == PassResult::Continue; ++i) r = gc.main_loop_pass();
    EXPECT_EQ(r, PassResult::EndLoop);
    EXPECT_TRUE(quit_requested);
}

TEST_F(LoopTest, CloseButtonActsOnlyWhenArmedAndSaysGoodbyeWhenConnected) {
    TestPeer peer;
    peer.expect("q").expect_quiet(50);
    connect(peer);
    close_window();
    EXPECT_FALSE(disconnected);
    EXPECT_FALSE(quit_requested);

    close_button_armed = true;
    // Closing the window while connected only sets the two flags; the goodbye is left to the main
    // loop. Two passes follow while the peer expects a single "q" and then silence, so a repeated
    // goodbye would fail.
    intro_state = INTRO_CONNECTED;
    close_window();
    EXPECT_TRUE(disconnected);
    EXPECT_TRUE(quit_requested);
    // The callback itself sent nothing: the next pass does, once.
    EXPECT_EQ(gc.main_loop_pass(), PassResult::EndLoop);
    EXPECT_TRUE(host.printed_line("Quit and exit!"));
    gc.main_loop_pass();
    EXPECT_TRUE(peer.finish()) << peer.failure();
}

TEST_F(LoopTest, FramesArePacedAndCountedPerSecond) {
    client_cfg.set_int("no_fps_limit", 0);
    const int before = host.frames;
    // The 35th frame falls at 28 * 35 = 980 ms and the next would come at 1008, after the loop has
    // ended. The last round, at 1001 ms, passes the full second and hands the count over.
    for (int i = 0; i < 1001; ++i) {
        ++clock.now;
        gc.draw_frame();
        gc.count_fps();
    }
    // One frame every 28 ms: 35 in the first second, then the count moves
    // to the display.
    EXPECT_EQ(host.frames - before, 35);
    EXPECT_EQ(d.fps, 35);
    EXPECT_EQ(gc.frame_count, 0);
}

TEST_F(LoopTest, AnimationCounterSwingsBetweenOneAndSeven) {
    d.anim_frame = 1;
    gc.anim_step = 1;
    std::vector<int> seen;
    for (int i = 0; i < 14; ++i) {
        clock.now += 101;
        gc.count_fps();
        seen.push_back(d.anim_frame);
    }
    // At either end the counter spends one tick turning round, so 7 and 1 are each seen twice in a
    // row and a full swing takes 14 ticks.
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 1}));
}

TEST_F(LoopTest, MusicVolumeHasItsDefaultBeforeTheVolumesApply) {
    InTempFolder tmp;
    client_cfg.values.clear();
    // The scripted login answers -1, so the loop ends before any play. The single recorded 200
    // shows that the default was already in the emptied configuration when the volumes were
    // applied.
    EXPECT_EQ(gc.session_loop(), 0) << "the login screen quits at once";
    EXPECT_EQ(host.music_volumes_applied, std::vector<int>{200});
}

TEST_F(LoopTest, SessionSetUpOpensHelpForANewCharacterAndSavesItsName) {
    struct Case {
        int login_result;
        bool created;
        int mode;
        const char* saved_name;
    };
    // Both characters have the same name, so its absence from the second file comes from the login
    // outcome and not from an empty name.
    const Case cases[] = {
        {1, true, HELP, "name=Newbie"},
        {0, false, NORMAL, nullptr},
    };
    for (const Case& c : cases) {
        InTempFolder tmp;
        client_cfg.values.clear();
        // An older version is stored first, so the check below proves that set-up writes the
        // current one over it.
        client_cfg.set_string("version", "1.2.0");
        gc.login_result = c.login_result;
        gc.created_character = c.created;
        gc.list_kind = 0;
        me.name = "Newbie";
        close_button_armed = false;
        gc.set_up_game_session();
        EXPECT_EQ(gc_interface_mode, c.mode);
        EXPECT_EQ(d.help_shown, c.created);
        EXPECT_EQ(gc.list_kind, 3);
        EXPECT_TRUE(close_button_armed);
        // The file is opened by its bare name and so is found in this round's temporary folder;
        // the second case cannot read what the first one saved.
        std::ifstream in("client.cfg");
        std::stringstream saved;
        saved << in.rdbuf();
        EXPECT_NE(saved.str().find("version=1.3.47"), std::string::npos) << saved.str();
        EXPECT_EQ(saved.str().find("name=Newbie") != std::string::npos, c.saved_name != nullptr);
    }
}

}  // namespace
