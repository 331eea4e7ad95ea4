#pragma once
// Handlers of the server messages the dispatcher hands on, one per kind.
// Each takes the whole message as it arrived.
#include <string>

// Combat, effects and events.
int receive_attack_result(const std::string& message);     // "A"
int make_and_display_dmg_msg(const std::string& message);  // "D"
void receive_event(const std::string& message);            // "E"
void receive_event_removal(const std::string& message);    // "e"

// The view and positions.
int process_fov_data(const std::string& message);          // "F", "G"
void refresh_packet(const std::string& message);           // "R"
void receive_move_correction(const std::string& message);  // "m"
void update_sent_pos(const std::string& message);          // "o"
void receive_creature_update(const std::string& message);  // "p"
void receive_object_removal(const std::string& message);   // "j"
void receive_tile_change(const std::string& message);      // "N"
void receive_object_info(const std::string& message);      // "i"

// Inventory, lists and skills.
void receive_item(const std::string& message);            // "I"
void receive_item_removal(const std::string& message);    // "J"
void receive_item_change(const std::string& message);     // "k"
int receive_identify(const std::string& message);         // "l"
void receive_selection_list(const std::string& message);  // "u"
void receive_recipe(const std::string& message);          // "c"
void receive_skill(const std::string& message);           // "S"
void receive_spell(const std::string& message);           // "s"
void receive_inventory_sync(const std::string& message);  // "h"

// Level change and the data-file synchronisation.
void receive_data_file(const std::string& message);     // "Y"
// True when the game rules file could not be reloaded (the program ends).
bool receive_data_in_step(const std::string& message);  // "Z"
void receive_level_change(const std::string& message);  // "K"

// Chat.
void receive_chat_message(const std::string& message);     // "M", "O"
void receive_whisper_message(const std::string& message);  // "W"

// Trade, craft and conversation dialogs.
void receive_sell_dialog(const std::string& message);     // "B"
void receive_craft_message(const std::string& message);   // "C"
void receive_talk_start(const std::string& message);      // "T"
void receive_take_dialog(const std::string& message);     // "U"
void receive_talk_end(const std::string& message);        // "V"
void receive_buy_dialog(const std::string& message);      // "b"
