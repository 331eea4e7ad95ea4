// The intro menu: keys, mouse bands and where each leads.
#include <allegro.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/config_file.h"
#include "fake_intro_io.h"
#include "session/session_globals.h"

namespace {

// Drives the intro menu with scripted keys and mouse passes and checks which screen follows and
// which entry stays chosen. The state and the choice are the globals intro_state and intro_choice,
// so each case makes a new IntroWorld before it sets its own start. run() goes on until the menu
// quits by itself or the script is used up, and io.ran_out tells the two apart. The last two tests
// look at the values the forms open with and at a window closed while typing.
constexpr int ENTER = 13, ESC = 27;

struct MenuCase {
    const char* what;
    bool home;
    // Letters act without moving it, so in those cases it must come out unchanged.
    int choice;  // intro_choice on entry
    std::function<void(FakeIntroIo&)> script;
    int want_state;   // intro_state at the end (when the screens did not return)
    int want_choice;
    bool want_quit;   // returned -1 by itself, not because the window closed
};

// The bands exclude their borders: 355 lies between entry 1 (335 to 355) and entry 2 (355 to 375)
// and hits neither. In the home game entry 1 reaches from 325 to 345, so a click at 335 selects it
// there, although that is the upper border in the other menu.
TEST(IntroMenu, KeysAndMouseLeadWhereTheyShould) {
    // Line height 20: entry i lies strictly between 335 + 20 (i - 1) and
    // 335 + 20 i, 10 higher in the home game.
    const MenuCase cases[] = {
        {"j", false, 1, [](FakeIntroIo& io) { io.keys("j"); }, INTRO_LOGIN_FORM, 1, false},
        {"J", false, 2, [](FakeIntroIo& io) { io.keys("J"); }, INTRO_LOGIN_FORM, 2, false},
        {"c", false, 1, [](FakeIntroIo& io) { io.keys("C"); }, INTRO_CREATION_FORM, 1, false},
        {"q", false, 1, [](FakeIntroIo& io) { io.keys("q"); }, INTRO_MENU, 1, true},
        {"Esc", false, 1, [](FakeIntroIo& io) { io.key(ESC); }, INTRO_MENU, 1, true},
        {"other letter", false, 1, [](FakeIntroIo& io) { io.keys("x"); }, INTRO_MENU, 1, false},
        {"Enter on entry 1", false, 1, [](FakeIntroIo& io) { io.key(ENTER); }, INTRO_LOGIN_FORM,
         1, false},
        {"Space on entry 2", false, 2, [](FakeIntroIo& io) { io.keys(" "); },
         INTRO_CREATION_FORM, 2, false},
        {"Enter on Quit", false, 3, [](FakeIntroIo& io) { io.key(ENTER); }, INTRO_MENU, 3, true},
        {"r outside the home game", false, 1, [](FakeIntroIo& io) { io.keys("r"); }, INTRO_MENU,
         1, false},
        {"r in the home game", true, 1, [](FakeIntroIo& io) { io.keys("R"); }, INTRO_TITLE, 1,
         false},
        {"Enter on Return to the View", true, 3, [](FakeIntroIo& io) { io.key(ENTER); },
         INTRO_TITLE, 3, false},
        {"Enter on the home game's Quit", true, 4, [](FakeIntroIo& io) { io.key(ENTER); },
         INTRO_MENU, 4, true},
        {"Down stops at the third entry", false, 1,
         [](FakeIntroIo& io) {
             // Five Downs from entry 1 would lead to 6 without the stop.
             for (int i = 0; i < 5; ++i) io.key(key_scan(KEY_DOWN));
         },
         INTRO_MENU, 3, false},
        {"Down stops at the fourth in the home game", true, 1,
         [](FakeIntroIo& io) {
             // The keypad key also carries the character '2', which the menu must not take for
             // anything but a move.
             for (int i = 0; i < 5; ++i) io.key(key_scan(KEY_2_PAD, '2'));
         },
         INTRO_MENU, 4, false},
        {"Tab goes down, Up and keypad 8 up, not below 1", false, 1,
         [](FakeIntroIo& io) {
             // The choice goes 1, 2, 3 with the Tabs, back to 2 with keypad 8, then to 1, and the
             // last Up leaves it there.
             io.key(key_scan(KEY_TAB, 9));
             io.key(key_scan(KEY_TAB, 9));
             io.key(key_scan(KEY_8_PAD, '8'));
             io.key(key_scan(KEY_UP));
             io.key(key_scan(KEY_UP));
         },
         INTRO_MENU, 1, false},
        {"click in entry 2's band", false, 1, [](FakeIntroIo& io) { io.click(320, 365); },
         INTRO_CREATION_FORM, 2, false},
        {"click on the border between entries 1 and 2", false, 1,
         [](FakeIntroIo& io) { io.click(320, 355); }, INTRO_MENU, 1, false},
        {"click on entry 1 of the home game's higher menu", true, 3,
         [](FakeIntroIo& io) { io.click(10, 335); }, INTRO_LOGIN_FORM, 1, false},
        {"click in Quit's band", false, 1, [](FakeIntroIo& io) { io.click(320, 385); },
         INTRO_MENU, 3, true},
        {"right click does nothing", false, 1, [](FakeIntroIo& io) { io.click(320, 365, 2); },
         INTRO_MENU, 1, false},
        {"holding selects, release elsewhere does nothing, Enter then acts", false, 1,
         [](FakeIntroIo& io) {
             // Holding the button at 365 moves the choice to entry 2 at once. The release at 500
             // is outside the entries, so it opens nothing and keeps the choice for Enter.
             io.passes.push_back(Pass{0, 1, 320, 365});
             io.passes.push_back(Pass{0, 0, 320, 500});
             io.key(ENTER);
         },
         INTRO_CREATION_FORM, 2, false},
        {"entry 4 cannot be held outside the home game", false, 1,
         [](FakeIntroIo& io) {
             // 405 is where a fourth entry would be, 395 to 415, and 500 is below the menu.
             // Neither may move the choice.
             io.passes.push_back(Pass{0, 1, 320, 405});
             io.passes.push_back(Pass{0, 1, 320, 500});
         },
         INTRO_MENU, 1, false},
    };
    for (const auto& c : cases) {
        IntroWorld world;
        FakeIntroIo io;
        io.home = c.home;
        // Set after the world is made, so the case's own start value is the one that counts.
        intro_choice = c.choice;
        c.script(io);
        // A pass without input after the script, which gives the loop a chance to act on the last
        // key before the window closes.
        io.idle(1);
        FakeIntroIo::Values v;
        const int r = io.run(v);
        EXPECT_EQ(r, INTRO_QUIT) << c.what;
        // Both endings return INTRO_QUIT. If the menu quit by itself, the script was not used up.
        EXPECT_EQ(!io.ran_out, c.want_quit) << c.what;
        EXPECT_EQ(intro_state, c.want_state) << c.what;
        EXPECT_EQ(intro_choice, c.want_choice) << c.what;
    }
}

TEST(IntroMenu, FormsOpenWithTheirCurrentValues) {
    IntroWorld world;
    client_cfg.set_string("name", "Hero");
    // The password comes from the settings here and not from save_password(). With savepasswd at 1
    // it still reaches the form.
    client_cfg.set_string("passwd", "secret");
    client_cfg.set_int("savepasswd", 1);
    FakeIntroIo io;
    io.keys("j");
    // Without this the 'c' would be typed into the name field and would not open the creation
    // form.
    io.key(ESC);
    io.keys("c");
    FakeIntroIo::Values v;
    v.account = "acct";
    v.server_index = 1;
    io.run(v);
    EXPECT_EQ(io.login.focus, 0);
    EXPECT_EQ(io.login.name, "Hero");
    EXPECT_EQ(io.login.account, "acct");
    EXPECT_EQ(io.login.password, "secret");
    // The form is given the server's name, not its index: server 1 is "Two".
    EXPECT_EQ(io.login.server, "Two");
    // Esc on the form brings the menu back, drawn in full.
    ASSERT_GE(io.calls.size(), 3u);
    EXPECT_EQ(io.creation.focus, 0);  // the creation focus of this call
    EXPECT_EQ(io.creation.cls, 0);    // the race's first class
    EXPECT_EQ(io.creation.avatar, 700);
    // The script ends right after 'c', so the creation form is the last screen.
    EXPECT_EQ(intro_state, INTRO_CREATION_FORM);
}

TEST(IntroMenu, ClosedWindowReturnsWithoutStoring) {
    IntroWorld world;
    FakeIntroIo io;
    io.keys("j");
    // Typed text lives in the form until a log-in, so these letters must not show up in the
    // settings.
    io.keys("ab");
    FakeIntroIo::Values v;
    EXPECT_EQ(io.run(v), INTRO_QUIT);
    EXPECT_TRUE(io.ran_out);
    // The settings have neither key at all, which is stricter than finding them empty.
    EXPECT_FALSE(client_cfg.has("name"));
    EXPECT_FALSE(client_cfg.has("account"));
}

}  // namespace
