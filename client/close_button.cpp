/*
 * A click and a signal both end in the same four flag stores; only the click checks
 * close_button_armed first, so a signal works at any time.
 */
#include "client/close_button.h"

#include "platform/end_request.h"
#include "session/session_globals.h"

static_assert(std::atomic<bool>::is_always_lock_free, "the flags are set from a signal handler");

std::atomic<bool> close_pressed{false};

void close_window() {
    if (!close_button_armed) return;
    disconnected = true;
    quit_requested = true;
    close_pressed = true;
    platform::end_requested = true;
}

void end_by_signal(int) {
    platform::end_requested = true;
    disconnected = true;
    quit_requested = true;
    close_pressed = true;
}

void install_end_signals() { platform::install_end_signals(end_by_signal); }
