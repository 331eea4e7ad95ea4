#pragma once
// The client scripts' interpreter and the hooks the client calls into them.
// Until the scripts' interface is written, the interpreter is created and
// closed but runs no script, and the hooks call nothing.
#include <string>

struct lua_State;

// The interpreter, or nullptr while none is open.
extern lua_State* lua_state;
// The name of the script function called last (for error reports).
extern std::string last_script_function;

// Creates the interpreter in lua_state; false when it cannot be created.
bool create_script_state();
// Sets the interpreter up and loads the client scripts: the number of script
// files that failed.
int init_scripting();
// Runs the script files again: the number that failed.
int load_client_scripts();
// Closes the interpreter (nothing when none is open).
void close_scripting();

// The hooks: every 100 ms, for every key read, for every chat or game text
// the server sent (kind and channel one character each).
void hook_auxbox();
void hook_auxbox_keypressed(int key, int ascii, int scancode);
void hook_auxbox_server_message(const std::string& type, const std::string& channel,
                                const std::string& text);
