#pragma once
// The play fixture with the player's equipment, perks, binds and the
// dungeon master flag cleared, which the player's reset leaves alone.
#include <string>
#include <vector>

#include "client/chat_line.h"
#include "tests/support/play_fixture.h"

class ItemsTest : public PlayTest {
public:
    void SetUp() override;
    void TearDown() override;
};

// The input line's showings and hidings.
class LineHost : public ChatHost {
public:
    std::vector<std::string> shown;  // prompt + typed text of every showing
    int hidden = 0;
    void show_input_line(const std::string& p, const std::string& typed, int) override {
        shown.push_back(p + typed);
    }
    void hide_input_line() override { ++hidden; }
};

class PanelHost : public KeyHost {
public:
    void playerstats(int) override {}
    void hide_mouse() override {}
};

// The modes that answer the selection list, driven through the real list:
// the hosts record what is printed and the input line, and the list starts
// without a highlight, a search, a pointer row or a clicked item.
class ListModeTest : public ItemsTest {
public:
    void SetUp() override;
    void TearDown() override;
    // Hands the list a key in a statbox mode (the opening key '!' opens it).
    void press(int scancode, char ascii, int statbox_mode);
    // One key for the current mode, as the main loop hands it over, SHIFT
    // held or not; answers the messages sent.
    std::vector<std::string> key(int scancode, char ascii = 0, bool shift = false);

    PanelHost panel;
    LineHost line;
};
