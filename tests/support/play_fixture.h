#pragma once
// The play input driven without a window or a server: an in-memory level of
// fixture tiles, keys held down by the test, a mouse the test places, a
// socket that records every message sent, and a clock and random numbers
// the test controls.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "client/client_host.h"
#include "client/play_host.h"
#include "platform/clock.h"
#include "platform/tcp.h"
#include "tests/support/recording_stack.h"
#include "state/world_random.h"

class GameClient;

class FixedClock : public platform::Clock {
public:
    std::int64_t now_ms() const override { return now; }
    std::int64_t now = 500000;
};

// Random numbers from a list (then 0), so a test picks the outcome.
class ScriptedRandom : public WorldRandom {
public:
    int below(int n) override;
    std::deque<int> values;
    int draws = 0;
};

class KeyHost : public ClientHost {
public:
    std::set<int> held;  // scancodes down
    bool shift = false, ctrl = false, alt = false;
    bool in_zone = false, over_hotbar = false;
    bool can_draw_play = true;
    MouseSample mouse;
    int hotbar_button = -1;
    int cell_dx = 0, cell_dy = 0;
    std::vector<std::string> printed;
    int key_clears = 0;
    int side_panel_redraws = 0;
    int map_views = 0;
    std::vector<int> sounds;

    bool key_down(int scancode) override { return held.count(scancode) != 0; }
    bool shift_held() override { return shift; }
    bool ctrl_held() override { return ctrl; }
    bool alt_held() override { return alt; }
    bool mouse_in_move_zone() override { return in_zone; }
    bool ok_to_draw_play_window() override { return can_draw_play; }
    MouseSample read_mouse() override { return mouse; }
    bool pointer_over_hotbar() override { return over_hotbar; }
    int hotbar_button_at_pointer() override { return hotbar_button; }
    int mouse_cell_dx() override { return cell_dx; }
    int mouse_cell_dy() override { return cell_dy; }
    void clear_keys() override { ++key_clears; }
    void print(const std::string& text) override { printed.push_back(text); }
    void refresh_side_panel() override { ++side_panel_redraws; }
    void view_map() override { ++map_views; }
    void play_sound(int event) override { sounds.push_back(event); }
};

class RecordingPlayHost : public PlayHost {
public:
    bool crosshair = false;
    int under_pointer = -1;
    Item context{0};
    std::vector<int> simulated_keys;
    int scroll_dx = 0, scroll_dy = 0, scrolls = 0, smooth_scrolls = 0;
    int targets_shown = 0;
    int help_opened = 0;
    int scroll_stops = 0;
    int page_turns = 0, pages_back = 0, first_pages = 0, minimap_toggles = 0;

    bool crosshair_on() override { return crosshair; }
    void set_crosshair(bool on) override { crosshair = on; }
    void show_target() override { ++targets_shown; }
    int object_under_pointer() override { return under_pointer; }
    void scroll_view(int dx, int dy, bool smooth) override {
        scroll_dx = dx;
        scroll_dy = dy;
        ++scrolls;
        if (smooth) ++smooth_scrolls;
    }
    void stop_scroll() override { ++scroll_stops; }
    void turn_stat_page(bool back) override {
        ++page_turns;
        if (back) ++pages_back;
    }
    void first_stat_page() override { ++first_pages; }
    void toggle_minimap_size() override { ++minimap_toggles; }
    void open_help() override { ++help_opened; }
    Item context_item() override { return context; }
    void simulate_keypress(int key_code) override { simulated_keys.push_back(key_code); }
    // No list has entries and none opens.
    std::vector<std::string> list_titles;
    int list_move_clears = 0;
    int build_item_list(int, bool) override { return 0; }
    int build_ready_list() override { return 0; }
    int build_ability_list() override { return 0; }
    void set_list_title(const std::string& title) override { list_titles.push_back(title); }
    bool open_list(int) override { return false; }
    void clear_list_moves() override { ++list_move_clears; }
};

// Fixture tiles of the shared game folder (dat/mtiles.txt).
constexpr unsigned GRASS = 1;
constexpr unsigned WALL = 10;
constexpr unsigned DEEP_WATER = 20;
constexpr unsigned SHORE = 22;

// A 12 by 12 level of grass, the player at (5, 5) facing north with 10 hit
// points, the server agreeing on that cell, every cooldown ready.
class PlayTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    GameClient& client();
    // Runs one pass of the play input and answers the messages it sent.
    std::vector<std::string> pass();
    // Hands one typed key to the normal mode and answers the messages sent.
    std::vector<std::string> type(int scancode, char ascii);

    FixedClock clock;
    ScriptedRandom random;
    RecordingStack stack;
    KeyHost keys;
    RecordingPlayHost play;
};
