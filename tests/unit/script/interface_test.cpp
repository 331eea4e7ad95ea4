// The client as scripts see it, through the generated binding and the real
// global objects.
#include <gtest/gtest.h>

#include <string>

#include <lua.hpp>
#include <tolua++.h>

#include "core/numeric.h"
#include "data/item_list.h"
#include "data/skills_classes.h"
#include "display/display.h"
#include "script/lua_extension.h"
#include "script/script_interface.h"
#include "session/session_globals.h"
#include "state/cmap.h"
#include "state/health_state.h"
#include "state/player.h"

namespace {

// Feeds short Lua chunks to the generated binding and compares the text of their results with what
// the C++ globals hold. Each test has its own Lua state, but me, cmap, d and selection_list
// outlive it, so a test first sets the values it is about to read. Chunks go through run, which
// turns a result or an error into a string, and checks on the C++ side then show whether a
// script's write landed or was refused.
class ScriptInterface : public ::testing::Test {
protected:
    lua_State* L = luaL_newstate();
    void SetUp() override {
        // The standard libraries go in first, because the operator pass also covers loaders such
        // as loadstring and require, and opening the libraries later would put the plain ones
        // back.
        luaL_openlibs(L);
        open_integer_operators(L);
        open_script_interface(L);
    }
    void TearDown() override { lua_close(L); }

    // The result of a chunk as text, or "error: <message>".
    std::string run(const std::string& chunk) {
        // A failed load skips the call, and either failure leaves its message on top of the stack.
        // One result is asked for, so a chunk that returns nothing yields nil and reads as "nil".
        if (load_translated(L, chunk, "=test") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            std::string m = std::string("error: ") + lua_tostring(L, -1);
            lua_pop(L, 1);
            return m;
        }
        std::string v;
        // Numbers are told by their exact type before the string test, since lua_isstring accepts
        // numbers too. std::to_string writes 7 as "7.000000", which is cut to "7"; 2.5 has no
        // ".000000" and stays "2.500000".
        if (lua_isboolean(L, -1))
            v = lua_toboolean(L, -1) ? "true" : "false";
        else if (lua_type(L, -1) == LUA_TNUMBER)
            v = std::to_string(lua_tonumber(L, -1)).substr(0, std::to_string(lua_tonumber(L, -1)).find(".000000"));
        else if (lua_isstring(L, -1))
            v = lua_tostring(L, -1);
        else
            v = luaL_typename(L, -1);
        lua_pop(L, 1);
        return v;
    }
};

TEST_F(ScriptInterface, ValuesOfTheClientsObjects) {
    me.set_health(HN_BLIND, 7);
    me.hp = 31;
    me.name = "Hero";
    me.ring1 = Item(0x123);
    world_time = 600;
    PERMADEATH = true;
    cmap.level = 4;
    cmap.width = 120;
    // HN_BLIND is 2, so get_health(2.9) finds the 7 only if the index is truncated; rounding would
    // ask for 3. Item 0x123 reads as 291 in decimal. In the make_code row << binds tighter than |,
    // and both bind tighter than ==, so the base code is joined with 8192 before the comparison.
    const struct {
        const char* chunk;
        const char* result;
    } cases[] = {
        {"return me:get_health(2.9)", "7"},  // numbers are truncated
        {"return me:get_health(HN_BLIND)", "7"},
        {"return me.hp .. ' ' .. me.name", "31 Hero"},
        {"return me.ring1:intVal()", "291"},
        {"return me:is_visible()", "true"},  // a Sentient function on the Player
        {"return world_time", "600"},
        {"return PERMADEATH", "true"},
        {"return cmap:get_level() .. ' ' .. cmap:get_max_x()", "4 120"},
        {"return tolua.type(cmap:get_type())", "MAPTYPE"},
        {"return trim2('  \"word\"  ', true)", "word"},
        {"return trim2('  \"word\"  ')", "\"word\""},
        {"return type(sc:get_short_classname(0))", "number"},
        {"return d:auxbox_set_line(1, 'shown')", "shown"},
        {"return Item(5) == Item(5)", "true"},
        {"return Item:new_local(Item(7)):intVal()", "7"},
        {"local a = Item:new_local(3); return Item:new_local(a):intVal()", "3"},
        {"return Item(0x1234):str() == '1234'", "true"},
        {"return make_code(5, 2, 0, 0):intVal() == get_base_code(make_code(5, 2, 0, 0)) | 2 << 12",
         "true"},
        {"return get_highlighted_item():intVal()", "0"},  // no list shown
        {"return SELECT_READY .. ' ' .. SELECT_VIEW_BANK .. ' ' .. d:get_statbox_mode()", "0 8 3"},
        {"return type(options:get(OPT_MUSIC))", "boolean"},
        {"return HN_TIPSY .. ' ' .. MAXHEALTHNUMS .. ' ' .. MAT_LAST .. ' ' .. MP_LAST", "55 63 256 16"},
        {"return ITEM_HAT == string.byte('h') and WD_GUN == string.byte('g')", "true"},
        {"return OPT_INV_START_WITH_SEARCH .. ' ' .. OPT_MAX_OPTS", "20 33"},
        {"return me:has_spell(3) == me:has_spell('nothing')", "true"},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.chunk), c.result) << c.chunk;
    // The script's line number 1 is also key 1 on the C++ side; nothing is shifted for Lua's habit
    // of counting from one.
    EXPECT_EQ(d.auxbox_lines.at(1), "shown");
    // The flag is a global that later tests would otherwise find set.
    PERMADEATH = false;
}

TEST_F(ScriptInterface, ScriptsCannotWriteWhatIsReadOnly) {
    world_time = 12;
    me.hp = 40;
    // Assigning to me or d is refused by type, not outright, so me = me passes. The pcall row
    // swallows the error and then reads the variable, to show that the refused write changed
    // nothing.
    const struct {
        const char* chunk;
        const char* result;
    } cases[] = {
        {"world_time = 5", "error: test:1: 'world_time' is read-only"},
        {"PERMADEATH = true", "error: test:1: 'PERMADEATH' is read-only"},
        {"me.hp = 1", "error: test:1: 'hp' is read-only"},
        {"me.ring1 = Item(3)", "error: test:1: 'ring1' is read-only"},
        {"me = 5", "invalid type in variable assignment."},
        {"d = me", "invalid type in variable assignment."},
        {"me = me; d = d; return me.hp", "40"},
        {"pcall(function() world_time = 1 end); return world_time", "12"},
        {"me.my_note = 'kept'; return me.my_note", "kept"},  // names of the script's own
    };
    for (const auto& c : cases) {
        const std::string r = run(c.chunk);
        EXPECT_NE(r.find(c.result), std::string::npos) << c.chunk << " -> " << r;
    }
    EXPECT_EQ(world_time, 12);
    EXPECT_EQ(me.hp, 40);
}

TEST_F(ScriptInterface, ArgumentsAndArraysAreChecked) {
    // Array indexes run from 0 to 59 as in C++, so 59 is accepted and 60 is not. Comparing an Item
    // with 5 is plain false and no error, because Lua calls no equality metamethod for operands of
    // different types.
    const struct {
        const char* chunk;
        const char* result;
    } cases[] = {
        {"return me:get_health('x')", "error in function 'get_health'."},
        {"return me:get_health(1, 2)", "error in function 'get_health'."},
        {"return me.get_health(nil, 1)", "invalid 'self' in function 'get_health'"},
        {"return is_blessed(5)", "error in function 'is_blessed'."},
        {"return Item(1) == 5", "false"},
        {"return me.item_binds[60]", "array indexing out of range."},
        {"return me.spell_binds[-1]", "array indexing out of range."},
        {"return me.item_binds['x']", "invalid type in array indexing."},
        {"me.item_binds[59] = Item(9); return me.item_binds[59]:intVal()", "9"},
        {"me.spell_binds[3] = 7.9; return me.spell_binds[3]", "7"},
    };
    for (const auto& c : cases) {
        const std::string r = run(c.chunk);
        EXPECT_NE(r.find(c.result), std::string::npos) << c.chunk << " -> " << r;
    }
    EXPECT_EQ(me.item_binds[59].code, 9u);
    EXPECT_EQ(me.spell_binds[3], 7);
}

// The highlighted row of the list shown; an unidentified item shows only its
// plain base, still marked unidentified.
TEST_F(ScriptInterface, HighlightedItem) {
    selection_list.clear();
    // The hidden item carries 2 << 12, or 0x2000, above its base 0x0456. Those bits must be gone
    // from what the script receives, while the unidentified mark must remain.
    Item plain(0x0123), hidden(0x0456 | ITEM_BIT_UNIDENTIFIED | (2u << 12));
    ItemNode* first = selection_list.add(plain, 1, 0, true);
    ItemNode* second = selection_list.add(hidden, 1, 0, true);
    ASSERT_TRUE(first && second);
    d.curr_display = 1;
    d.list_highlight.clear();
    EXPECT_EQ(run("return get_highlighted_item():intVal()"), "291");  // the head
    d.list_highlight.set(selection_list, second);
    Item expected(0x0456);
    set_unidentified(expected);
    EXPECT_EQ(run("local i = get_highlighted_item(); return i:intVal() .. ' ' .. tostring(is_unidentified(i))"),
              std::to_string(expected.code) + " true");
    // The highlight still points at the second row here, so the 0 comes from the display value
    // alone.
    d.curr_display = 0;
    EXPECT_EQ(run("return get_highlighted_item():intVal()"), "0");
    d.list_highlight.clear();
    selection_list.clear();
}

// Item.new hands the script an item it does not own; calling Item gives
// one its garbage collector deletes.
TEST_F(ScriptInterface, WhoOwnsTheItems) {
    // Both items are stored in Lua globals, which keeps them reachable, and the pointers below
    // usable, after the stack is popped.
    ASSERT_EQ(run("kept = Item:new(5); owned = Item(6); return 0"), "0");
    lua_getglobal(L, "kept");
    Item* kept = static_cast<Item*>(tolua_tousertype(L, -1, nullptr));
    lua_getglobal(L, "owned");
    Item* owned = static_cast<Item*>(tolua_tousertype(L, -1, nullptr));
    lua_pop(L, 2);
    // tolua keeps the objects it must delete in this registry table, keyed by address. Each rawget
    // replaces the key with its value, so the table is at -2 for the first lookup and at -3 for
    // the second.
    lua_getfield(L, LUA_REGISTRYINDEX, "tolua_gc");
    lua_pushlightuserdata(L, kept);
    lua_rawget(L, -2);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pushlightuserdata(L, owned);
    lua_rawget(L, -3);
    EXPECT_FALSE(lua_isnil(L, -1));
    lua_pop(L, 3);
    // With the globals gone a full collection may finalize both userdata. From here on the owned
    // pointer must not be read, as its item has been deleted.
    run("kept = nil; owned = nil; collectgarbage(); collectgarbage(); return 0");
    EXPECT_EQ(kept->code, 5u);  // still alive: the script never owned it
    // No collector will free this one, so the test has to.
    delete kept;
}

}  // namespace
