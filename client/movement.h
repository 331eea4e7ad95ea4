#pragma once
// Movement, melee attacks and the mouse actions of play: the keys held down
// and the mouse buttons turned into steps, attacks, casts and target
// changes once per main-loop pass (GameClient::handle_play_input).

class GameClient;

// Keypad number 1..9 (5 none) of the direction keys held down now.
int held_direction();

// The keypad number of a key code's scancode (5 for a key that is no
// direction key).
int key_keypad_number(int key_code);

// Compass direction 1 (north) clockwise to 8 (north-west), 0 for none, of a
// keypad number 1..9 (5 and anything else none).
int keypad_to_compass(int keypad);

// The compass direction of `key` (a key code, or -1 to take `keypad`), with
// the player's confusion applied, and the cell next to the player that way
// (the player's own cell for 0).
int key_to_target_cell(int key, int& x, int& y, int keypad);

// The compass direction from the player's cell toward a cell (0 for the
// own cell), across the seam of a wrapping level too.
int direction_to(int x, int y);
// Faces the player toward a cell without telling the server.
void face_cell(int x, int y);

// Faces the player toward a cell and tells the server.
void turn_toward(int x, int y);

// A ship's facing after the pilot turns it left or right by two eighths:
// left below 1 comes round to west (7), right at 8 or more to north (1), so
// a ship on a diagonal comes back to a sailing facing.
int pilot_turned_facing(int facing, bool left);

// The key code that stands for a cell offset: the keypad digit of a unit
// offset, the space bar for (0, 0), 0 for anything farther.
int offset_key_code(int dx, int dy);

// The name of a compass direction ("None" for 0 and anything out of range).
const char* direction_name(int direction);

// Whether the player may act on the map this pass: not held, asleep or in
// the stocks.
bool player_free_to_act();

// Casts `chosen_spell` as a bound spell key does: at once when the cast
// cooldown allows (a spell that needs a direction opens its prompt), else
// queued when spell queueing is on.
void cast_chosen_spell(GameClient& client);

// Game-wide values of the play input.
extern bool target_key_latch;  // the Switch target key has acted and is still held
// Where the view shows an ambient creature; x -1 when none.
extern int ambient_cell_x;
extern int ambient_cell_y;
