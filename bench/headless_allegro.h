#pragma once
// Allegro without a display, started once per benchmark program: memory
// bitmaps of 32 bits by default, 8-bit text.
#include <allegro.h>

#include <cerrno>
#include <cstdlib>

inline bool start_allegro() {
    static bool ok = [] {
        set_uformat(U_ASCII);
        if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return false;
        set_color_depth(32);
        return true;
    }();
    return ok;
}
