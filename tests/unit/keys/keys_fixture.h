#pragma once
// The command and function keys driven headless: the play fixture's keys,
// socket and clock, with hosts that also record the selection lists asked
// for, the input line, the view redraws and the screenshots.
#include <string>
#include <vector>

#include "tests/support/play_fixture.h"
#include "client/chat_line.h"

class CommandHost : public KeyHost {
public:
    int screenshots = 0;
    int view_redraws = 0;
    void save_screenshot() override { ++screenshots; }
    void redraw_play_view() override { ++view_redraws; }
};

// A selection list that holds `entries` for every builder and takes the
// opening when `accepts`.
class ListHost : public RecordingPlayHost {
public:
    int entries = 0;
    bool accepts = true;
    // What was asked: "item 0", "item 0 weight", "ready", "ability".
    std::vector<std::string> built;
    std::string title;
    int opened_mode = -1;
    int move_clears = 0;

    int build_item_list(int kind, bool by_weight) override {
        built.push_back("item " + std::to_string(kind) + (by_weight ? " weight" : ""));
        return entries;
    }
    int build_ready_list() override {
        built.push_back("ready");
        return entries;
    }
    int build_ability_list() override {
        built.push_back("ability");
        return entries;
    }
    void set_list_title(const std::string& t) override { title = t; }
    bool open_list(int mode) override {
        opened_mode = mode;
        return accepts;
    }
    void clear_list_moves() override { ++move_clears; }
};

class InputLineHost : public ChatHost {
public:
    std::string prompt;
    int shown = 0;
    void show_input_line(const std::string& p, const std::string&, int) override {
        prompt = p;
        ++shown;
    }
};

class KeysTest : public PlayTest {
public:
    void SetUp() override;
    void TearDown() override;

    // Sets the modifiers held, then hands the key to the command keys
    // alone, or to the function keys alone; answers the messages sent.
    std::vector<std::string> command(int scancode, bool shift = false, bool ctrl = false,
                                     bool alt = false);
    std::vector<std::string> function(int scancode, bool shift = false, bool ctrl = false,
                                      bool alt = false);
    void hold(bool shift, bool ctrl, bool alt);

    CommandHost host;
    ListHost lists;
    InputLineHost input;
};
