#pragma once
// Words the player can say in the local game to see what a real server
// shows only now and then: "cards" turns the level into a card-game level
// and back, "night" and "day" set the hour, "peer" lets the character peer
// (the far view) and stop again.
#include <string>
#include <vector>

#include "tools/localserver/world.h"

struct WordAnswer {
    bool known = false;               // the line was one of the words
    std::vector<std::string> replies; // what to send the client
    std::string log;                  // the line for the server's log
};

// The answer to a said line (the text after "T "); unknown lines change
// nothing.
WordAnswer answer_game_word(World& world, const std::string& said);

// The answer to the client's context action "$ x y level shift ctrl alt"
// (a right click on the map): what stands on the cell. Unknown for a
// message that does not read.
WordAnswer answer_context_action(const World& world, const std::string& message);

// The stats line "@" with the character peering or not: its only health
// state is peering, for an hour.
std::string peering_stats(bool peering);

// Health state number of peering, as the client counts its states.
constexpr int PEERING_STATE = 15;
