#pragma once
// A request to end the program from outside the main thread: the window's
// close button or one of the signals SIGINT, SIGTERM and SIGHUP. The ones who
// ask only set the flag; waiting receives give up while it is set, and the
// main thread ends the game as the close button does.
#include <atomic>

namespace platform {

extern std::atomic<bool> end_requested;

// Handles SIGINT, SIGTERM and SIGHUP with `handler`, which may only set
// atomic flags. Installed after the graphics library's own handlers, which
// would abort the program.
void install_end_signals(void (*handler)(int));

}  // namespace platform
