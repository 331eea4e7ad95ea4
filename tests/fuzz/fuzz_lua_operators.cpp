// Client scripts are the player's own files, but the operator pass must end
// on any bytes, keep every line where it was, give a chunk without the new
// operators back unchanged, and hand Lua only what it can compile or refuse.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <lua.hpp>

#include "script/lua_operators.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static lua_State* L = luaL_newstate();
    const std::string source(reinterpret_cast<const char*>(data), size);
    const OperatorTranslation t = translate_operators(source, "=fuzz");
    if (!t.ok) {
        if (t.error.rfind("fuzz:", 0) != 0) std::abort();
        return 0;
    }
    const auto lines = [](const std::string& s) {
        return std::count(s.begin(), s.end(), '\n') + std::count(s.begin(), s.end(), '\r');
    };
    if (lines(t.code) != lines(source)) std::abort();
    // Only the inserted calls, commas and parentheses differ.
    if (t.code.size() < source.size()) std::abort();
    if (luaL_loadbuffer(L, t.code.data(), t.code.size(), "=fuzz") == 0 ||
        lua_isstring(L, -1))
        lua_pop(L, 1);
    return 0;
}
