/*
 * The derived numbers of a character are checked here: stats, bonuses, sight, damage dice and the
 * damage text. Base values pass through hunger, disease, race, buffs, worn items and the current
 * form before a getter returns them, and the expected values spell out those steps. Item effects
 * come partly from the item's code and partly from its record, so tests set both. The last test
 * feeds in extreme values, which must stop at the int limits instead of wrapping.
 */
#include <limits>

#include "fixture.h"

namespace {

using PlayerStatsTest = CharacterTest;

TEST_F(PlayerStatsTest, HungerAndDiseaseWeakenTheStats) {
    // Hunger below zero weakens in proportion down to one half at -100 and no further: -50 gives
    // 30 * 0.75 = 22.5, cut to 22. Disease halves, the bonus is added after that, and scaling
    // comes last: 30 / 2 + 2 = 17, then 17 * 1.5 = 25.5, cut to 25.
    struct Case {
        int hunger;
        bool diseased;
        int bonus;
        float stat_value;
        int unscaled, scaled;
    } cases[] = {
        {500, false, 0, 1.0f, 30, 30}, {0, false, 0, 1.0f, 30, 30},
        {-100, false, 0, 1.0f, 15, 15}, {-200, false, 0, 1.0f, 15, 15},
        {-50, false, 0, 1.0f, 22, 22},  {100, true, 2, 1.0f, 17, 17},
        {100, true, 2, 1.5f, 17, 25},
    };
    for (const Case& c : cases) {
        Player q;
        q.str = 30;
        q.hunger = static_cast<std::int16_t>(c.hunger);
        q.healthnums[HN_DISEASED] = c.diseased;
        q.str_bonus = c.bonus;
        STAT_VALUE = c.stat_value;
        EXPECT_EQ(q.get_unscaled_str(), c.unscaled) << c.hunger;
        EXPECT_EQ(q.get_str(), c.scaled) << c.hunger;
    }
}

TEST_F(PlayerStatsTest, StatBonusPartsRoundHalfUp) {
    RaceInfo race;
    // Race factors are percentages with 100 as neutral, so 125 on a stat of 10 gives +2.5.
    race.strength_factor = 125;
    race.dexterity_factor = 75;
    race.intelligence_factor = 100;
    // The player holds a plain pointer, so the race must stay in scope as long as the stats are
    // read.
    p.race_info = &race;
    p.str = p.dex = 10;
    EXPECT_EQ(p.get_str_bonus(), 3);   // 2.5
    // Half up means towards the larger number, so -2.5 becomes -2 and not -3.
    EXPECT_EQ(p.get_dex_bonus(), -2);  // -2.5
    EXPECT_EQ(p.get_intel_bonus(), 0);

    // Buff, member bonus and material prefixes add on top.
    add_buff(3, 2, 50, true);
    // Fifty percent of the base strength of 10 adds 5.
    p.buffs[3] = 10;
    p.str_bonus = 1;
    p.hat = Item(0x40, 32);           // a strength prefix
    p.shield = Item(0x41, 96);        // a shield counts while it is no weapon
    p.intel_bonus = 0;
    p.ring1 = Item(0x42, 64);         // an intelligence prefix
    record(0x41, 's');
    EXPECT_EQ(p.get_str_bonus(), 3 + 5 + 1 + 5 + 5);
    EXPECT_EQ(p.get_intel_bonus(), 5);
    // The record is replaced under the same base, so the unchanged item in the shield slot now
    // counts as a weapon and its prefix of 5 drops out.
    record(0x41, 'W');
    EXPECT_EQ(p.get_str_bonus(), 3 + 5 + 1 + 5);
}

TEST_F(PlayerStatsTest, CursedItemsAlwaysLowerTheModifier) {
    const int artifact = ARTIFACT_FIRST + 10;
    ItemRecord& r = record(artifact, 'r');
    // Ids and values are parallel lists. An artifact takes its modifiers from here, an ordinary
    // item from its own code.
    r.effect_ids = {MP_STR_BONUS};
    r.effect_values = {-2};
    record(0x50, 'r');

    struct Case {
        Item ring;
        bool cursed;
        int modifier;
    } cases[] = {
        {make_code(0x50, 0, MP_STR_BONUS, 2), false, 2},
        {make_code(0x50, 0, MP_STR_BONUS, 2), true, -2},
        {make_code(artifact, 0, 0, 0), false, -2},
        {make_code(artifact, 0, 0, 0), true, -2},
        {make_code(0x50, 0, MP_DEX_BONUS, 2), false, 0},
    };
    for (const Case& c : cases) {
        Player q;
        q.ring1 = c.ring;
        if (c.cursed) curse(q.ring1);
        // A curse turns +2 into -2 but leaves -2 as it is, so a plain change of sign would be
        // wrong. A bonus to another stat gives 0.
        EXPECT_EQ(q.get_magic_modifier(MP_STR_BONUS), c.modifier);
    }
}

TEST_F(PlayerStatsTest, GoldShinesAndTheDeadSeeLittle) {
    p.light = 1;
    p.sight = 2;
    p.sight_bonus = 1;
    p.weapon = make_code(0x60, MAT_GOLD, 0, 0);
    p.sigil3 = make_code(0x61, MAT_GOLD, 0, 0);
    p.ammo = make_code(0x62, MAT_GOLD, 0, 0);  // not worn for light
    p.boots = Item(0x63, 160);                 // a night-vision prefix
    // The player's own light of 1 gains one for the gold weapon and one for the gold sigil.
    EXPECT_EQ(p.get_light(), 3);
    EXPECT_EQ(p.get_item_nightvision(), 1);
    EXPECT_EQ(p.get_sight(), 2 + 1 + 1 + 3);
    add_buff(1, 10, 2);
    p.buffs[1] = 5;
    EXPECT_EQ(p.get_sight(), 2 + 1 + 1 + 3 + 2);
    p.hp = 0;
    // Death replaces the whole sum of 9 with a fixed 5, and so does the werewolf form.
    EXPECT_EQ(p.get_sight(), 5);
    p.hp = 10;
    p.healthnums[HN_WEREWOLF_FORM] = 1;
    EXPECT_EQ(p.get_sight(), 5);
}

TEST_F(PlayerStatsTest, DamageDiceAndSides) {
    // Unarmed damage looks up its skill through this rule, here index 2.
    rule("skill_SK_UNARMED", "2");
    add_skills(4);
    p.skills[2] = 35.0f;
    EXPECT_EQ(p.get_dmg_dice(), 1);
    EXPECT_EQ(p.get_dmg_sides(), 3);
    EXPECT_TRUE(p.fists_or_fist_weapons());

    weapon_record(0x70, 2.5f, 0).sides = 8;
    p.weapon = Item(0x70);
    EXPECT_EQ(p.get_dmg_dice(), 2);
    EXPECT_EQ(p.get_dmg_sides(), 8);
    EXPECT_FALSE(p.fists_or_fist_weapons());

    // States pile up from here on without being cleared, which shows their order: hexed beats
    // polymorphed, and polymorphed beats werewolf.
    p.healthnums[HN_WEREWOLF_FORM] = 1;
    EXPECT_EQ(p.get_dmg_dice(), 6);
    EXPECT_EQ(p.get_dmg_sides(), 8);  // an armed werewolf keeps the weapon's sides
    p.weapon = Item();
    EXPECT_EQ(p.get_dmg_sides(), 6);
    p.healthnums[HN_POLYMORPHED] = 1;
    p.form_dmg_dice = 3;
    p.form_dmg_sides = 8;
    EXPECT_EQ(p.get_dmg_dice(), 3);
    // The weapon was taken off above, so this 8 can come only from the form.
    EXPECT_EQ(p.get_dmg_sides(), 8);
    p.healthnums[HN_HEXED] = 1;
    EXPECT_EQ(p.get_dmg_dice(), 1);
    EXPECT_EQ(p.get_dmg_sides(), 2);
}

TEST_F(PlayerStatsTest, ShieldsAndArmourGrades) {
    ItemRecord& buckler = record(0x80, 's');
    buckler.grade = 'l';
    p.shield = Item(0x80);
    EXPECT_FALSE(p.fists_or_fist_weapons());
    EXPECT_FALSE(p.is_unarmoured());
    // Changes the live record, so the shield already worn turns into one that does not count as
    // armour.
    buckler.grade = 'u';
    EXPECT_TRUE(p.fists_or_fist_weapons());
    EXPECT_TRUE(p.is_unarmoured());
    record(0x81, 'a').grade = 'h';
    p.armour = Item(0x81);
    EXPECT_FALSE(p.is_unarmoured());
}

// The result is the sum of two stats / 5 * (1 - |share of the first - si|) / 100, where si is the
// rule value for the weapon's skill. With 20 and 20 the share is 0.5 and equals si, so 40 / 5 /
// 100 = 0.08.
TEST_F(PlayerStatsTest, StatDamageMultiplier) {
    add_skills(2);
    sc.skills[1].governing_stat = 3;
    rule("si_s0", "0.5");
    rule("si_s1", "0.5");
    weapon_record(0x90, 2.5f, 0);
    weapon_record(0x91, 2.5f, -1, 'x');
    weapon_record(0x92, 2.5f, 1);
    p.str = p.dex = 20;
    p.intel = 60;

    p.weapon = Item(0x90);
    EXPECT_NEAR(p.stat_damage_multiplier(), 0.08, 1e-6);
    // No skill: the stat influence is 0.7, halved for what is no weapon.
    p.weapon = Item(0x91);
    EXPECT_NEAR(p.stat_damage_multiplier(), 8 * (1 - 0.2) / 2 / 100, 1e-6);
    // A casting skill takes intelligence: (20 + 60) / 5 * (1 - |0.25 - 0.5|).
    p.weapon = Item(0x92);
    EXPECT_NEAR(p.stat_damage_multiplier(), 16 * 0.75 / 100, 1e-6);

    p.weapon = Item(0x90);
    p.healthnums[HN_POLYMORPHED] = 1;
    // The form shares out the 40 points by its own factors, 40 * 0.1 = 4 and 40 * 0.3 = 12. Its si
    // is 0.1 / (0.1 + 0.3) = 0.25.
    p.form_str_factor = 0.1f;
    p.form_dex_factor = 0.3f;
    p.str = 10;
    p.dex = 30;
    p.intel = 0;
    // The form makes the stats 4 and 12 and its own si 0.25 (the weapon's
    // 0.5 would give 0.024): 16 / 5 * (1 - |0.25 - 0.25|).
    EXPECT_NEAR(p.stat_damage_multiplier(), 0.032, 1e-6);

    // Nothing to share out: no bonus rather than a division by zero.
    p.healthnums[HN_POLYMORPHED] = 0;
    p.str = p.dex = 0;
    EXPECT_EQ(p.stat_damage_multiplier(), 0.0f);
}

TEST_F(PlayerStatsTest, DamageText) {
    add_skills(1);
    rule("si_s0", "0.5");
    // Equal to the weapon's speed, so the speed ratio r is 1.
    wl.avg_weapon_speed = 2.5f;
    weapon_record(0xa0, 2.5f, 0).ammo = 0xa1;
    record(0xa1, 'x');
    p.weapon = make_code(0xa0, 0, MP_WEAPON_BONUS, 3);

    // b = 3 * r 1 * k 0.5; t = 0.08 * 15.15 * 0.5.
    EXPECT_EQ(p.mk_damage_str(true), "2>12 +1.5 +0.6");
    float b = -1, t = -1;
    EXPECT_EQ(p.get_damage_bonus(b, t), 1);
    EXPECT_NEAR(b, 1.5, 1e-6);
    EXPECT_NEAR(t, 0.606, 1e-5);

    // Worn copper arrows of the weapon's kind hit harder; other ammunition
    // is replaced by the plain kind. Both are restored afterwards.
    p.ammo = make_code(0xa1, MAT_COPPER, 0, 0);
    p.ammo_in_use = Item(7);
    EXPECT_EQ(p.mk_damage_str(true), "2>13 +1.7 +0.7");
    // With false the ammunition in use counts instead of the worn one. Item 7 is not the weapon's
    // kind, so the plain kind is used.
    EXPECT_EQ(p.mk_damage_str(false), "2>12 +1.5 +0.6");
    EXPECT_EQ(p.ammo, make_code(0xa1, MAT_COPPER, 0, 0));
    EXPECT_EQ(p.ammo_in_use, Item(7));

    // Before the weapon table gives an average speed, weapons count as average.
    wl.avg_weapon_speed = 0.0f;
    p.ammo = Item();
    EXPECT_EQ(p.mk_damage_str(true), "2>12 +1.5 +0.6");
}

TEST_F(PlayerStatsTest, DungeonMasterWithCursedWeaponShowsNoBonus) {
    add_skills(1);
    wl.avg_weapon_speed = 2.5f;
    weapon_record(0xb0, 2.5f, 0);
    p.weapon = make_code(0xb0, 0, MP_WEAPON_BONUS, 3);
    curse(p.weapon);
    p.dm = true;
    // Start values that show whether the call writes: on a return of 0 both stay 9, and the text
    // must print zeros instead.
    float b = 9, t = 9;
    EXPECT_EQ(p.get_damage_bonus(b, t), 0);
    EXPECT_EQ(b, 9);
    EXPECT_EQ(t, 9);
    EXPECT_EQ(p.mk_damage_str(true), "2>12 +0.0 +0.0");
}

TEST_F(PlayerStatsTest, WildValuesSaturateInsteadOfOverflowing) {
    const int top = std::numeric_limits<int>::max();
    const int bottom = std::numeric_limits<int>::min();
    Sentient s;
    s.str = 1e30f;
    EXPECT_EQ(s.get_str(), top);
    EXPECT_EQ(s.get_hp_max(), top);
    s.resistances[0] = 5;
    // 5 plus the largest int would wrap to a negative resistance.
    add_buff(1, 11, top);
    s.buffs[1] = 1;
    EXPECT_EQ(s.get_resistance(0), top);

    add_skills(1);
    rule("skill_SK_UNARMED", "0");
    p.skills[0] = 3e38f;
    EXPECT_EQ(p.get_dmg_sides(), top);

    RaceInfo race;
    race.strength_factor = bottom;
    p.race_info = &race;
    p.str = 1e30f;
    EXPECT_EQ(p.get_str_bonus(), bottom);
    // The bonus is the lowest int, but the sum is made before the cut to int. Cutting the strength
    // first would give top + bottom = -1.
    EXPECT_EQ(p.get_str(), top);

    p.healthnums[HN_MOUNTED] = 1;
    p.mount_offset = top;
    p.mount_id = 3;  // no such mount: code 0
    EXPECT_EQ(p.get_draw_code(), top);
}

}  // namespace
