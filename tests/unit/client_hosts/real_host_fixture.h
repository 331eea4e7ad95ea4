#pragma once
// The play fixture with the program's own hosts installed in place of the
// recording ones: the client host (which is the session's host too) and
// the play host, over Allegro without a screen. The tests look at what the
// hosts did to the model: the client object, the display, the messages.
#include <string>

#include "tests/support/play_fixture.h"

class GameSession;

class RealHostTest : public PlayTest {
public:
    void SetUp() override;
    void TearDown() override;

    // The text of the newest message-box line, its colour byte first.
    static std::string newest_line();
    // The newest line without its colour byte.
    static std::string newest_text();
    // Hands a key to the current mode as the main loop does and answers the
    // messages sent.
    std::vector<std::string> key(int scancode, char ascii);

private:
    GameSession* previous_session = nullptr;
};
