// The character-creation form: typing, focus, the race, class, figure and
// gender choices with their mouse spots, and what a creation stores.
#include <allegro.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "core/config_file.h"
#include "data/skills_classes.h"
#include "fake_intro_io.h"
#include "session/session_globals.h"

namespace {

// Focus numbers used below: 0 account, 1 password, 2 name, 3 server, 4 gender, 5 race, 6 class, 7
// figure, 8 the closing line that creates the character.
constexpr int ENTER = 13, ESC = 27, BACKSPACE = 8;

// The character part is 0, so these can only act as movement, unlike the keypad keys below, which
// carry a digit as well.
int down() { return key_scan(KEY_DOWN); }
int up() { return key_scan(KEY_UP); }
int right() { return key_scan(KEY_RIGHT); }
int left() { return key_scan(KEY_LEFT); }

// Moves the focus from the name (2) to focus f with Up and Down.
void focus_to(FakeIntroIo& io, int f) {
    // At most one of the loops runs: focus 5 takes three Downs, focus 0 two Ups. It holds only
    // while the focus is still on the name, so call it before other keys that move it.
    for (int i = 2; i < f; ++i) io.key(down());
    for (int i = f; i < 2; ++i) io.key(up());
}

// Mouse spots in panel coordinates.
constexpr int LEFT_X = 200, RIGHT_X = 400, VALUE_X = 500, SERVER_VALUE_X = 300;
// Rows are 19 apart: row 0 is at 310 and row 1 at 329, which makes 319 a spot between them. The
// left column's rows 0 to 3 are focus 0 to 3, the right column's are 4 to 7.
int row_y(int r) { return 310 + 19 * r; }
constexpr int AVATAR_Y = 390, CREATE_Y = 437;

// One script and the state it must leave behind. Account and name are read from the values
// do_intro hands back, password and focus from the last form drawn.
struct EditCase {
    const char* what;
    std::function<void(FakeIntroIo&)> script;
    std::string want_account, want_password, want_name;
    int want_focus;
    int want_state = INTRO_CREATION_FORM;
};

// Every case starts a new world directly on the creation form. The typing cases send one character
// more than fits, so the limit of 15 is met and passed.
TEST(IntroCreation, KeysEditTheFocusedField) {
    const EditCase cases[] = {
        {"a call at the form starts on the name", [](FakeIntroIo& io) { io.keys("Bob"); }, "", "",
         "Bob", 2},
        {"the name takes 15 and no digits",
         [](FakeIntroIo& io) { io.keys("a1" + std::string(15, 'b')); }, "", "",
         "a" + std::string(14, 'b'), 2},
        {"account and password take 15",
         [](FakeIntroIo& io) {
             focus_to(io, 0);
             io.keys(std::string(16, 'c'));
             io.key(down());
             io.keys(std::string(16, 'd'));
         },
         std::string(15, 'c'), std::string(15, 'd'), "", 1},
        {"keypad 8 on the account types its digit",
         [](FakeIntroIo& io) {
             focus_to(io, 0);
             // Keypad 8 could also mean Up. In a text field that takes digits the digit wins, and
             // the focus stays on 0.
             io.key(key_scan(KEY_8_PAD, '8'));
         },
         "8", "", "", 0},
        {"keypad 2 on the closing line types nothing",
         [](FakeIntroIo& io) {
             // Focus 8 is the end of the form: neither keypad 2 nor Tab moves past it or wraps
             // round to the account.
             focus_to(io, 8);
             io.key(key_scan(KEY_2_PAD, '2'));
             io.key(key_scan(KEY_TAB, 9));
         },
         "", "", "", 8},
        {"keypad 2 elsewhere only moves", [](FakeIntroIo& io) { io.key(key_scan(KEY_2_PAD, '2')); },
         "", "", "", 3},
        {"letters on the right side are not typed",
         [](FakeIntroIo& io) {
             focus_to(io, 5);
             io.keys("x");
         },
         "", "", "", 5},
        {"Enter steps the focus",
         [](FakeIntroIo& io) {
             for (int i = 0; i < 3; ++i) io.key(ENTER);
         },
         "", "", "", 5},
        {"Backspace removes from the focused field",
         [](FakeIntroIo& io) {
             // "ab" loses its b. The second Backspace falls on the empty password and must leave
             // the name alone.
             io.keys("ab");
             io.key(BACKSPACE);
             io.key(up());
             io.key(BACKSPACE);
         },
         "", "", "a", 1},
        {"clicks in the left and right columns pick the focus",
         [](FakeIntroIo& io) {
             // Row 1 on the left is the password, which then receives the p; row 3 on the right is
             // focus 4 + 3 = 7.
             io.click(LEFT_X, row_y(1));
             io.keys("p");
             io.click(RIGHT_X, row_y(3));
         },
         "", "p", "", 7},
        {"a click between the rows picks nothing",
         [](FakeIntroIo& io) { io.click(LEFT_X, 319); }, "", "", "", 2},
        {"Esc goes back to the menu", [](FakeIntroIo& io) { io.key(ESC); }, "", "", "", 2,
         INTRO_MENU},
    };
    for (const auto& c : cases) {
        IntroWorld world;
        intro_state = INTRO_CREATION_FORM;
        FakeIntroIo io;
        c.script(io);
        // A pass without input follows the script, so the form can be drawn once more after the
        // last key has acted.
        io.idle(1);
        FakeIntroIo::Values v;
        // The script never finishes the form, so the run ends through the closed window.
        EXPECT_EQ(io.run(v), INTRO_QUIT) << c.what;
        EXPECT_EQ(v.account, c.want_account) << c.what;
        EXPECT_EQ(io.creation.password, c.want_password) << c.what;
        EXPECT_EQ(v.new_name, c.want_name) << c.what;
        EXPECT_EQ(io.creation.focus, c.want_focus) << c.what;
        EXPECT_EQ(intro_state, c.want_state) << c.what;
    }
}

// Starting values, an optional change to the fixture, a script and the values expected back.
// Giving the start explicitly lets a case begin from combinations the form itself would not offer.
struct ChoiceCase {
    const char* what;
    FakeIntroIo::Values start;
    std::function<void()> world;  // changes to the fixture races
    std::function<void(FakeIntroIo&)> script;
    int want_race, want_cls;
    std::int32_t want_appearance;
    char want_gender;
    int want_server = 0;
};

// The defaults are a male human with his first figure on the first server, so a case names just
// what differs.
FakeIntroIo::Values start(std::int16_t race, std::int16_t cls, std::int32_t appearance = 700,
                          char gender = 'M', int server = 0) {
    FakeIntroIo::Values v;
    v.race = race;
    v.cls = cls;
    v.appearance = appearance;
    v.gender = gender;
    v.server_index = server;
    return v;
}

// Fixture races: 0 human {0, 1, 2} male 700, 701 female 710..712; 1 orc, not
// selectable; 2 elf {2, 3} male 730 female 740; 3 troll {3}, no figures.
TEST(IntroCreation, RaceClassFigureAndGenderChoices) {
    auto none = [] {};
    const ChoiceCase cases[] = {
        {"next race skips the unselectable and keeps a class it allows", start(0, 2), none,
         [](FakeIntroIo& io) {
             // From human, race 1 is passed over and 2 is reached. Class 2 is in the elf's list
             // {2, 3} and stays; the figure becomes the elf's first male one, 730.
             focus_to(io, 5);
             io.key(right());
         },
         2, 2, 730, 'M'},
        {"a class the new race lacks becomes its first", start(0, 0), none,
         [](FakeIntroIo& io) {
             // Class 0 is not in {2, 3}, so the first entry, 2, replaces it. Keypad 6 acts as
             // Right here.
             focus_to(io, 5);
             io.key(key_scan(KEY_6_PAD, '6'));
         },
         2, 2, 730, 'M'},
        {"next race wraps to the first", start(3, 3, 5), none,
         [](FakeIntroIo& io) { io.click(VALUE_X, row_y(1)); }, 0, 0, 700, 'M'},
        {"previous race wraps to the last; no figures keep the old one", start(0, 1), none,
         [](FakeIntroIo& io) {
             // Going left from 0 wraps to the troll, which has only class 3. It has no figures to
             // switch to, so 700 stays.
             focus_to(io, 5);
             io.key(left());
         },
         3, 3, 700, 'M'},
        {"no selectable race: the race stays", start(0, 1),
         [] {
             // With nothing to step to, the search must still come to an end, and race, class and
             // figure all stay as they were.
             for (auto& r : sc.races) r.selectable = false;
         },
         [](FakeIntroIo& io) {
             focus_to(io, 5);
             io.key(right());
             io.key(left());
         },
         0, 1, 700, 'M'},
        {"a single race keeps its figure", start(0, 1), [] { sc.races.resize(1); },
         [](FakeIntroIo& io) {
             focus_to(io, 5);
             io.key(right());
         },
         0, 1, 700, 'M'},
        {"an unselectable race passed in is shown until changed", start(1, 1, 720), none,
         [](FakeIntroIo& io) { io.keys("a"); }, 1, 1, 720, 'M'},
        {"a race that does not exist becomes race 0", start(9, 1, 720), none,
         [](FakeIntroIo& io) { io.keys("a"); }, 0, 1, 720, 'M'},
        {"classes wrap both ways", start(0, 1), none,
         [](FakeIntroIo& io) {
             focus_to(io, 6);
             io.key(right());  // 2
             io.key(right());  // 0
             io.key(left());   // 2
             io.key(left());   // 1
             io.key(left());   // 0
             io.key(left());   // 2
         },
         0, 2, 700, 'M'},
        {"a class outside the race's list steps from its first", start(0, 3), none,
         [](FakeIntroIo& io) { io.click(VALUE_X, row_y(2)); }, 0, 1, 700, 'M'},
        {"a class not chosen yet is the race's first", start(2, CLASS_NOT_CHOSEN, 730), none,
         [](FakeIntroIo& io) { io.keys("a"); }, 2, 2, 730, 'M'},
        {"0xFFFF is the same class not chosen", start(2, static_cast<std::int16_t>(0xFFFF), 730),
         none, [](FakeIntroIo& io) { io.keys("a"); }, 2, 2, 730, 'M'},
        {"no figure chosen yet: the race's first male one", start(0, 0, APPEARANCE_NOT_CHOSEN),
         none, [](FakeIntroIo& io) { io.keys("a"); }, 0, 0, 700, 'M'},
        {"a race without figures leaves the figure unchosen", start(3, 3, APPEARANCE_NOT_CHOSEN),
         none,
         [](FakeIntroIo& io) {
             // Stepping through an empty list of figures must do nothing in either direction. The
             // gender still toggles, to F, though there is no figure to go with it.
             focus_to(io, 7);
             io.key(right());
             io.key(left());
             for (int i = 0; i < 3; ++i) io.key(up());
             io.key(left());  // focus 4: the gender
         },
         3, 3, APPEARANCE_NOT_CHOSEN, 'F'},
        {"the gender toggle picks a figure of the new gender", start(0, 0), none,
         [](FakeIntroIo& io) {
             // Queued behind the three zeros set by the loop below, so it answers the toggle: 2
             // modulo three female figures picks index 2, 712.
             io.randoms.push_back(2);
             focus_to(io, 4);
             io.key(right());
         },
         0, 0, 712, 'F'},
        {"a gender other than M becomes M", start(0, 0, 700, 'X'), none,
         [](FakeIntroIo& io) { io.click(VALUE_X, row_y(0)); }, 0, 0, 700, 'M'},
        {"figures wrap both ways from the toggle's start", start(0, 0, 700, 'M'), none,
         [](FakeIntroIo& io) {
             io.randoms.push_back(1);       // the toggle picks 711 ...
             io.click(VALUE_X, row_y(0));   // ... and the position starts at 0
             // The random answers are used up by now, so this toggle gets 0 and lands on 700. The
             // clicks on the values have not moved the focus, which is why three Downs from 4
             // reach 7.
             io.key(right());               // focus 4: the toggle again, to M
             io.click(VALUE_X, AVATAR_Y);   // 701
             io.click(VALUE_X, AVATAR_Y);   // 700
             io.key(down());
             io.key(down());
             io.key(down());                // focus 7
             io.key(left());                // 701
         },
         0, 0, 701, 'M'},
        {"Right on the server stops at the last", start(0, 0, 700, 'M', 1), none,
         [](FakeIntroIo& io) {
             // Server 1 goes to 2, stays at 2 and comes back to 1. If Right wrapped, the second
             // press would go to 0 and the result would differ.
             focus_to(io, 3);
             io.key(right());
             io.key(right());
             io.key(left());
         },
         0, 0, 700, 'M', 1},
        {"a click on the server value wraps to the first", start(0, 0, 700, 'M', 2), none,
         [](FakeIntroIo& io) { io.click(SERVER_VALUE_X, row_y(3)); }, 0, 0, 700, 'M', 0},
    };
    for (const auto& c : cases) {
        IntroWorld world;
        // Runs after the world is built, because the constructor fills the races that this
        // changes.
        c.world();
        intro_state = INTRO_CREATION_FORM;
        FakeIntroIo io;
        // Must come before the script, which appends its own answers; assigning afterwards would
        // wipe them.
        io.randoms = {0, 0, 0};  // the hero and the two large figures
        c.script(io);
        io.idle(1);
        // Works on a copy, since run writes the choices back into the values it is given.
        FakeIntroIo::Values v = c.start;
        EXPECT_EQ(io.run(v), INTRO_QUIT) << c.what;
        EXPECT_EQ(v.race, c.want_race) << c.what;
        EXPECT_EQ(v.cls, c.want_cls) << c.what;
        EXPECT_EQ(v.appearance, c.want_appearance) << c.what;
        EXPECT_EQ(v.gender, c.want_gender) << c.what;
        EXPECT_EQ(v.server_index, c.want_server) << c.what;
        // The form shows what the caller gets.
        EXPECT_EQ(io.creation.race, v.race) << c.what;
        EXPECT_EQ(io.creation.cls, v.cls) << c.what;
        EXPECT_EQ(io.creation.avatar, v.appearance) << c.what;
    }
}

// The last key before the click is an Enter that moved the focus. If it were handled again in the
// click's passes, the focus would move past 4.
TEST(IntroCreation, ClickActsOnceWithoutReplayingTheLastKey) {
    IntroWorld world;
    intro_state = INTRO_CREATION_FORM;
    FakeIntroIo io;
    io.keys("x");
    io.key(down());  // focus 3
    io.key(ENTER);   // focus 4
    io.click(VALUE_X, row_y(0));
    io.idle(1);
    FakeIntroIo::Values v;
    io.run(v);
    EXPECT_EQ(v.new_name, "x");
    // Toggled once from the default M. Acting on both press and release would bring it back to M.
    EXPECT_EQ(v.gender, 'F');
    EXPECT_EQ(io.creation.focus, 4);
}

// The name, password and account are typed from the bottom up, so leaving out the account leaves
// the focus on the password. A form with a gap must not create anything, however it is confirmed.
TEST(IntroCreation, CreationNeedsEveryFieldAndStoresAccountAndPassword) {
    struct Case {
        const char* what;
        bool fill_account;
        bool by_click;
        int want;
    } cases[] = {
        {"Enter on the closing line", true, false, INTRO_CREATE},
        {"a click on the closing line", true, true, INTRO_CREATE},
        {"an empty account", false, true, INTRO_QUIT},
        {"an empty account with Enter", false, false, INTRO_QUIT},
    };
    for (const auto& c : cases) {
        IntroWorld world;
        client_cfg.set_int("savepasswd", 1);
        // An earlier name in the settings, there to show that a creation stores the account but
        // does not replace the name.
        client_cfg.set_string("name", "Old");
        intro_state = INTRO_CREATION_FORM;
        FakeIntroIo io;
        io.keys("New");
        io.key(up());
        io.keys("pw");
        if (c.fill_account) {
            io.key(up());
            io.keys("acct");
        }
        if (c.by_click) {
            io.click(320, CREATE_Y);
        } else {
            // From the account, eight Enters reach the closing line and the ninth confirms.
            // Without the account the focus starts at 1, so the line is reached after seven and
            // the last two both try to confirm.
            for (int i = 0; i < 9; ++i) io.key(ENTER);
        }
        io.idle(1);
        FakeIntroIo::Values v;
        const int r = io.run(v);
        EXPECT_EQ(r, c.want) << c.what;
        // A refused form leaves the run going until the script ends, and no account may have been
        // written to the settings.
        if (r != INTRO_CREATE) {
            EXPECT_TRUE(io.ran_out) << c.what;
            EXPECT_FALSE(client_cfg.has("account")) << c.what;
            continue;
        }
        EXPECT_EQ(v.new_name, "New") << c.what;
        EXPECT_EQ(client_cfg.get_string("account"), "acct") << c.what;
        EXPECT_EQ(client_cfg.get_string("name"), "Old") << c.what;
        EXPECT_EQ(saved_password, "pw") << c.what;
        // A relative name, read from the temporary working folder while the world still exists.
        std::ifstream store("client.pwd");
        std::string stored;
        std::getline(store, stored);
        EXPECT_EQ(stored, "pw") << c.what;
    }
}

// Without a race the form cannot be shown at all. The fake end_program just notes the status and
// returns, so the run must also come to an end by itself, with INTRO_QUIT.
TEST(IntroCreation, NoRaceAtAllEndsTheProgram) {
    IntroWorld world;
    sc.races.clear();
    intro_state = INTRO_CREATION_FORM;
    FakeIntroIo io;
    io.idle(3);
    FakeIntroIo::Values v;
    EXPECT_EQ(io.run(v), INTRO_QUIT);
    EXPECT_EQ(io.ended_with, 1);
    // The reason is expected in the first line of the log, after whatever else may precede it on
    // that line.
    std::ifstream log("cl_log.txt");
    std::string line;
    std::getline(log, line);
    EXPECT_NE(line.find("no races set in config!"), std::string::npos);
}

}  // namespace
