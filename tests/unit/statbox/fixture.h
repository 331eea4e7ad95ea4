#pragma once
// A character with plain numbers and the three stat names, for the side
// panel's tests; the game tables and rules are emptied around each test.
#include <gtest/gtest.h>

#include <string>

#include "core/config_file.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/skills_classes.h"
#include "display/statbox_text.h"
#include "state/player.h"
#include "state/session_globals.h"

class StatboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        clear_all();
        sc.stat_names = {"strength", "dexterity", "intelligence"};
        p.reset();
        p.name = "Aldo";
        p.hp = 10;
        p.hp_max = 20;
        p.mana = 5;
        p.mana_max = 8;
        p.hunger = 500;  // neither hungry nor full: no hunger line
        p.str = p.dex = p.intel = 14.0f;
    }
    void TearDown() override { clear_all(); }

    static void clear_all() {
        for (auto& r : wl.records) r.reset();
        sc.skills.clear();
        sc.classes.clear();
        sc.races.clear();
        sc.stat_names.clear();
        common_cfg.values.clear();
        items.clear();
        PLAYER_LEVELS = false;
        in_level = false;
    }

    // The line that starts with the text, -1 when none does.
    static int line_of(const MainPage& page, const std::string& start) {
        for (int i = 0; i < MAIN_PAGE_LINES; ++i)
            if (page.lines[i].text.compare(0, start.size(), start) == 0) return i;
        return -1;
    }

    Player p;
    MainPageInputs in;
};
