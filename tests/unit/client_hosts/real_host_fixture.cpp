/*
 * Runs tests against the program's real client and play hosts instead of substitutes. SetUp
 * installs the hosts and resets the display, key() feeds one key press to the handler for the
 * current mode and returns what it sent, and TearDown restores the previous session.
 */
#include "real_host_fixture.h"

#include <allegro.h>

#include "tests/support/headless.h"
#include "client/client_host.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/play_host.h"
#include "display/display.h"
#include "session/game_session.h"
#include "session/session_host.h"

void RealHostTest::SetUp() {
    headless::start();
    PlayTest::SetUp();
    client_host = &default_client_host;
    session_host = &default_client_host;
    play_host = &default_play_host;
    // As in the program, the client object is the session's.
    previous_session = game_session;
    game_session = &gc;
    d.make_palette();
    // Keeps the number of lines and empties their text, so back() stays valid.
    d.messages.assign(d.messages.size(), MessageLine());
    d.automap_seen.assign(250 * 250, 0);
    d.world_map_shown = false;
    d.scroll_dx = d.scroll_dy = d.scroll_step = 0;
}

void RealHostTest::TearDown() {
    gc_interface_mode = NORMAL;
    game_session = previous_session;
    PlayTest::TearDown();
}

std::string RealHostTest::newest_line() { return d.messages.back().text; }

std::string RealHostTest::newest_text() {
    const std::string line = newest_line();
    // Drops the line's first character; the check is needed because substr(1) throws on an empty
    // string.
    return line.empty() ? line : line.substr(1);
}

std::vector<std::string> RealHostTest::key(int scancode, char ascii) {
    gc.key_scancode = scancode;
    gc.key_ascii = ascii;
    gc.key_code = scancode * 256 + static_cast<unsigned char>(ascii);
    if (gc_interface_mode == NORMAL) do_normal_mode(gc);
    else do_non_normal_mode(gc);
    return stack.take();
}
