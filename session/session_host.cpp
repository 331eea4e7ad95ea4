#include "session/session_host.h"

#include <allegro.h>
#include <cstdarg>
#include <ctime>

#include "core/log.h"
#include "core/text.h"
#include "display/display.h"
#include "sound/sound_system.h"

void SessionHost::print(const std::string& text) { d.post_text(text); }

void SessionHost::message_box(const std::string& text) { writelog("%s", text.c_str()); }

std::string SessionHost::graphics_library_id() { return allegro_id; }

void SessionHost::pause_ms(int ms) {
    if (ms <= 0) return;
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}

std::uint8_t* SessionHost::automap_seen() {
    if (d.automap_seen.size() != static_cast<std::size_t>(AUTOMAP_CELLS))
        d.automap_seen.assign(AUTOMAP_CELLS, 0);
    return d.automap_seen.data();
}

float SessionHost::sound_factor(int x1, int y1, int x2, int y2) {
    return sound_system.volume_by_distance(x1, y1, x2, y2);
}

void SessionHost::reset_view_scroll() { d.scroll_dx = d.scroll_dy = 0; }

int SessionHost::do_intro(std::string&, std::string&, char&, std::int16_t&, std::int16_t&,
                          std::int32_t&, int&) {
    return -1;
}

void session_print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = string_vprintf(format, args);
    va_end(args);
    session_host->print(text);
}
