// Message kinds whose handling is not written yet: they are accepted and
// change nothing. Each handler moves to the file of its subject when it is
// written.
#include "session/message_handlers.h"

void receive_sell_dialog(const std::string&) {}
void receive_craft_message(const std::string&) {}
void receive_talk_start(const std::string&) {}
void receive_take_dialog(const std::string&) {}
void receive_talk_end(const std::string&) {}
void receive_buy_dialog(const std::string&) {}
