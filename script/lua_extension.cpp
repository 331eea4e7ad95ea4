/*
 * Lets Lua scripts use integer operators by rewriting source text before it is compiled.
 * open_integer_operators must run after luaL_openlibs, because it overwrites loaders which that
 * call installs. The loaders gather a chunk's full text and pass it to load_translated, which
 * turns the operators into calls of global functions and compiles the result. When the chunk runs,
 * those calls arrive at the op_ functions, which reduce their operands to signed 32 bits or fall
 * back on a metamethod. Results and error messages travel on the Lua stack; the C++ side keeps no
 * state between calls.
 */
#include "script/lua_extension.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <iterator>

#include <lua.hpp>

#include "platform/fs.h"
#include "script/lua_operators.h"

std::int32_t to_int32(double value) {
    if (!std::isfinite(value)) return 0;
    // fmod keeps the sign and leaves a magnitude below 2^32, so the value fits 64 bits, and the
    // unsigned cast wraps it: 4294967295 becomes -1 and 3000000000 becomes -1294967296. In the
    // default rounding mode ties go to the even neighbour, so 2.5 gives 2.
    const double r = std::fmod(std::nearbyint(value), 4294967296.0);  // exact for doubles
    const std::int64_t wide = static_cast<std::int64_t>(r);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));
}

namespace {

// Calls the metamethod `event` of the first operand that has one, with both
// operands; raises the usual error when neither has one.
int call_metamethod(lua_State* L, const char* event, const char* what) {
    // luaL_getmetafield pushes nothing on a miss, so after a hit the function lies directly below
    // the two operands, as lua_call expects.
    for (int i = 1; i <= 2; ++i) {
        if (luaL_getmetafield(L, i, event)) {
            lua_pushvalue(L, 1);
            lua_pushvalue(L, 2);
            lua_call(L, 2, 1);
            return 1;
        }
    }
    // A first operand that is a number, or a string that reads as one, cannot be the cause, so the
    // second is named instead.
    const int bad = lua_isnumber(L, 1) ? 2 : 1;
    luaL_where(L, 1);
    lua_pushfstring(L, "attempt to perform %s on a %s value", what, luaL_typename(L, bad));
    lua_concat(L, 2);
    return lua_error(L);
}

// Both operands as 32-bit integers, or false when one is not a number.
bool operands(lua_State* L, std::int32_t& a, std::int32_t& b) {
    // Fills missing operands with nil and drops extras, so call_metamethod can rely on slots 1 and
    // 2. Numeric strings pass the test below: "10" | 1 gives 11.
    lua_settop(L, 2);
    if (!lua_isnumber(L, 1) || !lua_isnumber(L, 2)) return false;
    a = to_int32(lua_tonumber(L, 1));
    b = to_int32(lua_tonumber(L, 2));
    return true;
}

// Takes 64 bits because op_intdiv can yield 2147483648, one more than a signed 32-bit integer
// holds; a double represents it exactly.
int push_int(lua_State* L, std::int64_t v) {
    lua_pushnumber(L, static_cast<lua_Number>(v));
    return 1;
}

// The raising helpers report the line of the script that used the operator:
// level 1 of luaL_where is the script function calling these.
int op_or(lua_State* L) {
    std::int32_t a, b;
    if (!operands(L, a, b)) return call_metamethod(L, "__or", "bitwise operation");
    return push_int(L, a | b);
}
int op_and(lua_State* L) {
    std::int32_t a, b;
    if (!operands(L, a, b)) return call_metamethod(L, "__and", "bitwise operation");
    return push_int(L, a & b);
}
int op_xor(lua_State* L) {
    std::int32_t a, b;
    if (!operands(L, a, b)) return call_metamethod(L, "__xor", "bitwise operation");
    return push_int(L, a ^ b);
}
int op_shl(lua_State* L) {
    std::int32_t a, b;
    if (!operands(L, a, b)) return call_metamethod(L, "__shl", "bitwise operation");
    // Shifts as unsigned, since the sign bit may be set or shifted out. The count is taken modulo
    // 32: 33 shifts by 1, and 1 << 31 comes back as -2147483648.
    const std::uint32_t r = static_cast<std::uint32_t>(a) << (static_cast<std::uint32_t>(b) & 31u);
    return push_int(L, static_cast<std::int32_t>(r));
}
int op_shr(lua_State* L) {
    std::int32_t a, b;
    if (!operands(L, a, b)) return call_metamethod(L, "__shr", "bitwise operation");
    // The count wraps as in op_shl, so shifting by 32 leaves the value unchanged, and -8 >> 1
    // gives -4.
    const unsigned n = static_cast<std::uint32_t>(b) & 31u;
    // Keeps the sign: a negative number shifts in ones.
    const std::int64_t r = static_cast<std::int64_t>(a) >> n;
    return push_int(L, r);
}
int op_not(lua_State* L) {
    lua_settop(L, 1);
    if (!lua_isnumber(L, 1)) {
        lua_pushvalue(L, 1);  // the one operand twice, as Lua does for unary minus
        return call_metamethod(L, "__not", "bitwise operation");
    }
    return push_int(L, ~to_int32(lua_tonumber(L, 1)));
}
int op_intdiv(lua_State* L) {
    std::int32_t a, b;
    if (!operands(L, a, b)) return call_metamethod(L, "__intdiv", "integer division");
    // Tested after rounding, so a divisor of 0.4 also counts as zero. The C++ division below must
    // not see a zero.
    if (b == 0) return luaL_error(L, "attempt to perform integer division by zero");
    // In 64 bits, so that the smallest number divided by -1 stays exact.
    const std::int64_t x = a, y = b;
    // For -7 and 2 the division truncates to -3 with remainder -1; the signs differ, so the step
    // below makes it -4.
    std::int64_t q = x / y;
    if ((x % y != 0) && ((x < 0) != (y < 0))) --q;  // floor, not truncation
    return push_int(L, q);
}

// Copies by length, so zero bytes inside the string survive. lua_tolstring turns a number into a
// string in its stack slot, and gives null for other types, which becomes an empty string here.
std::string to_string(lua_State* L, int index) {
    std::size_t n = 0;
    const char* s = lua_tolstring(L, index, &n);
    return s ? std::string(s, n) : std::string();
}

// loadstring(s [, chunkname])
int lua_loadstring(lua_State* L) {
    luaL_checkstring(L, 1);
    const std::string code = to_string(L, 1);
    // Without a name the code itself names the chunk, which lua_chunk_id shortens to its first
    // line in messages.
    const std::string name = luaL_optstring(L, 2, code.c_str());
    if (load_translated(L, code, name) == 0) return 1;
    // The message is on top of the stack; nil goes beneath it, so the script receives nil,
    // message.
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// load(func [, chunkname]): the pieces are gathered first, then rewritten.
int lua_load_function(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const std::string name = luaL_optstring(L, 2, "=(load)");
    lua_settop(L, 2);
    std::string code;
    // The rewriting needs the full text, because a piece may end inside a token, such as the first
    // half of "<<". Nil or an empty string ends the input.
    for (;;) {
        lua_pushvalue(L, 1);
        lua_call(L, 0, 1);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            break;
        }
        if (!lua_isstring(L, -1)) {
            lua_pushnil(L);
            lua_pushliteral(L, "reader function must return a string");
            return 2;
        }
        const std::string piece = to_string(L, -1);
        lua_pop(L, 1);
        if (piece.empty()) break;
        code += piece;
    }
    if (load_translated(L, code, name) == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int load_file_or_stdin(lua_State* L, const char* path) {
    if (path) return load_translated_file(L, path);
    std::string code((std::istreambuf_iterator<char>(std::cin.rdbuf())),
                     std::istreambuf_iterator<char>());
    return load_translated(L, code, "=stdin");
}

// loadfile([filename])
int lua_loadfile(lua_State* L) {
    const char* path = luaL_optstring(L, 1, nullptr);
    if (load_file_or_stdin(L, path) == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// dofile([filename])
int lua_dofile(lua_State* L) {
    const char* path = luaL_optstring(L, 1, nullptr);
    // Counted before the chunk is pushed. lua_call replaces the chunk with its results, so
    // whatever lies above n is what dofile returns.
    const int n = lua_gettop(L);
    if (load_file_or_stdin(L, path) != 0) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - n;
}

// The searcher of Lua files for require, along package.path.
int lua_file_searcher(lua_State* L) {
    const std::string module = luaL_checkstring(L, 1);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "path");
    if (!lua_isstring(L, -1)) return luaL_error(L, "'package.path' must be a string");
    const std::string path = to_string(L, -1);
    lua_pop(L, 2);
    std::string name = module;
    for (char& c : name)
        if (c == '.') c = '/';
    std::string tried;
    std::size_t start = 0;
    // "<=" lets start reach path.size() once, which yields an empty template that is skipped, and
    // then the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find(';', start);
        if (end == std::string::npos) end = path.size();
        std::string candidate = path.substr(start, end - start);
        start = end + 1;
        if (candidate.empty()) continue;
        // Continues behind the inserted name, so a '?' within the name is not replaced again.
        // Module "a.b" with "./?.lua" gives "./a/b.lua".
        for (std::size_t q = candidate.find('?'); q != std::string::npos;
             q = candidate.find('?', q + name.size()))
            candidate.replace(q, 1, name);
        // Opening the file first separates a missing candidate, which moves the search on, from a
        // file that exists but does not compile, which raises an error at once.
        if (std::FILE* f = std::fopen(candidate.c_str(), "r")) {
            std::fclose(f);
            if (load_translated_file(L, candidate) != 0)
                return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s",
                                  module.c_str(), candidate.c_str(), lua_tostring(L, -1));
            return 1;
        }
        tried += "\n\tno file '" + candidate + "'";
    }
    // Returning a string instead of a function tells require to go on to the next searcher and to
    // add this text to its own error message.
    lua_pushstring(L, tried.c_str());
    return 1;
}

}  // namespace

int load_translated(lua_State* L, const std::string& code, const std::string& chunk_name) {
    const OperatorTranslation t = translate_operators(code, chunk_name);
    if (!t.ok) {
        // Leaves one message on the stack, as luaL_loadbuffer does on failure, so callers handle
        // both kinds of error alike.
        lua_pushstring(L, t.error.c_str());
        return LUA_ERRSYNTAX;
    }
    // Passes the length explicitly, since a precompiled chunk can contain zero bytes.
    return luaL_loadbuffer(L, t.code.data(), t.code.size(), chunk_name.c_str());
}

int load_translated_file(lua_State* L, const std::string& path) {
    std::string code;
    if (!platform::read_file(path, code, MAX_SCRIPT_FILE_BYTES)) {
        lua_pushfstring(L, "cannot open %s", path.c_str());
        return LUA_ERRFILE;
    }
    // The first line of an executable script ("#!...") is not Lua; its line
    // break stays so that the lines keep their numbers.
    if (!code.empty() && code[0] == '#') code.erase(0, code.find('\n') == std::string::npos
                                                           ? code.size()
                                                           : code.find('\n'));
    return load_translated(L, code, "@" + path);
}

void open_integer_operators(lua_State* L) {
    static const luaL_Reg ops[] = {{TESK_LUA_OR, op_or},   {TESK_LUA_AND, op_and},
                                   {TESK_LUA_XOR, op_xor}, {TESK_LUA_SHL, op_shl},
                                   {TESK_LUA_SHR, op_shr}, {TESK_LUA_NOT, op_not},
                                   {TESK_LUA_INTDIV, op_intdiv},
                                   {"loadstring", lua_loadstring},
                                   {"load", lua_load_function},
                                   {"loadfile", lua_loadfile},
                                   {"dofile", lua_dofile}};
    // Rewritten chunks look these functions up as globals, so they must be in place before such a
    // chunk runs.
    for (const luaL_Reg& r : ops) {
        lua_pushcfunction(L, r.func);
        lua_setglobal(L, r.name);
    }
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "loaders");
        if (lua_istable(L, -1)) {
            // In Lua 5.1 slot 2 of package.loaders holds the searcher for Lua files. Replacing
            // just that slot keeps package.preload, in slot 1, ahead of it.
            lua_pushcfunction(L, lua_file_searcher);
            lua_rawseti(L, -2, 2);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}
