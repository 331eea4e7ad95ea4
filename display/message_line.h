#pragma once
#include <string>

// One line of the message history.
struct MessageLine {
    std::string text;  // its bytes, control bytes included; starts with a colour byte
    int count = 0;     // arrivals in a row: 1 for a new line, 0 for an empty slot
};

constexpr int MESSAGE_HISTORY = 100;
