#pragma once
// The inventory and the bank as the server sends them ("h" transfers, "I",
// "J", "k", "l"), the working lists ("u", "c") and skills and spells ("S",
// "s"). The per-message handlers are declared in session/message_handlers.h.
#include <string>

#include "session/message_fields.h"

class ItemList;

// Messages one inventory transfer may take at most; a server that keeps
// sending chunks past it has the transfer end as failed.
constexpr int MAX_INVENTORY_CHUNKS = 10000;
// Entries the working list takes from "u" messages, which add to it without
// emptying it first; past it the rest is dropped with a line in the log.
constexpr int MAX_SELECTION_ENTRIES = 5000;
// Colour bytes of the message box.
constexpr char COLOUR_WHITE = 16;
constexpr char COLOUR_SKILL = 18;

// Runs the transfer of the inventory (group 0) or the bank (any other
// group): 0 done, 1 a receive failed.
int sync_inventory(int group);

// Adds the entries of one inflated transfer chunk ("<item>@<hex count>"
// separated by ':') to `list`; broken entries are skipped. Returns the
// entries added.
int add_inventory_chunk(const std::string& chunk, ItemList& list);
