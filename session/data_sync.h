#pragma once
// Bringing the data files in step with the server: "Y" announces a file
// transfer, "Z" says every file is in step and the tables are reloaded. The
// handlers are declared in session/message_handlers.h.
#include <string>

class FileTarget;

// Failed data-file transfers in one session before it is given up.
constexpr int MAX_XFER_FAILURES = 5;

// The files a "Y" transfer may write: for a data-file position 0..20 that
// file alone; for -1 (a file outside the list) any file inside the game
// folder except the programs ("tesk", "tesksv", "patch"), "client.cfg", its
// password store and anything under "clientscripts"; for anything else
// nothing. Never through a symbolic link.
FileTarget data_file_target(int position);

// Reloads every data table from the working folder in the order the tables
// read each other. False when the game rules file cannot be reloaded.
bool reload_data_tables();
