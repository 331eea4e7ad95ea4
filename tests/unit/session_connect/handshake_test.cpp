// The login dialogue against a scripted server on loopback.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/support/temp_folder.h"
#include "core/config_file.h"
#include "core/crc.h"
#include "core/text.h"
#include "data/spells.h"
#include "net/socket.h"
#include "tests/support/recording_host.h"
#include "session/connect.h"
#include "session/session_globals.h"
#include "state/player.h"
#include "state/session_globals.h"
#include "tests/peer/test_peer.h"

using tesk_test::TestPeer;

namespace {

// Runs the client's login against a TestPeer, a scripted server on loopback, and checks the result
// code, the lines shown and the values stored. The dialogue is an acknowledgement, the client's
// "C" line, a reply, and after "C0" ten start-up lines that the client answers with its "Y" line
// of checksums. A test scripts the peer first, then login_existing starts it, connects and calls
// client_init; finish() tells whether the script was met. Some tests call make_login_line,
// read_init_line or read_rules_line directly, with no connection.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    split(line, " ", out);
    return out;
}

// Puts blanks between the words but none at the end, so ("2a", 3) gives "2a 2a 2a" and splits into
// exactly three pieces.
std::string repeat_words(const std::string& word, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i ? " " : "") + word;
    return out;
}

// rfind with position 0 can match only at the start, which makes this a prefix test.
bool is_login_line(const std::string& m) { return m.rfind("C ", 0) == 0; }
bool is_crc_line(const std::string& m) { return m.rfind("Y ", 0) == 0; }

// The start-up lines a server sends after "C0", each replaceable by a test.
struct StartLines {
    // Twelve fields follow the word INIT: the id, seven numbers, the name, the gender, the race
    // and the class. With eleven the line is refused.
    std::string init = "INIT 77 1 1 0 40 5 1 300 Bob F 2 3";
    std::string status = "H";
    std::string sight = "7";
    // Eleven fields follow the "p". A line cut to eight ends the login, as
    // BrokenStartUpLinesEndTheLogin shows.
    std::string rules = "p 1 0 1 1.5 0.0 50 3 1 10 1 0";
    std::string arms = "#";
    std::string skills = "0";
    std::string bonuses = "0";
    std::string item_binds = repeat_words("2a", NUM_BINDS);
    std::string spell_binds = repeat_words("9", NUM_BINDS);
    std::string known_spells = "3 5 999 2";
};

class Handshake : public ::testing::Test {
protected:
    InTempFolder in_tmp;  // the client log is written to the working folder
    RecordingHost host;

    // The name, the password, the volume serial and hide_dm_logon are set because the login line
    // is built from stored values like these, and the field tests compare it word for word. net
    // and the other globals outlive a test, hence the fresh values each time.
    void SetUp() override {
        client_cfg.values.clear();
        client_cfg.set_string("name", "Hero");
        client_cfg.set_int("hide_dm_logon", 1);
        saved_password = "secret";
        volume_serial = "1A2B";
        quit_requested = false;
        disconnected = false;
        // The peer answers every wait but the one of a silent server; the
        // client's own patience keeps a slow peer thread on a loaded
        // machine from passing for a silent one.
        net.max_waits = RECV_MAX_WAITS;
        // Read once before any peer waits: the sanitizer build of this
        // program is large enough to take seconds on a loaded machine.
        own_program_crc();
        me = Player();
        // The known-spells line is checked against this table, so it has to be loaded before a
        // login runs. It comes from the test data folder and not from the temporary working
        // folder.
        spells.load(TESK_TEST_DATA_DIR "/");
    }
    // Also runs when an ASSERT has left a test early, so the shared connection does not stay open
    // for the next test.
    void TearDown() override { net.sckClose(0); }

    // Queues the ten lines in the order in which the client reads them. They are only scripted
    // here, so this has to come before login_existing, which starts the peer.
    void script_start_lines(TestPeer& peer, const StartLines& lines) {
        peer.send(lines.init)
            .send(lines.status)
            .send(lines.sight)
            .send(lines.rules)
            .send(lines.arms)
            .send(lines.skills)
            .send(lines.bonuses)
            .send(lines.item_binds)
            .send(lines.spell_binds)
            .send(lines.known_spells);
    }

    // Logs in with a character that already exists: the name argument is empty and the name is
    // taken from the configuration. The connection is checked with EXPECT because gtest's ASSERT
    // macros cannot be used in a function that returns a value.
    int login_existing(TestPeer& peer) {
        peer.start();
        EXPECT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
        return client_init("tesk", "tesk", false, "acct", "", 'x', 0, 0, 0);
    }
};

// After anything but a proper acknowledgement the client must give up without sending its login
// line; expect_quiet checks that nothing arrives from it.
TEST_F(Handshake, AcknowledgementDecidesWhetherTheLoginLineIsSent) {
    struct Case {
        const char* what;
        int ack;  // 0 ack, 1 nack, 2 garbage, 3 silence
        const char* shown;
    };
    const Case cases[] = {
        {"nack", 1, "Server full!"},
        {"garbage", 2, "Connection error!"},
        {"silence", 3, "Connection timeout!"},
    };
    for (const Case& c : cases) {
        host.printed.clear();
        // The silent peer stays quiet for 600, longer than the roughly 0.3 s the client waits, so
        // the client's timeout ends the dialogue first. The other rows get the full patience back,
        // since the value would otherwise carry over from row to row.
        net.max_waits = c.ack == 3 ? 300 : RECV_MAX_WAITS;  // silence: about 0.3 s
        TestPeer peer;
        if (c.ack == 1) peer.send_nack();
        if (c.ack == 2) peer.send("HELLO");
        peer.expect_quiet(c.ack == 3 ? 600 : 100);
        EXPECT_EQ(login_existing(peer), INIT_FAILED) << c.what;
        EXPECT_EQ(host.printed, std::vector<std::string>{c.shown}) << c.what;
        EXPECT_TRUE(peer.finish()) << c.what << ": " << peer.failure();
        net.sckClose(0);
    }
}

TEST_F(Handshake, EveryLoginReply) {
    struct Case {
        const char* reply;
        int result;
        const char* shown;  // nullptr: nothing in the message box
    };
    // The reply has to match exactly: "C0 " with a trailing blank is not a successful login but
    // ends like an unknown or empty reply, with "Connection closed!".
    const Case cases[] = {
        {"C1", INIT_BAD_VERSION, nullptr},
        {"C2", INIT_NAME_TAKEN, "New character name exists!"},
        {"C3", INIT_BAD_ACCOUNT, "Incorrect account login!"},
        {"C4", INIT_LOGGED_IN, "Already logged in!"},
        {"C5", INIT_NO_CHARACTER, "Character not found!"},
        {"C6", INIT_NO_CHARACTER, "Requested character not linked to this account!"},
        {"C7", INIT_BANNED, nullptr},
        {"C8", INIT_NO_CREATION, "Character creation has been disabled on this server!"},
        {"C9", INIT_FAILED, "Connection closed!"},
        {"C0 ", INIT_FAILED, "Connection closed!"},
        {"", INIT_FAILED, "Connection closed!"},
    };
    for (const Case& c : cases) {
        host.printed.clear();
        TestPeer peer;
        peer.send_ack().expect_if(is_login_line, "the login line").send(c.reply).expect_quiet(100);
        EXPECT_EQ(login_existing(peer), c.result) << c.reply;
        // "C7" has no text in the table because its message is put together from a fixed part and
        // the forum. With no forum configured the general wording at the end is used.
        if (std::string(c.reply) == "C7") {
            EXPECT_EQ(host.printed,
                      std::vector<std::string>{
                          "You have been banned! You may plead your case on the forums: "
                          "the players' forum of your server"});
        } else if (c.shown) {
            EXPECT_EQ(host.printed, std::vector<std::string>{c.shown}) << c.reply;
        } else {
            EXPECT_TRUE(host.printed.empty()) << c.reply;
        }
        EXPECT_TRUE(peer.finish()) << c.reply << ": " << peer.failure();
        // All rows use connection 0, so it is closed before the next peer is contacted.
        net.sckClose(0);
    }
}

TEST_F(Handshake, LoginLineFieldsForAnExistingCharacter) {
    TestPeer peer;
    peer.send_ack().expect_if(is_login_line, "the login line").send("C3");
    EXPECT_EQ(login_existing(peer), INIT_BAD_ACCOUNT);
    ASSERT_TRUE(peer.finish()) << peer.failure();
    const std::vector<std::string> f = words(peer.received().at(0));
    // The line has 19 words, and the result depends on their positions. The second is the checksum
    // of the running program in hexadecimal. The "x" after the name holds the place of the dm
    // password, which is not in use here, so that the later words keep their positions.
    const std::vector<std::string> want = {
        "C",    string_printf("%x", file_crc("/proc/self/exe")), "acct", "secret", "Hero", "x",
        "tesk", "1A2B", "x", "x", "x", "0", "0", "0", "x", "0", "0", "1", "0"};
    EXPECT_EQ(f, want);
}

// The name now comes from the argument, not from the configured "Hero", and the configured dm
// password takes the place of the "x". Of the last arguments, 2 ends up as the last word, 3 as the
// fourteenth, and 0x1f4 as the thirteenth, written in hexadecimal.
TEST_F(Handshake, LoginLineFieldsForANewCharacter) {
    client_cfg.set_int("dm", 1);
    client_cfg.set_string("dm_passwd", "wizard");
    client_cfg.set_int("hide_dm_logon", 0);
    TestPeer peer;
    peer.send_ack().expect_if(is_login_line, "the login line").send("C2");
    peer.start();
    ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
    EXPECT_EQ(client_init("tesk", "tesk", true, "acct", "Newbie", 'F', 2, 3, 0x1f4),
              INIT_NAME_TAKEN);
    ASSERT_TRUE(peer.finish()) << peer.failure();
    const std::vector<std::string> f = words(peer.received().at(0));
    const std::vector<std::string> want = {
        "C",    string_printf("%x", file_crc("/proc/self/exe")), "acct", "secret", "Newbie",
        "wizard", "tesk", "1A2B", "x", "x", "x", "1", "1f4", "3", "F", "0", "0", "0", "2"};
    EXPECT_EQ(f, want);
}

TEST_F(Handshake, BanMessageNamesTheForumOfTheInstallation) {
    // The blanks around the address must be gone from the message.
    common_cfg.set_string("forum_address", " https://forum.example/appeals ");
    host.printed.clear();
    TestPeer peer;
    peer.send_ack().expect_if(is_login_line, "the login line").send("C7").expect_quiet(100);
    EXPECT_EQ(login_existing(peer), INIT_BANNED);
    EXPECT_TRUE(peer.finish()) << peer.failure();
    net.sckClose(0);
    // SetUp clears client_cfg but not common_cfg. If the key stayed, EveryLoginReply would see
    // this address instead of the general wording.
    common_cfg.values.erase("forum_address");
    EXPECT_EQ(host.printed, std::vector<std::string>{
                                "You have been banned! You may plead your case on the forums: "
                                "https://forum.example/appeals"});
}

// Words of the login line are separated by blanks, so a blank inside a value would add a word and
// an empty value would remove one, moving all that follow. make_login_line then returns an empty
// line and gives the reason in `refusal`.
TEST_F(Handshake, ValuesThatWouldShiftFieldsAreRefused) {
    struct Case {
        const char* account;
        const char* password;
        const char* name;
        const char* dm_password;
    };
    // Each row spoils one value. The account "acct%s" and the name "He-ro" are refused although a
    // password may hold such signs. The literal "se\x7f" "cret" is split because the c would
    // otherwise belong to the escape.
    const Case cases[] = {
        {"two words", "secret", "Hero", "wizard"},
        {"acct", "pass word", "Hero", "wizard"},
        {"acct", "secret", "He ro", "wizard"},
        {"acct", "", "Hero", "wizard"},
        {"acct", "se\tcret", "Hero", "wizard"},
        {"acct", "se\x7f" "cret", "Hero", "wizard"},
        {"acct%s", "secret", "Hero", "wizard"},
        {"acct", "secret", "He-ro", "wizard"},
        {"acct", "secret", "", "wizard"},
        {"acct", "secret", "Hero", "wiz ard"},
        {"acct", "secret", "Hero", "wiz\x01"},
        {"acct", "secret", "Hero", ""},
    };
    // With dm switched on the dm password is part of the line, so its bad values are refused as
    // well.
    client_cfg.set_int("dm", 1);
    for (const Case& c : cases) {
        saved_password = c.password;
        client_cfg.set_string("name", c.name);
        client_cfg.set_string("dm_passwd", c.dm_password);
        std::string refusal;
        EXPECT_EQ(make_login_line(false, c.account, "", 'x', 0, 0, 0, "tesk", refusal), "")
            << c.account << "/" << c.password << "/" << c.name << "/" << c.dm_password;
        EXPECT_FALSE(refusal.empty());
    }
    // Both passwords take any printable character but a blank.
    saved_password = "p@ss%s!.:#";
    client_cfg.set_string("name", "Hero");
    client_cfg.set_string("dm_passwd", "w1z'~&");
    std::string refusal;
    const std::vector<std::string> f =
        words(make_login_line(false, "acct", "", 'x', 0, 0, 0, "tesk", refusal));
    EXPECT_EQ(refusal, "");
    // Guards the two accesses below: word 3 is the password and word 5 the dm password, counted
    // from 0.
    ASSERT_GE(f.size(), 6u);
    EXPECT_EQ(f[3], "p@ss%s!.:#");
    EXPECT_EQ(f[5], "w1z'~&");
    client_cfg.set_int("dm", 0);
    // connect refuses before it opens any connection.
    saved_password = "pass word";
    host.printed.clear();
    host.keys = {'a'};
    // No peer runs here. The "Connecting" line must not appear, which shows that the password was
    // refused before an attempt was made.
    EXPECT_EQ(connect("tesk", "tesk", false, "acct", "", 'x', 0, 0, 0), CONNECT_GIVE_UP);
    for (const std::string& line : host.printed) EXPECT_EQ(line.find("Connecting"), std::string::npos);
}

// Walks through the whole dialogue with the default StartLines and then compares the globals with
// the numbers in those lines: from INIT, 40 becomes skill_point_cap, 5 levels_per_remort and 300
// stat_total_cap; from the rules, 1.5 becomes STAT_VALUE, 50 level_cap, 3 level_up_hint and 10
// pvp_level.
TEST_F(Handshake, FullLoginStoresTheStartUpValues) {
    TestPeer peer;
    std::string crc_line;
    peer.send_ack().expect_if(is_login_line, "the login line").send("C0");
    script_start_lines(peer, StartLines());
    peer.expect_if(is_crc_line, "the data-file CRC line");
    EXPECT_EQ(login_existing(peer), INIT_OK);
    // Stops the test if the dialogue itself went wrong, since the comparisons below would then
    // only add noise.
    ASSERT_TRUE(peer.finish()) << peer.failure();
    EXPECT_TRUE(host.printed.empty());
    EXPECT_EQ(me.id, 77);
    EXPECT_TRUE(me.dm);
    EXPECT_EQ(me.name, "Bob");
    EXPECT_EQ(me.gender, 'F');
    EXPECT_EQ(me.race, 2);
    EXPECT_EQ(me.cls, 3);
    EXPECT_TRUE(show_age_line);
    EXPECT_FALSE(show_class_skills);
    EXPECT_EQ(skill_point_cap, 40);
    EXPECT_TRUE(show_skill_cap);
    EXPECT_EQ(levels_per_remort, 5);
    EXPECT_TRUE(skill_cap_active);
    EXPECT_EQ(stat_total_cap, 300);
    EXPECT_TRUE(PLAYER_LEVELS);
    EXPECT_TRUE(PERMADEATH);
    EXPECT_FLOAT_EQ(STAT_VALUE, 1.5f);
    EXPECT_EQ(level_cap, 50);
    EXPECT_EQ(level_up_hint, 3);
    EXPECT_TRUE(server_pvp);
    EXPECT_EQ(pvp_level, 10);
    EXPECT_TRUE(requirements_off);
    // Slots 0 and 59 are the two ends of the bind table, so a line stored partly or shifted by one
    // would show.
    EXPECT_EQ(me.get_spell_bind(0), 9);
    EXPECT_EQ(me.get_spell_bind(59), 9);
    EXPECT_EQ(me.get_item_bind(0).str(), Item().assign_text("2a").str());
    // 999 is no spell: reading stops there, so 2 is not learnt.
    EXPECT_EQ(me.known_spells, (std::vector<int>{3, 5}));
}

TEST_F(Handshake, StartUpNumbersBeyondTheirRangeAreClamped) {
    ASSERT_TRUE(read_init_line("INIT 99999999999 0 0 0 -99999999999 0 0 0 Bob M 70000 -70000"));
    EXPECT_EQ(me.id, 2147483647);
    EXPECT_EQ(skill_point_cap, -2147483647 - 1);
    // The cap is shown for 40 in the full login but not for the negative value read here.
    EXPECT_FALSE(show_skill_cap);
    // Race and class keep their low 16 bits.
    EXPECT_EQ(me.race, 4464);
    // 70000 - 65536 is 4464, and -70000 + 65536 is -4464. These two wrap around, unlike the id and
    // the cap above, which stop at the limits of an int.
    EXPECT_EQ(me.cls, -4464);
    // A known value is set first, to show that "nan" leaves it alone while the fields after it are
    // still read.
    STAT_VALUE = 2.0f;
    ASSERT_TRUE(read_rules_line("p 1 0 1 nan 0.0 99999999999 3 1 -99999999999 1 0"));
    EXPECT_FLOAT_EQ(STAT_VALUE, 2.0f);
    EXPECT_EQ(level_cap, 2147483647);
    EXPECT_EQ(pvp_level, -2147483647 - 1);
    // The first line has eleven fields instead of twelve; the second has all twelve but the wrong
    // leading word.
    EXPECT_FALSE(read_init_line("INIT 1 0 0 0 0 0 0 0 Bob M 1"));
    EXPECT_FALSE(read_init_line("INT 1 0 0 0 0 0 0 0 Bob M 1 2"));
}

TEST_F(Handshake, BrokenStartUpLinesEndTheLogin) {
    struct Case {
        const char* what;
        StartLines lines;
        const char* shown;
    };
    std::vector<Case> cases;
    // Starts from good lines each time and spoils one, so a failure can be put down to that line.
    // Only the INIT line with a wrong number of fields brings up a message; the other rows fail
    // silently.
    StartLines s;
    s.init = "INIT 77 1 1 0 40 5 1 300 Bob F 2";
    cases.push_back({"INIT of 11 fields", s, "Initialisation error!"});
    s = StartLines();
    s.init = "";
    cases.push_back({"empty INIT", s, nullptr});
    s = StartLines();
    s.sight = "far";
    cases.push_back({"sight not a number", s, nullptr});
    s = StartLines();
    s.rules = "p 1 0 1 1.5 0.0 50 3 1";
    cases.push_back({"rules of 8 fields", s, nullptr});
    s = StartLines();
    // An empty skills line ends the login, whereas the default "0" is accepted.
    s.skills = "";
    cases.push_back({"empty skills line", s, nullptr});
    for (const Case& c : cases) {
        host.printed.clear();
        TestPeer peer;
        peer.send_ack().expect_if(is_login_line, "the login line").send("C0");
        script_start_lines(peer, c.lines);
        EXPECT_EQ(login_existing(peer), INIT_FAILED) << c.what;
        if (c.shown)
            EXPECT_EQ(host.printed, std::vector<std::string>{c.shown}) << c.what;
        else
            EXPECT_TRUE(host.printed.empty()) << c.what;
        // No CRC line follows a failed login.
        peer.finish();
        // The client may leave before the script is through, so the result of finish() is not
        // checked; what counts is that no "Y" line was received.
        for (const std::string& m : peer.received()) EXPECT_FALSE(is_crc_line(m)) << c.what;
        net.sckClose(0);
    }
}

// A line that is too short is ignored as a whole, yet the login goes on and succeeds. Pieces
// beyond the sixtieth are ignored too.
TEST_F(Handshake, ItemBindLineNeedsSixtyPieces) {
    struct Case {
        int pieces;
        bool used;
    };
    for (const Case c : {Case{59, false}, Case{60, true}, Case{61, true}}) {
        me = Player();
        // Both ends of the table start as "5", so an ignored line (59 pieces, "5" stays) can be
        // told from a used one (60 or 61 pieces, "2a" everywhere).
        me.set_item_bind(0, Item().assign_text("5"));
        me.set_item_bind(59, Item().assign_text("5"));
        StartLines lines;
        lines.item_binds = repeat_words("2a", 60) + (c.pieces == 61 ? " 7" : "");
        if (c.pieces == 59) lines.item_binds = repeat_words("2a", 59);
        TestPeer peer;
        peer.send_ack().expect_if(is_login_line, "the login line").send("C0");
        script_start_lines(peer, lines);
        peer.expect_if(is_crc_line, "the data-file CRC line");
        EXPECT_EQ(login_existing(peer), INIT_OK) << c.pieces;
        EXPECT_TRUE(peer.finish()) << peer.failure();
        const std::string expect = Item().assign_text(c.used ? "2a" : "5").str();
        EXPECT_EQ(me.get_item_bind(0).str(), expect) << c.pieces;
        EXPECT_EQ(me.get_item_bind(59).str(), expect) << c.pieces;
        net.sckClose(0);
    }
}

TEST_F(Handshake, CrcLineMarksTheMissingFile) {
    // The paths in DATA_FILES are relative, so the files are created in the fixture's temporary
    // folder. The spell table was already loaded from the test data in SetUp and does not suffer
    // from the missing file.
    ASSERT_EQ(mkdir("dat", 0755), 0);
    std::vector<std::string> want;
    for (int i = 0; i < DATA_FILE_COUNT; ++i) {
        const std::string contents = string_printf("file %d\n", i);
        if (i == 7) {  // dat/spells.txt is missing
            // A missing file is reported as ffffffff in its own place, so the checksums after it
            // keep their positions. The others are plain hexadecimal without leading zeros.
            want.push_back("ffffffff");
            continue;
        }
        std::FILE* f = std::fopen(DATA_FILES[i], "wb");
        ASSERT_TRUE(f);
        std::fputs(contents.c_str(), f);
        std::fclose(f);
        want.push_back(string_printf("%lx", static_cast<unsigned long>(
                                                buffer_crc(contents.data(), contents.size()))));
    }
    // The checksums are joined with ":" and no blank, so the whole list is one word after "Y".
    std::string expected = "Y ";
    for (std::size_t i = 0; i < want.size(); ++i) expected += (i ? ":" : "") + want[i];

    TestPeer peer;
    peer.send_ack().expect_if(is_login_line, "the login line").send("C0");
    script_start_lines(peer, StartLines());
    peer.expect(expected);
    // A missing data file does not make the login fail on the client's side.
    EXPECT_EQ(login_existing(peer), INIT_OK);
    EXPECT_TRUE(peer.finish()) << peer.failure();
    // Ties the index 7 skipped above to the spell file; if the table were reordered, this check
    // would fail.
    EXPECT_EQ(std::string(DATA_FILES[7]), "dat/spells.txt");
}

}  // namespace
