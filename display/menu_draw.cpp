// The game menu over the play view: the view darkened, the page's text
// written into the side picture and laid over it masked.
#include <allegro.h>

#include "core/config_file.h"
#include "display/blend.h"
#include "display/display.h"
#include "display/menu_pages.h"
#include "display/screen.h"

namespace {

// A volume as the sound system reads it: outside 0..255 it plays at 255.
int volume_setting_of(const char* key) {
    const int v = client_cfg.get_int(key);
    return v < 0 || v > 255 ? 255 : v;
}

}  // namespace

void Display::draw_menu() {
    if (!back_buffer || !side_bmp) return;
    trans_rectfill(back_buffer, 0, 0, play_w, play_h, col_black, 120);
    rectfill(side_bmp, 0, 0, play_w - 1, res_y - 1,
             makecol_depth(bitmap_color_depth(side_bmp), 255, 0, 255));

    MenuView view;
    view.volume = volume_setting_of("volume");
    view.music_volume = volume_setting_of("music_volume");
    view.red = getr(box_colour);
    view.green = getg(box_colour);
    view.blue = getb(box_colour);
    for (int index : offered_modes)
        if (index >= 0 && index < RESOLUTION_COUNT) view.offered.push_back(resolution_table[index]);
    view.res_x = res_x;
    view.res_y = res_y;
    view.tile_size = tile_size;

    FONT* f = main_font ? main_font : font;
    for (const MenuLine& line : menu_page_lines(menu_page, view))
        textout_ex(side_bmp, f, line.text.c_str(), 20, line.y, col_white,
                   line.transparent ? -1 : _textmode);
    masked_blit(side_bmp, back_buffer, 0, 0, 0, 0, play_w, res_y);
}
