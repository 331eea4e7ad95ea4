/*
 * Keeps one Lua interpreter in lua_state and runs script files and hook calls in it as protected
 * calls with an instruction budget. create_script_state must succeed before init_scripting, which
 * opens the libraries and then loads the files; while lua_state is null, loading and the hooks do
 * nothing. A hook call takes three steps in this order: get_script_function pushes the function,
 * the arguments follow, and run_script calls it. last_script_function carries the name from the
 * first step to the error line of the last.
 */
#include "script/script_host.h"

#include <cstdio>
#include <vector>

#include <lua.hpp>

#include "core/log.h"
#include "core/trace.h"
#include "platform/fs.h"
#include "script/lua_extension.h"
#include "script/script_interface.h"

namespace {

const char* const script_too_long = "script stopped: it ran too long";

// Raised from the count hook, where level 0 is the script function running.
void instruction_limit_reached(lua_State* L, lua_Debug*) {
    // luaL_where pushes the position text, such as "file.lua:12: ", and the concat puts the
    // message behind it; lua_error then unwinds to the lua_pcall in limited_pcall, which returns a
    // failure status.
    luaL_where(L, 0);
    lua_pushstring(L, script_too_long);
    lua_concat(L, 2);
    lua_error(L);
}

// Every protected call of a script runs with a fresh instruction budget.
int limited_pcall(lua_State* L, int arg_count, int result_count) {
    lua_sethook(L, instruction_limit_reached, LUA_MASKCOUNT, SCRIPT_INSTRUCTION_LIMIT);
    const int status = lua_pcall(L, arg_count, result_count, 0);
    lua_sethook(L, nullptr, 0, 0);
    return status;
}

std::string message_at_top(lua_State* L) {
    const char* m = lua_tostring(L, -1);
    return m ? m : "(error object is not a string)";
}

}  // namespace

bool create_script_state() {
    if (lua_state) return true;
    lua_state = luaL_newstate();
    return lua_state != nullptr;
}

int init_scripting(void (*open_client_part)(lua_State*)) {
    lua_State* L = lua_state;
    if (!L) return 0;
    lua_register(L, "_ALERT", lua_alert);
    luaL_openlibs(L);
    open_integer_operators(L);
    open_script_interface(L);
    if (open_client_part) open_client_part(L);
    // require reads package.path; the global LUA_PATH is kept for scripts
    // that look at it.
    const std::string path = script_base_folder + "clientscripts/?.lua";
    lua_pushstring(L, path.c_str());
    lua_setglobal(L, "LUA_PATH");
    // The package table exists only once luaL_openlibs has run; lua_setfield takes the path string
    // off the stack and the pop removes the table.
    lua_getglobal(L, "package");
    lua_pushstring(L, path.c_str());
    lua_setfield(L, -2, "path");
    lua_pop(L, 1);
    return load_client_scripts();
}

int load_client_scripts() {
    lua_State* L = lua_state;
    if (!L) return 0;
    std::vector<std::string> names;
    platform::list_folder(script_base_folder + "clientscripts", names);
    int failed = 0;
    for (const std::string& name : names) {
        if (name.find(".lua") == std::string::npos) continue;
        const std::string path = script_base_folder + "clientscripts/" + name;
        int status = load_translated_file(L, path);
        if (status != 0) {
            // A file that fails to load is reported with status 1 whatever the loader returned;
            // one that fails while running keeps lua_pcall's own code, such as 2 for a runtime
            // error.
            status = 1;
        } else {
            last_script_function = name;
            status = limited_pcall(L, 0, 0);
        }
        if (status != 0) {
            report_script_status(status, L);
            ++failed;
        }
    }
    return failed;
}

void close_scripting() {
    if (!lua_state) return;
    lua_close(lua_state);
    lua_state = nullptr;
}

void get_script_function(lua_State* L, const char* name) {
    last_script_function = name;
    lua_getglobal(L, name);
}

bool run_script(int arg_count, int result_count, bool ignore_missing) {
    TraceScope trace("run_script");
    lua_State* L = lua_state;
    if (limited_pcall(L, arg_count, result_count) == 0) return false;
    // Calling nil from C gives a message without a position, so the comparison below matches a
    // missing hook; an error Lua raises inside a running script function has "file:line:" in front
    // and is still logged.
    const std::string message = message_at_top(L);
    if (!(ignore_missing && message == "attempt to call a nil value"))
        writelog("lua script crashed [%s][func=%s]", message.c_str(),
                 last_script_function.c_str());
    lua_pop(L, 1);
    return true;
}

void hook_auxbox() {
    if (!lua_state) return;
    get_script_function(lua_state, "auxbox");
    run_script(0, 0, true);
}

void hook_auxbox_keypressed(int key, int ascii, int scancode) {
    if (!lua_state) return;
    get_script_function(lua_state, "auxbox_keypressed");
    // lua_pcall finds the function below its arguments, so the 3 given to run_script must equal
    // the number of values pushed here.
    lua_pushnumber(lua_state, key);
    lua_pushnumber(lua_state, ascii);
    lua_pushnumber(lua_state, scancode);
    run_script(3, 0, true);
}

void hook_auxbox_server_message(const std::string& type, const std::string& channel,
                                const std::string& text) {
    if (!lua_state) return;
    get_script_function(lua_state, "auxbox_server_message");
    lua_pushlstring(lua_state, type.data(), type.size());
    lua_pushlstring(lua_state, channel.data(), channel.size());
    lua_pushlstring(lua_state, text.data(), text.size());
    run_script(3, 0, true);
}

int lua_alert(lua_State* L) {
    const std::string message = message_at_top(L);
    lua_pop(L, 1);
    writelog("lua error: %s", message.c_str());
    return 0;
}

void report_script_status(int status, lua_State* L) {
    if (status == 0 || lua_isnil(L, -1)) return;
    std::fprintf(stderr, "status=%d, %s\n", status, message_at_top(L).c_str());
    std::fflush(stderr);
    lua_pop(L, 1);
}
