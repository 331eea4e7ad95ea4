// Commands and mode handlers whose families are not written yet: each is
// accepted and does nothing. Each moves to the file of its family when
// that is written.
#include "client/play_commands.h"

void use_bound_item(GameClient&, int) {}
void use_at(GameClient&, const Item&, int, int) {}
void ready_item(GameClient&, const Item&) {}

void make_request(GameClient&, const Item&) {}

int cast_spell(GameClient&, const std::string&, int) { return 1; }
void cast_at_cell(GameClient&, const std::string&, int, int) {}
int shoot(GameClient&, int) { return 0; }

void do_inventory_list_mode(GameClient&) {}
void do_trade_mode(GameClient&) {}
void do_direction_mode(GameClient&) {}
void do_spell_word_mode(GameClient&) {}
