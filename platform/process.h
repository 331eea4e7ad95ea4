#pragma once
// The program's own folder and starting other programs from it.
#include <string>
#include <vector>

namespace platform {

// The folder that holds the running program (from /proc/self/exe), with a
// trailing '/'; "" when it cannot be found.
std::string program_folder();

// Starts the program `name` that lies in the program's own folder (never
// looked up on PATH) with the arguments `args` (argv[1] onwards), without a
// shell. `name` must be a plain file name: no '/', no "..".
//
// Detached: the program runs on its own (new session, reaped by init) and
// the result is 0 once it has been executed, -1 when it could not be.
// Waited-for: the result is its exit status, or -1 when it could not be
// executed or did not exit normally.
// Open descriptors of this process (sockets, files) are not passed on.
int start_program(const std::string& name, const std::vector<std::string>& args, bool detached);

// The same with an explicit folder instead of the program's own one (tests
// and tools); `folder` ends with '/' or is joined with one.
int start_program_in(const std::string& folder, const std::string& name,
                     const std::vector<std::string>& args, bool detached);

}  // namespace platform
