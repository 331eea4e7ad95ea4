#pragma once
// A fresh session for each test: a temporary game folder holding the
// fixture data and level files, the world and inventory emptied, the
// session flags cleared, and a host that records what the handlers ask of
// the screen and the sound.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/packed_text.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_folder.h"
#include "session/game_session.h"
#include "tests/peer/test_peer.h"

// Named apart from the program's own PlayHost, so that a test may link both.
class SessionRecordingHost : public RecordingHost {
public:
    std::vector<int> sounds;
    std::vector<int> music;
    int world_map_redraws = 0;
    int repeat_items_cleared = 0;
    int ambient_stops = 0;
    int scroll_resets = 0;
    int mount_sound_loads = 0;
    bool map_open = false;
    int ambient_x = -1, ambient_y = -1;
    bool make_cooldown_over = true;
    int make_repeat_stops = 0;
    std::vector<int> lists_opened;           // the statbox mode of each list opened
    std::vector<std::string> input_prompts;  // the prompt of each input line opened
    int history_browse_ends = 0;

    bool ambient_object_cell(int& x, int& y) override {
        x = ambient_x;
        y = ambient_y;
        return x >= 0;
    }
    bool world_map_open() override { return map_open; }
    void redraw_world_map() override { ++world_map_redraws; }
    void reset_view_scroll() override { ++scroll_resets; }
    void clear_repeat_item() override { ++repeat_items_cleared; }
    void play_sound(int event) override { sounds.push_back(event); }
    void play_music(int track) override { music.push_back(track); }
    void stop_ambient_sound() override { ++ambient_stops; }
    void load_mount_sounds() override { ++mount_sound_loads; }
    void stop_make_repeat() override { ++make_repeat_stops; }
    bool make_ready() override { return make_cooldown_over; }
    void open_list(int statbox_mode) override { lists_opened.push_back(statbox_mode); }
    void open_input_line(const std::string& prompt) override { input_prompts.push_back(prompt); }
    void end_history_browse() override { ++history_browse_ends; }
};

class SessionTest : public ::testing::Test {
protected:
    InTempFolder in_tmp;
    SessionRecordingHost host;
    GameSession session;
    GameSession* previous = nullptr;

    void SetUp() override;
    void TearDown() override;

    // The bytes of a file of the temporary game folder ("" when missing).
    static std::string file_text(const std::string& name);
    static void write_text(const std::string& name, const std::string& text);
    // Loads a fixture level as the current one with the player standing on it.
    static void enter_level(int level);
    // Handles every message that arrives within `ms` milliseconds, or until
    // `done` says the test has what it waits for.
    template <typename Done>
    void pump(Done done, int ms = 5000);
};

// A file for the scripted server to send; `crc` set announces a wrong CRC.
tesk_test::ServedFile served(const std::string& name, const std::string& contents,
                             std::optional<std::uint32_t> crc = std::nullopt);

// An item in the packed form of the view messages.
std::string pack_item(unsigned code);

#include "platform/clock.h"
#include "net/socket.h"
#include "session/process_pkt.h"

template <typename Done>
void SessionTest::pump(Done done, int ms) {
    const std::int64_t until = platform::monotonic_ms() + ms;
    while (!done() && platform::monotonic_ms() < until) {
        std::string message;
        const int rc = net.get_message(0, message);
        if (rc == 1) {
            process_pkt(message);
        } else if (rc < -1) {
            break;
        } else {
            timespec t{0, 1000000};
            nanosleep(&t, nullptr);
        }
    }
}
