#pragma once
// The display's world for tests: each answer is a function the test may
// set; an answer left unset is the one of the title screen before a login
// (not connected, no level, no talk, ready cooldowns, the rules' defaults).
#include <cstdlib>
#include <functional>
#include <string>

#include "core/config_file.h"
#include "display/display.h"
#include "display/overlay_text.h"
#include "display/statbox_text.h"

struct WorldAnswers {
    std::function<bool()> play_ready;
    std::function<bool()> connected;
    std::function<void(int& x, int& y, int& level)> player_cell;
    std::function<void(int kind, int x, int y, int level, int life_ms, int colour)> add_particle;
    std::function<bool()> in_npc_talk;
    std::function<int(int n)> random_below;
    std::function<bool()> home_game;
    std::function<void(StatboxRules& rules)> statbox_rules;
    std::function<bool()> cast_ready;
    std::function<bool()> use_ready;
    std::function<int()> mouse_idle_ms;
    std::function<void(OverlayState& state)> overlay_state;
};

class TestDisplayWorld : public DisplayWorld {
public:
    WorldAnswers answers;

    bool play_ready() override { return answers.play_ready && answers.play_ready(); }
    bool connected() override { return answers.connected && answers.connected(); }
    void player_cell(int& x, int& y, int& level) override {
        if (answers.player_cell) answers.player_cell(x, y, level);
    }
    void add_particle(int kind, int x, int y, int level, int life_ms, int colour) override {
        if (answers.add_particle) answers.add_particle(kind, x, y, level, life_ms, colour);
    }
    bool in_npc_talk() override { return answers.in_npc_talk && answers.in_npc_talk(); }
    int random_below(int n) override {
        if (answers.random_below) return answers.random_below(n);
        return n > 0 ? std::rand() % n : 0;
    }
    bool home_game() override {
        if (answers.home_game) return answers.home_game();
        return common_cfg.get_string("game_name") == "VORQ";
    }
    void statbox_rules(StatboxRules& rules) override {
        if (answers.statbox_rules) answers.statbox_rules(rules);
    }
    bool cast_ready() override { return !answers.cast_ready || answers.cast_ready(); }
    bool use_ready() override { return !answers.use_ready || answers.use_ready(); }
    int mouse_idle_ms() override { return answers.mouse_idle_ms ? answers.mouse_idle_ms() : 0; }
    void overlay_state(OverlayState& state) override {
        if (answers.overlay_state) answers.overlay_state(state);
    }
};

inline TestDisplayWorld& the_test_world() {
    static TestDisplayWorld world;
    return world;
}

// Makes the test world the display's and hands back its answers. The
// display tests' environment forgets the answers after every test.
inline WorldAnswers& test_world() {
    display_world = &the_test_world();
    return the_test_world().answers;
}
