#pragma once
// What the script interface shows beyond the classes' own operations: the
// small value types scripts only receive and hand back, and the answers
// that are a member, a default argument or a conversion away from the
// client's own functions. The interface registers each as a method.
#include <string>

#include "data/item.h"

class CMap;
class Display;
class ItemList;
class Player;
class Sentient;
class SkillsClasses;

// Opaque values: a script passes them back to the function that wants them.
struct MAPTYPE {
    int value = 0;
};
struct magic_types {
    int value = 0;
};
struct alignment_type {
    int value = 0;
};
struct mana_type {
    int value = 0;
};
struct stat_num {
    int value = 0;
};
struct BuffType {
    int value = 0;
};

int display_get_curr_display(Display* self);
int display_get_statbox_mode(Display* self);

alignment_type sentient_get_align(Sentient* self);
bool sentient_has_buff_effect(Sentient* self, BuffType kind);
int sentient_get_resistance(Sentient* self, magic_types kind);

int player_check_mag_prop(Player* self, int property);
float player_get_total_skill_points(Player* self);
// The movement delay the timers use: no weapon action, the inventory's weight.
int player_get_delay(Player* self);
int player_get_torch(Player* self);
int player_get_num_spells(Player* self);

int cmap_get_level(CMap* self);
int cmap_get_vis(CMap* self);
MAPTYPE cmap_get_type(CMap* self);
int cmap_get_max_x(CMap* self);
int cmap_get_max_y(CMap* self);
int cmap_tile_is_opaque(CMap* self, unsigned tile);

mana_type skills_get_mana_type(SkillsClasses* self, int cls);
stat_num skills_get_stat_num(SkillsClasses* self, const std::string& name);
stat_num skills_get_governing_stat(SkillsClasses* self, int skill);
std::string skills_get_stat_name(SkillsClasses* self, stat_num stat);
int skills_get_stat_key(SkillsClasses* self, stat_num stat);

int itemlist_get_qty_basecode(ItemList* self, int base);
float itemlist_total_weight(ItemList* self);

class Tiles;
// Display::auxbox_set_line, answering the text it was given.
std::string script_auxbox_set_line(Display* self, int n, const std::string& text);
int script_tile_is_opaque(Tiles* self, int t);

// The item of the selection list's highlighted row (unidentified: only its
// plain base, marked unidentified); code 0 with no list shown.
Item get_highlighted_item();
