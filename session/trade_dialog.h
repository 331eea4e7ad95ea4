#pragma once
// The open trade, craft, pile or conversation dialog that the server's
// messages start and the modes of the play input answer. The per-session
// fields are members of the session object (GameSession); these are the
// dialog's global items and the conversation's prompt.
#include "data/item.h"

// The money of the open trade: gold (base code 256) unless the server names
// another.
extern Item trade_currency;
// The item a craft offer makes and the number that came with it; the make
// requests send both back.
extern Item make_context_item;
extern int make_context_id;

// The prompt of the input line while a creature is talked to.
constexpr const char* NPC_TALK_PROMPT = "Your interest? ";
