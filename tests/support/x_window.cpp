// Kept apart: Xlib's names (None, Bool, Status) clash with the rest.
#include "tests/support/x_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <thread>

namespace {

// Looks once through the root window's direct children and fills info from the first that fits;
// info is left untouched when none does.
bool scan_once(::Display* x, XWindowInfo& info, int min_w, int min_h) {
    Window root = DefaultRootWindow(x), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, root, &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(x, children[i], &a)) continue;
        // Unmapped windows and small helper windows are passed over.
        if (a.map_state != IsViewable || a.width < min_w || a.height < min_h) continue;
        info.id = children[i];
        info.x = a.x;
        info.y = a.y;
        info.w = a.width;
        info.h = a.height;
        found = true;
    }
    // Xlib allocates the child list and the caller must free it, also when nothing matched; it is
    // null when there are no children.
    if (children) XFree(children);
    return found;
}

}  // namespace

// One connection serves all the scans and is closed on either outcome.
bool find_program_window(XWindowInfo& info, int min_w, int min_h, int timeout_ms) {
    ::Display* x = XOpenDisplay(nullptr);
    if (!x) return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    bool found = false;
    // The deadline is tested before each scan, so a timeout of 0 gives false without looking.
    while (!found && std::chrono::steady_clock::now() < end) {
        found = scan_once(x, info, min_w, min_h);
        if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(x);
    return found;
}

bool send_close_request(const XWindowInfo& window) {
    ::Display* x = XOpenDisplay(nullptr);
    if (!x) return false;
    XEvent e{};
    // The close request follows the window manager protocol: a 32-bit client message of type
    // WM_PROTOCOLS whose first value is the WM_DELETE_WINDOW atom.
    e.xclient.type = ClientMessage;
    e.xclient.window = window.id;
    e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. Success means
    // that the event was sent, not that the program has acted on it.
    const bool sent = XSendEvent(x, window.id, False, NoEventMask, &e) != 0;
    XFlush(x);
    XCloseDisplay(x);
    return sent;
}

bool x_display_answers(const std::string& name, int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // Trying before testing the clock gives at least one attempt, even with a timeout of 0.
    do {
        if (::Display* x = XOpenDisplay(name.c_str())) {
            XCloseDisplay(x);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}
