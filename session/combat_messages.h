#pragma once
// The fights and visible effects the server reports: the outcome of the
// player's attacks ("A"), damage the player took ("D"), events at a cell
// ("E") and their end ("e"). The handlers are declared with the other
// message handlers (session/message_handlers.h); here are the statistics
// they keep and the event helpers the rest of the client posts through.
#include <cstdint>
#include <deque>

// Total damage the player dealt ("A") and took ("D") in this run; the client
// scripts read both.
extern int g_dpst;
extern int g_dtpst;

// The damage of the player's recent attacks and the milliseconds between
// them, at most RECENT_HIT_COUNT of each (the side panel's damage rate).
constexpr int RECENT_HIT_COUNT = 10;
extern std::deque<int> recent_hit_damage;
extern std::deque<int> recent_hit_gaps;
// Clock stamp (ms) of the previous "A"; -1 before the first one.
extern std::int64_t last_attack_time;

// Steps left before the player's figure springs back after an attack
// animation (the main loop's timers count it down).
extern int hit_shake_countdown;

// An event of `type` on the player's own cell.
void add_player_event(int type);
// A hit event at (x, y) of the kind `flags` names (8 flagged, 16 critical).
void add_cell_event(int x, int y, int flags, int value);
