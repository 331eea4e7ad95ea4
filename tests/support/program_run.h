#pragma once
// Running the real client program in a test: its game folder and its end.
#include <string>
#include <sys/types.h>

#include "tests/support/temp_folder.h"

// Fills `game` with the fixture game files, a copy of `program` as "tesk" and
// the generated pictures. False when any of it could not be made.
bool make_game_folder(const TempFolder& game, const std::string& program);

// Runs a shell command of the test's own (xdotool); true when it succeeded.
bool run(const std::string& command);

// The exit status of `pid`, waiting up to timeout_ms; -1 when it did not end
// by itself (it is then killed) or ended by a signal.
int wait_for_exit(pid_t pid, int timeout_ms);

namespace tesk_test {
class TestPeer;
}

// The server's side of a login of the existing character "Hero" that ends
// with the client in the level `level_line` announces ("K 0 ..."): the
// handshake, data files in step, an empty inventory and the level request.
// Further steps follow on the returned peer.
tesk_test::TestPeer& script_login_into_level(tesk_test::TestPeer& peer,
                                             const std::string& level_line);
