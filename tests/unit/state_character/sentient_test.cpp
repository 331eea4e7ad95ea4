/*
 * Checks how a character's stored numbers turn into the answers the game reads. Most cases build a
 * bare Sentient, write its fields directly and ask a getter. The equipment cases use the fixture's
 * p, after registering the item's record, because worn items add states that are never stored.
 * Getter results can therefore differ from healthnums, and several cases compare the two.
 */
#include "fixture.h"

namespace {

using SentientTest = CharacterTest;

// Values are clamped to plus or minus 32767, so -40000 is stored as -32767 and not -32768.
TEST_F(SentientTest, SetHealthClampsAndIgnoresNumbersOutsideTheTable) {
    struct Case {
        int n, value, stored;
    } cases[] = {
        {HN_BLIND, 40000, 32767}, {HN_BLIND, -40000, -32767}, {HN_BLIND, 32768, 32767},
        {HN_BLIND, -1, -1},       {62, 5, 5},
    };
    for (const Case& c : cases) {
        Sentient s;
        s.set_health(c.n, c.value);
        EXPECT_EQ(s.get_health(c.n), c.stored) << c.n << " " << c.value;
    }
    Sentient s;
    s.set_health(-1, 7);
    // MAXHEALTHNUMS is the first index past the table. The loop below proves that neither write
    // landed in a real slot.
    s.set_health(MAXHEALTHNUMS, 7);
    for (int n = 0; n < MAXHEALTHNUMS; ++n) EXPECT_EQ(s.healthnums[n], 0);
    EXPECT_EQ(s.get_health(-1), 0);
    EXPECT_EQ(s.get_health(MAXHEALTHNUMS), 0);
    EXPECT_EQ(s.dec_health(1000), 0);
}

TEST_F(SentientTest, DecHealthCountsDownOnlyPositiveStates) {
    struct Case {
        int before, after;
    } cases[] = {{3, 2}, {1, 0}, {0, 0}, {-1, -1}};
    for (const Case& c : cases) {
        Sentient s;
        // Written past the setter, so dec_health alone is measured. Negative states do not run
        // down: -1 stays -1.
        s.healthnums[HN_POISONED] = static_cast<std::int16_t>(c.before);
        EXPECT_EQ(s.dec_health(HN_POISONED), c.after);
        EXPECT_EQ(s.healthnums[HN_POISONED], c.after);
    }
}

TEST_F(SentientTest, FormsReshapeTheStats) {
    Sentient s;
    s.str = 30;
    s.dex = 20;
    s.intel = 10;
    // The form works on the getters: 30 reads as 27, 20 as 27 and 10 as 6, while the stored stats
    // stay as they are.
    s.healthnums[HN_WEREWOLF_FORM] = 1;
    EXPECT_FLOAT_EQ(s.get_float_str(), 27.0f);
    EXPECT_FLOAT_EQ(s.get_float_dex(), 27.0f);
    EXPECT_FLOAT_EQ(s.get_float_intel(), 6.0f);

    s.healthnums[HN_WEREWOLF_FORM] = 0;
    s.healthnums[HN_POLYMORPHED] = 5;
    // A factor of 0.5 does not halve strength here: 30 is still expected, not 15.
    s.form_str_factor = 0.5f;
    s.form_dex_factor = 0.0f;  // no factor: the stored value stays
    EXPECT_FLOAT_EQ(s.get_float_str(), 30.0f);
    EXPECT_FLOAT_EQ(s.get_float_dex(), 20.0f);
}

// Polymorph replaces base 7 with form 4, and cleaving halves the result, to 2 or 3.5. Hexed
// together with polymorphed gives 12, not the form's 4.
TEST_F(SentientTest, ArmourClassOfHexPolymorphAndCleave) {
    struct Case {
        bool hexed, poly, cleaved;
        float ac;
    } cases[] = {
        {false, false, false, 7.0f}, {true, true, false, 12.0f}, {false, true, false, 4.0f},
        {false, true, true, 2.0f},   {false, false, true, 3.5f},
    };
    for (const Case& c : cases) {
        Sentient s;
        s.base_ac = 7;
        s.form_ac = 4;
        s.healthnums[HN_HEXED] = c.hexed;
        s.healthnums[HN_POLYMORPHED] = c.poly;
        s.healthnums[HN_CLEAVED] = c.cleaved;
        EXPECT_FLOAT_EQ(s.get_ac(), c.ac);
    }
}

TEST_F(SentientTest, VisibilityFollowsTheStates) {
    struct Case {
        int state;
        bool pilot, visible;
    } cases[] = {
        {-1, false, true},
        {HN_INVISIBLE, false, false},
        {HN_HIDING, false, false},
        {HN_HIDDEN_CANT_MOVE, false, false},
        {HN_INVISIBLE, true, true},
    };
    for (const Case& c : cases) {
        Sentient s;
        // State -1 stands for "no state set" and must not be used as an index.
        if (c.state >= 0) s.healthnums[c.state] = -1;
        s.healthnums[HN_PASSENGER] = c.pilot;
        EXPECT_EQ(s.is_visible(), c.visible) << c.state;
    }
}

TEST_F(SentientTest, EquipmentHoldsAHealthState) {
    Item cloak = make_code(300, 0, MP_HEALTH_STATUS, HN_INVISIBLE);
    record(300, 'a');
    p.armour = cloak;
    // The cloak's state is worked out on reading: the slot stays 0 while get_health answers -1.
    // Cursing the cloak ends the effect.
    EXPECT_EQ(p.healthnums[HN_INVISIBLE], 0);
    EXPECT_EQ(p.get_health(HN_INVISIBLE), -1);
    EXPECT_FALSE(p.is_visible());
    EXPECT_EQ(p.get_health(HN_BLIND), 0);

    curse(p.armour);
    EXPECT_EQ(p.get_health(HN_INVISIBLE), 0);
}

TEST_F(SentientTest, CursedAmuletChokesOnlyTheLiving) {
    record(301, 'm');
    p.amulet = make_code(301, 0, 0, 0);
    curse(p.amulet);
    EXPECT_EQ(p.get_health(HN_CHOKING), -1);
    p.perks[PERK_UNDEAD] = true;
    EXPECT_EQ(p.get_health(HN_CHOKING), 0);
    // Cleared again so that the second perk is shown to stop the choking by itself.
    p.perks[PERK_UNDEAD] = false;
    p.perks[PERK_INORGANIC] = true;
    EXPECT_EQ(p.get_health(HN_CHOKING), 0);
}

TEST_F(SentientTest, WerewolvesAreCriminals) {
    EXPECT_EQ(p.get_health(HN_CRIMINAL), 0);
    p.healthnums[HN_WEREWOLF_FORM] = 3;
    EXPECT_EQ(p.get_health(HN_CRIMINAL), -1);
    EXPECT_TRUE(p.is_lycan());
}

// The kind is the type divided by 256, rounded toward zero: 511 gives kind 1 (10 plus 5 from the
// buff), -1 gives kind 0, and 2048 gives 8, past the table, so 0.
TEST_F(SentientTest, ResistanceByDamageKindWithBuffs) {
    Sentient s;
    s.resistances[0] = 4;
    s.resistances[1] = 10;
    s.resistances[7] = 2;
    add_buff(9, 12, 5);  // resistance of kind 1
    s.buffs[9] = 3;
    struct Case {
        int type, answer;
    } cases[] = {{0, 4}, {-1, 4}, {255, 4}, {256, 15}, {511, 15}, {1792, 2}, {2048, 0}, {-256, 0}};
    for (const Case& c : cases) EXPECT_EQ(s.get_resistance(c.type), c.answer) << c.type;

    // The setter takes the kind itself, not a damage type; 8 and -1 are ignored.
    s.set_resistance(8, 99);
    s.set_resistance(-1, 99);
    s.set_resistance(3, 6);
    EXPECT_EQ(s.resistances[3], 6);
    EXPECT_EQ(s.get_resistance(2048), 0);
}

TEST_F(SentientTest, BuffsTickDown) {
    Sentient s;
    // A count of 1 runs out and is erased, while 0 and -2 stay untouched. has_buff tests for the
    // entry, so buff 2 with count 0 still counts.
    s.buffs = {{1, 1}, {2, 0}, {3, 5}, {4, -2}};
    s.tick_buffs();
    EXPECT_EQ(s.buffs, (std::map<int, int>{{2, 0}, {3, 4}, {4, -2}}));
    EXPECT_TRUE(s.has_buff(2));
    EXPECT_FALSE(s.has_buff(1));

    // This registers the buff's record only; the effect appears once the character carries buff 7.
    add_buff(7, 36, 1);
    EXPECT_FALSE(s.has_buff_effect(36));
    s.buffs[7] = 2;
    EXPECT_TRUE(s.has_buff_effect(36));
}

TEST_F(SentientTest, LearnsEachValidSpellOnce) {
    // Four records make 0 to 3 valid, so 4 is the first number refused. Result 1 covers both
    // "already known" and "no such spell".
    spells.records.resize(4);
    spells.records[2].name = "vf";
    Sentient s;
    EXPECT_EQ(s.learn_spell(2), 0);
    EXPECT_EQ(s.learn_spell(2), 1);
    EXPECT_EQ(s.learn_spell(4), 1);
    EXPECT_EQ(s.learn_spell(-1), 1);
    EXPECT_EQ(s.known_spells, std::vector<int>{2});
    EXPECT_TRUE(s.has_spell("vf"));
    EXPECT_FALSE(s.has_spell("zz"));
    EXPECT_FALSE(s.has_spell(3));
}

TEST_F(SentientTest, HungerAbove2000IsFull) {
    Sentient s;
    s.hunger = 2000;
    EXPECT_FALSE(s.is_full());
    s.hunger = 2001;
    EXPECT_TRUE(s.is_full());
}

}  // namespace
