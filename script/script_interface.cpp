#include "script/script_interface.h"

#include <tolua++.h>

#include "script_interface_bind.h"  // generated from script_interface.pkg

namespace {

// The setter of a read-only name (its name is upvalue 1).
// Called by the binding's __newindex: level 2 is the script's assignment.
int refuse_assignment(lua_State* L) {
    luaL_where(L, 2);
    lua_pushfstring(L, "'%s' is read-only", lua_tostring(L, lua_upvalueindex(1)));
    lua_concat(L, 2);
    return lua_error(L);
}

// The setter of a global object (upvalue 1 its class name): a value of
// another type is refused with the binding layer's message; the object
// itself, the only value of its class a script can hold, changes nothing.
int assign_global_object(lua_State* L) {
    const char* type = lua_tostring(L, lua_upvalueindex(1));
    tolua_Error err;
    if (!tolua_isusertype(L, 2, type, 0, &err))
        tolua_error(L, "#vinvalid type in variable assignment.", &err);
    return 0;
}

// The ".get" or ".set" table of the module table or class metatable at `index`,
// created when missing (left on the stack).
void variable_table(lua_State* L, int index, const char* which) {
    lua_pushstring(L, which);
    lua_rawget(L, index);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushstring(L, which);
    lua_pushvalue(L, -2);
    lua_rawset(L, index);
}

}  // namespace

void guard_read_only(lua_State* L) {
    const int t = lua_gettop(L);
    lua_pushstring(L, ".get");
    lua_rawget(L, t);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    variable_table(L, t, ".set");
    const int get = t + 1, set = t + 2;
    lua_pushnil(L);
    while (lua_next(L, get)) {
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_rawget(L, set);
        const bool has_setter = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (!has_setter && lua_type(L, -1) == LUA_TSTRING) {
            lua_pushvalue(L, -1);
            lua_pushvalue(L, -1);
            lua_pushcclosure(L, refuse_assignment, 1);
            lua_rawset(L, set);
        }
    }
    lua_settop(L, t);
}

void open_script_interface(lua_State* L) {
    tolua_script_interface_open(L);

    static const char* const objects[][2] = {
        {"wl", "ItemData"}, {"spells", "Spells"}, {"sc", "SkillsClasses"},
        {"tiledata", "Tiles"}, {"d", "Display"}, {"me", "Player"},
        {"cmap", "CMap"}, {"items", "ItemList"}, {"options", "Options"}};
    // The variables of the global module sit in ".get" and ".set" of the
    // globals table itself.
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    const int globals = lua_gettop(L);
    variable_table(L, globals, ".set");
    for (const auto& o : objects) {
        lua_pushstring(L, o[0]);
        lua_pushstring(L, o[1]);
        lua_pushcclosure(L, assign_global_object, 1);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
    guard_read_only(L);  // the other global variables
    lua_pop(L, 1);

    static const char* const classes[] = {"Display", "Sentient", "Player", "CMap", "Spells",
                                          "SkillsClasses", "Tiles", "ItemList", "ItemData",
                                          "Item", "Options"};
    for (const char* c : classes) {
        luaL_getmetatable(L, c);
        if (lua_istable(L, -1)) guard_read_only(L);
        lua_pop(L, 1);
    }
}
