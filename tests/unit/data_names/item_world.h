#pragma once
// A small game world built in memory for the item name and price tests: the
// item records, materials, skills, spells, map tiles, crops and creatures
// they read, put straight into the global tables.
#include <cstdint>

#include "data/item.h"

// Bases of the fixture records besides the special bases themselves.
constexpr int SWORD = 100;     // weapon "long sword", value 40
constexpr int SHIELD = 101;    // heavy shield "kite shield", defence 5, value 50
constexpr int HELM = 102;      // heavy hat "great helm", defence 3
constexpr int RING = 103;      // ring "ring", value 100
constexpr int JERKIN = 104;    // light leather torso "jerkin", defence 2
constexpr int ORB = 105;       // misc "Emerald orb"
constexpr int CRUMBS = 106;    // misc "crumbs" with the article "some"
constexpr int GLOVES = 107;    // gloves "gauntlets", value 20
constexpr int BOOK = 108;      // misc read ('r') "diary", to_mod counts for nothing
constexpr int CLOAK = 109;     // torso "cloak", value 250, level 8 required
constexpr int PEBBLE = 110;    // misc "pebble", value 5
constexpr int STINGER = 600;   // named from the long sword
constexpr int BANNER = 610;    // named from the ring, material class 'B'
constexpr int LOOP = 700;      // named, its parent points back at itself
constexpr int EXCALIBUR = 1536;  // artifact from the long sword: (1, 3) and (3, 2)
constexpr int HOLLOW = 1537;     // artifact from the long sword without effects, value 900
constexpr int OUROBOROS = 1538;  // artifact whose parent is itself, effect (1, 3)
constexpr int BLIGHT = 1539;     // artifact: (12, 4) then (12, 9), (3, 2)

// Spells: 5 "vf" shown as Fireball (circle 2, level 7), 6 "kal" (circle 0),
// 9 "zu" (circle -1), 10 "an" (circle 3, level 12), 11 "ex" (circle 1000000).
constexpr int FIREBALL = 5;

// Skills: "Swords" (id 0x10) and "Magic" (id 0x11). Creatures: 5 goblin,
// 7 cave. Crops: 3 wheat. Map tiles: 12 "a stone wall", 14 "an oak door"
// with the details "locked", 40 "grass".
constexpr int SWORDS_ID = 0x10;
constexpr int GOBLIN = 5;
constexpr int CAVE = 7;

// Fills the global tables with the world above; the game rules hold
// "level_req_multiplier" 1.5, "enchant_4" 5 and "si_Swords" 0.4.
void build_item_world();

// The item with the given bits of the code word set.
Item with_bits(Item item, std::uint32_t bits);
