// The global objects of the core services, in one file so that they are
// built in a fixed order: the two settings files first, then the key
// bindings, the option switches and the trace file name.
#include <string>

#include "core/config_file.h"
#include "core/keymap.h"
#include "core/numeric.h"
#include "core/options.h"
#include "core/trace.h"

ConfigFile client_cfg("client.cfg");
ConfigFile common_cfg("dat/common.cfg");
Keymap keymap;
Options options;
std::string trace_file_name;

bool trace_enabled = false;
int trace_depth = 0;
int world_time = 0;
