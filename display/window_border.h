#pragma once
// Asks the window manager to draw the game window without its frame, sized
// w by h at the top left of the screen. False when there is no X window
// (full screen, no X display); nothing happens then.
bool strip_window_frame(int w, int h);
