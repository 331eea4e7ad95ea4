#pragma once
// The program's window as another X client sees it.
#include <string>

struct XWindowInfo {
    unsigned long id = 0;
    int x = 0, y = 0, w = 0, h = 0;
};

// The first mapped top-level window at least min_w by min_h pixels, waiting
// up to timeout_ms for it to appear. False when none did.
bool find_program_window(XWindowInfo& info, int min_w, int min_h, int timeout_ms);

// What a window manager sends when the window's close button is pressed.
bool send_close_request(const XWindowInfo& window);

// Whether the X display `name` (":N") takes a connection, trying for up to
// timeout_ms.
bool x_display_answers(const std::string& name, int timeout_ms);
