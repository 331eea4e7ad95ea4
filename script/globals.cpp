// The global objects of the script host.
#include <string>

#include "script/script_host.h"

std::string last_script_function;
lua_State* lua_state = nullptr;
std::string script_base_folder;
