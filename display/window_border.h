#pragma once
// Asks the window manager to draw the game window without its frame, sized
// w by h at the top left of the screen. False when there is no X window
// (full screen, no X display); nothing happens then.
bool strip_window_frame(int w, int h);

// From now on, losing the connection to the X server ends the program at
// once with status 1 and a line in the client log, instead of leaving it to
// the graphics library's exit path, which can wait forever for the lost
// server.
void end_when_x_server_lost();
