#pragma once
// The part of the script interface that lives with the client's control:
// `gc_interface_mode` (read-only) and the interface mode constants.
struct lua_State;

void open_mode_interface(lua_State* L);
