#pragma once
// The dispatcher of server messages: one message per main-loop pass.
#include <string>

// Handles one server message. True only when the program must end (the
// game rules could not be reloaded after the data files were brought in
// step); false for every other message.
bool process_pkt(const std::string& message);

// Separator of the messages inside a group.
constexpr char GROUP_SEPARATOR = '\x05';

// Colour bytes of the message box used by the dispatcher's own lines.
constexpr char COLOUR_HELP = 9;
constexpr char COLOUR_LEVEL_GAIN = 18;
