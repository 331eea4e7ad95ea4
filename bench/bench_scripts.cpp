// The client scripts' costs: the operator pass over a large script (run at
// start-up for every script file) and one call of the auxbox hook (ten
// times a second on the main thread).
#include <benchmark/benchmark.h>

#include <string>

#include <lua.hpp>

#include "script/lua_extension.h"
#include "script/lua_operators.h"
#include "script/script_host.h"

namespace {

// About 200 kB of script: functions full of the new operators between
// strings, comments and tables.
std::string large_script(bool with_operators) {
    std::string s;
    for (int i = 0; s.size() < 200000; ++i) {
        const std::string n = std::to_string(i);
        s += "-- helper " + n + ": keeps the flags of slot " + n + " | and & in a comment\n";
        s += "local function helper" + n + "(a, b)\n";
        s += "  local t = {name = \"slot " + n + " <<\", [" + n + "] = a}\n";
        if (with_operators)
            s += "  if a & 0xff != b then return (a | b) << 2 ^^ ~a >> 1 \\ 3 end\n";
        else
            s += "  if a % 255 ~= b then return (a + b) * 2 - -a / 1 % 3 end\n";
        s += "  return t[" + n + "] .. [[long | string]]\nend\n";
    }
    return s;
}

void BM_operator_pass(benchmark::State& state) {
    const std::string src = large_script(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(translate_operators(src, "@big.lua"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.size()));
}
BENCHMARK(BM_operator_pass)->Arg(1)->Arg(0)->ArgName("operators");

// Lua's own compiler over the same text, for scale.
void BM_lua_compile(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    const std::string src = large_script(false);
    for (auto _ : state) {
        luaL_loadbuffer(L, src.data(), src.size(), "@big.lua");
        lua_pop(L, 1);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.size()));
    lua_close(L);
}
BENCHMARK(BM_lua_compile);

// One call of a small auxbox hook that uses the operators.
void BM_auxbox_hook(benchmark::State& state) {
    create_script_state();
    luaL_openlibs(lua_state);
    open_integer_operators(lua_state);
    load_translated(lua_state,
                    "n = 0\nfunction auxbox() n = (n + 1) & 1023; local s = ''\n"
                    "for i = 1, 8 do s = s .. (n >> i & 1) end end\n",
                    "=bench");
    lua_pcall(lua_state, 0, 0, 0);
    for (auto _ : state) hook_auxbox();
    close_scripting();
}
BENCHMARK(BM_auxbox_hook);

}  // namespace

BENCHMARK_MAIN();
