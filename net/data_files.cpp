/*
 * Gives each data file its number by its position, so inserting or moving a path renumbers others;
 * one path too few leaves a null pointer last.
 */
#include "net/data_files.h"

const char* const DATA_FILES[DATA_FILE_COUNT] = {
    "dat/tiles.txt",     "dat/mtiles.txt",  "dat/misc.txt",       "dat/weapons.txt",
    "dat/wearable.txt",  "dat/named.txt",   "dat/other.txt",      "dat/spells.txt",
    "dat/common.cfg",    "dat/skills.txt",  "dat/classes.txt",    "dat/food.txt",
    "dat/races.txt",     "dat/materials.txt", "dat/mounts.txt",   "dat/buffs.txt",
    "dat/mobnames.txt",  "dat/crops.txt",   "dat/serverlist.txt", "dat/underneath.txt",
    "dat/cards.txt",
};
