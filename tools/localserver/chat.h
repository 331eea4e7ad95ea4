#pragma once
// Chat: the local game has no one else to talk to, so every line the
// player says comes back as a chat message, the way the others would see it.
#include <string>

// The longest chat text echoed; the client's own line holds 200 characters.
constexpr std::size_t CHAT_LIMIT = 200;

// The echo of the client's chat message "T <line>": "Mc<name>: <line>",
// with control bytes dropped; "" for anything else (a talk line to a
// creature, "T" alone, a line of blanks).
std::string chat_echo(const std::string& name, const std::string& message);
// The said line of that message as the echo carries it; "" when it has none.
std::string said_text(const std::string& message);

// A line of the game itself, "Ms<text>".
std::string game_message(const std::string& text);
