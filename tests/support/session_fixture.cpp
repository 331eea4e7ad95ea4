/*
 * Gives each session test its own copy of the game files and an emptied world, with the test's
 * session installed as the global one. SetUp copies the files, loads the tables from them and then
 * clears the player, map, inventory and session flags. TearDown closes the connection and puts the
 * earlier session back.
 */
#include "tests/support/session_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/config_file.h"
#include "data/item_list.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "data/tiles.h"
#include "data/item_data.h"
#include "session/play_state.h"
#include "session/session_globals.h"
#include "state/cmap.h"
#include "state/fov_list.h"
#include "state/ids.h"
#include "state/map_object_grid.h"
#include "state/player.h"
#include "state/session_globals.h"

void SessionTest::SetUp() {
    namespace fs = std::filesystem;
    // The target is relative, so it lands in the working folder. The copies must come before the
    // loads below, which are given no folder.
    fs::copy(TESK_TEST_DATA_DIR "/dat", "dat", fs::copy_options::recursive);
    fs::copy(TESK_TEST_DATA_DIR "/cmaps", "cmaps", fs::copy_options::recursive);
    previous = game_session;
    game_session = &session;
    client_cfg.values.clear();
    common_cfg.load();
    sc.load();
    spells.load();
    tiledata.load();
    wl.reload();
    me = Player();
    me.name = "Tester";
    me.id = 5;
    me.map_level = 1;
    cmap = CMap();
    g_objects.clear();
    items.clear();
    selection_list.clear();
    g_fov.clear();
    g_ids = ids();
    g_mapobjs.clear(true);
    server_x = server_y = -1;
    move_token = 0;
    level_sync_errors = 0;
    map_request_pending = data_loaded = inventory_synced = bank_synced = card_level = false;
    in_level = false;
    disconnected = false;
    net.sckClose(0);
}

void SessionTest::TearDown() {
    net.sckClose(0);
    game_session = previous;
}

std::string SessionTest::file_text(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void SessionTest::write_text(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

void SessionTest::enter_level(int level) {
    // A failed assertion returns from this function only: the player's level and in_level keep
    // their old values, and the calling test runs on.
    ASSERT_EQ(cmap.load(level), 0);
    me.map_level = static_cast<std::int16_t>(level);
    in_level = true;
}

// For example, code 223 is 1 * 222 + 1 and so becomes two digits, the higher one first.
std::string pack_item(unsigned code) { return pack(static_cast<int>(code)); }

tesk_test::ServedFile served(const std::string& name, const std::string& contents,
                             std::optional<std::uint32_t> crc) {
    tesk_test::ServedFile f;
    f.name = name;
    f.contents = contents;
    f.announced_crc = crc;
    return f;
}
