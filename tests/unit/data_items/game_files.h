#pragma once
// Loads the tables the item table reads from (game rules, classes, skills,
// spells, tiles) and the item table itself from the fixture game folder.
#include <string>

#include "core/config_file.h"
#include "data/item_data.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "data/tiles.h"

inline void load_fixture_game() {
    common_cfg.file_name = std::string(TESK_TEST_DATA_DIR) + "/dat/common.cfg";
    common_cfg.load();
    sc.load(TESK_TEST_DATA_DIR);
    spells.load(TESK_TEST_DATA_DIR);
    tiledata.load(TESK_TEST_DATA_DIR);
    wl.reload(TESK_TEST_DATA_DIR);
}

// Bases of the fixture items.
constexpr std::uint32_t LONG_SWORD = 0x1a2;
constexpr std::uint32_t SHORT_BOW = 0x1a3;
constexpr std::uint32_t ARROW = 0x1a4;
constexpr std::uint32_t WOODEN_CLUB = 0x1a5;
constexpr std::uint32_t OLD_FAITHFUL = 0x1a6;
constexpr std::uint32_t CHAIN_MAIL = 0x400;
constexpr std::uint32_t LEATHER_CAP = 0x401;
constexpr std::uint32_t WOODEN_SHIELD = 0x402;
constexpr std::uint32_t RING = 0x403;
constexpr std::uint32_t HEAVY_GLOVES = 0x404;
constexpr std::uint32_t WOOL_CLOAK = 0x405;
constexpr std::uint32_t GOLD_COIN = 0x100;
constexpr std::uint32_t WATER_FLASK = 0x10a;
constexpr std::uint32_t SCROLL = 0x11e;
constexpr std::uint32_t SMALL_KEY = 0x1a0;
constexpr std::uint32_t TORCH = 0x1a1;
constexpr std::uint32_t BREAD = 0x410;
constexpr std::uint32_t HAM = 0x412;
constexpr std::uint32_t BLADE_OF_DAWN = 0x600;
constexpr std::uint32_t OAK_STAFF = 0x1aa;
