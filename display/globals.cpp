// The global objects of the display, all in one place so that their order of
// construction is fixed.
#include "display/display.h"
#include "display/help_text.h"
#include "display/message_print.h"
#include "display/minimap.h"
#include "display/overlay_text.h"
#include "display/play_view.h"
#include "display/screen.h"

int res_x = 800;
int res_y = 600;
int base_tile = 32;

bool gfx_mode_set_once = false;
unsigned char msg_carry_colour = 9;
bool msg_carry_runes = false;
int talk_npc_id = 0;
bool show_object_list = false;

Display d;
DisplayWorld* display_world = nullptr;

std::vector<std::string> help_lines;

std::int64_t meditation_start = 0;
int avatar_frame = 0;

BITMAP* world_map_bmp = nullptr;
float world_map_phase = 0.0f;
