#pragma once
// The client's side of the selection list: the key of the pass handed to
// the list with the modifiers held, the pointer's row kept with the mouse,
// and closing the list.
#include "data/item.h"

class GameClient;

// Keeps the display's pointer row with the mouse the host reports.
void update_list_pointer();

// Hands the key of this pass to the selection list in a statbox mode: the
// chosen item, or the plain codes -1 (cancel) and -2 (no choice yet).
Item list_key(GameClient& client, int mode, bool allow_switching);
// The item clicked on the list panel in this pass, else list_key's answer.
Item picked_or_key(GameClient& client, int mode, bool allow_switching);

// The statbox gives the list back to the stat pages; the list is emptied.
void close_selection_list(GameClient& client);

// The modes that choose from the list: VIEW_INV, VIEW_BANK, USE,
// FORCEUSEDIR, READY, DROPALL, ABILITY.
void do_list_mode(GameClient& client);
