#pragma once
// Chat, game texts and whispers from the server ("M", "O", "W"), and the
// chat log "msglog.txt". The handlers themselves are declared with the other
// message handlers (session/message_handlers.h).
#include <cstddef>
#include <string>

// The most whisper senders remembered for the reply key; a new sender past
// this many pushes out the one who whispered longest ago.
constexpr std::size_t MAX_WHISPER_SENDERS = 100;

// Writes the message's text (from its third character) to the chat log when
// the client setting "log_chat" is set. Only the bytes 32 to 127 are kept:
// colour bytes and other control bytes, and bytes from 128 up, are dropped,
// so one message is always one line of the log.
void log_chat_message(const std::string& message);

// Shows and logs one whisper; `text` is the whisper message from its third
// character: the sender's name, one separating character, the whisper.
// Returns the sender's name.
std::string receive_whisper(const std::string& text);
