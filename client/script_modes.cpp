/*
 * Registers the generated mode bindings with Lua, then passes the globals table to
 * guard_read_only.
 */
#include "client/script_modes.h"

#include <tolua++.h>

#include "script/script_interface.h"
#include "script_modes_bind.h"  // generated from script_modes.pkg

void open_mode_interface(lua_State* L) {
    tolua_script_modes_open(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    guard_read_only(L);
    lua_pop(L, 1);
}
