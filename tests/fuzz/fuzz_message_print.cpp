// Server and chat text through the message print and the message box: any
// bytes, any line width. The first byte picks the width, the rest is text.
#include <allegro.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "display/display.h"
#include "tests/support/test_display_world.h"

namespace {

Display& display() {
    static Display* dsp = [] {
        set_uformat(U_ASCII);
        install_allegro(SYSTEM_NONE, &errno, atexit);
        set_color_depth(32);
        auto* p = new Display;
        p->make_palette();
        p->load_box_colours();
        p->layout();
        test_world().in_npc_talk = [] { return true; };
        return p;
    }();
    return *dsp;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Display& d = display();
    d.msg_line_chars = data[0] % 80;
    d.post_text(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    d.msg_scroll = data[0] % 100;
    d.draw_message_box(d.back_buffer, (data[0] & 1) != 0);
    if (d.talk_keywords.size() > 200) d.talk_keywords.clear();
    return 0;
}
