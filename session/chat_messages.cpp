/*
 * Turns server texts into printed lines, chat log lines, a script hook call and the list behind
 * the reply key. A message's first two characters select what happens and the text starts at the
 * third. Whispers go through receive_whisper, whose returned sender is then filed in game_session
 * with the newest name last.
 */
#include "session/chat_messages.h"

#include <algorithm>
#include <vector>

#include "core/log.h"
#include "core/options.h"
#include "session/game_session.h"
#include "session/message_handlers.h"
#include "session/session_globals.h"
#include "session/session_host.h"

namespace {

std::string text_of(const std::string& message) {
    return message.size() > 2 ? message.substr(2) : std::string();
}

std::string char_text(const std::string& message, std::size_t at) {
    return message.size() > at ? std::string(1, message[at]) : std::string();
}

}  // namespace

void log_chat_message(const std::string& message) {
    if (!options.get(OPT_CHAT_LOG)) return;
    std::string line;
    const std::string text = text_of(message);
    line.reserve(text.size());
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 32 && u <= 127) line.push_back(c);
    }
    // The line goes through "%s" so that a percent sign typed in chat is not read as a format.
    writechat("%s", line.c_str());
}

std::string receive_whisper(const std::string& text) {
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) start = text.size();
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    // For "Bob hi", start is 0 and end is 3: the sender is "Bob" and the whisper begins at 4.
    const std::string sender = text.substr(start, end - start);
    // The name is followed by one separating character; no character left
    // means an empty whisper.
    const std::string whisper = end + 1 < text.size() ? text.substr(end + 1) : std::string();

    const std::string line = sender + " (whisper): " + whisper;
    session_host->print(line);
    // log_chat_message drops two leading characters, so "xx" fills their place and the line is
    // logged whole.
    log_chat_message("xx" + line);
    return sender;
}

void receive_chat_message(const std::string& message) {
    if (message.empty()) return;
    if (message[0] == 'O' && !combat_messages_shown) return;
    const std::string text = text_of(message);
    session_host->print(text);
    if (message.size() > 1 && message[1] == 'c') log_chat_message(message);
    session_host->auxbox_server_message(char_text(message, 0), char_text(message, 1), text);
}

void receive_whisper_message(const std::string& message) {
    // A '1' in second place means log only: nothing is printed and the reply list stays as it is.
    if (message.size() > 1 && message[1] == '1') {
        log_chat_message(message);
        return;
    }
    const std::string sender = receive_whisper(text_of(message));
    // A whisper without a name cannot be answered: it is shown, and the
    // reply key keeps addressing the last real sender.
    if (sender.empty()) return;
    GameSession& session = *game_session;
    session.last_whisper_sender = sender;
    std::vector<std::string>& senders = session.whisper_senders;
    // Removing an earlier entry first keeps each name in the list once and lets the push make it
    // the newest.
    senders.erase(std::remove(senders.begin(), senders.end(), sender), senders.end());
    senders.push_back(sender);
    if (senders.size() > MAX_WHISPER_SENDERS)
        senders.erase(senders.begin(),
                      senders.begin() + static_cast<std::ptrdiff_t>(senders.size() - MAX_WHISPER_SENDERS));
    session.whisper_index = static_cast<int>(senders.size()) - 1;
}
