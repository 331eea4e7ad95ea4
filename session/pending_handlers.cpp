// Message kinds whose handling is not written yet: they are accepted and
// change nothing. Each handler moves to the file of its subject when it is
// written.
#include "session/message_handlers.h"

int receive_attack_result(const std::string&) { return 0; }
int make_and_display_dmg_msg(const std::string&) { return 0; }
void receive_event(const std::string&) {}
void receive_event_removal(const std::string&) {}

int process_fov_data(const std::string&) { return 0; }
void refresh_packet(const std::string&) {}
void receive_move_correction(const std::string&) {}
void update_sent_pos(const std::string&) {}
void receive_creature_update(const std::string&) {}
void receive_object_removal(const std::string&) {}
void receive_tile_change(const std::string&) {}
void receive_object_info(const std::string&) {}

void receive_item(const std::string&) {}
void receive_item_removal(const std::string&) {}
void receive_item_change(const std::string&) {}
int receive_identify(const std::string& message) { return static_cast<int>(message.size()); }
void receive_selection_list(const std::string&) {}
void receive_recipe(const std::string&) {}
void receive_skill(const std::string&) {}
void receive_spell(const std::string&) {}
void receive_inventory_sync(const std::string&) {}

void receive_data_file(const std::string&) {}
bool receive_data_in_step(const std::string&) { return false; }
void receive_level_change(const std::string&) {}

void receive_chat_message(const std::string&) {}
void receive_whisper_message(const std::string&) {}

void receive_sell_dialog(const std::string&) {}
void receive_craft_message(const std::string&) {}
void receive_talk_start(const std::string&) {}
void receive_take_dialog(const std::string&) {}
void receive_talk_end(const std::string&) {}
void receive_buy_dialog(const std::string&) {}
