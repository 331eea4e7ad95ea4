#pragma once

// Session-wide values the character's numbers depend on. The login reply and
// the level change fill them in; until then they hold these neutral defaults:
//   PLAYER_LEVELS    false  the server uses player levels and requirements
//   STAT_VALUE       1.0    the factor that scales every stat
//   requirements_off false  the server switched item requirements off
//   server_pvp       false  the server lets players fight from pvp_level on
//   pvp_level        0
//   turn_delay       0      the move delay of turn-based games, in ms
//   in_level         false  a level is loaded

extern bool PLAYER_LEVELS;
extern float STAT_VALUE;
extern bool requirements_off;
extern bool server_pvp;
extern int pvp_level;
extern int turn_delay;
extern bool in_level;
