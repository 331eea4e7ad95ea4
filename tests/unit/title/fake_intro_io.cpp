/*
 * Plays a written script to the login screens and records what they draw. Each scripted pass holds
 * at most one key and a mouse state; do_intro reads the current pass through the IntroIo calls,
 * and pause_ms moves on to the next. When the passes run out, the window counts as closed, so a
 * run ends even if the screens would wait for more input. IntroWorld sets up the global tables and
 * settings that do_intro works on, so it must exist before run is called.
 */
#include "fake_intro_io.h"

#include <allegro.h>

#include "core/config_file.h"
#include "data/skills_classes.h"
#include "display/intro_layout.h"
#include "display/screen.h"
#include "session/server_list.h"
#include "session/session_globals.h"

int key_char(int c) { return c & 0xFF; }
int key_scan(int scancode, int c) { return scancode * 256 + (c & 0xFF); }

void FakeIntroIo::keys(const std::string& text) {
    for (char c : text) key(key_char(static_cast<unsigned char>(c)));
}

// A press needs a release after it, or the button would still be down in the next pass and two
// clicks in a row would look like one.
void FakeIntroIo::click(int x, int y, int button) {
    passes.push_back(Pass{0, button, x, y});
    passes.push_back(Pass{0, 0, x, y});
}

// Past the end of the script this is an empty pass: no key, no button, and the pointer outside the
// panel at (-100, -100).
Pass FakeIntroIo::current() const {
    return passes_run < passes.size() ? passes[passes_run] : Pass{};
}

// A key is offered once per pass. After read_key takes it, nothing is waiting until pause_ms
// starts the next pass.
bool FakeIntroIo::key_waiting() { return !key_taken_ && current().key != 0; }

int FakeIntroIo::read_key() {
    key_taken_ = true;
    return current().key;
}

// Scripts give panel coordinates, but the screens expect window ones, so the panel's corner is
// added for the current resolution.
int FakeIntroIo::mouse_x() { return current().x + intro_panel(res_x, res_y).x; }
int FakeIntroIo::mouse_y() { return current().y + intro_panel(res_x, res_y).y; }

void FakeIntroIo::pause_ms(int) {
    ++passes_run;
    key_taken_ = false;
    if (passes_run >= passes.size()) {
        ran_out = true;
        disconnected = true;
    }
}

// For n below 2 there is nothing to choose, and the queued answer is kept for the next real
// choice.
int FakeIntroIo::random_below(int n) {
    if (n < 2 || randoms.empty()) return 0;
    const int r = randoms.front();
    randoms.pop_front();
    return r % n;
}

void FakeIntroIo::draw_intro_menu(int choice, bool force) {
    if (!force) return;
    ++menu_draws;
    calls.push_back("menu " + std::to_string(choice));
}

void FakeIntroIo::draw_login_form(int focus, const std::string& account, const std::string& name,
                                  const std::string& password, const std::string& server) {
    // Drawings with focus -1 are ignored, so the record keeps the last form that had a focus.
    if (focus == -1) return;
    calls.push_back("login");
    login = LoginDrawn{focus, account, name, password, server};
}

void FakeIntroIo::draw_creation_form(int focus, const std::string& name, char gender,
                                     std::int16_t race, std::int16_t cls, std::int32_t avatar,
                                     const std::string& password, const std::string& account,
                                     const std::string& server, bool) {
    if (focus == -1) return;
    calls.push_back("creation");
    creation = CreationDrawn{focus, name, gender, race, cls, avatar, password, account, server};
}

int FakeIntroIo::run(Values& v) {
    // Without passes no script end would be noticed before the first pause, so the window is
    // closed from the start.
    if (passes.empty()) disconnected = true;
    return do_intro(*this, v.account, v.new_name, v.gender, v.race, v.cls, v.appearance,
                    v.server_index);
}

namespace {

RaceInfo race(const char* name, bool selectable, std::vector<std::int16_t> classes,
              std::vector<std::int32_t> male, std::vector<std::int32_t> female) {
    RaceInfo r;
    r.name = name;
    r.selectable = selectable;
    r.classes = std::move(classes);
    r.male_tiles = std::move(male);
    r.female_tiles = std::move(female);
    r.description = std::string("the ") + name;
    return r;
}

}  // namespace

IntroWorld::IntroWorld() {
    res_x = 800;
    res_y = 600;
    client_cfg.values.clear();
    client_cfg.file_name = "client.cfg";
    sc.races = {
        race("human", true, {0, 1, 2}, {700, 701}, {710, 711, 712}),
        race("orc", false, {1}, {720}, {}),
        race("elf", true, {2, 3}, {730}, {740}),
        race("troll", true, {3}, {}, {}),
    };
    sc.classes.assign(4, ClassInfo());
    const char* names[4] = {"warrior", "mage", "thief", "druid"};
    for (int i = 0; i < 4; ++i) {
        sc.classes[static_cast<std::size_t>(i)].number = static_cast<std::int16_t>(i);
        sc.classes[static_cast<std::size_t>(i)].name = names[i];
    }
    server_list = {{"one.example", 1001, "One"}, {"two.example", 1002, "Two"},
                   {"localhost", 28889, "Local Host"}};
    intro_state = INTRO_MENU;
    intro_choice = 1;
    create_class_index = 0;
    scene_hero = 0;
    intro_figures_chosen = false;
    disconnected = false;
    saved_password.clear();
}

// These are globals that outlive the test, so they are emptied for the next one.
IntroWorld::~IntroWorld() {
    client_cfg.values.clear();
    sc.races.clear();
    sc.classes.clear();
    server_list.clear();
    disconnected = false;
    saved_password.clear();
}
