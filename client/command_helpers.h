#pragma once
// Small checks and steps that the key families of play share.

class GameClient;
struct Cooldown;

namespace command {

// Whether the player has the health state.
bool active(int state);
// In werewolf form or polymorphed.
bool transformed();
// Starts the cooldown again from now.
void restart(Cooldown& c);
// Switches the three repeat modes off.
void repeats_off(GameClient& c);
// The key of this pass is ESC (its scancode or its character).
bool is_escape(const GameClient& c);

}  // namespace command
