// The global objects of the game-data tables.
#include "data/buffs.h"
#include "data/crops.h"
#include "data/mounts.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "data/tiles.h"

SkillsClasses sc;
Spells spells;
Tiles tiledata;
Mounts g_mounts;
Crops g_crops;
Buffs g_buffs;

// The item table, the item lists and the multi-drop selection.
#include "data/item_data.h"
#include "data/item_drop.h"
#include "data/item_list.h"

ItemData wl;
ItemList items;
ItemList selection_list;
ItemList offer_list;
ItemList g_events;
ItemList g_objects;
ItemList target_list;
ItemList g_missiles;
ItemList g_particles;
ItemDrop drop_selection;
