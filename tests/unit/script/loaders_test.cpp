// Every way a script loads code goes through the operator pass.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <lua.hpp>

#include "tests/support/temp_folder.h"
#include "script/lua_extension.h"

namespace {

// Checks that loadstring, load, loadfile, dofile and require all accept the integer operators once
// open_integer_operators has run. The test writes small scripts into a temporary folder, then has
// one interpreter load them by each route and compares results and error texts. Its state is
// shared by all the rows, so package.path is set once before them.
struct Interpreter {
    lua_State* L = luaL_newstate();
    Interpreter() {
        luaL_openlibs(L);
        open_integer_operators(L);
    }
    ~Interpreter() { lua_close(L); }

    // Runs `chunk` (itself without new tokens) and gives its result or the error.
    std::string run(const std::string& chunk) {
        // The plain C loader does not translate, so an operator that works must have been handled
        // by the Lua-side loader under test.
        if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            std::string m = std::string("error: ") + lua_tostring(L, -1);
            lua_pop(L, 1);
            return m;
        }
        // The text is copied before the pop, as Lua guarantees the pointer only while the value is
        // on the stack.
        const char* s = lua_tostring(L, -1);
        std::string v = s ? s : luaL_typename(L, -1);
        lua_pop(L, 1);
        return v;
    }
};

// The temporary stream closes at the end of the statement, so the text is on disk before a loader
// opens it.
void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

TEST(ScriptLoaders, EveryLoaderTranslates) {
    InTempFolder in_tmp;
    ASSERT_EQ(system("mkdir -p clientscripts/sub"), 0);
    write("clientscripts/bits.lua", "return { v = 6 | 1 }\n");
    write("clientscripts/sub/deep.lua", "return 1 << 4\n");
    write("file.lua", "#!/usr/bin/lua\nreturn 12 & 10, 3 ^^ 1\n");
    write("bad.lua", "\n\nreturn 1 |\n");
    Interpreter lua;
    lua.run("package.path = 'clientscripts/?.lua'");
    // The load row splits << between two pieces, so they must be joined before translation to give
    // 1 << 3 = 8. In file.lua, 12 & 10 is 8 and 3 ^^ 1 is 2.
    const struct {
        const char* chunk;
        const char* result;
    } cases[] = {
        {"return loadstring('return 5 \\\\ 2')()", "2"},
        {"return select(2, loadstring('return 1 |', 'mine'))",
         "[string \"mine\"]:1: unexpected symbol near '<eof>'"},
        {"local parts = {'return ', '1 <', '< 3'}; local i = 0\n"
         "return load(function() i = i + 1; return parts[i] end)()", "8"},
        {"return loadfile('file.lua')()", "8"},
        {"return select(2, dofile('file.lua'))", "2"},
        {"return select(2, loadfile('bad.lua'))", "bad.lua:4: unexpected symbol near '<eof>'"},
        {"return select(2, loadfile('missing.lua'))", "cannot open missing.lua"},
        {"return require('bits').v", "7"},
        {"return require('sub.deep')", "16"},
        {"return select(2, pcall(require, 'nothing'))",
         "module 'nothing' not found:\n\tno field package.preload['nothing']\n"
         "\tno file 'clientscripts/nothing.lua'"},
    };
    for (const auto& c : cases) {
        std::string r = lua.run(c.chunk);
        // The C module searchers add their own lines after ours.
        if (std::string(c.result).rfind("module", 0) == 0) r = r.substr(0, std::string(c.result).size());
        EXPECT_EQ(r, c.result) << c.chunk;
    }
}

}  // namespace
