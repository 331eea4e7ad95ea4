#pragma once
// The client as client scripts see it: one registration of the classes,
// global objects, functions and constants into an interpreter's globals.
struct lua_State;

// Registers the whole interface. Read-only variables and fields raise an
// error when a script assigns to them, and the global objects accept only a
// value of their own class (which leaves them as they are).
void open_script_interface(lua_State* L);

// Makes every variable of a tolua++ module table or class metatable at the
// top of the stack that has a getter and no setter raise on assignment.
void guard_read_only(lua_State* L);
