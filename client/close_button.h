#pragma once
// The window's close button. Its callback runs on the graphics library's
// own thread, so it only sets atomic flags; the main loop sends the quit
// message and prints "Quit and exit!" on its next pass
// (GameClient::notice_close_button).
#include <atomic>

// Set by the callback each time it acts; the main thread clears it when it
// has sent the quit message (only while connected to a server).
extern std::atomic<bool> close_pressed;

// The callback given to the graphics library: while close_button_armed,
// sets disconnected and quit_requested (and platform::end_requested).
void close_window();

// SIGINT, SIGTERM and SIGHUP end the game as the close button does, armed
// or not: the handler sets the same flags, the main thread sends "q", saves
// the settings and ends with status 0.
void end_by_signal(int signal_number);
void install_end_signals();
