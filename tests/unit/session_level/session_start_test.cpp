// A whole session start against the scripted server: a stale data file,
// the reload, the inventory, a level whose file is out of date, the first
// view; then moves confirmed, blocked and corrected, and position messages
// for another level piling up as synchronisation errors.
#include <string>

#include "core/config_file.h"
#include "core/crc.h"
#include "core/numeric.h"
#include "core/options.h"
#include "data/item_list.h"
#include "net/compress.h"
#include "session/play_state.h"
#include "session/session_globals.h"
#include "session/view_updates.h"
#include "tests/support/session_fixture.h"
#include "state/cmap.h"
#include "state/player.h"
#include "state/session_globals.h"
#include "tests/peer/test_peer.h"

namespace {

const std::string SEP(1, VIEW_SEPARATOR);

std::string position(int x, int y, int z, int token = 0) {
    return "R " + pack(x) + " " + pack(y) + " " + pack(z) + " " + std::to_string(token);
}

using SessionStart = SessionTest;

TEST_F(SessionStart, FromTheDataFilesToTheFirstView) {
    const std::string weapons = file_text("dat/weapons.txt") + "# new\n";
    const std::string level = file_text("cmaps/lvl001.map");
    char crc[16];
    std::snprintf(crc, sizeof crc, "%x", static_cast<unsigned>(file_crc("cmaps/lvl001.map")));
    write_text("cmaps/lvl001.map", "an old copy");
    const std::string entry = pack(300) + " " + pack(0x1a2) + " " + pack(2) + " " + pack(3) + " " +
                              pack(0) + " 0";

    tesk_test::TestPeer peer;
    peer.ignore("+");
    peer.send("Y 3")
        .serve_file(served("dat/weapons.txt", weapons))
        .expect("Z")
        .send("Z")
        .expect("i")
        .send("h 0")
        .expect("*")
        .send(tesk::deflate("1a2@1:100@1e"))
        .expect("*")
        .send("EI")
        .expect("**")
        .expect("^ i")
        .send(std::string("K 0 1 1 4 2 ") + crc)
        .expect("L 1")
        .send(std::string("K 1 1 1 4 2 ") + crc)
        .serve_file(served("cmaps/lvl001.map", level))
        .send("F1" + SEP + entry + SEP + position(4, 2, 1))
        .send(position(5, 2, 1, 42))
        .send("m 0 4 2 1 3")
        .send("m -1 8 1 1 2 1")
        .send(position(8, 1, 3))
        .send(position(8, 1, 3))
        .send(position(8, 1, 3))
        .send(position(8, 1, 3))
        .send(position(8, 1, 3))
        .send("t 61 1");
    peer.start();
    ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);

    pump([&] { return in_level && g_objects.count > 0; });
    EXPECT_TRUE(session.in_session);
    EXPECT_TRUE(data_loaded);
    EXPECT_TRUE(inventory_synced);
    EXPECT_TRUE(in_level);
    EXPECT_EQ(file_text("dat/weapons.txt"), weapons);
    EXPECT_EQ(file_text("cmaps/lvl001.map"), level);
    EXPECT_EQ(items.get_qty(Item(0x1a2)), 1);
    EXPECT_EQ(items.get_qty(Item(0x100)), 30);
    EXPECT_EQ(cmap.get_name(), "Fixture Yard");
    EXPECT_EQ(server_x, 4);
    ASSERT_NE(g_objects.find_by_id(300), nullptr);
    EXPECT_EQ(g_objects.find_by_id(300)->y, 3);

    // A step on its way: the server confirms it and echoes the token.
    move_token = 42;
    move_token_time = platform::clock().now_ms();
    me.x = 5;
    pump([&] { return move_token == 0; });
    EXPECT_EQ(server_x, 5);
    // Blocked: back to the cell the server names.
    pump([&] { return me.x == 4; });
    EXPECT_TRUE(host.printed_line("Blocked!"));
    EXPECT_EQ(me.direction, 3);
    // Corrected (a teleport with its sound).
    pump([&] { return me.x == 8; });
    EXPECT_EQ(me.y, 1);
    EXPECT_EQ(host.sounds, std::vector<int>{SOUND_TELEPORT});
    // Five positions for another level: the count the timers turn into the
    // reset request.
    pump([&] { return world_time == 61; });
    EXPECT_EQ(level_sync_errors, 5);
    EXPECT_EQ(server_x, 8);
    EXPECT_TRUE(peer.finish()) << peer.failure();
    EXPECT_FALSE(disconnected);
}

}  // namespace
