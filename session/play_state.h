#pragma once
// What the server's view, inventory and level messages keep for the rest of
// the client: the position the server confirmed, the move token and the
// level-synchronisation count, and the readiness flags of the main loop.
// The fourth flag, in_level, lives with the world model
// (state/session_globals.h); in_session is a member of the client object
// (GameSession::in_session).
#include <cstdint>

// The position the server last confirmed for the player; -1 until the first
// "R" or "m" of a session.
extern int server_x;
extern int server_y;
// The token of the step waiting for the server's echo (1..98), 0 none, and
// the clock stamp of when it was drawn (milliseconds).
extern int move_token;
extern std::int64_t move_token_time;
// Position messages that named another level; the timers forgive them
// slowly and ask the server for a reset when there are too many.
extern int level_sync_errors;
// A level file was asked for with "L": position messages of another level
// are not errors meanwhile.
extern bool map_request_pending;
// The data tables were reloaded after the data-file synchronisation ("Z").
extern bool data_loaded;
// The inventory transfer ("h") has completed.
extern bool inventory_synced;
// The bank contents have been transferred in this session.
extern bool bank_synced;
// The current level is played with cards instead of the hotbar.
extern bool card_level;

// Coordinates the server may send: a level is at most 250 cells a side.
constexpr int MAX_COORDINATE = 249;
inline bool valid_cell(int x, int y) {
    return x >= 0 && y >= 0 && x <= MAX_COORDINATE && y <= MAX_COORDINATE;
}
