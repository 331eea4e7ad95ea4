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
// sets disconnected and quit_requested.
void close_window();
