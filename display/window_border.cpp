// The only file that sees the X11 side of Allegro: xalleg.h brings X11's
// None, Bool, Status, True and False, which clash with names elsewhere.
#include "display/window_border.h"

#include <unistd.h>

#include <allegro.h>
#include <allegro/platform/aintunix.h>
#include <xalleg.h>

#include "core/log.h"

namespace {

// Xlib calls this on the thread that found the connection gone; returning
// would make Xlib end the program through exit() and the handlers that run
// there, which talk to the server again.
int x_connection_lost(Display*) {
    writelog("Lost the connection to the X server: ending");
    _exit(1);
}

}  // namespace

void end_when_x_server_lost() { XSetIOErrorHandler(x_connection_lost); }

bool strip_window_frame(int w, int h) {
    if (!_xwin.display || _xwin.window == None) return false;
    XLOCK();
    // The Motif hints are what window managers read for "no decorations":
    // flags bit 1 says the decorations field is given, and it is 0.
    struct {
        unsigned long flags, functions, decorations;
        long input_mode;
        unsigned long status;
    } hints = {2, 0, 0, 0, 0};
    const Atom prop = XInternAtom(_xwin.display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(_xwin.display, _xwin.window, prop, prop, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&hints), 5);
    XMoveResizeWindow(_xwin.display, _xwin.window, 0, 0, static_cast<unsigned>(w),
                      static_cast<unsigned>(h));
    XFlush(_xwin.display);
    XUNLOCK();
    return true;
}
