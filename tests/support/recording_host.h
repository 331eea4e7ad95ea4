#pragma once
// A session host for tests: records what the session shows and asks for,
// and answers keys and login screens from a script.
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "quiet_session_host.h"

class RecordingHost : public QuietSessionHost {
public:
    std::vector<std::string> printed;
    std::vector<std::string> boxes;  // platform message boxes
    std::deque<int> keys;            // keys the player will press, in order
    int side_panel_refreshes = 0;
    int view_redraws = 0;
    int repeats_stopped = 0;
    std::vector<int> lists_redrawn;
    std::vector<std::string> books;
    std::vector<std::string> calls;  // screens and views asked for, in order

    // One answer of the login screen per call; -1 (quit) when none is left.
    struct IntroAnswer {
        IntroAnswer(int result_ = -1, int server_index_ = 0, std::string new_name_ = "",
                    char gender_ = 'M', std::int16_t race_ = 0, std::int16_t cls_ = 0,
                    std::int32_t appearance_ = 0)
            : result(result_), server_index(server_index_), new_name(std::move(new_name_)),
              gender(gender_), race(race_), cls(cls_), appearance(appearance_) {}
        int result;
        int server_index;
        std::string new_name;
        char gender;
        std::int16_t race, cls;
        std::int32_t appearance;
    };
    std::deque<IntroAnswer> intro_answers;
    std::vector<int> intro_states_seen;  // intro_state at each call
    std::vector<std::string> accounts_seen;
    std::vector<int> server_indexes_seen;

    SessionHost* previous;
    RecordingHost() : previous(session_host) { session_host = this; }
    ~RecordingHost() override { session_host = previous; }

    void print(const std::string& text) override { printed.push_back(text); }
    void message_box(const std::string& text) override { boxes.push_back(text); }
    std::string graphics_library_id() override { return "test"; }
    bool key_waiting() override { return !keys.empty(); }
    int read_key() override {
        if (keys.empty()) return 0;
        const int k = keys.front();
        keys.pop_front();
        return k;
    }
    // A wait without keys would never end in a test: the close button then
    // ends it, as a player closing the window would.
    void pause_ms(int) override;
    int do_intro(std::string& account, std::string& new_name, char& gender, std::int16_t& race,
                 std::int16_t& cls, std::int32_t& appearance, int& server_index) override;
    void refresh_side_panel() override { ++side_panel_refreshes; }
    void redraw_list(int kind) override { lists_redrawn.push_back(kind); }
    void redraw_play_view() override { ++view_redraws; }
    void stop_repeats() override { ++repeats_stopped; }
    void hide_input_line() override { calls.push_back("hide input"); }
    void open_book(const std::string& text) override { books.push_back(text); }
    void clear_automap() override { calls.push_back("clear automap"); }
    void reveal_automap() override { calls.push_back("reveal automap"); }
    void view_map() override { calls.push_back("view map"); }
    void save_screenshot() override { calls.push_back("screenshot"); }
    void game_over_screen() override { calls.push_back("game over"); }
    void apply_gfx_mode() override { calls.push_back("apply mode"); }
    void request_gfx_mode() override { calls.push_back("request mode"); }

    bool printed_line(const std::string& text) const;
};
