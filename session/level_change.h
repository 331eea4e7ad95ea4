#pragma once
// The server places the character on a level ("K"): the level file is
// checked by CRC, asked for when it differs, received when the server sends
// it, and loaded; the map memory of the level is restored. The handler is
// declared in session/message_handlers.h.
#include <string>

// Results of change_level.
constexpr int LEVEL_DONE = 0;       // loaded, or nothing to do
constexpr int LEVEL_REQUESTED = 1;  // the level file was asked for ("L")
constexpr int LEVEL_FAILED = 2;     // transferring or loading failed

// One level-change message; see the results above.
int change_level(const std::string& message);
// The level file of a level number: "cmaps/lvl%03d.map".
std::string level_file_path(int level);
