#include "client/close_button.h"

#include "session/session_globals.h"

std::atomic<bool> close_pressed{false};

void close_window() {
    if (!close_button_armed) return;
    disconnected = true;
    quit_requested = true;
    close_pressed = true;
}
