// The client's own login and message handlers against the real local
// server: what a player's client sees from the login to standing in the
// level, a step, a chat line and the quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <ctime>
#include <fstream>

#include "tests/support/session_fixture.h"
#include "core/crc.h"
#include "core/text.h"
#include "data/item_list.h"
#include "net/socket.h"
#include "platform/clock.h"
#include "server_process.h"
#include "session/connect.h"
#include "session/play_state.h"
#include "session/process_pkt.h"
#include "session/session_globals.h"
#include "state/cmap.h"
#include "state/fov_list.h"
#include "state/ids.h"
#include "state/player.h"
#include "state/session_globals.h"

namespace {

class LocalGame : public SessionTest {
protected:
    std::vector<std::string> seen;  // every server message, in order

    // Hands every message to the client's dispatcher, as the main loop
    // does, until `done` or `ms` milliseconds.
    template <typename Done>
    void play(Done done, int ms = 5000) {
        const std::int64_t until = platform::monotonic_ms() + ms;
        while (!done() && platform::monotonic_ms() < until) {
            std::string message;
            const int rc = net.get_message(0, message);
            if (rc == 1) {
                seen.push_back(message);
                process_pkt(message);
            } else if (rc < -1) {
                break;
            } else {
                timespec t{0, 1000000};
                nanosleep(&t, nullptr);
            }
        }
    }
    bool got(const std::string& message) const {
        return std::find(seen.begin(), seen.end(), message) != seen.end();
    }
};

TEST_F(LocalGame, TheClientLogsInAndPlays) {
    namespace fs = std::filesystem;
    TempFolder server_folder;
    fs::copy(TESK_TEST_DATA_DIR "/dat", server_folder / "dat", fs::copy_options::recursive);
    // The client's skill file is out of date: the server's copy replaces it.
    write_text("dat/skills.txt", file_text("dat/skills.txt") + "# stale\n");
    ServerProcess server(server_folder.path());
    ASSERT_GT(server.port(), 0);

    saved_password = "secret";
    ASSERT_EQ(net.skcConnect("127.0.0.1", server.port()), 0);
    ASSERT_EQ(client_init(OWN_PROGRAM_FILE, "tesk", true, "demo", "Mira", 'F', 1, 2, 0x15),
              INIT_OK);
    EXPECT_EQ(me.name, "Mira");
    EXPECT_EQ(me.x, 20);
    EXPECT_EQ(me.y, 20);
    EXPECT_EQ(me.map_level, 10);

    play([&] { return in_level && inventory_synced && data_loaded && g_objects.count >= 3; });
    ASSERT_TRUE(in_level);
    EXPECT_TRUE(session.in_session);
    EXPECT_EQ(file_crc("dat/skills.txt"), file_crc(server_folder / "dat/skills.txt"));
    EXPECT_EQ(cmap.width, 40);
    EXPECT_EQ(cmap.file_crc, file_crc("cmaps/lvl010.map"));
    EXPECT_EQ(items.get_qty(Item(0x100)), 50);
    EXPECT_EQ(server_x, 20);
    EXPECT_EQ(server_y, 20);
    play([&] { return g_ids.get_name(100) == "Golem"; }, 2000);
    EXPECT_EQ(g_ids.get_name(100), "Golem");
    EXPECT_TRUE(got("MsWelcome to Greenhollow, Mira! Walk with the arrow keys; Enter opens the "
                    "chat line."));
    // The creatures in sight fill the side panel's list, under their names.
    play([&] { return g_fov.get(102) != nullptr; }, 2000);
    const FovEntry* sparring = g_fov.get(102);
    ASSERT_NE(sparring, nullptr);
    EXPECT_EQ(sparring->name, "Sparring_golem");
    EXPECT_EQ(sparring->health, 100);
    EXPECT_EQ(sparring->map_level, 10);
    EXPECT_NE(g_fov.get(103), nullptr) << "the merchant";

    // Two blows at the sparring golem west of the start: the hit and its
    // strike back leave it without status marks as the client reads them.
    ASSERT_NE(g_objects.find_by_id(102), nullptr);
    for (int blow = 1; blow <= 2; ++blow) {
        const std::size_t before = seen.size();
        ASSERT_EQ(net.sckSend("a n 19 20 10 102 300 0 1a2"), 0);
        const char* last = blow == 1 ? "A 2 " : "D 1 102 ";
        play([&] {
            return std::any_of(seen.begin() + static_cast<long>(before), seen.end(),
                               [&](const std::string& m) { return m.rfind(last, 0) == 0; });
        });
        const ItemNode* golem = g_objects.find_by_id(102);
        ASSERT_NE(golem, nullptr);
        EXPECT_EQ(golem->price, 0) << "status bits after blow " << blow;
    }
    play([&] { return g_fov.get(102) && g_fov.get(102)->health == 80; }, 2000);
    ASSERT_NE(g_fov.get(102), nullptr);
    EXPECT_EQ(g_fov.get(102)->health, 80) << "two blows took two tenths";

    // A step with its token: the confirming view echoes it.
    move_token = 42;
    ASSERT_EQ(net.sckSend("m 21 20 10 20 20 42"), 0);
    play([&] { return move_token == 0; });
    EXPECT_EQ(move_token, 0);
    EXPECT_EQ(server_x, 21);

    // Back, then north along a column no creature roams, up to the wall.
    ASSERT_EQ(net.sckSend("m 20 20 10 21 20 0"), 0);
    play([&] { return server_x == 20; });
    for (int y = 19; y >= 1; --y) {
        ASSERT_EQ(net.sckSend(string_printf("m 20 %d 10 20 %d 0", y, y + 1)), 0);
        play([&] { return server_y == y; });
        ASSERT_EQ(server_y, y);
    }
    play([&] { return g_fov.empty(); }, 2000);
    EXPECT_TRUE(g_fov.empty()) << "by the north wall no creature is in sight";
    me.x = 20;
    me.y = 0;  // where the client would have gone on its own
    ASSERT_EQ(net.sckSend("m 20 0 10 20 1 0"), 0);
    play([&] { return me.y == 1; });
    EXPECT_TRUE(got("m 0 20 1 10 1 0")) << "blocked by the wall, facing north";
    EXPECT_EQ(me.y, 1);

    // A step that does not start where the server has the character.
    ASSERT_EQ(net.sckSend("m 5 5 10 4 4 0"), 0);
    play([&] { return got("m -1 20 1 10 1 0"); });
    EXPECT_TRUE(got("m -1 20 1 10 1 0"));

    ASSERT_EQ(net.sckSend("T hello"), 0);
    play([&] { return got("McMira: hello"); });
    EXPECT_TRUE(got("McMira: hello"));

    ASSERT_EQ(net.sckSend("q"), 0);
    EXPECT_EQ(server.wait_exit(), 0);
}

}  // namespace
