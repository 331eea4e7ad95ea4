// The colours of spells and items as pixel values, and the word-wrapped
// text boxes of the side panel and the lists.
#include <allegro.h>

#include "display/display.h"
#include "display/statbox_colours.h"
#include "display/text_wrap.h"
#include "state/player.h"

namespace {

constexpr std::size_t TEXT_BOX_BUFFER = 5120;

int pixel(const StatColour& c) { return makecol(c.r, c.g, c.b); }

}  // namespace

int Display::school_colour(int spell) const { return pixel(spell_school_rgb(spell)); }

int Display::item_colour(const Item& item) const {
    return pixel(item_rgb(item, me.get_health(HN_DETECT_TRAPS) != 0));
}

int Display::muted_colour(int colour) const { return pixel(muted_rgb(static_cast<std::uint32_t>(colour))); }

int Display::draw_text_box(BITMAP* bitmap, FONT* f, int x, int y, int w, int h, int colour,
                           const std::string& text) {
    // The box's buffer holds 5,119 bytes and its end mark; a longer text is
    // cut there rather than overrun it.
    const std::string kept = text.size() < TEXT_BOX_BUFFER ? text : text.substr(0, TEXT_BOX_BUFFER - 1);
    return draw_wrapped_text(bitmap, f, x, y, w, h, colour, kept);
}

int draw_wrapped_text(BITMAP* bitmap, FONT* f, int x, int y, int w, int h, int colour,
                      const std::string& text) {
    if (!f) f = font;
    if (!f) return 0;
    const WrappedText wrapped = wrap_text(text, x, y, w, h, text_height(f) + 1, text_length(f, " "),
                                          [f](const std::string& s) { return text_length(f, s.c_str()); });
    if (bitmap)
        for (const WrappedPiece& p : wrapped.pieces) textout_ex(bitmap, f, p.text.c_str(), p.x, p.y, colour, -1);
    return wrapped.height;
}
