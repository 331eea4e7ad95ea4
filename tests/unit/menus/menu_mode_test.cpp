// The keys of the game menu, its sub-menus, the viewers and the command
// hotbar binding, driven headless: (mode, page, key) against the new mode
// and page, the settings changed in memory, the lines printed, the
// messages sent and what the display and sound were asked to do.
#include <allegro.h>
#include <sys/stat.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/play_fixture.h"
#include "tests/support/temp_folder.h"
#include "client/chat_line.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/keyboard.h"
#include "client/menu_mode.h"
#include "client/play_commands.h"
#include "core/config_file.h"
#include "core/keymap.h"
#include "core/options.h"
#include "display/display.h"
#include "display/layout_math.h"
#include "display/menu_pages.h"
#include "display/screen.h"
#include "session/session_globals.h"
#include "state/cmap.h"

namespace {

using Strings = std::vector<std::string>;

// Stands in for screen and sound, recording requests instead of carrying them out. A test sets
// fullscreen_result to choose the outcome: 0 is success, anything else makes the menu end the
// session.
class MenuKeyHost : public KeyHost {
public:
    int fullscreen_result = 0;
    int fullscreen_toggles = 0;
    int volume_applies = 0;
    std::vector<int> music;  // tracks played; -100 for a stop
    int toggle_fullscreen() override {
        ++fullscreen_toggles;
        return fullscreen_result;
    }
    void apply_volumes() override { ++volume_applies; }
    void play_music(int track) override { music.push_back(track); }
    void stop_music() override { music.push_back(-100); }
};

// Counts the calls and does nothing else, so a test can tell that a key asked for a new layout, a
// page turn or a save without any of them taking place.
class RecordingMenuHost : public MenuHost {
public:
    int layouts = 0, ambient_updates = 0, colour_loads = 0, saves = 0;
    int pages_back = 0, pages_forward = 0;
    void layout() override { ++layouts; }
    void update_ambient_sound() override { ++ambient_updates; }
    void load_box_colours() override { ++colour_loads; }
    void book_prev_page() override { ++pages_back; }
    void book_next_page() override { ++pages_forward; }
    void save_client_settings() override { ++saves; }
};

// Plays the part of the screen for resolution changes. On success it writes res_x and res_y, which
// the menu's stored settings are later compared with; on failure it leaves them alone.
class ScreenHost : public ChatHost {
public:
    int result = 0;
    int tile_reloads = 0;
    std::vector<ScreenSize> sizes;
    int set_resolution(int w, int h) override {
        sizes.push_back({w, h});
        if (result == 0) {
            res_x = w;
            res_y = h;
        }
        return result;
    }
    void reload_tiles() override { ++tile_reloads; }
};

// Puts the recording hosts in place of the real ones and starts every test with the menu shown on
// page 0. Keys go straight to the menu handler through key and letter, and enter jumps to any mode
// without walking through the main menu.
class MenuMode : public PlayTest {
protected:
    void SetUp() override {
        // The base fixture comes first, so that the hosts and values set below are the ones that
        // stay in force.
        PlayTest::SetUp();
        // mkdir fails if the folder exists, so this relies on in_temp, a member constructed before
        // SetUp runs, having provided a place without one.
        ASSERT_EQ(mkdir("dat", 0755), 0);  // the key menu saves dat/keymap.cfg
        host = MenuKeyHost();
        client_host = &host;
        session_host = &host;
        chat_host = &screen;
        menu_host = &menus;
        disconnected = false;
        combat_messages_shown = true;
        d.menu_shown = true;
        d.menu_page = 0;
        d.help_shown = d.book_shown = d.world_map_shown = false;
        d.help_page = 0;
        d.help_offset = 0;
        d.hide_bar = false;
        d.large_statbox = false;
        d.play_h = 400;
        // Three sizes are on offer, so in the resolution menu a to c are valid letters and d is
        // the first one past the end.
        d.offered_modes = {0, 1, 2};
        gc.keys_state = KEYS_CHOOSING;
        gc.remap_action = 0;
        // The button that a hotbar binding goes to; its number becomes part of the setting's name,
        // here "hotbar9".
        gc.hotbar_button = 9;
        saved_res_x_ = res_x;
        saved_res_y_ = res_y;
    }
    // The hosts are members of this fixture, so the global chat and menu pointers must go back to
    // the defaults before it is destroyed. The screen size and the key bindings are globals too
    // and would carry over into later tests.
    void TearDown() override {
        chat_host = &default_chat_host;
        menu_host = &default_menu_host;
        d.offered_modes.clear();
        d.menu_shown = false;
        d.help_shown = d.book_shown = d.world_map_shown = false;
        disconnected = false;
        res_x = saved_res_x_;
        res_y = saved_res_y_;
        keymap.reset_defaults();
        PlayTest::TearDown();
    }

    // Hands one key to the menu handler; the messages sent.
    Strings key(int scancode, char ascii = 0) {
        gc.key_scancode = scancode;
        gc.key_ascii = ascii;
        // The scancode sits above the low byte and the character within it. Without the cast, a
        // character above 127 could be negative where char is signed and would spoil the scancode
        // part.
        gc.key_code = scancode * 256 + static_cast<unsigned char>(ascii);
        do_menu_mode(gc);
        return stack.take();
    }
    // Both cases of a letter give the same scancode and differ in the character alone, which is
    // how tests tell 'q' from 'Q'. Allegro numbers its letter keys in a row, so 'k' becomes KEY_A
    // + 10, which is KEY_K.
    Strings letter(char c) {
        // The scancode of a letter key; other characters come without one.
        int sc = 0;
        if (c >= 'a' && c <= 'z') sc = KEY_A + (c - 'a');
        if (c >= 'A' && c <= 'Z') sc = KEY_A + (c - 'A');
        if (c >= '1' && c <= '9') sc = KEY_1 + (c - '1');
        return key(sc, c);
    }
    // Sets the mode and page together because the handler looks at both; a main menu mode on
    // another page behaves differently.
    void enter(int mode, int page) {
        gc_interface_mode = mode;
        d.menu_page = page;
    }

    InTempFolder in_temp;
    MenuKeyHost host;
    RecordingMenuHost menus;
    ScreenHost screen;
    int saved_res_x_ = 0, saved_res_y_ = 0;
};

TEST_F(MenuMode, F12OpensTheMainMenu) {
    gc_interface_mode = NORMAL;
    d.menu_shown = false;
    // A page left over from earlier use, so that the check for page 0 proves that opening the menu
    // resets it.
    d.menu_page = 3;
    host.held = {KEY_F12};
    gc.key_scancode = KEY_F12;
    // F12 in normal play is a special key, so this goes through handle_special_keys and not
    // through the menu handler.
    gc.handle_special_keys();
    EXPECT_EQ(gc_interface_mode, VORQMENU);
    EXPECT_TRUE(d.menu_shown);
    EXPECT_EQ(d.menu_page, 0);
}

// A key of the main menu and the state expected after it. A row with something in sent is also one
// that must disconnect.
struct MainCase {
    const char* name;
    int scancode;
    char ascii;
    bool ctrl;
    int mode;
    int page;
    bool shown;
    Strings sent;
};

// GoogleTest finds this overload by the argument's type and prints the case name in failures,
// where it would otherwise show the raw bytes of the struct.
void PrintTo(const MainCase& c, std::ostream* os) { *os << c.name; }

class MainMenuKeys : public MenuMode, public ::testing::WithParamInterface<MainCase> {};

// The character decides, not the scancode: 'o' opens the options while 'O' on the same key does
// nothing. Ctrl with F12 leaves the menu open, where plain F12 closes it.
const MainCase MAIN_CASES[] = {
    {"options", KEY_O, 'o', false, OPTIONS, MENU_OPTIONS, true, {}},
    {"keys", KEY_K, 'k', false, KEYS, MENU_KEYS, true, {}},
    {"volume", KEY_V, 'v', false, VOLUME, MENU_VOLUME, true, {}},
    {"display", KEY_D, 'd', false, RESOLUTION, MENU_RESOLUTION, true, {}},
    {"colours", KEY_C, 'c', false, BOXCOLOURS, MENU_COLOURS, true, {}},
    {"escape_closes", KEY_ESC, 27, false, NORMAL, 0, false, {}},
    {"f12_closes", KEY_F12, 0, false, NORMAL, 0, false, {}},
    {"ctrl_f12_stays", KEY_F12, 0, true, VORQMENU, 0, true, {}},
    {"quit", KEY_Q, 'q', false, NORMAL, 0, false, {"q"}},
    {"other_key", KEY_X, 'x', false, VORQMENU, 0, true, {}},
    {"capital_letter", KEY_O, 'O', false, VORQMENU, 0, true, {}},
};

TEST_P(MainMenuKeys, Key) {
    const MainCase& c = GetParam();
    enter(VORQMENU, 0);
    host.ctrl = c.ctrl;
    EXPECT_EQ(key(c.scancode, c.ascii), c.sent);
    EXPECT_EQ(gc_interface_mode, c.mode);
    EXPECT_EQ(d.menu_page, c.page);
    EXPECT_EQ(d.menu_shown, c.shown);
    // Quitting is the one row that sends a message, so an empty sent list doubles as the
    // expectation that the session goes on.
    EXPECT_EQ(disconnected.load(), !c.sent.empty());
    EXPECT_TRUE(host.printed.empty());
}

// The case names become part of the test names, so they must be unique and hold no spaces, just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, MainMenuKeys, ::testing::ValuesIn(MAIN_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuMode, HelpLeavesTheMenuForTheViewer) {
    enter(VORQMENU, 0);
    // A scroll position from an earlier visit, which opening the help must set back to 0.
    d.help_offset = 12;
    letter('h');
    EXPECT_EQ(gc_interface_mode, HELP);
    EXPECT_TRUE(d.help_shown);
    EXPECT_FALSE(d.menu_shown);
    EXPECT_EQ(d.help_offset, 0);
    EXPECT_EQ(host.printed, Strings{"Viewing help ... press ESC when done."});
}

// With the main mode but a page other than 0, the key is used up by the return to page 0. The 'q'
// that would quit on page 0 must not disconnect here.
TEST_F(MenuMode, MainModeOnAnotherPageOnlyGoesBackToPageZero) {
    enter(VORQMENU, MENU_VOLUME);
    letter('q');
    EXPECT_EQ(gc_interface_mode, VORQMENU);
    EXPECT_EQ(d.menu_page, 0);
    EXPECT_FALSE(disconnected.load());
}

// The first Esc returns to the main menu and the second closes it. F12, which closes the main
// menu, has no effect one level down.
TEST_F(MenuMode, EscapeInEverySubMenuGoesBackAndF12DoesNotClose) {
    struct Sub {
        int mode, page;
    };
    for (const Sub& s : {Sub{OPTIONS, MENU_OPTIONS}, Sub{KEYS, MENU_KEYS}, Sub{VOLUME, MENU_VOLUME},
                         Sub{RESOLUTION, MENU_RESOLUTION}, Sub{BOXCOLOURS, MENU_COLOURS}}) {
        enter(s.mode, s.page);
        key(KEY_F12);
        EXPECT_EQ(gc_interface_mode, s.mode);
        EXPECT_EQ(d.menu_page, s.page);
        key(KEY_ESC, 27);
        EXPECT_EQ(gc_interface_mode, VORQMENU) << s.mode;
        EXPECT_EQ(d.menu_page, 0);
        EXPECT_TRUE(d.menu_shown);
        key(KEY_ESC, 27);
        EXPECT_EQ(gc_interface_mode, NORMAL);
        EXPECT_FALSE(d.menu_shown);
        // The second Esc hid the menu, so it is shown again for the next sub-menu in the list.
        d.menu_shown = true;
    }
}

// ---- options ----

struct OptionCase {
    const char* name;
    char letter;
    unsigned option;
    // Both functions take the MenuMode base because OptionKeys is declared further down and is
    // itself parameterised by this struct. They cast to OptionKeys where they need its hosts.
    std::function<void(MenuMode&)> setup;
    std::function<void(MenuMode&)> check;
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

// The hosts are protected in MenuMode and the lambdas in the table are not members, so public
// accessors hand them out.
class OptionKeys : public MenuMode, public ::testing::WithParamInterface<OptionCase> {
public:
    MenuKeyHost& keys_host() { return host; }
    RecordingMenuHost& menu() { return menus; }
    ScreenHost& screens() { return screen; }
    const Strings& sent() const { return sent_; }
    // What the option letter sent, kept by the test body so that a check function run afterwards
    // can look at it.
    Strings sent_;
};

void no_setup(MenuMode&) {}

// Each row names an option's letter and the side effect its toggle must have. Letters are case
// sensitive: 'q' is full screen and 'Q' the border. The checks depend on the option's value
// beforehand, so the row that turns music off first sets it to 1.
const OptionCase OPTION_CASES[] = {
    {"health_bar_flips_the_display_flag", 'a', OPT_HEALTH_BAR, no_setup,
     [](MenuMode&) { EXPECT_TRUE(d.hide_bar); }},
    {"music_on_plays_the_level_music", 'b', OPT_MUSIC, [](MenuMode&) { cmap.music = 4; },
     [](MenuMode& t) { EXPECT_EQ(static_cast<OptionKeys&>(t).keys_host().music, std::vector<int>{4}); }},
    {"music_off_stops_it", 'b', OPT_MUSIC, [](MenuMode&) { client_cfg.set_int("music", 1); },
     [](MenuMode& t) {
         // -100 is what MenuKeyHost records for a stop, so this shows a single stop and no track
         // played.
         EXPECT_EQ(static_cast<OptionKeys&>(t).keys_host().music, std::vector<int>{-100});
     }},
    {"combat_messages", 'c', OPT_COMBAT_MESSAGES, no_setup,
     [](MenuMode&) { EXPECT_FALSE(combat_messages_shown); }},
    {"mouse_movement", 'e', OPT_MOUSE, no_setup, [](MenuMode&) { EXPECT_FALSE(mouse_enabled); }},
    {"fullscreen_switches", 'q', OPT_FULLSCREEN, no_setup,
     [](MenuMode& t) {
         auto& o = static_cast<OptionKeys&>(t);
         EXPECT_EQ(o.keys_host().fullscreen_toggles, 1);
         EXPECT_EQ(gc_interface_mode, OPTIONS);
         EXPECT_TRUE(o.sent().empty());
     }},
    {"fullscreen_failure_ends_the_session", 'q', OPT_FULLSCREEN,
     [](MenuMode& t) { static_cast<OptionKeys&>(t).keys_host().fullscreen_result = 1; },
     [](MenuMode& t) {
         // A failed switch ends the session the same way as quitting: "q" is sent, the client is
         // marked disconnected and the mode returns to normal.
         EXPECT_TRUE(disconnected.load());
         EXPECT_EQ(static_cast<OptionKeys&>(t).sent(), Strings{"q"});
         EXPECT_EQ(gc_interface_mode, NORMAL);
     }},
    {"tiles32_reloads_the_tiles", 'z', 22, no_setup,
     [](MenuMode& t) { EXPECT_EQ(static_cast<OptionKeys&>(t).screens().tile_reloads, 1); }},
    {"background_sounds", 'm', 23, no_setup,
     [](MenuMode& t) { EXPECT_EQ(static_cast<OptionKeys&>(t).menu().ambient_updates, 1); }},
    {"command_hotbar_lays_out", 'P', 27, no_setup,
     [](MenuMode& t) { EXPECT_EQ(static_cast<OptionKeys&>(t).menu().layouts, 1); }},
    {"remove_border_sets_the_resolution_again", 'Q', 29, [](MenuMode&) { res_x = 1024; res_y = 768; },
     [](MenuMode& t) {
         const auto& sizes = static_cast<OptionKeys&>(t).screens().sizes;
         // The size must be checked before sizes[0] is read. The ASSERT leaves this lambda alone;
         // the test body carries on after it.
         ASSERT_EQ(sizes.size(), 1u);
         EXPECT_EQ(sizes[0].w, 1024);
         EXPECT_EQ(sizes[0].h, 768);
     }},
    {"large_statbox_copies_the_setting", 'T', 32, no_setup,
     [](MenuMode& t) {
         EXPECT_TRUE(d.large_statbox);
         EXPECT_EQ(static_cast<OptionKeys&>(t).menu().layouts, 1);
     }},
    {"swap_get_keys_only_the_setting", 'h', OPT_SWAP_GET_KEYS, no_setup,
     [](MenuMode& t) {
         // The contrast to the rows above: this option changes its setting and must not trigger a
         // layout or touch the music.
         auto& o = static_cast<OptionKeys&>(t);
         EXPECT_EQ(o.menu().layouts, 0);
         EXPECT_TRUE(o.keys_host().music.empty());
     }},
};

TEST_P(OptionKeys, Toggle) {
    const OptionCase& c = GetParam();
    enter(OPTIONS, MENU_OPTIONS);
    // Setup runs before the old value is read because it may change the very option under test, as
    // the music row does.
    c.setup(*this);
    const bool before = options.get(c.option);
    sent_ = letter(c.letter);
    EXPECT_NE(options.get(c.option), before);
    c.check(*this);
    EXPECT_TRUE(host.printed.empty());
}

INSTANTIATE_TEST_SUITE_P(All, OptionKeys, ::testing::ValuesIn(OPTION_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Presses the letter of every option in turn and compares the whole set before and after, which
// would reveal two options sharing a letter or a toggle that writes to a neighbour.
TEST_F(MenuMode, EveryOptionLetterTogglesItsOwnOptionOnly) {
    enter(OPTIONS, MENU_OPTIONS);
    // The loop passes the full screen option too. A failed switch would leave the options mode and
    // the remaining letters would go elsewhere.
    host.fullscreen_result = 0;
    for (unsigned n = 0; n < OPT_MAX_OPTS; ++n) {
        bool before[OPT_MAX_OPTS];
        for (unsigned m = 0; m < OPT_MAX_OPTS; ++m) before[m] = options.get(m);
        letter(option_info(n)->menu_letter);
        for (unsigned m = 0; m < OPT_MAX_OPTS; ++m)
            EXPECT_EQ(options.get(m), m == n ? !before[m] : before[m]) << n << " " << m;
    }
    EXPECT_EQ(option_for_letter('U'), -1);
    EXPECT_EQ(option_for_letter(0), -1);
    EXPECT_EQ(gc_interface_mode, OPTIONS);
}

// ---- volume and colours ----

struct LevelCase {
    int mode;
    const char* setting;
    int start;
    char key;
    int expected;
};

// A step is 5 and is dropped, not cut short, when it would leave 0 to 255: 250 goes up to 255 but
// 251 stays, and 5 goes down to 0 but 4 stays. The last row presses a letter that changes no
// colour.
TEST_F(MenuMode, VolumeAndColourStepsStayWithinRange) {
    const LevelCase cases[] = {
        {VOLUME, "volume", 250, 'w', 255},     {VOLUME, "volume", 251, 'w', 251},
        {VOLUME, "volume", 4, 'q', 4},         {VOLUME, "volume", 5, 'q', 0},
        {VOLUME, "volume", 100, 'q', 95},      {VOLUME, "music_volume", 100, 's', 105},
        {VOLUME, "music_volume", 100, 'a', 95}, {BOXCOLOURS, "boxr", 250, 'w', 255},
        {BOXCOLOURS, "boxg", 3, 'a', 3},       {BOXCOLOURS, "boxb", 100, 'x', 105},
        {BOXCOLOURS, "boxb", 100, 'z', 95},    {BOXCOLOURS, "boxr", 100, 'e', 100},
    };
    for (const LevelCase& c : cases) {
        enter(c.mode, c.mode == VOLUME ? MENU_VOLUME : MENU_COLOURS);
        client_cfg.set_int(c.setting, c.start);
        // The counters run on across the cases, so each case looks at the difference from here.
        const int applies = host.volume_applies, loads = menus.colour_loads;
        letter(c.key);
        EXPECT_EQ(client_cfg.get_int(c.setting), c.expected) << c.setting << " " << c.start << c.key;
        // A dropped step must not apply the volumes or reload the colours, and a step in one menu
        // must not trigger the other's update.
        const bool changed = c.expected != c.start;
        EXPECT_EQ(host.volume_applies - applies, c.mode == VOLUME && changed ? 1 : 0);
        EXPECT_EQ(menus.colour_loads - loads, c.mode == BOXCOLOURS && changed ? 1 : 0);
    }
}

// ---- key remapping ----

TEST_F(MenuMode, KeyMenuChoosesAnActionByLetter) {
    // Digits 1 to 8 stand for actions 0 to 7 and a to w for 8 to 30, so 'w' is 8 + 22 = 30. The 9,
    // the x and capital letters choose nothing.
    struct Case {
        char key;
        int action;  // -1 none
    };
    // Switches off action 3, whose key is '4' since '1' is action 0. That is why '4' is expected
    // to do nothing below.
    common_cfg.set_int("disable_keymap_3", 1);
    for (const Case& c : {Case{'1', 0}, Case{'8', 7}, Case{'a', 8}, Case{'w', 30}, Case{'x', -1},
                          Case{'9', -1}, Case{'4', -1}, Case{'A', -1}}) {
        enter(KEYS, MENU_KEYS);
        // A valid choice leaves the menu waiting for a key, so the state is put back before the
        // next letter.
        gc.keys_state = KEYS_CHOOSING;
        host.printed.clear();
        letter(c.key);
        if (c.action < 0) {
            EXPECT_EQ(gc.keys_state, KEYS_CHOOSING) << c.key;
            EXPECT_TRUE(host.printed.empty()) << c.key;
        } else {
            EXPECT_EQ(gc.keys_state, KEYS_WAITING_FOR_KEY) << c.key;
            EXPECT_EQ(gc.remap_action, c.action);
            EXPECT_EQ(host.printed,
                      Strings{"Press new key for [" + keymap.describe(c.action, true) +
                              "], or unbind it with ENTER, or cancel with ESC"});
        }
    }
}

TEST_F(MenuMode, RemappingMovesTheKeyFromAnotherAction) {
    enter(KEYS, MENU_KEYS);
    // The key is looked up and not written out, so the test holds for any default as long as Get
    // has one.
    const int get_key = keymap.get_scancode(17);  // Get
    ASSERT_NE(get_key, 0);
    letter('a');  // Activate
    // Drops the prompt that choosing the action printed, leaving the two lines about the change.
    host.printed.clear();
    key(get_key, 'g');
    EXPECT_EQ(keymap.get_scancode(8), get_key);
    EXPECT_EQ(keymap.get_scancode(17), 0);
    EXPECT_EQ(host.printed,
              (Strings{"Activate set to key [" + scancode_name(get_key) + "]", "[Get] is now unbound!"}));
    EXPECT_EQ(gc.keys_state, KEYS_CHOOSING);
    EXPECT_EQ(gc_interface_mode, KEYS);

    // The file was written with the change.
    Keymap reread;
    // A second Keymap sees what is in the file, not the bindings held in memory by the global one.
    reread.load();
    EXPECT_EQ(reread.get_scancode(8), get_key);
    EXPECT_EQ(reread.get_scancode(17), 0);
}

TEST_F(MenuMode, WaitingForTheNewKey) {
    // While waiting, a key is taken, cancels, unbinds, or is refused. A refusal keeps the state
    // and the old binding so the player can try again. K appears twice: refused with shift held,
    // accepted without.
    struct Case {
        const char* name;
        int scancode;
        bool shift;
        std::string printed;
        int state;
        int activate_key;  // Activate's scancode afterwards
    };
    const int original = keymap.get_scancode(8);
    const Case cases[] = {
        {"escape", KEY_ESC, false, "Skipped!", KEYS_CHOOSING, original},
        {"enter_unbinds", KEY_ENTER, false, "[Activate] is now unbound!", KEYS_CHOOSING, 0},
        {"reserved", KEY_0_PAD, false,
         "Can't bind to " + scancode_name(KEY_0_PAD) + " - hit another key or Esc to cancel.",
         KEYS_WAITING_FOR_KEY, original},
        {"modifier", KEY_K, true,
         "Can't bind to shift, alt or ctrl keys - hit another key or Esc to cancel.",
         KEYS_WAITING_FOR_KEY, original},
        {"free_key", KEY_K, false, "Activate set to key [" + scancode_name(KEY_K) + "]",
         KEYS_CHOOSING, KEY_K},
    };
    for (const Case& c : cases) {
        // Two of the rows change Activate's binding, so every case starts from the defaults that
        // original was read from.
        keymap.reset_defaults();
        enter(KEYS, MENU_KEYS);
        // Sets the waiting state directly, as if Activate had been chosen, which keeps the prompt
        // out of the printed lines.
        gc.keys_state = KEYS_WAITING_FOR_KEY;
        gc.remap_action = 8;
        host.shift = c.shift;
        host.printed.clear();
        key(c.scancode);
        EXPECT_EQ(host.printed, Strings{c.printed}) << c.name;
        EXPECT_EQ(gc.keys_state, c.state) << c.name;
        EXPECT_EQ(keymap.get_scancode(8), c.activate_key) << c.name;
        EXPECT_EQ(gc_interface_mode, KEYS) << c.name;
    }
}

TEST_F(MenuMode, ResetAsksFirst) {
    enter(KEYS, MENU_KEYS);
    // Gives the reset something to undo: scancode 0 must survive the 'n' and be gone after the
    // 'y'.
    keymap.unbind(8);
    // The capital letter is the one that asks for the reset; letter gives it the same scancode as
    // 'z'.
    letter('Z');
    EXPECT_EQ(gc.keys_state, KEYS_CONFIRM_RESET);
    letter('n');
    EXPECT_EQ(keymap.get_scancode(8), 0);
    letter('Z');
    letter('y');
    EXPECT_NE(keymap.get_scancode(8), 0);
    EXPECT_EQ(gc.keys_state, KEYS_CHOOSING);
    EXPECT_EQ(host.printed, (Strings{"Are you sure you wish to reset your keymaps? (y/n)", "Nevermind.",
                                     "Are you sure you wish to reset your keymaps? (y/n)",
                                     "Keymaps reset to default."}));
    Keymap reread;
    // Cleared so that the binding compared below must have come from the file and not from the new
    // Keymap's own starting values.
    reread.bindings[8].scancode = 0;
    reread.load();
    EXPECT_EQ(reread.get_scancode(8), keymap.get_scancode(8));
}

// ---- resolution ----

TEST_F(MenuMode, ResolutionLetterSetsAnOfferedSize) {
    // The outcomes in turn: a size accepted and stored, a size the screen refuses, and two letters
    // beyond the three offered sizes that must not reach the screen at all.
    struct Case {
        char key;
        int result;
        bool asked;
        bool stored;
    };
    for (const Case& c : {Case{'b', 0, true, true}, Case{'a', 1, true, false},
                          Case{'d', 0, false, false}, Case{'q', 0, false, false}}) {
        enter(RESOLUTION, MENU_RESOLUTION);
        // Without this the res_x stored by the first case would make the later checks for an
        // absent setting fail.
        client_cfg.values.clear();
        screen.sizes.clear();
        screen.result = c.result;
        letter(c.key);
        ASSERT_EQ(screen.sizes.size(), c.asked ? 1u : 0u) << c.key;
        if (c.asked) {
            // Two lookups: the letter picks an entry of offered_modes and that entry indexes
            // resolution_table. For 'b' it is offered_modes[1], which is 1 here, so the second
            // size in the table.
            const ScreenSize& want = resolution_table[d.offered_modes[static_cast<std::size_t>(c.key - 'a')]];
            EXPECT_EQ(screen.sizes[0].w, want.w);
            EXPECT_EQ(screen.sizes[0].h, want.h);
        }
        EXPECT_EQ(client_cfg.has("res_x"), c.stored) << c.key;
        if (c.stored) {
            // The globals were updated by ScreenHost on success, so the settings are expected to
            // match the size now in use.
            EXPECT_EQ(client_cfg.get_int("res_x"), res_x);
            EXPECT_EQ(client_cfg.get_int("res_y"), res_y);
        }
    }
}

TEST_F(MenuMode, CtrlF12SwitchesFullScreenInTheResolutionMenu) {
    enter(RESOLUTION, MENU_RESOLUTION);
    host.ctrl = true;
    key(KEY_F12);
    EXPECT_EQ(host.fullscreen_toggles, 1);
    // With alt held as well, the same key is not a full screen switch, so the count stays at 1.
    host.alt = true;
    key(KEY_F12);
    EXPECT_EQ(host.fullscreen_toggles, 1);
    host.alt = false;
    // A failed switch from this menu ends the session too, as it does from the options menu.
    host.fullscreen_result = 1;
    EXPECT_EQ(key(KEY_F12), Strings{"q"});
    EXPECT_TRUE(disconnected.load());
    EXPECT_EQ(gc_interface_mode, NORMAL);
}

// ---- viewers ----

TEST_F(MenuMode, HelpViewerKeys) {
    enter(HELP, 0);
    d.help_shown = true;
    // A page is 40 and a line is 1: from 50, page down gives 90, page up returns to 50, up gives
    // 49 and two downs give 51.
    d.help_offset = 50;
    key(KEY_PGDN);
    EXPECT_EQ(d.help_offset, 90);
    key(KEY_PGUP);
    key(KEY_UP);
    EXPECT_EQ(d.help_offset, 49);
    key(KEY_DOWN);
    key(KEY_DOWN);
    EXPECT_EQ(d.help_offset, 51);
    key(KEY_SLASH, '?');
    EXPECT_EQ(d.help_page, 1);
    key(KEY_SLASH, '?');
    EXPECT_EQ(d.help_page, 0);
    // Moving about prints nothing, which leaves "Done!" as the sole line once Esc closes the
    // viewer.
    EXPECT_TRUE(host.printed.empty());
    key(KEY_ESC, 27);
    EXPECT_FALSE(d.help_shown);
    EXPECT_EQ(gc_interface_mode, NORMAL);
    EXPECT_EQ(host.printed, Strings{"Done!"});
}

TEST_F(MenuMode, BookViewerKeys) {
    enter(BOOK, 0);
    d.book_shown = true;
    // Comma, left and keypad 4 turn back, full stop and keypad 6 turn forward, and x must do
    // neither, which gives the counts of 3 and 2.
    key(KEY_COMMA, ',');
    key(KEY_LEFT);
    key(KEY_4_PAD, '4');
    key(KEY_STOP, '.');
    key(KEY_6_PAD, '6');
    key(KEY_X, 'x');
    EXPECT_EQ(menus.pages_back, 3);
    EXPECT_EQ(menus.pages_forward, 2);
    EXPECT_TRUE(d.book_shown);
    key(KEY_ESC, 27);
    EXPECT_FALSE(d.book_shown);
    EXPECT_EQ(gc_interface_mode, NORMAL);
    EXPECT_EQ(host.printed, Strings{"Done!"});
}

TEST_F(MenuMode, WorldMapClosesOnEscapeOrItsOwnKey) {
    // The map also closes on the key of action 22, looked up in the keymap. The cast gives both
    // list elements the type int, which the deduced list type requires.
    for (int sc : {static_cast<int>(KEY_ESC), keymap.get_scancode(22)}) {
        enter(MAP, 0);
        d.world_map_shown = true;
        // Any other key leaves the map open, so the close that follows is due to sc.
        key(KEY_X, 'x');
        EXPECT_TRUE(d.world_map_shown);
        key(sc);
        EXPECT_FALSE(d.world_map_shown) << sc;
        EXPECT_EQ(gc_interface_mode, NORMAL);
    }
}

// ---- command hotbar ----

TEST_F(MenuMode, BindingACommandToAHotbarButton) {
    enter(BIND_HOTBAR, 0);
    // Takes the command away from the key pressed next. A key without a command is refused and the
    // mode stays, so the player can press another.
    keymap.unbind(8);
    key(KEY_A, 'a');  // now bound to nothing
    EXPECT_EQ(gc_interface_mode, BIND_HOTBAR);
    key(keymap.get_scancode(17), 'g');
    // The setting holds the number of the action, 17 for Get, and not the key that was pressed.
    EXPECT_EQ(client_cfg.get_int("hotbar9"), 17);
    EXPECT_EQ(menus.saves, 1);
    EXPECT_EQ(gc_interface_mode, NORMAL);
    enter(BIND_HOTBAR, 0);
    key(KEY_ESC, 27);
    EXPECT_EQ(gc_interface_mode, NORMAL);
    // Still 1 from the first binding: cancelling must not write the settings again.
    EXPECT_EQ(menus.saves, 1);
    EXPECT_EQ(host.printed, (Strings{"Not a command.", "Bound to Get!", "Cancelled!"}));

    // A direction is stored like any other command.
    keymap.bindings[0].scancode = KEY_UP;
    gc.hotbar_button = 15;
    enter(BIND_HOTBAR, 0);
    key(KEY_UP);
    EXPECT_EQ(client_cfg.get_int("hotbar15"), 0);
    // North is action 0, so the value alone would not tell a stored direction from a setting that
    // is missing; has settles it.
    EXPECT_TRUE(client_cfg.has("hotbar15"));
    EXPECT_EQ(host.printed.back(), "Bound to North!");
}

}  // namespace
