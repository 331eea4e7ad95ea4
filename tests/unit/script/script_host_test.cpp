// The script host over the fixture scripts: loading the folder, the error
// output, the hooks and the client log.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include <lua.hpp>

#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"
#include "script/script_host.h"

namespace {

namespace fs = std::filesystem;

// Drives the script host through its real start-up, hooks and shutdown, and judges it by the error
// output, the Lua globals and the client log. A test copies fixtures with scripts, calls start,
// fires hooks, then reads back through global and log_text. The interpreter is the shared
// lua_state, so start must come before anything that touches it, and TearDown closes it. Several
// tests end by checking that the Lua stack is empty, which shows that the host leaves nothing
// behind.
class ScriptHost : public ::testing::Test {
protected:
    // As a member it outlives TearDown, so scripting is closed while the folder still exists. Each
    // test also gets a cl_log.txt of its own.
    InTempFolder in_tmp;

    // A "clientscripts" folder holding the named fixture files.
    void scripts(std::initializer_list<const char*> names) {
        fs::create_directory("clientscripts");
        for (const char* n : names)
            fs::copy_file(fs::path(TESK_SOURCE_DIR) / "tests/unit/script/fixtures" / n,
                          fs::path("clientscripts") / n);
    }
    // Starts the interpreter as start-up does; the error output it printed.
    std::string start(int expected_failures = 0) {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(create_script_state());
        EXPECT_EQ(init_scripting(), expected_failures);
        return testing::internal::GetCapturedStderr();
    }
    // Converting a number to text alters only the copy on the stack, not the global. A value with
    // no text form is given by its type name, so an unset global reads "nil".
    std::string global(const char* name) {
        lua_getglobal(lua_state, name);
        const char* s = lua_tostring(lua_state, -1);
        std::string v = s ? s : luaL_typename(lua_state, -1);
        lua_pop(lua_state, 1);
        return v;
    }
    // The client log's lines without their time stamps.
    std::string log_text() {
        std::string text, all = slurp("cl_log.txt");
        // Cutting at the first ": " removes the stamp and keeps any later ones inside the message.
        // A last line without a newline must end the loop explicitly, since npos + 1 wraps to 0
        // and would start over.
        for (std::size_t at = 0; at < all.size();) {
            std::size_t end = all.find('\n', at);
            const std::string line = all.substr(at, end - at);
            text += line.substr(line.find(": ") + 2) + "\n";
            at = end == std::string::npos ? all.size() : end + 1;
        }
        return text;
    }
    void TearDown() override { close_scripting(); }
};

TEST_F(ScriptHost, LoadsEveryLuaNameInOrderAndReportsEachFailure) {
    // notes.lua.txt is loaded too, because ".lua" need not end the name, while readme.txt is
    // passed over. Status 1 marks a file that did not load and status 2 one that failed while
    // running; run_error still appears in the order, as it had begun to run.
    scripts({"good.lua", "bad_syntax.lua", "run_error.lua", "notes.lua.txt", "readme.txt"});
    const std::string errors = start(2);
    EXPECT_EQ(errors,
              "status=1, clientscripts/bad_syntax.lua:2: unexpected symbol near '<eof>'\n"
              "status=2, clientscripts/run_error.lua:2: broken at load\n");
    EXPECT_EQ(global("order"), "good notes run_error ");
    EXPECT_EQ(lua_gettop(lua_state), 0);
}

// An entry that cannot be read counts as a failure like any other.
TEST_F(ScriptHost, AFolderNamedLikeAScriptFails) {
    scripts({"good.lua"});
    // The folder is picked up by its name and fails on opening, yet good.lua is still run.
    fs::create_directory("clientscripts/old.lua");
    const std::string errors = start(1);
    EXPECT_EQ(errors, "status=1, cannot open clientscripts/old.lua\n");
    EXPECT_EQ(global("loads"), "1");
}

TEST_F(ScriptHost, NoScriptFilesLoadNothing) {
    scripts({"readme.txt"});
    EXPECT_EQ(start(0), "");
    EXPECT_EQ(global("order"), "nil");
    close_scripting();
    fs::remove_all("clientscripts");
    EXPECT_EQ(start(0), "");  // no folder at all
}

TEST_F(ScriptHost, HooksReachTheScriptAndReloadsRunTheFilesAgain) {
    scripts({"good.lua"});
    start();
    EXPECT_EQ(global("LUA_PATH"), "clientscripts/?.lua");
    lua_getglobal(lua_state, "package");
    lua_getfield(lua_state, -1, "path");
    EXPECT_STREQ(lua_tostring(lua_state, -1), "clientscripts/?.lua");
    lua_pop(lua_state, 2);

    for (int i = 0; i < 3; ++i) hook_auxbox();
    EXPECT_EQ(global("ticks"), "3");
    EXPECT_EQ(last_script_function, "auxbox");
    // 0x1e00 + 0xe9 is 7680 + 233 = 7913, and -23 is the same byte 0xe9 read as a signed char (233
    // - 256).
    hook_auxbox_keypressed(0x1e00 + 0xe9, -23, 0x1e);
    EXPECT_EQ(global("last_key"), "7913 -23 30 30");
    hook_auxbox_server_message("M", "2", "hello there");
    EXPECT_EQ(global("last_message"), "M/2/hello there");

    // Reloading keeps the interpreter: loads counts on from 1 to 3, while ticks is reset by the
    // script's own top level.
    EXPECT_EQ(load_client_scripts(), 0);
    EXPECT_EQ(load_client_scripts(), 0);
    EXPECT_EQ(global("loads"), "3");
    EXPECT_EQ(global("ticks"), "0");  // the top level ran again
    EXPECT_EQ(slurp("cl_log.txt"), "");
}

TEST_F(ScriptHost, MissingHooksLogNothing) {
    scripts({"no_hooks.lua"});
    start();
    hook_auxbox();
    hook_auxbox_keypressed(0x1e61, 'a', 0x1e);
    hook_auxbox_server_message("O", "0", "text");
    EXPECT_EQ(global("quiet"), "yes");
    EXPECT_EQ(slurp("cl_log.txt"), "");
    EXPECT_EQ(lua_gettop(lua_state), 0);
}

TEST_F(ScriptHost, FailingHookLogsOneLinePerCall) {
    scripts({"failing_hook.lua"});
    start();
    hook_auxbox();
    // The second call shows that a failure does not switch the hook off.
    hook_auxbox();
    EXPECT_EQ(log_text(),
              "lua script crashed [clientscripts/failing_hook.lua:2: hook broke][func=auxbox]\n"
              "lua script crashed [clientscripts/failing_hook.lua:2: hook broke][func=auxbox]\n");
    EXPECT_EQ(lua_gettop(lua_state), 0);
}

// A hook caught in an endless loop is stopped with one log line, and the
// scripts go on answering afterwards.
TEST_F(ScriptHost, RunawayHookIsStopped) {
    scripts({"runaway.lua"});
    start();
    hook_auxbox();
    const std::string log = log_text();
    EXPECT_NE(log.find("lua script crashed [clientscripts/runaway.lua:5: script stopped: it ran "
                       "too long][func=auxbox]\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    // The hook is called again, as the count of 2 shows, and this time it adds nothing to the log.
    hook_auxbox();
    EXPECT_EQ(global("calls"), "2");
    EXPECT_EQ(log_text(), log);
}

TEST_F(ScriptHost, RunScriptReportsMissingFunctionsUnlessAsked) {
    scripts({});
    start();
    // The name is remembered along with the function pushed, which is how the log line can say
    // func=nowhere. run_script returns true on failure, and its last argument silences the report
    // for a missing function.
    get_script_function(lua_state, "nowhere");
    EXPECT_TRUE(run_script(0, 0, true));
    EXPECT_EQ(slurp("cl_log.txt"), "");
    get_script_function(lua_state, "nowhere");
    EXPECT_TRUE(run_script(0, 0, false));
    EXPECT_EQ(log_text(), "lua script crashed [attempt to call a nil value][func=nowhere]\n");
    get_script_function(lua_state, "tostring");
    lua_pushnumber(lua_state, 5);
    // On success it returns false and leaves the requested result on the stack for the caller to
    // pop.
    EXPECT_FALSE(run_script(1, 1, false));
    EXPECT_STREQ(lua_tostring(lua_state, -1), "5");
    lua_pop(lua_state, 1);
}

TEST_F(ScriptHost, AlertAndStatusReports) {
    scripts({});
    start();
    lua_getglobal(lua_state, "_ALERT");
    lua_pushstring(lua_state, "something odd");
    ASSERT_EQ(lua_pcall(lua_state, 1, 0, 0), 0);
    EXPECT_EQ(log_text(), "lua error: something odd\n");

    testing::internal::CaptureStderr();
    // Status 0 prints nothing and needs no message on the stack; any other status takes the
    // message off, as the empty stack at the end confirms.
    report_script_status(0, lua_state);
    lua_pushstring(lua_state, "it failed");
    report_script_status(2, lua_state);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "status=2, it failed\n");
    EXPECT_EQ(lua_gettop(lua_state), 0);
}

}  // namespace
