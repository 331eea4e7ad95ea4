/*
 * Gives the selection list's tests a small world under their own control: item records written
 * straight into the global tables. SetUp clears everything and then defines the kinds, so each
 * test starts from the same records. A test fills the inventory with carry, runs a builder or the
 * drawing on the global selection list and reads the order back through codes. Since the state is
 * global, the clearing at both ends is what lets a test alter a record without touching the next
 * one.
 */
#pragma once
// A small pack of item kinds for the selection list's tests: definitions
// made in place, the inventory and the player emptied around each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/config_file.h"
#include "core/options.h"
#include "data/item_data.h"
#include "data/item_drop.h"
#include "data/item_list.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "display/selection_list.h"
#include "state/player.h"
#include "state/session_globals.h"

namespace fixture {

constexpr std::uint32_t GOLD = 0x100;
constexpr std::uint32_t POTION = 0x10b;
constexpr std::uint32_t SCROLL = 0x11e;
constexpr std::uint32_t HIDDEN = 295;
constexpr std::uint32_t SWORD = 0x1a2;
constexpr std::uint32_t BOW = 0x1a3;
constexpr std::uint32_t ARROW = 0x1a4;
constexpr std::uint32_t MAIL = 0x400;
constexpr std::uint32_t CAP = 0x401;
constexpr std::uint32_t SHIELD = 0x402;
constexpr std::uint32_t RING = 0x403;
constexpr std::uint32_t BREAD = 0x410;
constexpr std::uint32_t SOUP = 0x413;   // food that is drunk
constexpr std::uint32_t WAND = 0x50f;
constexpr std::uint32_t RECIPE = 0x5d6;
constexpr std::uint32_t PEBBLE = 0x1b0;  // worth nothing
// Flag bits to be ORed onto a kind, as in CAP | BANKED. The records are defined for the plain
// kinds only.
constexpr std::uint32_t BANKED = ITEM_BIT_BANKED;
constexpr std::uint32_t NO_DROP = ITEM_BIT_NO_DROP;

class ListTest : public ::testing::Test {
protected:
    void SetUp() override {
        clear_all();
        define(GOLD, "gold_coin", 'x', 'n', 0.01f, 1, 'x');
        define(POTION, "potion", 'x', 'd', 0.5f, 30, 'a');
        define(SCROLL, "scroll", 'x', 'r', 0.1f, 10, 'm');
        define(HIDDEN, "hidden", 'X', 'n', 0.0f, 0, 'x');
        define(SWORD, "long_sword", 'W', 'n', 3.0f, 40, 'w');
        define(BOW, "short_bow", 'W', 'n', 1.5f, 30, 'w');
        define(ARROW, "arrow", 'A', 'n', 0.1f, 1, 'w');
        define(MAIL, "chain_mail", 'a', 'n', 15.0f, 100, 'a');
        define(CAP, "leather_cap", 'h', 'n', 1.0f, 10, 'a');
        define(SHIELD, "wooden_shield", 's', 'n', 4.0f, 20, 'a');
        define(RING, "ring_of_the_north", 'r', 'n', 0.1f, 200, 'j');
        define(BREAD, "loaf_of_bread", 'F', 'n', 0.5f, 2, 'f');
        define(SOUP, "soup", 'F', 'd', 1.0f, 3, 'f');
        define(WAND, "wand", 'x', 'y', 0.3f, 50, 'm');
        define(RECIPE, "recipe", 'x', 'r', 0.1f, 15, 'm');
        define(PEBBLE, "pebble", 'x', 'n', 0.2f, 0, 'w');
        // Set after the definitions, since define creates the record and takes neither a weapon
        // type nor ammunition. The ammunition is given as the kind's code.
        wl.records[SWORD]->weapon_type = 'm';
        wl.records[BOW]->weapon_type = 'b';
        wl.records[BOW]->ammo = static_cast<int>(ARROW);
    }
    void TearDown() override { clear_all(); }

    static void clear_all() {
        // Drops the records but keeps the table's size, so define can go on storing by code.
        for (auto& r : wl.records) r.reset();
        spells.records.clear();
        sc.skills.clear();
        sc.classes.clear();
        common_cfg.values.clear();
        client_cfg.values.clear();
        items.clear();
        selection_list.clear();
        drop_selection.clear();
        item_move_queue.clear();
        list_last_filter = 0;
        me.reset();
        PLAYER_LEVELS = false;
    }
    // A second call for the same code replaces the record. The code is used directly as the index,
    // so it has to lie within the table.
    static void define(std::uint32_t base, const char* name, char type, char use, float weight, int value,
                       char merchant) {
        auto r = std::make_unique<ItemRecord>(static_cast<int>(base), name, type);
        r->usability = use;
        r->weight = weight;
        r->value = value;
        r->merchant = merchant;
        wl.records[base] = std::move(r);
    }
    // The inventory, in order: each entry its own node.
    static void carry(std::initializer_list<std::pair<std::uint32_t, int>> entries) {
        // The last argument keeps equal codes apart: bread 3 and bread 2 become two nodes, which
        // the merging tests depend on.
        for (const auto& e : entries) items.add(Item(e.first), e.second, 1, true);
    }
    // The codes of a list, in order.
    static std::vector<std::uint32_t> codes(const ItemList& list, bool visible_only = false) {
        // Text and quantity are left out, so two items that differ only in those look the same
        // here.
        std::vector<std::uint32_t> out;
        for (const ItemNode* n = list.head; n; n = n->next)
            if (!visible_only || !n->hidden) out.push_back(n->item.code);
        return out;
    }
};

}  // namespace fixture
