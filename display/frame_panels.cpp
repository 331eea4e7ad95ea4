// The screen copy of the title screens.
#include <allegro.h>

#include "display/display.h"

void Display::present() {
    if (screen && back_buffer) blit(back_buffer, screen, 0, 0, 0, 0, res_x, res_y);
}
