#pragma once
// Commands that the normal-mode keys and the play input start, and the key
// handlers of the interface modes other than NORMAL. Each is defined with
// its command family.
#include <string>

#include "data/item.h"

class GameClient;

// ---- item use and equipment ----
// Uses the item bound to the key slot of `key_code`.
void use_bound_item(GameClient& client, int key_code);
// Uses an item at a cell, or at the player's own cell.
void use_at(GameClient& client, const Item& item, int x, int y);
void use_here(GameClient& client, const Item& item);
// Readies an item, or takes it off when it is worn; the caller sends the
// equipment afterwards.
void ready_item(GameClient& client, const Item& item);
// Sends the whole equipment to the server.
void send_arms_sync();
// Binds the item to the key slot of `key_code` (with ALT, or F1 to F8), or
// unbinds the slot when it already holds that item.
void bind_item_to_key(GameClient& client, int key_code, const Item& item);

// ---- requests ----
// Asks the server to make an item (it becomes `repeat_item`), echoing the
// number and item of the server's make offer.
void make_request(GameClient& client, const Item& item);
// Drops `count` of an item at a cell: sent at once when `buffer` is "x",
// else appended to it (':' between drops) for the caller to send. True when
// refused: nothing carried, or only worn copies.
bool request_drop(const Item& item, int count, int quantity, int x, int y, std::string& buffer);
// Asks how many of a stack to drop: mode DROPALL2 with the input line.
void ask_drop_count(GameClient& client, int quantity);
// Cycles the drop mark of an item of the drop list: a stack goes unmarked,
// one, all; a single item unmarked, one.
void toggle_drop_mark(GameClient& client, const Item& item);
// Sends the offer list of a trade, then its end, and empties the list.
void end_trade(int partner_id, int balance, bool bank);
// What lies at a cell to get: 0 nothing, 1 an object, 2 a fixed object of
// the level.
int get_item(int x, int y);
// Gets everything (`all`) or one item from a cell.
void request_item(int x, int y, bool all);
// Looks at (kind 0) or activates (kind 2) a cell.
void look_or_activate(int x, int y, int kind);
// Talks to the creature at a cell: false when asked, true when nobody is
// there to talk to.
bool talk(GameClient& client, int x, int y);

// ---- combat and spells ----
// Casts a spell by its text: 0 sent, -1 a direction is needed, otherwise
// the reason it was not cast.
int cast_spell(GameClient& client, const std::string& spell, int ask);
// Casts a spell at a cell: a spell that needs a direction goes to the cell
// and the object there.
void cast_at_cell(GameClient& client, const std::string& spell, int x, int y);
// Casts the spell waiting for its direction at a cell and the object there
// (-1 none): 0 sent, 1 when no spell waits.
int cast_at_target(GameClient& client, int x, int y, int id);
// Shoots the wielded ranged weapon at the current target: 1 when a shot
// was sent.
int shoot(GameClient& client, int swap);
// The shot's sound and, with `launch`, its missile from the player to the
// target.
void shot_effects(GameClient& client, bool launch);
// Binds a spell to a key slot (-1 empties the slot) and tells the server;
// the slot loses its item, and every other slot holding the spell is
// emptied and reported.
void bind_spell_to_slot(int slot, int spell);
// The spell waiting for its direction or target; below 0 when none. A cast
// never clears it, so a later cast at a target repeats it.
extern int pending_spell;
// The last cast passed its failure roll.
extern bool last_cast_ok;

// ---- key families of the normal mode ----
// F9 to F11 with their repeat modes, the spell-word binding keys, the
// message box's scroll keys and the screenshot key.
void do_function_keys(GameClient& client);
void do_chat_keys(GameClient& client);
// The keys bound to the command actions.
void do_command_keys(GameClient& client);

// ---- key handlers of the other modes, one per family ----
// USEDIR, DROP2, DROPALL2, DROPALL3: the direction of a use or a drop and
// the count of a drop.
void do_inventory_list_mode(GameClient& client);
// BUY, SELL, MAKE, MAKE_CHOOSE_MAT, GETLIST.
void do_trade_mode(GameClient& client);
// TALK, GET, LOOK, ACTIVATE, CASTDIR, SEARCH, LEVEL_UP, OPEN, EXIT_MOUNT,
// FIRE, GETONE.
void do_direction_mode(GameClient& client);
// CHAT, NPCTALK.
void do_text_line_mode(GameClient& client);
// BIND_KEY, CAST.
void do_spell_word_mode(GameClient& client);
// HELP, KEYS, BOOK, VORQMENU to BOXCOLOURS, MAP, BIND_HOTBAR.
void do_menu_mode(GameClient& client);
