// The global objects of the game state.
#include "state/cmap.h"
#include "state/fov_list.h"
#include "state/ids.h"

CMap cmap;
ids g_ids;
FovList g_fov;
