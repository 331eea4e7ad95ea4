// The global objects of the core services, all in one place so that their
// order of construction is fixed.
#include <string>

#include "core/config_file.h"
#include "core/numeric.h"
#include "core/trace.h"

ConfigFile client_cfg("client.cfg");
ConfigFile common_cfg("dat/common.cfg");

bool trace_enabled = false;
std::string trace_file_name;
int trace_depth = 0;

int world_time = 0;
