#pragma once
// The integer operators inside an interpreter: the seven functions the
// rewritten chunks call, and every way a script loads code (loadstring, load,
// loadfile, dofile, require) passing through the rewriting first.
#include <cstddef>
#include <cstdint>
#include <string>

struct lua_State;

// Registers the operator functions and replaces the loaders of the base and
// package libraries; call after luaL_openlibs.
void open_integer_operators(lua_State* L);

// Compiles a chunk after rewriting its operators; pushes the function (0) or
// the message (LUA_ERRSYNTAX, LUA_ERRMEM), like luaL_loadbuffer.
int load_translated(lua_State* L, const std::string& code, const std::string& chunk_name);
// The largest script file read (a folder, a device or anything larger is
// refused as unreadable).
constexpr std::size_t MAX_SCRIPT_FILE_BYTES = 16u << 20;

// Compiles a file the same way, like luaL_loadfile (LUA_ERRFILE when it
// cannot be read); the chunk is named "@" + path.
int load_translated_file(lua_State* L, const std::string& path);

// A number as the operators take it: rounded to the nearest integer and
// wrapped into signed 32 bits (NaN and the infinities give 0).
std::int32_t to_int32(double value);
