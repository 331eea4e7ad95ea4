/*
 * The player object is checked as a plain model here, without any server lines. Fields are set
 * directly, then the getters, name builders, bind lists and clearing methods are asked for their
 * view of them. Rules and mount records from the fixture feed the drawing code, and two
 * server-wide globals feed the player fighting check. Array accessors are tried just inside and
 * just outside their bounds, where a write must be dropped and a read must give the empty value.
 */
#include "fixture.h"

namespace {

using PlayerModelTest = CharacterTest;

TEST_F(PlayerModelTest, ResetGivesTheSessionStartState) {
    Player q;
    q.name = "Bob";
    q.skills[3] = 5.0f;
    // High indexes such as 99 here, 13 for counters and 59 for binds show that the clearing
    // reaches far into the arrays and does not stop at the first entries.
    q.skill_bonus[99] = 1.0f;
    q.str_bonus = 4;
    q.thaco_bonus = 2;
    q.healthnums[HN_CRIMINAL] = -1;
    q.known_spells = {1, 2};
    q.buffs[1] = 4;
    q.counters[13] = 8;
    q.resistances[2] = 3;
    q.perks[17] = true;
    q.item_binds[59] = Item(5);
    q.spell_binds[0] = 3;
    q.clan = "c";
    q.hp = 33;
    q.code = 0x4a2;
    q.lvl = 7;
    q.xp = 999;
    q.weapon = Item(12);
    q.reset();

    EXPECT_EQ(q.name, "unknown");
    EXPECT_EQ(q.skills[3], 0.0f);
    EXPECT_EQ(q.skill_bonus[99], 0.0f);
    EXPECT_EQ(q.str_bonus, 0);
    EXPECT_EQ(q.thaco_bonus, 0);
    EXPECT_EQ(q.healthnums[HN_CRIMINAL], 0);
    EXPECT_TRUE(q.known_spells.empty());
    EXPECT_TRUE(q.buffs.empty());
    EXPECT_EQ(q.counters[13], 0);
    EXPECT_EQ(q.resistances[2], 0);
    EXPECT_FALSE(q.perks[17]);
    EXPECT_EQ(q.item_binds[59], Item());
    // An empty spell slot holds -1 and not 0, the same value that the bind lookups give for
    // nothing found.
    for (int s : q.spell_binds) EXPECT_EQ(s, -1);
    EXPECT_EQ(q.clan, "");
    EXPECT_EQ(q.sight, 1);
    EXPECT_EQ(q.hunger, 500);
    EXPECT_EQ(q.direction, 1);
    EXPECT_EQ(q.bind_level, -1);
    // What the server sends again is kept until it does.
    EXPECT_EQ(q.hp, 33);
    EXPECT_EQ(q.code, 0x4a2);
    EXPECT_EQ(q.lvl, 7);
    EXPECT_EQ(q.xp, 999);
    EXPECT_EQ(q.weapon, Item(12));
    // With the states cleared, no form or mount overrides the player's own code.
    EXPECT_EQ(q.get_draw_code(), 0x4a2);
}

TEST_F(PlayerModelTest, DeathKeepsTheLastingStates) {
    const int kept[] = {HN_CRIMINAL, HN_LYCANTHROPY, HN_WEREWOLF_FORM, HN_RES_SICKNESS,
                        HN_JAILED,   HN_GAGGED,      HN_IN_STOCKS,     HN_TRADING};
    for (bool keep : {true, false}) {
        // Each slot gets its own nonzero number, so a kept state must show exactly its old value
        // and a cleared one cannot pass by having been zero already.
        for (int n = 0; n < MAXHEALTHNUMS; ++n) p.healthnums[n] = static_cast<std::int16_t>(n + 1);
        p.clear_health_states(keep);
        int expected_left = 0;
        for (int n = 0; n < MAXHEALTHNUMS; ++n) {
            bool lasting = std::find(std::begin(kept), std::end(kept), n) != std::end(kept);
            EXPECT_EQ(p.healthnums[n], keep && lasting ? n + 1 : 0) << n;
            expected_left += keep && lasting;
        }
        // Counting the survivors guards the list itself: if two of the constants were equal, fewer
        // than eight would be left.
        EXPECT_EQ(expected_left, keep ? 8 : 0);
    }
}

TEST_F(PlayerModelTest, DrawCodeFirstMatchingStateWins) {
    // The rule values are read as hexadecimal, so "1a0" gives 0x1a0.
    rule("bcode_hexed", "1a0");
    rule("bcode_lycan", "2b0");
    rule("bcode_lycan_vamp", "2b1");
    MountInfo horse;
    horse.id = 4;
    horse.draw_code = 0x500;
    horse.draw_code_1_4 = 0x501;
    g_mounts.records[4] = horse;

    // Cases with two states fix the order: passenger before hexed, mounted before stocks, stocks
    // before hexed, hexed before polymorphed, polymorphed before werewolf. For a mount, direction
    // 2 picks draw_code_1_4 and direction 6 draw_code, and the offset is added to either: 0x501 +
    // 2 = 0x503.
    struct Case {
        std::vector<int> states;
        int direction;
        bool vampire;
        int code;
    } cases[] = {
        {{}, 1, false, 0x123},
        {{HN_PILOT}, 3, false, 1092},
        {{HN_PASSENGER, HN_HEXED}, 5, false, 1091},
        {{HN_PILOT}, 7, false, 1093},
        {{HN_PILOT}, 0, false, 1090},
        {{HN_MOUNTED, HN_IN_STOCKS}, 2, false, 0x501 + 2},
        {{HN_MOUNTED}, 6, false, 0x500 + 2},
        {{HN_IN_STOCKS, HN_HEXED}, 1, false, 382},
        {{HN_HEXED, HN_POLYMORPHED}, 1, false, 0x1a0},
        {{HN_POLYMORPHED, HN_WEREWOLF_FORM}, 1, false, 0x77},
        {{HN_WEREWOLF_FORM}, 1, false, 0x2b0},
        {{HN_WEREWOLF_FORM}, 1, true, 0x2b1},
    };
    for (const Case& c : cases) {
        Player q;
        q.reset();
        q.code = 0x123;
        // Form, mount and offset are filled in for every case, so the unused ones must not leak
        // into the result.
        q.form_code = 0x77;
        q.mount_id = 4;
        q.mount_offset = 2;
        q.direction = static_cast<std::int16_t>(c.direction);
        q.perks[PERK_VAMPIRE] = c.vampire;
        for (int s : c.states) q.healthnums[s] = 1;
        EXPECT_EQ(q.get_draw_code(), c.code) << c.states.size() << " " << c.direction;
    }
}

TEST_F(PlayerModelTest, NamesAndTitles) {
    p.name = "Ann";
    p.title = "the Brave";
    // An empty clan adds no brackets.
    EXPECT_EQ(p.mk_display_name(), "Ann");
    p.clan = "Fox";
    EXPECT_EQ(p.mk_display_name(), "Ann[Fox]");
    std::string n, t;
    p.get_name_and_title(n, t);
    // The split form leaves the clan out, even though it is set by now; a dm gets the prefix in
    // the name.
    EXPECT_EQ(n, "Ann");
    EXPECT_EQ(t, "the Brave");
    p.dm = true;
    p.get_name_and_title(n, t);
    EXPECT_EQ(n, "DM Ann");
}

// The player's own flag is enough at level 1, while the server setting also asks for the level,
// with the limit itself included: 10 passes and 9 does not. Resurrection sickness forbids fighting
// even when both allow it.
TEST_F(PlayerModelTest, PlayerFightingNeedsTheServerOrTheFlag) {
    struct Case {
        bool pvp, server;
        int level, pvp_lvl;
        bool sick, can;
    } cases[] = {
        {true, false, 1, 0, false, true},   {false, false, 50, 0, false, false},
        {false, true, 10, 10, false, true}, {false, true, 9, 10, false, false},
        {true, true, 10, 1, true, false},
    };
    for (const Case& c : cases) {
        Player q;
        q.pvp = c.pvp;
        server_pvp = c.server;
        q.lvl = static_cast<std::int16_t>(c.level);
        pvp_level = c.pvp_lvl;
        q.healthnums[HN_RES_SICKNESS] = c.sick;
        EXPECT_EQ(q.can_pvp(), c.can) << c.pvp << c.server << c.level;
    }
}

TEST_F(PlayerModelTest, SightAidsOfTheDungeonMasterAndTheBody) {
    EXPECT_FALSE(p.has_xray());
    p.dm_xray = true;
    // The switch alone does nothing; it needs the dm rank as well.
    EXPECT_FALSE(p.has_xray());
    p.dm = true;
    EXPECT_TRUE(p.has_xray());
    // The dm rank is set by now and gives no infravision; that comes from the perk.
    EXPECT_FALSE(p.has_infravision());
    p.perks[PERK_INFRAVISION] = true;
    EXPECT_TRUE(p.has_infravision());
    EXPECT_TRUE(p.is_organic());
    EXPECT_FALSE(p.undead());
    EXPECT_EQ(p.get_align(), 'g');
}

TEST_F(PlayerModelTest, BindsAreFoundAndBounded) {
    Item sword(0x10);
    Item named_sword = sword;
    named_sword.text = "Biter";
    p.set_item_bind(12, named_sword);
    p.set_item_bind(40, sword);
    // Slots run from 0 to 59, so this write and the next one are dropped.
    p.set_item_bind(60, sword);
    p.set_item_bind(-1, sword);
    // The text is part of the comparison. Slot 12 comes first and has the same code, but its name
    // differs, so the plain sword is found in slot 40.
    EXPECT_EQ(p.find_item_bind(sword), 40);
    EXPECT_EQ(p.find_item_bind(named_sword), 12);
    EXPECT_EQ(p.find_item_bind(Item(0x11)), -1);
    EXPECT_EQ(p.get_item_bind(60), Item());

    p.set_spell_bind(5, 9);
    p.set_spell_bind(60, 9);
    EXPECT_EQ(p.find_spell_bind(9), 5);
    EXPECT_EQ(p.get_spell_bind(5), 9);
    EXPECT_EQ(p.get_spell_bind(60), -1);
    EXPECT_EQ(p.find_spell_bind(8), -1);
}

TEST_F(PlayerModelTest, PerksAndCountersAreBounded) {
    p.set_perk(17, true);
    // Valid perks are 0 to 17 and valid counters 0 to 13; the calls just outside must neither
    // store nor read anything.
    p.set_perk(18, true);
    p.set_perk(-1, true);
    EXPECT_TRUE(p.has_perk(17));
    EXPECT_FALSE(p.has_perk(18));
    EXPECT_FALSE(p.has_perk(-1));
    EXPECT_TRUE(p.is_vampyric());
    p.set_counter(13, 4);
    p.set_counter(14, 4);
    EXPECT_EQ(p.get_counter(13), 4);
    EXPECT_EQ(p.get_counter(14), 0);
    EXPECT_EQ(p.get_counter(-1), 0);
    EXPECT_STREQ(perk_name(7), "Rage -> MR");
    // An unknown perk gives an empty string and not a null pointer, which EXPECT_STREQ tells
    // apart.
    EXPECT_STREQ(perk_name(18), "");
}

TEST_F(PlayerModelTest, EquippedCopiesLeaveOutSigilsAndAmmunition) {
    Item ring(0x30);
    // The count works on the global player me, not on the fixture's p.
    me.reset();
    me.ring1 = ring;
    me.ring2 = ring;
    me.sigil1 = ring;
    me.ammo = ring;
    EXPECT_EQ(count_equipped_copies(ring), 2);
    me.ring2 = Item(0x31);
    EXPECT_EQ(count_equipped_copies(ring), 1);
    // The fixture does not clear me, so the rings would otherwise still be worn in later tests.
    me = Player();
}

}  // namespace
