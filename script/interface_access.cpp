/*
 * Free functions give access to game objects, mostly by passing one field or method result
 * through. Codes are wrapped in small value types such as alignment_type and stat_num on the way
 * out and unwrapped through `value` on the way in, and some bools become 1 or 0. Where `self` is
 * used it is not tested, so it must point to a live object. get_highlighted_item takes no object
 * and works from the globals `d`, `selection_list` and `wl`.
 */
#include "script/interface_access.h"

#include "data/item_data.h"
#include "data/item_list.h"
#include "data/skills_classes.h"
#include "data/tiles.h"
#include "display/display.h"
#include "state/cmap.h"
#include "state/player.h"

int display_get_curr_display(Display* self) { return self->curr_display; }

alignment_type sentient_get_align(Sentient* self) { return {self->get_align()}; }
bool sentient_has_buff_effect(Sentient* self, BuffType kind) {
    return self->has_buff_effect(kind.value);
}
int sentient_get_resistance(Sentient* self, magic_types kind) {
    return self->get_resistance(kind.value);
}

int player_check_mag_prop(Player* self, int property) {
    return self->check_mag_prop(property) ? 1 : 0;
}
float player_get_total_skill_points(Player* self) { return self->get_total_skill_points(false); }
// The weight comes from the global `items`, whichever player is passed.
int player_get_delay(Player* self) { return self->get_delay(false, items.total_weight); }
int player_get_torch(Player* self) { return self->light; }
int player_get_num_spells(Player* self) { return static_cast<int>(self->known_spells.size()); }

int cmap_get_level(CMap* self) { return self->level; }
int cmap_get_vis(CMap* self) { return self->vis; }
MAPTYPE cmap_get_type(CMap* self) { return {self->type}; }
int cmap_get_max_x(CMap* self) { return self->width; }
int cmap_get_max_y(CMap* self) { return self->height; }
// The map argument is ignored, because the test is a static one on the tile value.
int cmap_tile_is_opaque(CMap*, unsigned tile) { return CMap::tile_is_opaque(tile) ? 1 : 0; }

mana_type skills_get_mana_type(SkillsClasses* self, int cls) { return {self->get_mana_type(cls)}; }
stat_num skills_get_stat_num(SkillsClasses* self, const std::string& name) {
    return {self->get_stat_num(name)};
}
stat_num skills_get_governing_stat(SkillsClasses* self, int skill) {
    return {self->get_governing_stat(skill)};
}
std::string skills_get_stat_name(SkillsClasses* self, stat_num stat) {
    return self->get_stat_name(stat.value);
}
int skills_get_stat_key(SkillsClasses* self, stat_num stat) {
    return self->get_stat_key(stat.value);
}

int itemlist_get_qty_basecode(ItemList* self, int base) {
    return self->get_qty_basecode(base, false);
}
float itemlist_total_weight(ItemList* self) { return self->total_weight; }

// Hands the text back unchanged after setting the line.
std::string script_auxbox_set_line(Display* self, int n, const std::string& text) {
    self->auxbox_set_line(n, text);
    return text;
}
int script_tile_is_opaque(Tiles* self, int t) { return self->is_opaque(t) ? 1 : 0; }

int display_get_statbox_mode(Display* self) { return self->statbox_mode; }

Item get_highlighted_item() {
    if (d.curr_display == 0) return Item(0);  // no list shown
    // With no highlight set, the head of the list is taken.
    const ItemNode* node = d.list_highlight.none() ? selection_list.head
                                                   : d.list_highlight.node(selection_list);
    // An empty list has no head node, so this gives Item(0) as well.
    if (!node) return Item(0);
    if (!is_unidentified(node->item)) return node->item;
    // An unidentified item tells no more than the player sees: its plain
    // base, for a named item the base of its parent.
    Item plain(static_cast<std::uint32_t>(get_base_code(node->item)));
    const int base = get_base_code(plain);
    // A base in this range, both ends included, would itself reveal the named item, so the
    // parent's base replaces it.
    if (base >= ARTIFACT_FIRST && base <= ARTIFACT_LAST)
        plain = Item(static_cast<std::uint32_t>(get_base_code(wl.get_parent_code(plain))));
    // `plain` was built from a bare base code, so the unidentified mark has to be set again for
    // the caller to see it.
    set_unidentified(plain);
    return plain;
}
