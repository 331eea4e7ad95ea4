#pragma once
// The chat line and the client commands driven without a window: typed keys
// handed to the client object, modifiers the test holds, a socket that
// records the messages sent, and a display stand-in that records the input
// line and the screen changes asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/chat_line.h"
#include "client/client_host.h"
#include "platform/tcp.h"
#include "tests/support/recording_stack.h"

class ChatKeys : public ClientHost {
public:
    bool shift = false, ctrl = false, alt = false;
    std::vector<std::string> printed;
    bool shift_held() override { return shift; }
    bool ctrl_held() override { return ctrl; }
    bool alt_held() override { return alt; }
    void print(const std::string& text) override { printed.push_back(text); }
};

class RecordingChatHost : public ChatHost {
public:
    bool input_shown = false;
    std::string prompt;
    std::vector<std::string> shown;  // "prompt+line|cursor" for every draw
    int scroll_resets = 0;
    std::vector<std::string> resolutions;  // "WxH" asked for
    int resolution_result = 0;
    int map_clears = 0;
    int tile_reloads = 0;

    void show_input_line(const std::string& p, const std::string& typed, int cursor) override {
        input_shown = true;
        prompt = p;
        shown.push_back(p + typed + "|" + std::to_string(cursor));
    }
    void hide_input_line() override { input_shown = false; }
    void scroll_messages_reset() override { ++scroll_resets; }
    int set_resolution(int w, int h) override;
    void clear_map_memory() override { ++map_clears; }
    void reload_tiles() override { ++tile_reloads; }
};

// In a key script: the Enter and ESC keys, and a key told by its scancode.
constexpr int ENTER = -1;
constexpr int ESC = -2;
constexpr int SC = 1000;

std::vector<int> type_text(const std::string& text);
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b);

class ChatTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The key of this pass.
    void press(int scancode, char ascii);
    // Hands each key of the script to the chat line's mode.
    void run_script(const std::vector<int>& script);
    // An empty line in `mode`, nothing printed or sent yet, no modifiers.
    void reset_line(int mode, bool clear_history = true);

    RecordingStack stack;
    ChatKeys keys;
    ClientHost* previous_client_host = nullptr;
    SessionHost* previous_session_host = nullptr;
    RecordingChatHost chat;
};
