// The client host's script operations over the real script host: the
// scripts see the interface modes, the hooks reach them and reloading
// reports what failed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <lua.hpp>

#include "client/client_host.h"
#include "client/interface_mode.h"
#include "script/script_host.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"

namespace {

// Reads a Lua global as text. Numbers are converted, while a value that is neither string nor
// number gives its type name, so an unset global reads "nil" and a boolean "boolean"; that is why
// the script wraps refused in tostring.
std::string global(const char* name) {
    lua_getglobal(lua_state, name);
    const char* s = lua_tostring(lua_state, -1);
    std::string v = s ? s : luaL_typename(lua_state, -1);
    // Popped only after the copy into v, since Lua may free the characters once the value has left
    // the stack.
    lua_pop(lua_state, 1);
    return v;
}

TEST(ClientHostScripts, EveryScriptOperationReachesTheScripts) {
    InTempFolder in_tmp;
    ClientHost host;
    ASSERT_EQ(system("mkdir clientscripts"), 0);
    std::ofstream("clientscripts/modes.lua")
        << "seen = string.format('%d %d %d %d', NORMAL, MAP, OPTIONS, gc_interface_mode)\n"
           "refused = tostring(not pcall(function() gc_interface_mode = MAP end))\n"
           "function auxbox() ticks = (ticks or 0) + 1 end\n"
           "function auxbox_keypressed(k, a, s) key = k .. ' ' .. a .. ' ' .. s end\n"
           "function auxbox_server_message(t, c, x) said = t .. c .. x end\n";
    // Set before the scripts run, because modes.lua reads it while loading: it is the 13 at the
    // end of seen.
    gc_interface_mode = LOOK;
    ASSERT_TRUE(host.create_scripts());
    EXPECT_EQ(host.init_scripts(), 0);
    EXPECT_EQ(global("seen"), "0 42 36 13");
    EXPECT_EQ(global("refused"), "true");
    EXPECT_EQ(gc_interface_mode, LOOK);

    host.auxbox();
    host.auxbox();
    EXPECT_EQ(global("ticks"), "2");
    host.auxbox_keypressed(0x1e61, 'a', 0x1e);
    // 0x1e61 is 7777, 'a' is 97 and 0x1e is 30.
    EXPECT_EQ(global("key"), "7777 97 30");
    host.auxbox_server_message("M", "3", "hi");
    EXPECT_EQ(global("said"), "M3hi");

    std::ofstream("clientscripts/broken.lua") << "error('no')\n";
    testing::internal::CaptureStderr();
    // The result counts the script that failed; status 2 in the message is Lua's run-time error
    // code.
    EXPECT_EQ(host.reload_scripts(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "status=2, clientscripts/broken.lua:1: no\n");
    EXPECT_EQ(global("ticks"), "2");  // the state is kept across reloads

    host.close_scripts();
    EXPECT_EQ(lua_state, nullptr);
    host.auxbox();  // nothing to call: no failure
    EXPECT_EQ(slurp("cl_log.txt"), "");
}

}  // namespace
