#pragma once
// The client scripts' interpreter: one Lua state for the whole run, the
// script files of "clientscripts", and the three hooks the client calls.
#include <string>

struct lua_State;

// The interpreter, or nullptr while none is open.
extern lua_State* lua_state;
// The name of the script function called last (for error reports).
extern std::string last_script_function;
// The folder the script files are read from, with a trailing '/' ("" for the
// working folder, which start-up makes the program's own).
extern std::string script_base_folder;

// Lua instructions one script call may run before it is stopped: a hook
// caught in an endless loop must not freeze the client.
constexpr int SCRIPT_INSTRUCTION_LIMIT = 10000000;

// Creates the interpreter in lua_state; false when it cannot be created.
bool create_script_state();
// Sets the interpreter up (the _ALERT function, the standard libraries with
// the integer operators, the script interface, "clientscripts/?.lua" as the
// search path of require) and loads the client scripts: the number of script
// files that failed. `open_client_part` registers what the layers above this
// one show to scripts (the interface modes), before the scripts run.
int init_scripting(void (*open_client_part)(lua_State*) = nullptr);
// Compiles and runs every entry of "clientscripts" whose name contains
// ".lua", in sorted order; each failure prints "status=%d, %s" to the error
// output. The number of files that failed.
int load_client_scripts();
// Closes the interpreter (nothing when none is open).
void close_scripting();

// Pushes the global `name` and remembers the name for the error line.
void get_script_function(lua_State* L, const char* name);
// Calls what get_script_function pushed, under the instruction limit. On a
// failure logs "lua script crashed [%s][func=%s]" (not for a missing function
// when `ignore_missing`) and returns true.
bool run_script(int arg_count, int result_count, bool ignore_missing);

// The hooks: every 100 ms, for every key read, for every chat or game text
// the server sent (kind and channel one character each).
void hook_auxbox();
void hook_auxbox_keypressed(int key, int ascii, int scancode);
void hook_auxbox_server_message(const std::string& type, const std::string& channel,
                                const std::string& text);

// The interpreter's _ALERT: logs "lua error: %s".
int lua_alert(lua_State* L);
// Prints a failed load or run ("status=%d, %s") to the error output and
// removes the message. Nothing when `status` is 0.
void report_script_status(int status, lua_State* L);
