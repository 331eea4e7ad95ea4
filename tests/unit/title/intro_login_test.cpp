// The login form: typing, focus, server choice, the mouse rows, and what a
// log-in stores.
#include <allegro.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "core/config_file.h"
#include "fake_intro_io.h"
#include "session/session_globals.h"

namespace {

// Runs the intro loop on scripted input and checks what the login form holds and what a log-in
// leaves behind. Each case builds an IntroWorld and a FakeIntroIo, queues 'j' to open the form
// from the menu, adds its own keys and mouse passes and then calls run(). When the script is used
// up the fake window counts as closed, which ends the loop. The results are read from the last
// form drawn (io.login), the values passed to run(), the globals and the files on disk.
constexpr int ENTER = 13, ESC = 27, BACKSPACE = 8;

// A file that cannot be opened gives "", so a password store that does not exist compares equal to
// an empty one.
std::string file_text(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct LoginCase {
    const char* what;
    std::function<void(FakeIntroIo&)> script;  // after 'j' opened the form
    std::string want_name, want_account, want_password;
    // 0 name, 1 account, 2 password, 3 server, 4 closing line.
    int want_focus;
    // Each case starts at server 1, so a change in either direction shows.
    int want_server;
    int want_state = INTRO_LOGIN_FORM;
};

TEST(IntroLogin, KeysEditTheFocusedFieldWithinItsLimits) {
    // Each is one character longer than its field takes, so the last character has to be dropped.
    // The lambdas refer to these strings, so they must outlive the table.
    const std::string a31(31, 'a'), b16(16, 'b');
    const LoginCase cases[] = {
        {"letters and digits go to the name", [](FakeIntroIo& io) { io.keys("Ab1-!"); }, "Ab1",
         "", "", 0, 1},
        {"the name takes 30", [&](FakeIntroIo& io) { io.keys(a31); }, std::string(30, 'a'), "",
         "", 0, 1},
        {"the account takes 15",
         [&](FakeIntroIo& io) {
             io.key(key_scan(KEY_DOWN));
             io.keys(b16);
         },
         "", std::string(15, 'b'), "", 1, 1},
        {"the password takes 15",
         [&](FakeIntroIo& io) {
             io.key(key_scan(KEY_DOWN));
             io.key(key_scan(KEY_DOWN));
             io.keys(b16);
         },
         "", "", std::string(15, 'b'), 2, 1},
        {"the server and closing lines type into the password",
         [](FakeIntroIo& io) {
             // Three Tabs lead from the name to the server line, which has no text of its own.
             // "xy" there and "zw" on the closing line both reach the password, and Backspace cuts
             // "xyzw" to "xyz".
             for (int i = 0; i < 3; ++i) io.key(key_scan(KEY_TAB, 9));
             io.keys("xy");
             io.key(key_scan(KEY_DOWN));
             io.keys("zw");
             io.key(BACKSPACE);
         },
         "", "", "xyz", 4, 1},
        {"Backspace on an empty name", [](FakeIntroIo& io) { io.key(BACKSPACE); }, "", "", "", 0,
         1},
        {"Enter with an empty name keeps the focus", [](FakeIntroIo& io) { io.key(ENTER); }, "",
         "", "", 0, 1},
        {"Enter moves on only past filled fields",
         [](FakeIntroIo& io) {
             io.keys("H");
             io.key(ENTER);
             io.key(ENTER);  // the account is empty
         },
         "H", "", "", 1, 1},
        {"keypad 8 types its digit and moves up",
         [](FakeIntroIo& io) {
             io.key(key_scan(KEY_DOWN));
             // The digit is typed before the focus moves: it ends up in the account, and the focus
             // on the name.
             io.key(key_scan(KEY_8_PAD, '8'));
         },
         "", "8", "", 0, 1},
        {"keypad 6 on the server line types and picks the next server",
         [](FakeIntroIo& io) {
             for (int i = 0; i < 3; ++i) io.key(key_scan(KEY_DOWN));
             // The digit goes to the password, as with other typing on this line, and the same key
             // moves the server from 1 to 2.
             io.key(key_scan(KEY_6_PAD, '6'));
         },
         "", "", "6", 3, 2},
        {"the server stops at both ends",
         [](FakeIntroIo& io) {
             for (int i = 0; i < 3; ++i) io.key(key_scan(KEY_DOWN));
             // Without an upper stop four Rights would lead from 1 to 5, and three Lefts back to
             // 2. The expected 0 shows that the stop holds.
             for (int i = 0; i < 4; ++i) io.key(key_scan(KEY_RIGHT));
             io.key(key_scan(KEY_LEFT));
             io.key(key_scan(KEY_LEFT));
             io.key(key_scan(KEY_LEFT));
         },
         "", "", "", 3, 0},
        {"Left elsewhere leaves the server", [](FakeIntroIo& io) { io.key(key_scan(KEY_LEFT)); },
         "", "", "", 0, 1},
        {"the focus stays within 0 to 4",
         [](FakeIntroIo& io) {
             // Up on the first line has nowhere to go. The six Downs that follow are more than the
             // four steps to the closing line.
             io.key(key_scan(KEY_UP));
             for (int i = 0; i < 6; ++i) io.key(key_scan(KEY_DOWN));
         },
         "", "", "", 4, 1},
        {"holding the button over a row focuses it",
         [](FakeIntroIo& io) {
             // With a line height of 20, row 2 starts at 305 + 2 * 20 = 345. The x of 600 is far
             // right of the text: the whole row counts.
             io.passes.push_back(Pass{0, 1, 600, 355});  // row 2: 345 < y < 365
             io.keys("p");
         },
         "", "", "p", 2, 1},
        {"the closing line's row is apart from the server row",
         [](FakeIntroIo& io) {
             // The server row ends at 385 and the closing row starts at 315 + 4 * 20 = 395, so 390
             // belongs to neither.
             io.passes.push_back(Pass{0, 1, 0, 390});  // between the server and closing rows
             io.passes.push_back(Pass{0, 1, 0, 405});  // 395 < y < 415
         },
         "", "", "", 4, 1},
        {"Esc goes back to the menu", [](FakeIntroIo& io) { io.key(ESC); }, "", "", "", 0, 1,
         INTRO_MENU},
    };
    for (const auto& c : cases) {
        IntroWorld world;
        FakeIntroIo io;
        io.keys("j");
        c.script(io);
        // One pass without input, so that the effect of the last key can still be drawn before the
        // window closes.
        io.idle(1);
        FakeIntroIo::Values v;
        v.server_index = 1;
        EXPECT_EQ(io.run(v), INTRO_QUIT) << c.what;
        // The return value is the same for quitting and for a closed window. ran_out tells that
        // the script was used up and the form did not end the loop itself.
        EXPECT_TRUE(io.ran_out) << c.what;
        EXPECT_EQ(io.login.name, c.want_name) << c.what;
        EXPECT_EQ(io.login.account, c.want_account) << c.what;
        EXPECT_EQ(io.login.password, c.want_password) << c.what;
        EXPECT_EQ(io.login.focus, c.want_focus) << c.what;
        EXPECT_EQ(v.server_index, c.want_server) << c.what;
        // After Esc the form is gone, but io.login still holds its last drawing, which the checks
        // above read.
        EXPECT_EQ(intro_state, c.want_state) << c.what;
    }
}

// A way of ending the form once name and account are filled. The script starts with the focus on
// the password.
struct FinishCase {
    const char* what;
    int savepasswd;
    std::function<void(FakeIntroIo&)> script;  // after 'j' and "Hero" Enter "acct" Enter
    int want_result;
    // Compared only after a log-in.
    std::string want_stored;  // the password the store holds afterwards ("" none)
};

TEST(IntroLogin, LoggingInStoresTheFields) {
    const FinishCase cases[] = {
        {"Enter through every line", 1,
         [](FakeIntroIo& io) {
             io.keys("pw");
             // The first Enter goes to the server line, the second to the closing line, and the
             // third logs in.
             io.key(ENTER);
             io.key(ENTER);
             io.key(ENTER);
         },
         INTRO_LOG_IN, "pw"},
        {"a click on the closing line", 1,
         [](FakeIntroIo& io) {
             io.keys("pw");
             // Row 405 lies in the closing line's band, 395 to 415. A click acts at once, without
             // moving there first.
             io.click(20, 405);
         },
         INTRO_LOG_IN, "pw"},
        {"without saving the password", 0,
         [](FakeIntroIo& io) {
             io.keys("pw");
             io.click(20, 405);
         },
         INTRO_LOG_IN, "old"},
        {"a click with the password empty", 1, [](FakeIntroIo& io) { io.click(20, 405); },
         INTRO_QUIT, ""},
        {"Enter on the closing line with the password empty", 1,
         [](FakeIntroIo& io) {
             // Down passes an empty password where Enter would not, so the closing line can be
             // reached. Enter there must still refuse.
             io.key(key_scan(KEY_DOWN));
             io.key(key_scan(KEY_DOWN));
             io.key(ENTER);
         },
         INTRO_QUIT, ""},
    };
    for (const auto& c : cases) {
        IntroWorld world;
        client_cfg.set_int("savepasswd", c.savepasswd);
        // An older password in the store shows whether a log-in without saving leaves it alone. It
        // does not appear in the form, so "pw" is typed into an empty field.
        if (c.savepasswd == 0) save_password("old");
        FakeIntroIo io;
        io.keys("j");
        io.keys("Hero");
        io.key(ENTER);
        io.keys("acct");
        io.key(ENTER);
        c.script(io);
        io.idle(1);
        FakeIntroIo::Values v;
        // The form opens with this account, so it is emptied to make the typed "acct" the whole
        // value.
        v.account = "";
        const int r = io.run(v);
        EXPECT_EQ(r, c.want_result) << c.what;
        // A refused log-in must leave neither settings nor a password behind.
        if (r != INTRO_LOG_IN) {
            EXPECT_FALSE(client_cfg.has("name")) << c.what;
            EXPECT_TRUE(saved_password.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(v.account, "acct") << c.what;
        EXPECT_EQ(client_cfg.get_string("name"), "Hero") << c.what;
        EXPECT_EQ(client_cfg.get_string("account"), "acct") << c.what;
        // The password is kept in memory for the session even when savepasswd is 0. The setting
        // decides about the file alone.
        EXPECT_EQ(saved_password, "pw") << c.what;
        // The settings file is written; the password lives only in its store.
        const std::string settings = file_text("client.cfg");
        EXPECT_NE(settings.find("name=Hero"), std::string::npos) << c.what;
        // A plain search for "passwd=" would also hit the savepasswd setting. So it is looked for
        // at the start of a line here, and at the start of the file in the next check.
        EXPECT_EQ(settings.find("\npasswd="), std::string::npos) << c.what;
        EXPECT_NE(settings.rfind("passwd=", 0), 0u) << c.what;
        EXPECT_EQ(file_text("client.pwd"), c.want_stored) << c.what;
    }
}

TEST(IntroLogin, PasswordStartsEmptyUnlessSaved) {
    for (int save : {0, 1}) {
        IntroWorld world;
        client_cfg.set_int("savepasswd", save);
        // Stored in both rounds, so the setting alone decides whether the form shows it.
        save_password("kept");
        FakeIntroIo io;
        io.keys("j");
        io.idle(1);
        FakeIntroIo::Values v;
        io.run(v);
        EXPECT_EQ(io.login.password, save ? "kept" : "") << save;
    }
}

}  // namespace
