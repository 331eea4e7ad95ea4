/*
 * Covers both halves of the local server's login: the client's "C" line is read into a Character,
 * and a Character is turned into the list of messages that starts a session. The replies are
 * checked with the client's Player reader or with sscanf patterns and separator counts, so a
 * change in field order or number shows up here. The last test ties the spell list sent to the
 * class tables.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "data/skills_classes.h"
#include "data/spells.h"
#include "state/player.h"
#include "tools/localserver/login.h"

namespace {

// A login line as the client writes it, with the fields that differ
// between logging in and creating a character.
std::string login_line(const std::string& name, const std::string& dm_password, int creating,
                       const std::string& appearance, int cls, char gender, int race) {
    // snprintf cuts the text at 511 characters plus the terminator; the lines built here are far
    // shorter.
    char text[512];
    std::snprintf(text, sizeof text, "C 1f2e3d acct secret %s %s tesk 7A2C x x x %d %s %d %c 0 0 0 %d",
                  name.c_str(), dm_password.c_str(), creating, appearance.c_str(), cls, gender,
                  race);
    return text;
}

TEST(LoginLine, ReadsTheCharacterOfEveryKindOfLogin) {
    // The fields after ok have defaults so that refused lines can leave them out; they are
    // compared for accepted lines only. Gender, race, class and figure count only when a character
    // is created: the existing one sends gender 'x' and class 0 and still gets 'M' and
    // DEFAULT_CLASS. When creating, figure "f" is read as hex 0xF, while race -4 and class 99999
    // both fall back to 0. The control byte literal is split because "\x1ed" would be read as one
    // longer escape.
    struct Case {
        const char* what;
        std::string line;
        bool ok;
        std::string name = "";
        bool created = false;
        char gender = 'M';
        int race = 0, cls = 0;
        unsigned appearance = DEFAULT_APPEARANCE;
        bool dm = false;
    } cases[] = {
        {"existing character", login_line("Aldo", "x", 0, "0", 0, 'x', 0), true, "Aldo", false,
         'M', 0, DEFAULT_CLASS, DEFAULT_APPEARANCE, false},
        {"new character", login_line("Mira", "x", 1, "f", 2, 'F', 1), true, "Mira", true, 'F', 1,
         2, 0xF, false},
        {"DM password", login_line("Aldo", "hush", 0, "0", 0, 'x', 0), true, "Aldo", false, 'M',
         0, DEFAULT_CLASS, DEFAULT_APPEARANCE, true},
        {"empty name", login_line("", "x", 0, "0", 0, 'x', 0), true, DEFAULT_CHARACTER_NAME,
         false, 'M', 0, DEFAULT_CLASS, DEFAULT_APPEARANCE, false},
        {"name with a control byte", login_line("Al\x1e" "do", "x", 0, "0", 0, 'x', 0), true,
         DEFAULT_CHARACTER_NAME, false, 'M', 0, DEFAULT_CLASS, DEFAULT_APPEARANCE, false},
        {"wild race, class and figure", login_line("Mira", "x", 1, "fffff", 99999, 'F', -4),
         true, "Mira", true, 'F', 0, 0, DEFAULT_APPEARANCE, false},
        {"password with a blank", "C 1 acct sec ret Aldo x tesk 7 x x x 0 0 0 x 0 0 0 0", false},
        {"not a login", "m 1 2 10 1 1 5", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        Character who;
        // This stops the test at the first line judged wrongly, since the fields of who would then
        // mean nothing.
        ASSERT_EQ(read_login_line(c.line, who), c.ok) << c.what;
        if (!c.ok) continue;
        EXPECT_EQ(who.name, c.name) << c.what;
        EXPECT_EQ(who.created, c.created) << c.what;
        EXPECT_EQ(who.gender, c.gender) << c.what;
        EXPECT_EQ(who.race, c.race) << c.what;
        EXPECT_EQ(who.cls, c.cls) << c.what;
        EXPECT_EQ(who.appearance, c.appearance) << c.what;
        EXPECT_EQ(who.dm, c.dm) << c.what;
    }
}

TEST(LoginReply, IsReadByTheClientsOwnReaders) {
    Character who;
    who.name = "Mira";
    who.gender = 'F';
    who.race = 1;
    who.cls = 2;
    StartPlace at{20, 21, 10, 3};
    const std::vector<std::string> reply = login_reply(who, at, 7);
    // The checks below index the list up to 10, so a wrong length has to stop the test here.
    ASSERT_EQ(reply.size(), 11u);
    EXPECT_EQ(reply[0], "C0");

    int f[8];
    char name[1001], gender = 0;
    short race = -1, cls = -1;
    // Twelve conversions are eight numbers, the name, the gender and two shorts. A run of blanks
    // in the pattern matches any amount of white space, and %1000s leaves room for the terminator
    // in name[1001].
    EXPECT_EQ(std::sscanf(reply[1].c_str(), "INIT %d %d       %d %d %d %d %d %d      %1000s %c %hd %hd",
                          &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], name, &gender,
                          &race, &cls),
              12);
    EXPECT_EQ(f[0], PLAYER_ID);
    EXPECT_STREQ(name, "Mira");
    EXPECT_EQ(gender, 'F');
    EXPECT_EQ(race, 1);
    EXPECT_EQ(cls, 2);

    Player p;
    ASSERT_EQ(p.parse_status(reply[2], false), 0) << reply[2];
    EXPECT_EQ(p.x, 20);
    EXPECT_EQ(p.y, 21);
    EXPECT_EQ(p.map_level, 10);
    EXPECT_GT(p.hp, 0);

    int fields[9];
    float stat_value = 0;
    // %*d and %*f read a field without storing or counting it, so the nine results are eight
    // integers and one float.
    EXPECT_EQ(std::sscanf(reply[4].c_str(), "p %d %*d %d %f %*f %d %d %d %d %d %d", &fields[0],
                          &fields[1], &stat_value, &fields[2], &fields[3], &fields[4], &fields[5],
                          &fields[6], &fields[7]),
              9);
    // Fields are counted through their separators, one fewer than the fields: 15 blanks for 16, 6
    // colons for 7, 59 blanks for 60.
    EXPECT_EQ(std::count(reply[5].begin(), reply[5].end(), ' '), 15) << "16 arms pieces";
    EXPECT_EQ(std::count(reply[6].begin(), reply[6].end(), ':'), 6) << "seven skills";
    EXPECT_EQ(std::count(reply[8].begin(), reply[8].end(), ' '), 59) << "60 item bindings";
    EXPECT_EQ(std::count(reply[9].begin(), reply[9].end(), ' '), 59) << "60 spell bindings";
    for (const std::string& m : reply) EXPECT_FALSE(m.empty()) << "an empty message fails the login";
}

TEST(LoginReply, ACharacterMadeUpAfreshMayCastEverySpellItKnows) {
    // The class and spell tables are globals and must be loaded before the reply is built, as
    // class_can_use below reads from them.
    ASSERT_EQ(sc.load(TESK_TEST_DATA_DIR "/"), 0);
    spells.load(TESK_TEST_DATA_DIR "/");
    const Character who;  // neither made on the creation form nor a DM
    const std::vector<std::string> reply = login_reply(who, StartPlace{20, 20, 10, 5}, 7);
    ASSERT_EQ(reply.size(), 11u);
    std::istringstream known(reply[10]);
    int id = 0, count = 0;
    // The loop ends at the end of the message or at the first thing that is not a number.
    while (known >> id) {
        ++count;
        EXPECT_TRUE(spells.class_can_use(id, who.cls)) << "spell " << id;
    }
    // An empty list would pass the loop without a single check.
    EXPECT_GT(count, 0);
}

}  // namespace
