// The global objects of the game state.
#include "state/cmap.h"
#include "state/fov_list.h"
#include "state/ids.h"
#include "state/player.h"
#include "state/session_globals.h"

CMap cmap;
ids g_ids;
FovList g_fov;

bool PLAYER_LEVELS = false;
float STAT_VALUE = 1.0f;
bool requirements_off = false;
bool server_pvp = false;
int pvp_level = 0;
int turn_delay = 0;
bool in_level = false;

Player me;
