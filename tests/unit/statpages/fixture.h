#pragma once
// A character and small game tables for the side panel's other pages; the
// tables and rules are emptied around each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/config_file.h"
#include "data/item_data.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "display/stat_pages_text.h"
#include "state/player.h"

class StatPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        clear_all();
        p.reset();
    }
    void TearDown() override { clear_all(); }

    static void clear_all() {
        for (auto& r : wl.records) r.reset();
        sc.skills.clear();
        sc.stat_names.clear();
        common_cfg.values.clear();
        spells.records.clear();
    }
    static void add_record(int base, const std::string& name, char type) {
        wl.records[static_cast<std::size_t>(base)] = std::make_unique<ItemRecord>(base, name, type);
    }
    static void add_skill(const std::string& name, bool counts = true) {
        SkillInfo s;
        s.name = name;
        s.counts_toward_cap = counts;
        sc.skills.push_back(s);
    }
    // Spell k with the name, skill and circle; the table grows as needed.
    static void add_spell(int k, const std::string& name, int skill, int circle) {
        if (static_cast<int>(spells.records.size()) <= k) spells.records.resize(static_cast<std::size_t>(k) + 1);
        spells.records[static_cast<std::size_t>(k)].name = name;
        spells.records[static_cast<std::size_t>(k)].skill = skill;
        spells.records[static_cast<std::size_t>(k)].circle = circle;
    }

    Player p;
};
