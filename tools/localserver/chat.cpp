/*
 * Builds the chat lines that go back to the client. The echo works on the filtered text, so when
 * the filter leaves nothing, nothing is echoed.
 */
#include "tools/localserver/chat.h"

#include "net/server_messages.h"

std::string said_text(const std::string& message) {
    if (message.size() < 3 || message.compare(0, 2, "T ") != 0) return std::string();
    std::string said;
    // The limit counts kept characters, not bytes read, so dropped bytes use up none of it.
    for (std::size_t i = 2; i < message.size() && said.size() < CHAT_LIMIT; ++i) {
        const unsigned char c = static_cast<unsigned char>(message[i]);
        if (c >= 32 && c < 127) said += static_cast<char>(c);
    }
    if (said.find_first_not_of(' ') == std::string::npos) return std::string();
    return said;
}

std::string chat_echo(const std::string& name, const std::string& message) {
    const std::string said = said_text(message);
    if (said.empty()) return std::string();
    return std::string(1, server_msg::CHAT) + "c" + name + ": " + said;
}

std::string game_message(const std::string& text) {
    return std::string(1, server_msg::CHAT) + "s" + text;
}
