#include <allegro.h>

#include <cerrno>
#include <cstdlib>

#include "tests/support/sound_files.h"

void ensure_allegro() {
    static bool done = false;
    if (done) return;
    done = true;
    install_allegro(SYSTEM_NONE, &errno, atexit);
    // Under this system driver the sound is always Allegro's silent driver:
    // voices and streams exist, but nothing plays and streams stop draining.
    install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr);
}
