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
