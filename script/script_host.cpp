#include "script/script_host.h"

#include <lua.hpp>

bool create_script_state() {
    if (lua_state) return true;
    lua_state = luaL_newstate();
    return lua_state != nullptr;
}

int init_scripting() {
    if (!lua_state) return 0;
    luaL_openlibs(lua_state);
    return load_client_scripts();
}

// No script interface is registered yet, so no script file is run.
int load_client_scripts() { return 0; }

void close_scripting() {
    if (!lua_state) return;
    lua_close(lua_state);
    lua_state = nullptr;
}

void hook_auxbox() {}
void hook_auxbox_keypressed(int, int, int) {}
void hook_auxbox_server_message(const std::string&, const std::string&, const std::string&) {}
