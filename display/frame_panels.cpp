// Panels that the frame lays over the play view and full views that replace
// it, drawn by the parts of the display that own them. Until those exist
// the functions here stand in for them: they draw nothing, so every frame
// stays whole without them.
#include <allegro.h>

#include "display/display.h"

void Display::draw_far_view() {}
void Display::draw_day_clock(BITMAP* /*bitmap*/) {}
void Display::draw_card_hand(BITMAP* /*bitmap*/) {}
void Display::draw_shown_card(BITMAP* /*bitmap*/) {}
int Display::mouse_cell_dx() const { return 0; }
int Display::mouse_cell_dy() const { return 0; }

// The screen copy of the title screens.
void Display::present() {
    if (screen && back_buffer) blit(back_buffer, screen, 0, 0, 0, 0, res_x, res_y);
}

// Remembers that the player has seen the cell; the automap's own codes per
// tile come with the automap drawing.
void Display::mark_automap(int x, int y, int /*tile*/) {
    if (x < 0 || y < 0 || x >= 250 || y >= 250) return;
    if (automap_seen.size() != 250u * 250u) automap_seen.assign(250u * 250u, 0);
    automap_seen[static_cast<std::size_t>(x) * 250u + static_cast<std::size_t>(y)] = 1;
}
