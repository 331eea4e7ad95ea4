/*
 * Each test runs against global tables (items, skills, races, buffs, rules) that start empty and
 * are emptied again afterwards, so nothing leaks between tests. The static helpers write into
 * those globals, and a test calls them before it asks the player p for a result. Items hold only a
 * code; their properties come from the record stored under that base.
 */
#pragma once
// A small world of game data for the character's tests: item records, skills,
// classes, buffs, mounts and rules are set per test and cleared afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/config_file.h"
#include "data/buffs.h"
#include "data/item_data.h"
#include "data/mounts.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "state/player.h"
#include "state/session_globals.h"

class CharacterTest : public ::testing::Test {
protected:
    void SetUp() override {
        clear_all();
        p.reset();
        // reset() leaves hp alone, and several getters treat zero hp as dead, so a living value is
        // set here.
        p.hp = 10;
    }
    void TearDown() override { clear_all(); }

    static void clear_all() {
        // The slots are emptied but the table keeps its size, because record() indexes it
        // directly.
        for (auto& r : wl.records) r.reset();
        wl.avg_weapon_speed = 0.0f;
        sc.skills.clear();
        sc.classes.clear();
        sc.races.clear();
        g_buffs.records.clear();
        g_mounts.records.clear();
        spells.records.clear();
        common_cfg.values.clear();
        PLAYER_LEVELS = false;
        STAT_VALUE = 1.0f;
        requirements_off = false;
        server_pvp = false;
        pvp_level = 0;
        turn_delay = 0;
    }

    // A definition record for base; the caller fills in what it needs.
    static ItemRecord& record(int base, char type, const std::string& name = "thing") {
        // Replaces an earlier record of the same base, so references to the old one dangle.
        wl.records[static_cast<std::size_t>(base)] = std::make_unique<ItemRecord>(base, name, type);
        return *wl.records[static_cast<std::size_t>(base)];
    }

    static ItemRecord& weapon_record(int base, float speed, int skill, char wtype = 'm') {
        ItemRecord& r = record(base, 'W', "weapon");
        r.speed = speed;
        r.weapon_skill = skill;
        r.weapon_type = wtype;
        r.dice = 2;
        r.sides = 6;
        return r;
    }

    static void rule(const std::string& key, const std::string& value) {
        common_cfg.set_string(key, value);
    }

    // Skills named "s0", "s1", ...
    static void add_skills(int n) {
        for (int i = 0; i < n; ++i) {
            SkillInfo s;
            s.name = "s" + std::to_string(i);
            sc.skills.push_back(s);
        }
    }

    static void add_class(const std::string& name, char letter, char armour, char parent = 0) {
        ClassInfo c;
        // Number and index agree because the number is taken before the push; parents are linked
        // by letter.
        c.number = static_cast<std::int16_t>(sc.classes.size());
        c.name = name;
        c.letter = letter;
        c.armour_letter = armour;
        c.has_parent = parent != 0;
        c.parent_letter = parent != 0 ? parent : static_cast<char>(255);
        sc.classes.push_back(c);
    }

    // Has no effect until a test also puts the id into the player's buffs map.
    static void add_buff(int id, int kind, int amount, bool percent = false) {
        Buff b;
        b.id = id;
        b.stat_kind = kind;
        b.amount = amount;
        b.percent = percent;
        g_buffs.records[id] = b;
    }

    Player p;
};
