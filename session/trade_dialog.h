#pragma once
// The open trade, craft or pile dialog that the server's list messages
// start and the trade modes of the play input answer. The per-session
// fields are members of the session object (GameSession); these are the
// dialog's global items.
#include "data/item.h"

// The money of the open trade: gold (base code 256) unless the server names
// another.
extern Item trade_currency;
// The item a craft offer makes and the number that came with it; the make
// requests send both back.
extern Item make_context_item;
extern int make_context_id;
