// Data-file transfers and the reload, level changes with the level-file
// request, and the map memory files.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "core/config_file.h"
#include "core/crc.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "net/compress.h"
#include "platform/end_request.h"
#include "session/data_sync.h"
#include "session/level_change.h"
#include "session/map_memory.h"
#include "session/message_handlers.h"
#include "session/play_state.h"
#include "session/session_globals.h"
#include "tests/support/session_fixture.h"
#include "state/cmap.h"
#include "state/map_object_grid.h"
#include "state/player.h"
#include "state/session_globals.h"
#include "tests/peer/test_peer.h"

namespace {

using DataFileTest = SessionTest;

// Gives a file's CRC as the level messages carry it: hex with no prefix and no leading zeros. A
// 32-bit value takes at most 8 digits, so the buffer has room to spare.
std::string crc_text(const std::string& path) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(file_crc(path)));
    return text;
}

TEST_F(DataFileTest, FilesTheMessageDoesNotAllowAreRefusedAndSkipped) {
    write_text("client.cfg", "name=Tester\n");
    write_text("client.pwd", "secret");
    write_text("tesk", "program");
    write_text("dat/keymap.cfg", "Look|38 0 0 0\n");
    // The folder has to exist, or a write of clientscripts/auxbox.lua would fail for want of it
    // and the test would pass without a refusal.
    ASSERT_EQ(mkdir("clientscripts", 0700), 0);
    // Even a link that stays inside the game folder is refused.
    ASSERT_EQ(mkdir("elsewhere", 0700), 0);
    ASSERT_EQ(symlink("elsewhere", "linked"), 0);
    // The link points at a file that does not exist yet. Writing through it would create
    // elsewhere/target.png, which is checked for at the end.
    ASSERT_EQ(symlink("elsewhere/target.png", "pics_link.png"), 0);
    struct Case {
        const char* message;
        const char* file;  // named by the transfer header
    };
    const Case cases[] = {
        // Under -1 only what could run code or take over the settings is refused.
        {"Y -1", "client.cfg"},
        {"Y -1", "client.pwd"},
        {"Y -1", "dat/keymap.cfg"},
        {"Y -1", "dat\\keymap.cfg"},
        {"Y -1", "clientscripts/auxbox.lua"},
        {"Y -1", "clientscripts\\auxbox.lua"},
        {"Y -1", "clientscripts"},
        {"Y -1", "tesk"},
        {"Y -1", "tesksv"},
        {"Y -1", "patch"},
        {"Y -1", "linked/target.png"},
        {"Y -1", "pics_link.png"},
        {"Y -1", "../outside.txt"},
        {"Y -1", "dat\\..\\..\\outside.txt"},
        {"Y -1", "/tmp/tesk-outside.txt"},
        {"Y", "dat/../client.cfg"},
        {"Y 3", "dat/tiles.txt"},   // position 3 is the weapons file
        {"Y 21", "dat/tiles.txt"},  // past the list
        {"Y 8", "client.cfg"},
    };
    const std::string tiles = file_text("dat/tiles.txt");
    for (const Case& c : cases) {
        tesk_test::TestPeer peer;
        // Just the header is sent. The quiet after it shows that the client does not ask for the
        // contents of a refused file, and the next case starts on a new connection.
        peer.send(std::string("FILE ") + c.file + " 1234 5").expect_quiet(60);
        peer.start();
        ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
        receive_data_file(c.message);
        EXPECT_TRUE(peer.finish()) << c.file << ": " << peer.failure();
        net.sckClose(0);
        // There are 19 refusals in one session. If they all counted as failed transfers, the fifth
        // would already have ended it.
        EXPECT_FALSE(disconnected);
    }
    EXPECT_EQ(file_text("client.cfg"), "name=Tester\n");
    EXPECT_EQ(file_text("client.pwd"), "secret");
    EXPECT_EQ(file_text("dat/keymap.cfg"), "Look|38 0 0 0\n");
    EXPECT_EQ(file_text("dat/tiles.txt"), tiles);
    EXPECT_EQ(file_text("tesk"), "program");
    EXPECT_EQ(file_text("tesksv"), "");
    EXPECT_EQ(file_text("patch"), "");
    EXPECT_EQ(file_text("../outside.txt"), "");
    EXPECT_EQ(file_text("elsewhere/target.png"), "");
    EXPECT_EQ(file_text("/tmp/tesk-outside.txt"), "");
    EXPECT_FALSE(std::ifstream("clientscripts/auxbox.lua").good());
    // Refusals under "Y -1" and the bare "Y" leave this counter alone.
    EXPECT_EQ(session.xfer_failures, 3);  // the three data-file positions
}

TEST_F(DataFileTest, AnyOtherFileOfTheGameArrivesUnderMinusOne) {
    ASSERT_EQ(mkdir("pics", 0700), 0);
    ASSERT_EQ(mkdir("sound", 0700), 0);
    const std::string map = file_text("cmaps/lvl001.map") + "# newer\n";
    struct Case {
        // The name as the server spells it, which may use backslashes; the file must still land
        // under the path with forward slashes.
        const char* header_name;
        const char* file;
        std::string contents;
    } cases[] = {
        {"pics/title.png", "pics/title.png", std::string("\x89PNG\r\n\x1a\n", 8) + "picture"},
        {"sound\\door.wav", "sound/door.wav", "RIFF....WAVE"},
        {"cmaps/lvl001.map", "cmaps/lvl001.map", map},
    };
    for (const Case& c : cases) {
        tesk_test::TestPeer peer;
        peer.serve_file(served(c.header_name, c.contents));
        peer.start();
        ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
        receive_data_file("Y -1");
        EXPECT_TRUE(peer.finish()) << c.file << ": " << peer.failure();
        net.sckClose(0);
        EXPECT_EQ(file_text(c.file), c.contents) << c.file;
    }
    // A bad CRC still keeps the old file.
    tesk_test::TestPeer peer;
    peer.serve_file(served("pics/title.png", "spoilt", 0x1234u));
    peer.start();
    ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
    receive_data_file("Y -1");
    EXPECT_TRUE(peer.finish()) << peer.failure();
    net.sckClose(0);
    EXPECT_EQ(file_text("pics/title.png"), cases[0].contents);
    // The spoilt picture came under "Y -1", where a bad CRC does not count towards the limit on
    // failures.
    EXPECT_EQ(session.xfer_failures, 0);
}

TEST_F(DataFileTest, AllowedFilesAreWrittenAndCrcMismatchKeepsTheOldFile) {
    const std::string old_weapons = file_text("dat/weapons.txt");
    tesk_test::TestPeer peer;
    // The weapons file is answered with "Z" once it is stored, while the help file under "Y -1" is
    // stored without an answer. The spells file carries a CRC that does not fit its contents.
    peer.serve_file(served("dat/weapons.txt", old_weapons + "# stale\n"))
        .expect("Z")
        .serve_file(served("dat/help.txt", "Help text\n"))
        .serve_file(served("dat/spells.txt", "garbage\n", 0x1234u));
    peer.start();
    ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
    const std::string spells_before = file_text("dat/spells.txt");
    // The three calls read from one connection, so their order has to follow the peer's script.
    receive_data_file("Y 3");
    receive_data_file("Y -1");
    receive_data_file("Y 7");
    EXPECT_TRUE(peer.finish()) << peer.failure();
    EXPECT_EQ(file_text("dat/weapons.txt"), old_weapons + "# stale\n");
    EXPECT_EQ(file_text("dat/help.txt"), "Help text\n");
    EXPECT_EQ(file_text("dat/spells.txt"), spells_before);
    EXPECT_EQ(session.xfer_failures, 1);
}

TEST_F(DataFileTest, FifthFailedTransferEndsTheSession) {
    // Four failures leave the session open and send nothing. The fifth sends "q" and sets
    // disconnected.
    for (int failures : {4, 5}) {
        // The first round ends with 4 failures counted; without this reset the second would reach
        // the limit at its first transfer.
        session.xfer_failures = 0;
        disconnected = false;
        tesk_test::TestPeer peer;
        for (int i = 0; i < failures; ++i) peer.send("FILE dat/tiles.txt 0 5");
        if (failures == 5) peer.expect("q");
        peer.expect_quiet(60);
        peer.start();
        ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
        for (int i = 0; i < failures; ++i) receive_data_file("Y 2");
        EXPECT_TRUE(peer.finish()) << peer.failure();
        net.sckClose(0);
        EXPECT_EQ(disconnected, failures == 5);
    }
}

// An end request between chunks gives the transfer up and keeps the old file.
TEST_F(DataFileTest, AnEndRequestStopsATransferBetweenChunks) {
    const std::string help_before = file_text("dat/help.txt");
    tesk_test::TestPeer peer;
    // The header promises 3000 bytes and the one chunk brings 1000, so the transfer is unfinished
    // when the flag is noticed. A client that carried on would break the quiet with another "*".
    peer.send("FILE dat/help.txt 0 3000")
        .expect("*")
        .then([](tesk_test::PeerConnection&) {
            platform::end_requested = true;
            return true;
        })
        .send(tesk::deflate(std::string(1000, 'h')))
        .expect_quiet(200);
    peer.start();
    ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
    receive_data_file("Y -1");
    // Cleared before the checks, so that a failing one cannot leave the flag set for later tests.
    platform::end_requested = false;
    EXPECT_TRUE(peer.finish()) << peer.failure();
    EXPECT_EQ(file_text("dat/help.txt"), help_before);
}

TEST_F(DataFileTest, ReloadReadsSkillNumbersFromTheNewSkillTable) {
    // The server's skill table lists Archery before Swords.
    std::string skills = file_text("dat/skills.txt");
    const std::size_t swords = skills.find("Swords\t");
    const std::size_t archery = skills.find("Archery\t");
    // The fixture must list Swords first, or moving the Archery line would change nothing. It also
    // means that erasing the later line leaves the swords offset valid for the insert.
    ASSERT_LT(swords, archery);
    const std::size_t archery_end = skills.find('\n', archery) + 1;
    const std::string archery_line = skills.substr(archery, archery_end - archery);
    skills.erase(archery, archery_end - archery);
    skills.insert(swords, archery_line);
    write_text("dat/skills.txt", skills);

    // False means that the program can go on; the test after this one gets true when the rules
    // file is gone.
    EXPECT_FALSE(receive_data_in_step("Z"));
    const int swords_now = sc.get_skill_nr("Swords");
    EXPECT_EQ(swords_now, 1);
    // Weapons hold their skill as a number, so that number has to come from the new table. One
    // kept from before would now point at Archery, which has taken the place of Swords.
    EXPECT_EQ(wl.get_weapon_skill(Item(0x1a2)), swords_now);
    for (int id = 0; id < spells.get_num_spells(); ++id)
        if (spells.is_valid_id(id) && spells.records[id].skill >= 0) {
            // Spells are tied to skills by number as well. Records with a negative skill are left
            // out, as they index nothing.
            EXPECT_LT(spells.records[id].skill, sc.max_skills());
        }
    EXPECT_TRUE(session.in_session);
    EXPECT_TRUE(data_loaded);
    // race_info points into the race table, so after a reload it must be looked up again rather
    // than kept.
    EXPECT_EQ(me.race_info, sc.get_race(me.race));
    EXPECT_EQ(host.mount_sound_loads, 1);
}

TEST_F(DataFileTest, MissingGameRulesEndTheProgram) {
    std::remove("dat/common.cfg");
    EXPECT_TRUE(receive_data_in_step("Z"));
    EXPECT_FALSE(data_loaded);
    EXPECT_FALSE(session.in_session);
}

class LevelTest : public SessionTest {
protected:
    std::string level_crc;
    void SetUp() override {
        // The base SetUp comes first because the checksum is taken from the fixture's own copy of
        // the level, found by a relative path.
        SessionTest::SetUp();
        level_crc = crc_text("cmaps/lvl001.map");
    }
};

TEST_F(LevelTest, IgnoredAndClosedLevelsChangeNothing) {
    // A level of -1 means closed and is the one case that prints a line. A level of -5 and
    // messages that are too short are dropped silently, and none of the four may touch the level
    // state.
    for (const char* m : {"K 0 -1 1 2 2 0", "K 0 1 1 2 2", "K", "K 0 -5 1 2 2 0"}) {
        host.printed.clear();
        receive_level_change(m);
        EXPECT_FALSE(in_level) << m;
        EXPECT_FALSE(session.in_session) << m;
        EXPECT_EQ(cmap.level, -1) << m;
        EXPECT_TRUE(host.music.empty()) << m;
        EXPECT_EQ(host.printed_line("Level closed!"), std::string(m).find("-1") != std::string::npos)
            << m;
    }
}

TEST_F(LevelTest, CrcMismatchAsksForTheFileByZ) {
    const std::string fresh = file_text("cmaps/lvl001.map");
    write_text("cmaps/lvl001.map", "stale");
    tesk_test::TestPeer peer;
    peer.expect("L 7").serve_file(served("cmaps/lvl001.map", fresh)).expect_quiet(60);
    peer.start();
    ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
    // The 0 after K says that no file follows. The stale file fails the CRC check, so the client
    // asks with "L 7". That is the map level from the message, not the 1 that picks lvl001.map.
    // The position is taken over at once, though the level is not entered yet.
    receive_level_change("K 0 1 7 3 2 " + level_crc + " 0 1");
    EXPECT_TRUE(map_request_pending);
    EXPECT_FALSE(in_level);
    EXPECT_EQ(me.x, 3);
    // The 1 after K says that the file follows on the connection. It is read and stored before the
    // level is loaded, which also settles the pending request.
    receive_level_change("K 1 1 7 3 2 " + level_crc + " 1 1");
    EXPECT_TRUE(peer.finish()) << peer.failure();
    EXPECT_FALSE(map_request_pending);
    EXPECT_EQ(file_text("cmaps/lvl001.map"), fresh);
    EXPECT_TRUE(in_level);
    EXPECT_TRUE(session.in_session);
    EXPECT_EQ(cmap.level, 1);
    EXPECT_EQ(me.map_level, 7);
    EXPECT_TRUE(card_level);
    EXPECT_TRUE(host.printed_line("Transferring map ..."));
    EXPECT_TRUE(host.printed_line("Entering Fixture Yard"));
    EXPECT_TRUE(host.printed_line(
        "Help: \x09You can go back through these messages with the page-up and page-down keys."));
    // One tune and one scroll reset for two messages: the first, which ended in a request, must
    // not have started either.
    EXPECT_EQ(host.music, std::vector<int>{cmap.music});
    EXPECT_EQ(host.scroll_resets, 1);
}

TEST_F(LevelTest, SameLevelAgainKeepsTheLevelObjectsAndRereadsTheMemory) {
    me.xp = 10;
    receive_level_change("K 0 1 1 3 2 " + level_crc);
    ASSERT_TRUE(in_level);
    host.printed.clear();
    // The sword is placed straight on the level's grid, while the arrow is a passing object that
    // copy_obj_list carries over to it. Entering the same level again keeps the first and drops
    // the second, whose cell then gives the id -1.
    g_mapobjs.put_map_object(Item(0x1a2), 4, 4);
    g_objects.add_object(300, Item(0x1a4), 2, 2, 0, 0, 'n', false, 0, 0);
    g_mapobjs.copy_obj_list();
    host.automap_seen()[4 * 250 + 4] = 3;
    host.calls.clear();

    // The memory is saved on leaving, the automap cleared and read back.
    receive_level_change("K 0 1 1 3 2 " + level_crc);
    EXPECT_EQ(host.calls, std::vector<std::string>{"clear automap"});
    EXPECT_FALSE(host.printed_line("Entering Fixture Yard"));
    EXPECT_EQ(g_mapobjs.get_item(4, 4), Item(0x1a2));
    EXPECT_EQ(g_mapobjs.get_id(2, 2), -1);
    EXPECT_EQ(host.automap_seen()[4 * 250 + 4], 3);
    EXPECT_TRUE(host.printed.empty());
}

TEST_F(LevelTest, LeavingALevelSavesItsMemory) {
    receive_level_change("K 0 1 1 3 2 " + level_crc);
    host.automap_seen()[2 * 250 + 1] = 5;
    const std::string level2 = crc_text("cmaps/lvl002.map");
    receive_level_change("K 0 2 2 1 1 " + level2);
    EXPECT_EQ(cmap.level, 2);
    EXPECT_EQ(host.automap_seen()[2 * 250 + 1], 0);
    // The memory path is built from cmap.level, so the save has to happen before the new level
    // number is set. Otherwise the 5 seen on level 1 would end up in the file for level 2.
    EXPECT_EQ(decode_map_memory(file_text("cmaps/Tester.001.mm"))[2 * 250 + 1], 5);
}

TEST_F(LevelTest, BrokenLevelTransfersEndTheSessionWithTheOldFileKept) {
    const std::string old = file_text("cmaps/lvl001.map");
    tesk_test::TestPeer peer;
    // The CRC in the header does not fit the contents. A data file is allowed several such
    // failures, but a level cannot be entered without its file, so the first one sends "q".
    peer.serve_file(served("cmaps/lvl001.map", "new level bytes", 0x1u)).expect("q");
    peer.start();
    ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
    receive_level_change("K 1 1 1 3 2 0");
    EXPECT_TRUE(peer.finish()) << peer.failure();
    EXPECT_EQ(file_text("cmaps/lvl001.map"), old);
    EXPECT_TRUE(disconnected);
    EXPECT_FALSE(in_level);
    EXPECT_TRUE(host.printed_line("Error transferring map ... disconnecting."));
}

TEST_F(LevelTest, LevelFileOfAnotherNameIsRefusedAndEndsTheSession) {
    const std::string old = file_text("cmaps/lvl001.map");
    // The message is for level 1, so lvl001.map is the one name accepted. Even another level's
    // file is refused, and so is a path that starts in cmaps and climbs out of it.
    for (const char* name : {"cmaps/lvl002.map", "client.cfg", "cmaps/../tesk"}) {
        tesk_test::TestPeer peer;
        peer.send(std::string("FILE ") + name + " 1234 5").expect("q");
        peer.start();
        ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
        host.printed.clear();
        // The round before set this, and the check below would pass on the old value.
        disconnected = false;
        receive_level_change("K 1 1 1 3 2 0");
        EXPECT_TRUE(peer.finish()) << peer.failure();
        net.sckClose(0);
        EXPECT_TRUE(disconnected) << name;
        EXPECT_FALSE(in_level) << name;
        EXPECT_TRUE(host.printed_line("Error transferring map ... disconnecting.")) << name;
    }
    EXPECT_EQ(file_text("cmaps/lvl001.map"), old);
    EXPECT_EQ(file_text("client.cfg"), "");
}

TEST_F(LevelTest, MissingLevelFileEndsTheSession) {
    tesk_test::TestPeer peer;
    peer.expect("q");
    peer.start();
    ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
    // The CRC is worked out from the same absent file, so it matches what the client finds and no
    // "L 9" request is made. The failure then comes from loading the level, with its own message.
    receive_level_change("K 0 9 9 3 2 " + crc_text("cmaps/lvl009.map"));
    EXPECT_TRUE(peer.finish()) << peer.failure();
    EXPECT_TRUE(disconnected);
    EXPECT_TRUE(host.printed_line("Error loading map ... disconnecting."));
}

TEST(MapMemoryName, OnlyPlainNameBytesLeaveTheName) {
    struct Case {
        std::string name, file;
    };
    // The name ends at the first "[", and of the rest letters, digits, spaces, "-" and "_" are
    // kept. "../../etc/passwd" thus becomes "etcpasswd" and cannot leave the folder. The length 4
    // given for "x\0y\n" keeps the zero byte in the input. A name that starts with "[" leaves
    // nothing.
    const Case cases[] = {
        {"Tester", "Tester"},
        {"Tester[CLAN]", "Tester"},
        {"Sir Bob-the_2nd", "Sir Bob-the_2nd"},
        {"../../etc/passwd", "etcpasswd"},
        {"a/b\\c:d.e", "abcde"},
        {std::string("x\0y\n", 4) + "%s%n", "xysn"},
        {std::string(100, 'n'), std::string(MAP_MEMORY_NAME_LIMIT, 'n')},
        {"[CLAN]Tester", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(map_memory_name(c.name), c.file) << c.name;
}

TEST_F(SessionTest, MapMemoryRoundTripsInBothForms) {
    cmap.level = 7;
    me.name = "Tester[CLAN]";
    EXPECT_EQ(map_memory_path(), "cmaps/Tester.007.mm");
    std::uint8_t* seen = host.automap_seen();
    // i % 8 gives the codes 0 to 7 in turn, so a shifted or cut grid shows up: cell 12345 holds 1
    // and cell 62499 holds 3.
    for (int i = 0; i < SessionHost::AUTOMAP_CELLS; ++i) seen[i] = static_cast<std::uint8_t>(i % 8);
    save_map_memory();
    const std::string written = file_text("cmaps/Tester.007.mm");
    EXPECT_EQ(written.compare(0, 6, "ZZZ:::"), 0);
    // Wiped so that the values checked next can come from nowhere but the file.
    std::fill(seen, seen + SessionHost::AUTOMAP_CELLS, 0);
    load_map_memory();
    EXPECT_EQ(seen[12345], 12345 % 8);
    EXPECT_EQ(seen[62499], 62499 % 8);

    // The older raw form is read, and saved again compressed.
    std::string raw(SessionHost::AUTOMAP_CELLS, '\0');
    raw[99] = 2;
    raw[100] = 9;  // not an automap code
    write_text("cmaps/Tester.007.mm", raw);
    load_map_memory();
    EXPECT_EQ(seen[99], 2);
    EXPECT_EQ(seen[100], 0);
    EXPECT_EQ(seen[12345], 0);
    save_map_memory();
    EXPECT_EQ(file_text("cmaps/Tester.007.mm").compare(0, 6, "ZZZ:::"), 0);

    // A short compressed grid leaves the rest unseen; a missing file clears.
    write_text("cmaps/Tester.007.mm", encode_map_memory(std::string(10, '\1')));
    // A leftover value beyond the ten stored cells, which the load has to clear and not just leave
    // alone.
    seen[500] = 4;
    load_map_memory();
    EXPECT_EQ(seen[9], 1);
    EXPECT_EQ(seen[500], 0);
    // Level 8 has no memory file, so loading must wipe the cells shown for level 7.
    cmap.level = 8;
    seen[9] = 4;
    load_map_memory();
    EXPECT_EQ(seen[9], 0);
    cmap.level = -1;
    save_map_memory();
    // With level -1 there is nothing to save. The name is what -1 gives when padded to three
    // places, so a stray save would turn up here.
    EXPECT_EQ(file_text("cmaps/Tester.-01.mm"), "");
}

}  // namespace
