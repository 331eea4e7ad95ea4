// The global objects of the game state.
#include "state/cmap.h"
#include "state/fov_list.h"
#include "state/ids.h"
#include "state/map_object_grid.h"
#include "state/player.h"
#include "state/session_globals.h"
#include "state/target.h"
#include "state/view_radius.h"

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
int view_radius = 10;

Player me;

MapObjectGrid g_mapobjs;
// An id of -1 marks that nothing is targeted at start.
ItemNode current_target = [] {
    ItemNode n;
    n.id = -1;
    return n;
}();
// These three are aliases of the node's own fields, not copies: writing curr_target_id changes
// current_target.id, and a change to the node shows through them.
int& curr_target_id = current_target.id;
int& curr_target_x = current_target.x;
int& curr_target_y = current_target.y;
bool target_locked = false;
int locked_target_id = -1;
