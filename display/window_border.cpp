// The only file that sees the X11 side of Allegro: xalleg.h brings X11's
// None, Bool, Status, True and False, which clash with names elsewhere.
#include "display/window_border.h"

#include <allegro.h>
#include <allegro/platform/aintunix.h>
#include <xalleg.h>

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
