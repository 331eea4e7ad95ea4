/*
 * Expected movement and attack delays in milliseconds are worked out by hand here and compared
 * with what the player's getters return. Each case builds its state from three sources: item
 * records, rule strings and the player's own fields. Later steps in a test often build on earlier
 * ones, so the order of the assignments matters. The second half covers what feeds the delays or
 * limits equipment: load, armour weight, requirements, readying strength and skill lookups.
 */
#include "fixture.h"

namespace {

using PlayerDelaysTest = CharacterTest;

// The numbers fit a base of 300 at the cap and 330 at e = 80, times 0.875 without an armour
// penalty: 262.5 and 288.75, both cut to whole numbers. Slowed gives 524 and not 525, so the
// doubling comes after the cut.
TEST_F(PlayerDelaysTest, WalkingDelayFromDexterityAndArmour) {
    record(0x100, 'a').weight = 10;
    struct Case {
        float dex, str;
        bool armour;
        const char* multiple;
        bool heavy_affinity, speedy, slowed;
        int delay;
    } cases[] = {
        {250, 20, false, "3", false, false, false, 262},  // e capped at 200
        {100, 20, false, "3", false, false, false, 288},  // e = 80, f = 330
        {20, 20, false, "3", false, true, false, 262},    // speedy: e = 200
        {250, 40, true, "3", false, false, false, 318},   // 1.06 * 300
        {250, 40, true, "3", true, false, false, 262},    // no armour penalty
        {250, 70, true, "3", false, false, false, 300},   // strong enough: no penalty
        {250, 40, true, nullptr, false, false, false, 300},  // no multiple in the rules
        {250, 20, false, "3", false, false, true, 524},
    };
    for (const Case& c : cases) {
        // Without this the case with a null multiple would still see the value set by the case
        // before it.
        common_cfg.values.clear();
        if (c.multiple) rule("ready_weight_multiple", c.multiple);
        Player q;
        q.reset();
        q.hp = 10;
        q.dex = c.dex;
        q.str = c.str;
        if (c.armour) q.armour = Item(0x100);
        q.perks[PERK_HEAVY_ARMOUR_AFFINITY] = c.heavy_affinity;
        q.healthnums[HN_SPEEDY] = c.speedy;
        q.healthnums[HN_SLOWED] = c.slowed;
        EXPECT_EQ(q.get_delay(false, 0), c.delay) << c.dex << " " << c.str << " " << c.armour;
    }
}

// The weapon has speed 2.5, so its normal delay is 2.5 * 300 = 750. Being mounted changes the
// walking delay but leaves that 750 alone, while a dm gets 2.5 * 200 = 500.
TEST_F(PlayerDelaysTest, StatesAndRanksTakeOverTheDelay) {
    MountInfo horse;
    horse.id = 2;
    horse.move_delay = 120;
    g_mounts.records[2] = horse;
    struct Case {
        int state;
        bool dm;
        int move, attack;
    } cases[] = {
        {HN_HEXED, false, 750, 750 * 5 / 2},
        {HN_PILOT, false, 200, 1000},
        {HN_POLYMORPHED, false, 400, 900},
        {HN_WEREWOLF_FORM, false, 250, 450},
        {HN_MOUNTED, false, 120, 750},
        {-1, true, 200, 500},
    };
    weapon_record(0x110, 2.5f, -1);
    for (const Case& c : cases) {
        Player q;
        q.reset();
        q.hp = 10;
        q.dex = 250;
        q.dm = c.dm;
        // Mount and form values are set in every case, so a result can change only through the
        // state or the dm flag.
        q.mount_id = 2;
        q.form_delay = 400;
        q.form_attack_delay = 900;
        q.weapon = Item(0x110);
        // The dm case uses -1 for no state, which must not be used as an index.
        if (c.state >= 0) q.healthnums[c.state] = 1;
        EXPECT_EQ(q.get_delay(false, 0), c.move) << c.state;
        EXPECT_EQ(q.get_weapon_delay(), c.attack) << c.state;
    }
}

// Results are held between 0 and 60000, whatever the server sends for the form or the stats.
TEST_F(PlayerDelaysTest, DelaysStayInASaneRange) {
    p.healthnums[HN_POLYMORPHED] = 1;
    p.form_delay = -50;
    EXPECT_EQ(p.get_delay(false, 0), 0);
    p.form_delay = 2000000000;
    EXPECT_EQ(p.get_delay(false, 0), 60000);
    p.form_attack_delay = 2000000000;
    // Doubling two billion would not fit an int, so the limit has to hold for slowed players too.
    p.healthnums[HN_SLOWED] = 1;
    EXPECT_EQ(p.get_weapon_delay(), 60000);
    p.healthnums[HN_POLYMORPHED] = 0;
    p.healthnums[HN_SLOWED] = 0;
    p.dex = -1e30f;  // a wild server value
    EXPECT_EQ(p.get_delay(false, 0), 60000);
}

TEST_F(PlayerDelaysTest, HidingMovesAtTheStealthPace) {
    add_skills(2);
    // The rule gives the index of the stealth skill, here 1. Skill and bonus add up to 40, so the
    // result is (3 - 1) * 0.7 * 0.5 = 0.7 seconds, and hiding turns that into 700 ms of walking
    // delay.
    rule("skill_SK_STEALTH", "1");
    p.skills[1] = 20.0f;
    p.skill_bonus[1] = 20.0f;
    RaceInfo halfling;
    halfling.stealth_factor = 0.5f;
    sc.races.push_back(halfling);
    p.race = 0;
    // (3 - 40 * 2.5 / 100) * 0.7 * 0.5
    EXPECT_NEAR(p.get_stealth_delay(), 0.7, 1e-5);
    p.healthnums[HN_HIDING] = 1;
    EXPECT_NEAR(p.get_delay(false, 0), 700, 1);
    p.healthnums[HN_SLOWED] = 1;
    EXPECT_NEAR(p.get_stealth_delay(), 1.4, 1e-5);
}

TEST_F(PlayerDelaysTest, WeaponDelayFromSkillRuleSpeedAndSecondWeapon) {
    add_skills(2);
    sc.skills[0].name = "Swords";
    sc.skills[1].name = "Daggers";
    weapon_record(0x120, 2.5f, 0);
    weapon_record(0x121, 2.0f, 0);
    weapon_record(0x122, 2.0f, 1);
    p.dex = 250;
    p.weapon = Item(0x120);
    EXPECT_EQ(p.get_weapon_delay(), 750);  // no rules key: 300 ms base

    // The key ends in the name of the weapon's skill, and its value replaces the 300 ms base: 2.5
    // * 400 = 1000. Copper then takes a tenth off.
    rule("weapon_delay_Swords", "400");
    EXPECT_EQ(p.get_weapon_delay(), 1000);
    p.weapon = make_code(0x120, MAT_COPPER, 0, 0);
    EXPECT_EQ(p.get_weapon_delay(), 900);

    // Back to the plain weapon, so that the copper factor stays out of the two-weapon sums.
    p.weapon = Item(0x120);
    rule("dual_wield_skill", "Swords");
    p.shield = Item(0x121);
    EXPECT_EQ(p.get_weapon_delay(), 1530);  // (2.5 + 2.0) * 400 * 0.85
    // This second weapon uses another skill than the rule names, so the 0.85 is lost: 4.5 * 400 =
    // 1800.
    p.shield = Item(0x122);
    EXPECT_EQ(p.get_weapon_delay(), 1800);
    p.perks[PERK_DUAL_WIELD] = true;
    EXPECT_EQ(p.get_weapon_delay(), 1620);  // * 0.9

    // The perk allows a second weapon of another skill; without it the weapon must use the skill
    // named by the rule.
    EXPECT_TRUE(p.can_dual_wield(Item(0x122)));
    p.perks[PERK_DUAL_WIELD] = false;
    EXPECT_FALSE(p.can_dual_wield(Item(0x122)));
    EXPECT_TRUE(p.can_dual_wield(Item(0x121)));
}

// The percentage is taken from the weapon's own 600 and the flat amount is added after it. The
// other order would give 650 - 65 = 585 instead of 590.
TEST_F(PlayerDelaysTest, BuffsChangeTheWeaponDelay) {
    weapon_record(0x130, 2.0f, -1).hands = 2;
    add_buff(1, 48, -10, true);
    add_buff(2, 33, 50);
    p.dex = 250;
    p.weapon = Item(0x130);
    p.buffs[1] = 5;
    EXPECT_EQ(p.get_weapon_delay(), 600 - 60);
    p.buffs[2] = 5;
    EXPECT_EQ(p.get_weapon_delay(), 600 - 60 + 50);
}

TEST_F(PlayerDelaysTest, LoadAndEncumbrance) {
    p.str = 20;
    p.load_bonus = 5;
    // Strength is scaled by STAT_VALUE, but the load bonus and the fixed 25 are not, so doubling
    // it gives 70 and not 100.
    EXPECT_EQ(p.get_carry_str(), 20 + 5 + 25);
    STAT_VALUE = 2.0f;
    EXPECT_EQ(p.get_carry_str(), 40 + 5 + 25);
    STAT_VALUE = 1.0f;
    // The limit itself can still be carried: 50 is fine and 50.5 is too much. With zero hp no
    // weight counts as too much.
    EXPECT_FALSE(p.is_encumbered(50));
    EXPECT_TRUE(p.is_encumbered(50.5f));
    p.hp = 0;
    EXPECT_FALSE(p.is_encumbered(500));
    p.hp = 10;

    weapon_record(0x140, 2.0f, -1);
    p.weapon = Item(0x140);
    p.dex = 250;
    EXPECT_EQ(p.get_delay(false, 500), 1500);
    EXPECT_EQ(p.get_weapon_delay(), 600);  // attacks pass no weight
    // A dm keeps the 200 ms pace even under a load that slows others to 1500.
    p.dm = true;
    EXPECT_EQ(p.get_delay(false, 500), 200);
}

// The turn length takes the place of the 300 ms base, so a weapon of speed 2.5 needs 2.5 * 500 =
// 1250. The carrying limit is 20 + 25 = 45, so a weight of 1000 stretches the step to 3000 while
// 10 leaves it at one turn.
TEST_F(PlayerDelaysTest, TurnBasedGamesWaitForTheTurn) {
    rule("turn_based", "1");
    turn_delay = 500;
    weapon_record(0x150, 2.5f, -1);
    p.weapon = Item(0x150);
    p.str = 20;
    EXPECT_EQ(p.get_delay(false, 1000), 3000);
    EXPECT_EQ(p.get_delay(false, 10), 500);
    EXPECT_EQ(p.get_weapon_delay(), 1250);
    p.dm = true;
    EXPECT_EQ(p.get_delay(false, 1000), 500);
}

TEST_F(PlayerDelaysTest, ArmourWeightEasedByClassSkill) {
    add_class("Fighter", 'F', 'h');
    add_class("Knight", 'K', 'h', 'F');
    add_class("Mage", 'M', 'l');
    add_skills(4);
    sc.skills[0].owner_class = 1;  // the Knight's, counted for the Fighter too
    sc.skills[1].owner_class = 0;
    sc.skills[2].owner_class = 2;
    p.skills[0] = 50;
    p.skills[1] = 30;
    p.skills[2] = 80;
    p.skills[3] = 99;  // no class owns it
    // The best skill counts, not the sum: the Fighter has 30 of its own and 50 through the Knight,
    // and gets 50. An unknown class number gives 0.
    EXPECT_FLOAT_EQ(p.get_class_skill(0), 50);
    EXPECT_FLOAT_EQ(p.get_class_skill(1), 50);
    EXPECT_FLOAT_EQ(p.get_class_skill(2), 80);
    EXPECT_FLOAT_EQ(p.get_class_skill(7), 0);

    ItemRecord& plate = record(0x160, 'a');
    plate.weight = 10;
    plate.grade = 'h';
    ItemRecord& cap = record(0x161, 'h');
    cap.weight = 4;
    cap.grade = 'l';
    p.armour = Item(0x160);
    p.hat = Item(0x161);
    p.ring1 = Item(0x160);  // rings are not armour
    // A piece is eased by the best skill among classes whose armour letter matches its grade.
    // Grade 'h' gets 1 - 50 / 100 = 0.5 and grade 'l' gets 1 - 80 / 100 = 0.2, which makes 5.8 in
    // total.
    EXPECT_FLOAT_EQ(p.get_armour_weight(), 10 * 0.5f + 4 * 0.2f);
    // Without the cap the factor would be -0.5 and the cap would make the player lighter.
    p.skills[2] = 150;  // capped at 100
    EXPECT_FLOAT_EQ(p.get_armour_weight(), 10 * 0.5f);
}

TEST_F(PlayerDelaysTest, Requirements) {
    add_class("Fighter", 'F', 'h');
    add_class("Mage", 'M', 'l');
    ItemRecord& helm = record(0x170, 'h');
    helm.level_req = 20;
    // Indexed by class number: class 0 may use the helm and class 1 may not.
    helm.classes = {true, false};
    Item item(0x170);
    // The answers are 0 for allowed, 1 for too low a level and 2 for the wrong class. Levels
    // switched off, requirements off or a dm skip both checks, while old style classes skip just
    // the class check.
    struct Case {
        bool levels, off, dm;
        int level, cls;
        const char* old_style;
        int answer;
    } cases[] = {
        {false, false, false, 1, 1, "0", 0}, {true, false, false, 19, 0, "0", 1},
        {true, false, false, 20, 0, "0", 0}, {true, false, true, 19, 1, "0", 0},
        {true, true, false, 19, 1, "0", 0},  {true, false, false, 20, 1, "0", 2},
        {true, false, false, 20, 1, "1", 0}, {true, false, false, 19, 1, "1", 1},
    };
    for (const Case& c : cases) {
        PLAYER_LEVELS = c.levels;
        requirements_off = c.off;
        rule("old_style_classes", c.old_style);
        Player q;
        q.dm = c.dm;
        q.lvl = static_cast<std::int16_t>(c.level);
        q.cls = static_cast<std::int16_t>(c.cls);
        EXPECT_EQ(q.check_requirement(item), c.answer) << c.level << " " << c.cls;
    }
}

TEST_F(PlayerDelaysTest, StrengthToReady) {
    rule("ready_weight_multiple", "3");
    record(0x180, 'a').weight = 10;
    record(0x181, 'h').weight = 2;
    record(0x182, 'x').weight = 1;
    p.armour = Item(0x180);
    p.hat = Item(0x181);
    p.ammo = Item(0x182);
    // The strength needed is three times the worn weight as it would be after the change. Putting
    // the armour on again replaces itself, (10 + 2) * 3 = 36; the hat's item in the boots slot
    // adds 2 for 42. Worn ammunition is left out unless it is the item being readied, which gives
    // 39.
    EXPECT_FLOAT_EQ(p.get_req_ready_str(Item(0x180), SLOT_ARMOUR), 36);
    EXPECT_FLOAT_EQ(p.get_req_ready_str(Item(0x181), SLOT_BOOTS), 42);
    EXPECT_FLOAT_EQ(p.get_req_ready_str(Item(0x182), SLOT_AMMO), 39);
    EXPECT_FLOAT_EQ(p.get_req_ready_str(Item(0x182), 11), 39);
    EXPECT_TRUE(p.can_ready(Item(0x182), 11));
}

TEST_F(PlayerDelaysTest, StaffAndBoundRangedWeapon) {
    weapon_record(0x190, 2.0f, -1, 'p');
    // A shield of this grade takes the second hand, so the same weapon no longer counts as a
    // staff.
    record(0x191, 's').grade = 'm';
    p.weapon = Item(0x190);
    EXPECT_TRUE(p.has_staff());
    p.shield = Item(0x191);
    EXPECT_FALSE(p.has_staff());

    weapon_record(0x192, 2.0f, -1, 'b').level_req = 30;
    weapon_record(0x193, 2.0f, -1, 't');
    PLAYER_LEVELS = true;
    p.item_binds[3] = Item(0x190);
    p.item_binds[7] = Item(0x192);
    p.item_binds[9] = Item(0x193);
    // The binds are searched from the lowest slot up. Slot 3 holds no ranged weapon and slot 7
    // needs level 30, so slot 9 is the answer until the level is reached.
    EXPECT_EQ(p.get_bound_ranged_weapon(), Item(0x193));
    p.lvl = 30;
    EXPECT_EQ(p.get_bound_ranged_weapon(), Item(0x192));
    p.item_binds[7] = p.item_binds[9] = Item();
    EXPECT_EQ(p.get_bound_ranged_weapon(), Item());
}

TEST_F(PlayerDelaysTest, SkillAccessorsAreBounded) {
    add_skills(40);
    sc.skills[1].counts_toward_cap = true;
    p.skills[0] = 10;
    p.skills[1] = 20;
    p.skill_bonus[1] = 5;
    // The array has room past the 40 known skills, so a stray value there must not reach the
    // getters or the totals.
    p.skills[45] = 99;  // beyond the skill table: not a skill
    EXPECT_FLOAT_EQ(p.get_raw_skill(1), 20);
    EXPECT_FLOAT_EQ(p.get_skill(1), 25);
    EXPECT_FLOAT_EQ(p.get_skill(-1), 0);
    EXPECT_FLOAT_EQ(p.get_skill(40), 0);
    EXPECT_FLOAT_EQ(p.get_raw_skill(45), 0);
    // Totals use raw values without bonuses: 10 + 20 = 30, or just the 20 of the skill that counts
    // toward the cap.
    EXPECT_FLOAT_EQ(p.get_total_skill_points(false), 30);
    EXPECT_FLOAT_EQ(p.get_total_skill_points(true), 20);
}

}  // namespace
