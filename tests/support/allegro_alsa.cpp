#include <allegro.h>

#include <cstdlib>
#include <cstring>

#include "tests/support/sound_files.h"

void ensure_allegro() {
    static bool done = false;
    if (done) return;
    done = true;
    if (allegro_init() != 0) std::abort();
    // ALSA's null device: a real mixing driver whose voices play and whose
    // streams drain, without a sound card.
    static const char cfg[] = "[sound]\nalsa_device = null\n";
    override_config_data(cfg, static_cast<int>(std::strlen(cfg)));
    install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr);
}
