#pragma once
// Puts a whole view-list entry in place through the list's own update.
#include "state/fov_list.h"

inline void add_view_entry(FovList& fov, const FovEntry& e) {
    fov.update(e.id, e.code, e.name, e.health, e.second, e.extra, e.x, e.y, e.map_level,
               e.flag ? 1 : 0, e.lvl, false);
}
