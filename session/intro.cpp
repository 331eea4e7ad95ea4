// The login screen logic: which screen is shown, the values being typed,
// the keys and the mouse, and the title scene of the home game.
#include "session/intro.h"

#include <allegro.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "core/config_file.h"
#include "core/log.h"
#include "core/trace.h"
#include "data/skills_classes.h"
#include "display/intro_layout.h"
#include "display/screen.h"
#include "session/server_list.h"
#include "session/session_globals.h"
#include "session/title_scene.h"

namespace {

constexpr int KEY_CHAR_ENTER = 13;
constexpr int KEY_CHAR_ESC = 27;
constexpr int KEY_CHAR_BACKSPACE = 8;
constexpr int KEY_CHAR_SPACE = ' ';

// Everything a pass needs to know about the key read in it.
struct Key {
    // While this is false, each test below fails, so callers need not check for a key first.
    bool present = false;
    int scancode = 0;
    int ascii = 0;

    // Arrows are matched by scancode, and the keypad counts too. A keypad 8 that also carries the
    // character '8' is therefore both "up" and a digit, and the input handlers decide which
    // meaning wins.
    bool is_up() const { return present && (scancode == KEY_UP || scancode == KEY_8_PAD); }
    bool is_down() const {
        return present && (scancode == KEY_DOWN || scancode == KEY_2_PAD || scancode == KEY_TAB);
    }
    bool is_left() const { return present && (scancode == KEY_LEFT || scancode == KEY_4_PAD); }
    bool is_right() const { return present && (scancode == KEY_RIGHT || scancode == KEY_6_PAD); }
    bool is(int c) const { return present && ascii == c; }
    bool is_letter_or_digit() const {
        return present && ((ascii >= 'a' && ascii <= 'z') || (ascii >= 'A' && ascii <= 'Z') ||
                           (ascii >= '0' && ascii <= '9'));
    }
    bool is_digit() const { return present && ascii >= '0' && ascii <= '9'; }
    bool confirms() const { return is(KEY_CHAR_ENTER) || is(KEY_CHAR_SPACE); }
};

// Strictly between lo and hi.
bool between(int v, int lo, int hi) { return v > lo && v < hi; }

// Characters beyond the limit are dropped without a sign to the caller.
void append_bounded(std::string& text, std::size_t limit, int c) {
    if (text.size() < limit) text.push_back(static_cast<char>(c));
}

void drop_last(std::string& text) {
    if (!text.empty()) text.pop_back();
}

// Returns 0 both for a match at the front and for a value that is not in the list, so the result
// is no proof that the value is present, and with an empty list it is no usable index.
int position_in(const std::vector<std::int16_t>& list, std::int16_t value) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == value) return static_cast<int>(i);
    return 0;
}

// One call of do_intro: the values it holds and the screens it runs.
class IntroRun {
public:
    // The parameters are bound as references: edits reach the caller's variables as they are made,
    // even when the call ends in a quit, and those variables must outlive the object.
    IntroRun(IntroIo& io, std::string& account, std::string& new_name, char& gender,
             std::int16_t& race, std::int16_t& cls, std::int32_t& appearance, int& server_index)
        : io_(io),
          account_(account),
          new_name_(new_name),
          gender_(gender),
          race_(race),
          cls_(cls),
          appearance_(appearance),
          server_index_(server_index) {}

    int run();

private:
    IntroIo& io_;
    std::string& account_;
    std::string& new_name_;
    char& gender_;
    std::int16_t& race_;
    std::int16_t& cls_;
    std::int32_t& appearance_;
    int& server_index_;

    std::string login_name_;
    std::string password_;
    // Rows of the login form: 0 name, 1 account, 2 password, 3 server, 4 the entry that logs in.
    int login_focus_ = 0;
    // Rows of the creation form: 0 account, 1 password, 2 new name, 3 server, 4 gender, 5 race, 6
    // class, 7 avatar, 8 the entry that creates. The mouse and key code both rely on this
    // numbering.
    int create_focus_ = 0;
    int avatar_position_ = 0;
    // Counts passes of the main loop. Work done when it divides by 20 happens about five times a
    // second at most, since a pass pauses 10 ms.
    int counter_ = 0;
    int scene_move_ = 0;
    int scene_half_ = 0;
    bool scene_drawn_ = false;
    int large_frame_left_ = 0, large_frame_right_ = 0;
    bool left_was_down_ = false, right_was_down_ = false;

    // This pass's input, in panel coordinates.
    Key key_;
    // held_ is the left button's state now; the two click flags are true only in the pass in which
    // their button is released.
    bool held_ = false, click_ = false, right_click_ = false;
    int mx_ = 0, my_ = 0;

    std::unique_ptr<TraceScope> trace_;  // "do intro", for the whole call

    // Set when the pass ends the call.
    bool done_ = false;
    // Starts as quit, so a pass that sets done_ has to set this too if it means anything else.
    int result_ = INTRO_QUIT;

    bool home() { return io_.home_game(); }
    int last_menu_entry() { return home() ? 4 : 3; }
    // An index outside the list gives an empty name instead of reading past the end.
    std::string server_name() const {
        if (server_index_ < 0 || static_cast<std::size_t>(server_index_) >= server_list.size())
            return "";
        return server_list[static_cast<std::size_t>(server_index_)].display_name;
    }
    int last_server() const {
        return server_list.empty() ? 0 : static_cast<int>(server_list.size()) - 1;
    }
    // Null when the race is unknown. The pointer leads into the race's own data and depends on
    // race_ and gender_, so fetch it again after either changes.
    const std::vector<std::int32_t>* figures() const {
        const RaceInfo* r = sc.get_race(race_);
        if (!r) return nullptr;
        return gender_ == 'M' ? &r->male_tiles : &r->female_tiles;
    }
    const std::vector<std::int16_t>* classes() const {
        const RaceInfo* r = sc.get_race(race_);
        return r ? &r->classes : nullptr;
    }
    bool fields_filled(const std::string& name) const {
        return !name.empty() && !password_.empty() && !account_.empty();
    }

    bool start();
    void read_mouse();
    void read_key();
    void draw_state();
    void draw_large_figures();

    void draw_menu() { io_.draw_intro_menu(intro_choice, true); }
    void draw_login() {
        io_.draw_login_form(login_focus_, account_, login_name_, password_, server_name());
    }
    void draw_creation(bool animate) {
        io_.draw_creation_form(create_focus_, new_name_, gender_, race_, cls_, appearance_,
                               password_, account_, server_name(), animate);
    }

    void title_scene_input();
    void scene_step();
    void menu_input();
    void login_input();
    void creation_input();

    void random_figure();
    void change_race(int step);
    void step_class(int step);
    void step_avatar(int step);

    void finish_login();
    void finish_creation();
};

bool IntroRun::start() {
    if (scene_hero == 0) scene_hero = hero_codes[io_.random_below(TITLE_HERO_CHOICES)];
    io_.draw_title_screen();
    // scene_step and the next line dereference trace_, so it must be created before the main loop
    // begins.
    trace_ = std::make_unique<TraceScope>("do intro", true);
    TraceScope::log(*trace_, "chars=%d moves=%d", TITLE_SCENE_FIGURES, TITLE_SCENE_MOVES);

    login_name_ = client_cfg.get_string("name");
    password_ = load_saved_password();
    // A password stored earlier is not offered once saving has been turned off.
    if (!password_.empty() && client_cfg.get_int("savepasswd") == 0) password_.clear();

    // An unknown race falls back to race 0; without that one there is nothing to create a
    // character from, and the call gives up. Past this block race_ is known to exist, which is why
    // the lookups below go unchecked.
    if (!sc.get_race(race_)) {
        race_ = 0;
        if (!sc.get_race(0)) {
            writelog("no races set in config!");
            io_.end_program(1);
            return false;
        }
    }
    // A race without figures or classes leaves the values as they are, so
    // that nothing is taken from an empty list.
    if (appearance_ == APPEARANCE_NOT_CHOSEN) {
        const std::vector<std::int32_t>& male = sc.get_race(race_)->male_tiles;
        if (!male.empty()) appearance_ = male.front();
    }
    const std::vector<std::int16_t>& list = *classes();
    if (cls_ == CLASS_NOT_CHOSEN && !list.empty()) cls_ = list.front();
    create_class_index = position_in(list, cls_);

    // The choice outlives a call, and the menu has four entries in the home game but three
    // otherwise, so a kept 4 may no longer exist.
    if (intro_choice < 1 || intro_choice > last_menu_entry()) intro_choice = 1;
    if (intro_state == INTRO_CREATION_FORM) {
        create_focus_ = 2;
        io_.draw_creation_form(2, new_name_, gender_, race_, cls_, appearance_, password_,
                               account_, server_name(), false);
    } else if (intro_state == INTRO_MENU) {
        draw_menu();
    }
    // Picked once per program run, so the same two figures stay when the login screen opens again.
    if (!intro_figures_chosen) {
        left_figure = io_.random_below(LARGE_FIGURE_CHOICES);
        right_figure = io_.random_below(LARGE_FIGURE_CHOICES);
        intro_figures_chosen = true;
    }
    // Keys pressed before the screen appeared must not act on it.
    io_.clear_keys();
    return true;
}

void IntroRun::read_mouse() {
    const int b = io_.mouse_buttons();
    const bool left = (b & 1) != 0, right = (b & 2) != 0;
    held_ = left;
    // A click is reported on release, by comparing with the state of the pass before. With the
    // button down in passes 1 to 3 and up in pass 4, held_ is true three times and click_ once, in
    // pass 4.
    click_ = !left && left_was_down_;
    right_click_ = !right && right_was_down_;
    left_was_down_ = left;
    right_was_down_ = right;
    // Subtracting the panel's origin lets the hit areas use fixed coordinates at any resolution.
    // With the panel at x 200, a mouse at 700 becomes 500.
    const IntroPanel p = intro_panel(res_x, res_y);
    mx_ = io_.mouse_x() - p.x;
    my_ = io_.mouse_y() - p.y;
}

void IntroRun::read_key() {
    key_ = Key();
    if (!io_.key_waiting()) return;
    const int k = io_.read_key();
    // Keys typed ahead within one pass are dropped.
    io_.clear_keys();
    key_.present = true;
    // The scancode is in the second byte and the character in the lowest: 0x1234 gives scancode
    // 0x12 and ascii 0x34.
    key_.scancode = (k >> 8) & 0xFF;
    key_.ascii = k & 0xFF;
}

// Runs before the input handler in each pass and hands the forms no typed values; the handlers
// draw those themselves through draw_login and draw_creation when something changes.
void IntroRun::draw_state() {
    io_.clear_screen_buffer();
    io_.draw_title_screen();
    switch (intro_state) {
    case INTRO_MENU:
        draw_menu();
        break;
    case INTRO_LOGIN_FORM:
        io_.draw_login_form(-1, "", "", "", "");
        break;
    case INTRO_CREATION_FORM:
        io_.draw_creation_form(-1, "", 'M', 0, 0, 0, "", "", "", counter_ % 20 == 0);
        break;
    case INTRO_TITLE:
        // The prompt waits until the scene has been drawn for the first time, which happens when
        // counter_ reaches 20.
        if (scene_drawn_) io_.draw_press_enter();
        break;
    default:
        break;
    }
}

void IntroRun::draw_large_figures() {
    if (counter_ % 20 == 0) {
        large_frame_left_ = io_.random_below(4);
        large_frame_right_ = io_.random_below(4);
    }
    io_.draw_item_large(left_figure_codes[left_figure], 12, 17, large_frame_left_);
    // The left edge lies three base tiles before x 628; with a base tile of 32 that is 628 - 96 =
    // 532.
    io_.draw_item_large(right_figure_codes[right_figure], 628 - 3 * base_tile, 17,
                        large_frame_right_);
}

int IntroRun::run() {
    // A failed start has no usable race, so no screen may run.
    if (!start()) return INTRO_QUIT;
    while (!done_) {
        io_.poll_music();
        read_mouse();
        draw_state();
        ++counter_;
        if (home()) draw_large_figures();
        // A lost connection ends the call as a quit, whatever screen is open and whatever has been
        // typed.
        if (disconnected) return INTRO_QUIT;

        switch (intro_state) {
        case INTRO_TITLE:
            title_scene_input();
            break;
        case INTRO_MENU:
            menu_input();
            break;
        case INTRO_LOGIN_FORM:
            login_input();
            break;
        case INTRO_CREATION_FORM:
            creation_input();
            break;
        default:
            // No screen of its own (a state set while connected): the menu.
            intro_state = INTRO_MENU;
            draw_menu();
            break;
        }
        // The finishing pass is neither presented nor paused for.
        if (done_) break;
        io_.present();
        io_.pause_ms(10);
    }
    return result_;
}

// ---- title scene ----------------------------------------------------

void IntroRun::scene_step() {
    // The ground goes first because the figures are drawn over it.
    for (int row = 0; row < TITLE_SCENE_H; ++row)
        for (int col = 0; col < TITLE_SCENE_W; ++col)
            io_.draw_map_tile(col, row, title_scene_tiles[row][col]);

    // The move number rises on every second call, so figures get a fresh random frame in between
    // without changing cell. When the last move is over the scene starts again with a newly picked
    // hero.
    if (++scene_half_ == 2) {
        scene_half_ = 0;
        if (++scene_move_ == TITLE_SCENE_MOVES) {
            scene_move_ = 0;
            scene_hero = hero_codes[io_.random_below(TITLE_HERO_CHOICES)];
        }
    }

    for (int i = 0; i < TITLE_SCENE_FIGURES; ++i) {
        const SceneCell c = title_scene_cell(i, scene_move_);
        const std::int32_t code = title_scene_figures[i];
        TraceScope::log(*trace_, "i=%d x=%d y=%d ch=%x", i, c.x, c.y,
                        static_cast<unsigned>(code));
        // Cell (0,0) means the figure is not on the scene in this move, so no figure can be shown
        // in that corner.
        if (c.x == 0 && c.y == 0) continue;
        // A code of zero or less draws an icon instead of a figure. This test comes before the
        // hero's, so entry 0 needs a positive code even though scene_hero is what gets drawn for
        // it.
        if (code <= 0) {
            io_.draw_special_icon(c.x, c.y, 64, 302);
            continue;
        }
        int frame = io_.random_below(4);
        // Codes up to 512 stay at frame 0; higher ones, and the hero, keep the random frame.
        if (i != 0 && code <= 512) frame = 0;
        if (i == 0) {
            io_.draw_figure(c.x, c.y, scene_hero, frame);
            // The held item follows the move: 27 for moves 0 to 6, 25 for 7 to 18 and 21 from 19
            // on. It gets the hero's frame so that the two are drawn in step.
            const std::int32_t held = scene_move_ <= 6 ? 27 : scene_move_ <= 18 ? 25 : 21;
            io_.draw_held(c.x, c.y, held, frame);
        } else {
            io_.draw_figure(c.x, c.y, code, frame);
        }
    }
    io_.draw_press_enter();
    scene_drawn_ = true;
}

void IntroRun::title_scene_input() {
    if (counter_ % 20 == 0) scene_step();
    read_key();
    // Any key or released button leaves the scene. The key is used up here, so it does not also
    // choose a menu entry.
    if (key_.present || click_ || right_click_) {
        intro_state = INTRO_MENU;
        io_.draw_title_screen();
        draw_menu();
    }
}

// ---- intro menu -----------------------------------------------------

void IntroRun::menu_input() {
    const int last = last_menu_entry();
    const int h = io_.intro_line_height();
    const int top = intro_menu_top(home());
    // Both edges are excluded, so a border pixel belongs to no entry. With top 300 and a line
    // height of 20, entry 2 covers y 321 to 339.
    auto in_band = [&](int i) { return between(my_, top + (i - 1) * h, top + i * h); };

    io_.draw_intro_menu(intro_choice, false);
    // Holding the button only moves the highlight; the entry is chosen on release, so the player
    // can slide to another one first.
    if (held_)
        for (int i = 1; i <= last; ++i)
            if (in_band(i)) intro_choice = i;

    read_key();
    if (!key_.present && !click_) return;
    // An entry is chosen by its letter in either case, by Enter or Space while highlighted, or by
    // a click released on it.
    auto chosen = [&](int i, char lower) {
        return key_.is(lower) || key_.is(lower - 'a' + 'A') ||
               (key_.confirms() && intro_choice == i) || (click_ && in_band(i));
    };

    // Entry 3 returns to the title scene in the home game but is the quit entry elsewhere, so
    // home() has to be asked before the entry number.
    if (home() && chosen(3, 'r')) {
        intro_state = INTRO_TITLE;
    } else if (chosen(1, 'j')) {
        intro_state = INTRO_LOGIN_FORM;
        draw_login();
    } else if (chosen(2, 'c')) {
        intro_state = INTRO_CREATION_FORM;
        draw_creation(false);
    } else if (key_.is(KEY_CHAR_ESC) || chosen(last, 'q')) {
        done_ = true;
        result_ = INTRO_QUIT;
    } else if (key_.is_up()) {
        if (intro_choice > 1) --intro_choice;
    } else if (key_.is_down()) {
        if (intro_choice < last) ++intro_choice;
    }
}

// ---- login form -----------------------------------------------------

void IntroRun::login_input() {
    const int h = io_.intro_line_height();
    auto row_at = [&](int y) {
        for (int k = 0; k < 4; ++k)
            if (between(y, 305 + k * h, 305 + (k + 1) * h)) return k;
        // The last row sits 10 pixels lower than the even spacing. With h at 20, row 1 covers y
        // 326 to 344 and row 4 covers 396 to 414.
        if (between(y, 315 + 4 * h, 315 + 5 * h)) return 4;
        return -1;
    };

    if (held_) {
        const int row = row_at(my_);
        if (row >= 0) {
            login_focus_ = row;
            draw_login();
        }
    }

    read_key();
    bool log_in = false;
    if (key_.present) {
        // Every test is made for every key: a keypad digit both types its
        // digit and moves the focus or the server.
        std::string& field = login_focus_ == 0 ? login_name_
                             : login_focus_ == 1 ? account_
                                                 : password_;
        // Field and limit are taken from the focus before it moves. A keypad 2 that types a digit
        // on row 0 adds it to the name, and only then does the focus go to row 1.
        const std::size_t limit = login_focus_ == 0   ? LOGIN_NAME_LIMIT
                                  : login_focus_ == 1 ? ACCOUNT_LIMIT
                                                      : PASSWORD_LIMIT;
        if (key_.is_letter_or_digit()) append_bounded(field, limit, key_.ascii);
        if (key_.is(KEY_CHAR_BACKSPACE)) drop_last(field);
        // The form is left at once, but the code below still runs; its checks of intro_state keep
        // it from drawing the form over the menu or logging in.
        if (key_.is(KEY_CHAR_ESC)) {
            intro_state = INTRO_MENU;
            draw_menu();
        }
        if (login_focus_ == 3) {
            // The arrows stop at either end of the server list and do not wrap.
            if (key_.is_left() && server_index_ > 0) --server_index_;
            if (key_.is_right() && server_index_ < last_server()) ++server_index_;
        }
        if (key_.is_up() && login_focus_ > 0) --login_focus_;
        if (key_.is_down() && login_focus_ < 4) ++login_focus_;
        // Enter moves on from a text row only when that row is filled; on the last row it asks for
        // the login, which needs name, account and password.
        if (key_.is(KEY_CHAR_ENTER)) {
            switch (login_focus_) {
            case 0:
                if (!login_name_.empty()) login_focus_ = 1;
                break;
            case 1:
                if (!account_.empty()) login_focus_ = 2;
                break;
            case 2:
                if (!password_.empty()) login_focus_ = 3;
                break;
            case 3:
                login_focus_ = 4;
                break;
            default:
                log_in = fields_filled(login_name_);
                break;
            }
        }
        if (intro_state == INTRO_LOGIN_FORM) draw_login();
    }
    // A click on the last row logs in from any x position and whatever row has the focus, under
    // the same condition as Enter.
    if (click_ && between(my_, 315 + 4 * h, 315 + 5 * h) && fields_filled(login_name_))
        log_in = true;
    if (log_in && intro_state == INTRO_LOGIN_FORM) finish_login();
}

// ---- creation form --------------------------------------------------

void IntroRun::creation_input() {
    // Rows are 19 pixels apart with their borders excluded: row 1 covers y 320 to 337.
    auto row_of = [&](int y) {
        for (int r = 0; r < 4; ++r)
            if (between(y, 300 + 19 * r, 319 + 19 * r)) return r;
        return -1;
    };
    const int row = row_of(my_);
    const bool in_values = between(mx_, 468, 553);

    if (click_ && row >= 0) {
        if (between(mx_, 88, 333)) {
            create_focus_ = row;
            draw_creation(false);
        } else if (between(mx_, 379, 624)) {
            // The right column continues the numbering of the left. A click at x 400, y 325 is row
            // 1 there and gives focus 5, the race.
            create_focus_ = 4 + row;
            draw_creation(false);
        }
    }

    // Mouse and keyboard both set these flags, and each is carried out once further down, so a
    // click and a key for the same value in one pass make a single step.
    bool next_server = click_ && between(my_, 357, 376) && between(mx_, 250, 335);
    bool toggle_gender = click_ && row == 0 && in_values;
    bool next_race = click_ && row == 1 && in_values;
    bool next_class = click_ && row == 2 && in_values;
    bool next_avatar = click_ && in_values && between(my_, 357, 408);
    bool create = click_ && between(my_, 428, 447);

    read_key();
    if (key_.present) {
        bool handled = true;
        const int f = create_focus_;
        // Here the first matching branch wins, unlike in the login form. A keypad 8 moves the
        // focus up from row 3, but on row 0 it falls through and types its digit into the account.
        if (key_.is_up() && f > 0) {
            --create_focus_;
        } else if (key_.is_down() && f < 8) {
            ++create_focus_;
        } else if (key_.is_right() && f >= 3 && f <= 7) {
            // The right arrow stops at the last server, while a click wraps round. With three
            // servers and index 2, the key leaves 2 and the click gives 0.
            if (f == 3) next_server = next_server || server_index_ < last_server();
            if (f == 4) toggle_gender = true;
            if (f == 5) next_race = true;
            if (f == 6) next_class = true;
            if (f == 7) next_avatar = true;
        } else if (key_.is_left() && f >= 3 && f <= 7) {
            // The flags stand for steps forward only, so steps back are made here directly.
            if (f == 3 && server_index_ > 0) --server_index_;
            if (f == 4) toggle_gender = true;
            if (f == 5) change_race(-1);
            if (f == 6) step_class(-1);
            if (f == 7) step_avatar(-1);
        } else if (key_.is(KEY_CHAR_ESC)) {
            intro_state = INTRO_MENU;
            draw_menu();
            // Leaving now also discards any click noted above in this pass.
            return;
        } else if (key_.is_letter_or_digit()) {
            if (f == 0) append_bounded(account_, ACCOUNT_LIMIT, key_.ascii);
            if (f == 1) append_bounded(password_, PASSWORD_LIMIT, key_.ascii);
            // Digits are refused in a character's name, though the account and password take them.
            if (f == 2 && !key_.is_digit()) append_bounded(new_name_, NEW_NAME_LIMIT, key_.ascii);
        } else if (key_.is(KEY_CHAR_BACKSPACE)) {
            if (f == 0) drop_last(account_);
            if (f == 1) drop_last(password_);
            if (f == 2) drop_last(new_name_);
        } else if (key_.is(KEY_CHAR_ENTER)) {
            // Enter advances even from an empty field; missing values are caught only by the check
            // before finish_creation.
            if (f < 8)
                ++create_focus_;
            else
                create = true;
        } else {
            handled = false;
        }
        if (handled) draw_creation(false);
    }

    if (next_server) {
        server_index_ = server_index_ < last_server() ? server_index_ + 1 : 0;
        draw_creation(false);
    }
    if (toggle_gender) {
        // The gender must change before random_figure runs, because that picks from the list
        // belonging to the current gender.
        gender_ = gender_ == 'M' ? 'F' : 'M';
        avatar_position_ = 0;
        random_figure();
        draw_creation(false);
    }
    if (next_race) {
        change_race(1);
        draw_creation(false);
    }
    if (next_class) {
        step_class(1);
        draw_creation(false);
    }
    if (next_avatar) {
        step_avatar(1);
        draw_creation(false);
    }
    // With a field still empty the request is ignored and the form stays open.
    if (create && fields_filled(new_name_)) finish_creation();
}

void IntroRun::random_figure() {
    const std::vector<std::int32_t>* list = figures();
    if (!list || list->empty()) return;
    // The random number is used directly as an index, so it must lie from 0 to size - 1; the empty
    // list has been ruled out above.
    appearance_ = (*list)[static_cast<std::size_t>(io_.random_below(static_cast<int>(list->size())))];
}

void IntroRun::change_race(int step) {
    const int count = sc.max_races();
    if (count <= 0) return;
    // At most one round: with no selectable race the race stays.
    int r = race_;
    bool found = false;
    for (int tries = 0; tries < count; ++tries) {
        // Steps on with wrap-around until a selectable race turns up. With four races, going
        // forward from 3 gives 0, and if that one is not selectable, 1. The last try lands on the
        // starting race itself.
        r += step;
        if (r < 0) r = count - 1;
        if (r >= count) r = 0;
        if (sc.is_race_selectable(r)) {
            found = true;
            break;
        }
    }
    if (!found) return;
    // Set before the code below, since figures() and classes() look up the race through race_.
    race_ = static_cast<std::int16_t>(r);

    if (count > 1) {
        avatar_position_ = 0;
        random_figure();
    }
    const std::vector<std::int16_t>* list = classes();
    if (!list) return;
    // The class is kept when the new race allows it, but its position is looked up again because
    // each race has its own list. Otherwise the race's first class is taken.
    if (sc.race_can_be_class(race_, cls_)) {
        create_class_index = position_in(*list, cls_);
    } else if (!list->empty()) {
        cls_ = list->front();
        create_class_index = 0;
    }
}

void IntroRun::step_class(int step) {
    const std::vector<std::int16_t>* list = classes();
    if (!list || list->empty()) return;
    const int n = static_cast<int>(list->size());
    int i = create_class_index;
    // A position that does not fit the current list restarts at 0 before the step is made.
    if (i < 0 || i >= n) i = 0;
    i += step;
    // Wraps at both ends: with three classes, forward from 2 gives 0 and back from 0 gives 2. The
    // position and cls_ are then set together so that they keep matching.
    if (i >= n) i = 0;
    if (i < 0) i = n - 1;
    create_class_index = i;
    cls_ = (*list)[static_cast<std::size_t>(i)];
}

void IntroRun::step_avatar(int step) {
    const std::vector<std::int32_t>* list = figures();
    if (!list || list->empty()) return;
    const int n = static_cast<int>(list->size());
    int i = avatar_position_;
    // The list may have changed with race or gender since the position was stored, so it is
    // brought into range before stepping. The wrap-around works as in step_class.
    if (i < 0 || i >= n) i = 0;
    i += step;
    if (i >= n) i = 0;
    if (i < 0) i = n - 1;
    avatar_position_ = i;
    appearance_ = (*list)[static_cast<std::size_t>(i)];
}

// ---- finishing ------------------------------------------------------

void IntroRun::finish_login() {
    client_cfg.set_string("name", login_name_);
    client_cfg.set_string("account", account_);
    // The password goes to storage only when the configuration allows it, while the copy in
    // saved_password is set either way.
    if (client_cfg.get_int("savepasswd") != 0) save_password(password_);
    saved_password = password_;
    client_cfg.save();
    done_ = true;
    result_ = INTRO_LOG_IN;
}

void IntroRun::finish_creation() {
    // Unlike finish_login, this writes no character name to the configuration; the new name goes
    // back to the caller through the reference.
    client_cfg.set_string("account", account_);
    if (client_cfg.get_int("savepasswd") != 0) save_password(password_);
    saved_password = password_;
    client_cfg.save();
    done_ = true;
    result_ = INTRO_CREATE;
}

}  // namespace

// The typed name, password and focus last for one call only, while the menu choice, screen and
// figures are globals and carry over to the next.
int do_intro(IntroIo& io, std::string& account, std::string& new_name, char& gender,
             std::int16_t& race, std::int16_t& cls, std::int32_t& appearance, int& server_index) {
    IntroRun run(io, account, new_name, gender, race, cls, appearance, server_index);
    return run.run();
}

int do_intro(std::string& account, std::string& new_name, char& gender, std::int16_t& race,
             std::int16_t& cls, std::int32_t& appearance, int& server_index) {
    // Runs on whatever object intro_io points to at the time of the call.
    return do_intro(*intro_io, account, new_name, gender, race, cls, appearance, server_index);
}
