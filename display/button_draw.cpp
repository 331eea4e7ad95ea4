// The drawing of a hotbar button and of its tooltip.
#include <allegro.h>

#include "display/blend.h"
#include "display/display.h"
#include "display/hotbar.h"
#include "display/screen.h"
#include "display/widget.h"

namespace {

// Over black at 32 bits this leaves 135/256 of each channel, at 16 bits 17/32: a little over half
// either way.
constexpr int DARKEN = 120;
constexpr int SPELL_BACK_BLEND = 150;
constexpr int TOOLTIP_REST_MS = 500;

// The size is base_tile, not the button's own w and h.
void darken_square(BITMAP* picture, int x, int y) {
    trans_rectfill(picture, x, y, base_tile, base_tile, makecol(0, 0, 0), DARKEN);
}

void write_lines(BITMAP* picture, const std::vector<std::string>& lines, int x, int y) {
    if (!d.main_font) return;
    const int white = makecol(255, 255, 255);
    for (std::size_t k = 0; k < lines.size(); ++k)
        textout_ex(picture, d.main_font, lines[k].c_str(), x, y + 8 * static_cast<int>(k), white, -1);
}


}  // namespace

// Draws from back to front: frame, darkened square, content, then the label. The content stays one
// pixel inside the frame, so the frame remains visible.
void Button::draw(BITMAP* picture) {
    if (!picture) return;
    const int edge = makecol(48, 48, 48);
    line(picture, x, y, x + w - 1, y, edge);
    line(picture, x, y + h - 1, x + w - 1, y + h - 1, edge);
    line(picture, x, y, x, y + h - 1, edge);
    line(picture, x + w - 1, y, x + w - 1, y + h - 1, edge);
    darken_square(picture, x + 1, y + 1);

    const HotbarContent c = hotbar_button_content(key);
    switch (c.shows) {
    case HotbarShows::COMMAND:
        write_lines(picture, hotbar_text_lines(hotbar_command_name(hotbar_command_action(key))), x + 1, y + 1);
        break;
    case HotbarShows::SPELL:
        rectfill(picture, x + 1, y + 1, x + w - 2, y + h - 2, d.school_colour(c.spell_id));
        // The piece spans columns 196 to 227, so the picture must be at least 228 wide.
        if (d.special_pic && d.special_pic->w >= 196 + 32 && d.special_pic->h >= 32) {
            if (BITMAP* piece = create_sub_bitmap(d.special_pic, 196, 0, 32, 32)) {
                trans_blit(piece, picture, x + 1, y + 1, SPELL_BACK_BLEND);
                // A sub-bitmap shares its parent's pixels; destroying it leaves special_pic
                // intact.
                destroy_bitmap(piece);
            }
        }
        darken_square(picture, x + 1, y + 1);
        // A second pass while cast_ready is false: at 32 bits a channel of 255 falls to 134, then
        // to 70. The text is written afterwards and stays white.
        if (!display_world->cast_ready()) darken_square(picture, x + 1, y + 1);
        write_lines(picture, hotbar_spell_lines(c), x + 1, y + 1);
        break;
    case HotbarShows::ITEM:
        d.draw_item_icon(c.item, picture, x + 1, y + 1, false);
        if (!display_world->use_ready()) darken_square(picture, x + 1, y + 1);
        break;
    case HotbarShows::NOTHING: break;
    }

    // The label stands above the button, outside its frame, and appears only while the pointer is
    // on the button.
    if (d.names_font && hotbar_button_contains(*this, mouse_x, mouse_y))
        textout_ex(picture, d.names_font, label.c_str(), x, y - 8, makecol(255, 255, 255), _textmode);
}

// Shows two lines beside (px, py), the name and below it the modifier text, for keys 10 to 17. The
// pointer must have rested for more than 500 ms; exactly 500 is not enough.
void Button::draw_tooltip(BITMAP* picture, int px, int py) {
    if (!picture || key < 10 || key > 17) return;
    const std::string name = hotbar_tooltip_name(key);
    const int rested = display_world->mouse_idle_ms();
    if (rested <= TOOLTIP_REST_MS || name.empty() || !d.main_font) return;
    const int white = makecol(255, 255, 255);
    textout_ex(picture, d.main_font, name.c_str(), px + 20, py - 5, white, _textmode);
    textout_ex(picture, d.main_font, hotbar_modifier_text(key), px + 20, py + 5, white, _textmode);
}
