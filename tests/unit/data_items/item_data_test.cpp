/*
 * Queries the global item table wl about items of the fixture game folder and compares each answer
 * with a known one. An item is built from a base, or from make_code when it needs a material, a
 * property or a spell, and is then handed to wl, which combines its code with the record of its
 * base. The rule tables and wl are loaded once and shared by the fixture's tests. A test that
 * overrides a game rule or edits a record therefore has to leave the old state behind: TearDown
 * drops the two rule keys, and edited records are put back by hand.
 */
#include <gtest/gtest.h>

#include "core/config_file.h"
#include "data/item_data.h"
#include "game_files.h"

namespace {

// Loading happens once for the suite because the tables are global. TearDown runs after each test,
// even one that an ASSERT ended early, so an overridden rule cannot reach the next test.
class ItemDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { load_fixture_game(); }
    void TearDown() override {
        common_cfg.values.erase("skill_SK_UNARMED");
        common_cfg.values.erase("enchant_5");
    }
};

// The prefix is OR-ed in after make_code has filled the code, so it adds to what is in extra1
// instead of replacing it. Its number sits in the high four bits: 0x10 is prefix 1, "polished",
// and 0x30 is prefix 3, "rusted".
Item with_material(std::uint32_t base, int material, std::uint32_t prefix = 0) {
    Item i = make_code(static_cast<int>(base), material, 0, 0);
    i.extra1 |= prefix;
    return i;
}

// Base 0x1ff has no fixture record. The ASSERT ends the test if one is ever added, since every
// answer below would then come from that record and not from the fallbacks.
TEST_F(ItemDataTest, EmptySlotAnswersTheFallBacks) {
    const Item none(0x1ff);
    ASSERT_EQ(wl.get_record(none), nullptr);
    EXPECT_EQ(wl.get_type(none), 0);
    EXPECT_EQ(wl.get_merch(none), 0);
    EXPECT_EQ(wl.get_weight(none), 0.0f);
    EXPECT_EQ(wl.get_light(none), -1);
    EXPECT_EQ(wl.get_usability(none), 'n');
    EXPECT_EQ(wl.get_grade(none), 'a');
    EXPECT_EQ(wl.get_grade_name(none), "N/A");
    EXPECT_TRUE(wl.is_unarmoured(none));
    EXPECT_EQ(wl.get_weapon_type(none), 'x');
    EXPECT_EQ(wl.get_weapon_damage_type(none), 'b');
    EXPECT_EQ(wl.get_speed(none), 2.5f);
    EXPECT_EQ(wl.get_no_hands(none), 1);
    EXPECT_EQ(wl.get_no_dice(none), 1);
    EXPECT_EQ(wl.get_no_sides(none), 2);
    EXPECT_EQ(wl.get_nutrition(none), 0);
    EXPECT_EQ(wl.get_diet_type(none), 'n');
    EXPECT_EQ(wl.get_material_class(none), 0);
    EXPECT_EQ(wl.get_sprite_index(none), -1);
    EXPECT_EQ(wl.get_weapon_skill(none), -1);
    EXPECT_EQ(wl.get_wep_skill_name(none), "N/A");
    EXPECT_EQ(wl.get_ammo_type(none), 0);
    EXPECT_EQ(wl.get_parent_code(none), none);
    EXPECT_EQ(wl.get_scroll_name(none), "");
    // A missing record restricts no class, yet is_legit is false. The class answer alone therefore
    // does not show that an item exists.
    EXPECT_TRUE(wl.check_class(none, 1));
    EXPECT_FALSE(wl.is_legit(none));
    EXPECT_FALSE(wl.is_named(none));
    EXPECT_FALSE(wl.is_metal_food(none));
}

// Code 0 does have a record, of type '0', and counts as a weapon of type 'u', unlike the empty
// slot above.
TEST_F(ItemDataTest, BareHandsAreTheUnarmedWeapon) {
    // The unarmed skill is read from the game rules, so it has to be set before the queries. Skill
    // 3 is "Healing" in the fixture, which shows that the name follows the configured number.
    common_cfg.set_string("skill_SK_UNARMED", "3");
    const Item hands(0);
    EXPECT_EQ(wl.get_type(hands), '0');
    EXPECT_EQ(wl.get_weapon_type(hands), 'u');
    EXPECT_EQ(wl.get_weapon_damage_type(hands), 'b');
    EXPECT_EQ(wl.get_speed(hands), 1.5f);
    EXPECT_EQ(wl.get_no_dice(hands), 1);
    EXPECT_EQ(wl.get_no_sides(hands), 2);
    EXPECT_EQ(wl.get_weapon_skill(hands), 3);
    EXPECT_EQ(wl.get_wep_skill_name(hands), "Healing");
    EXPECT_EQ(wl.get_sprite_index(hands), -1);
    // Gloves fight with the unarmed skill too.
    EXPECT_EQ(wl.get_weapon_skill(Item(HEAVY_GLOVES)), 3);
    // Code 0 with a text is not bare hands.
    Item named(0);
    named.text = "x";
    EXPECT_EQ(wl.get_weapon_type(named), 'x');
}

TEST_F(ItemDataTest, WeaponNumbers) {
    const Item sword(LONG_SWORD), bow(SHORT_BOW), staff(OAK_STAFF);
    EXPECT_EQ(wl.get_no_dice(sword), 1);
    EXPECT_EQ(wl.get_no_sides(sword), 8);
    EXPECT_EQ(wl.get_no_hands(bow), 2);
    EXPECT_EQ(wl.get_ammo_type(bow), Item(ARROW));
    EXPECT_TRUE(wl.is_ranged(bow));
    EXPECT_FALSE(wl.is_ranged(sword));
    EXPECT_EQ(wl.get_wep_dmg_str(sword), "slashing");
    EXPECT_EQ(wl.get_wep_skill_name(sword), "Swords");
    EXPECT_EQ(wl.get_weapon_skill(staff), 2);
    // The blessed bit alone moves the staff from skill 2 to skill 36. The copy keeps the plain
    // staff unchanged.
    Item blessed(staff);
    set_blessed_bit(blessed);
    EXPECT_EQ(wl.get_weapon_skill(blessed), 36);
    // Dice of a non-weapon are 1d2 whatever the record says.
    EXPECT_EQ(wl.get_no_dice(Item(CHAIN_MAIL)), 1);
    EXPECT_EQ(wl.get_no_sides(Item(CHAIN_MAIL)), 2);
    // Copper (material 3) weighs a fifth less.
    EXPECT_FLOAT_EQ(wl.get_weight(with_material(LONG_SWORD, 3)), 3.0f * 0.8f);
    // Material 1 leaves the recorded weight of 3.0 as it is, while material 3 above brings it down
    // to 2.4.
    EXPECT_FLOAT_EQ(wl.get_weight(with_material(LONG_SWORD, 1)), 3.0f);
}

// The classes overlap: a shield is both armour and wearable, a ring is wearable without being
// armour, and a water flask counts as food.
TEST_F(ItemDataTest, TypePredicates) {
    struct Case {
        std::uint32_t base;
        bool weapon, armour, wearable, jewelry, food;
    } cases[] = {
        {LONG_SWORD, true, false, false, false, false},
        {CHAIN_MAIL, false, true, true, false, false},
        {WOODEN_SHIELD, false, true, true, false, false},
        {RING, false, false, true, true, false},
        {BREAD, false, false, false, false, true},
        {WATER_FLASK, false, false, false, false, true},
        {GOLD_COIN, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const Item i(c.base);
        EXPECT_EQ(wl.is_weapon(i), c.weapon) << std::hex << c.base;
        EXPECT_EQ(wl.is_armour(i), c.armour) << std::hex << c.base;
        EXPECT_EQ(wl.is_wearable(i), c.wearable) << std::hex << c.base;
        EXPECT_EQ(wl.is_jewelry(i), c.jewelry) << std::hex << c.base;
        EXPECT_EQ(wl.is_food(i), c.food) << std::hex << c.base;
    }
    EXPECT_EQ(wl.get_diet_type(Item(WATER_FLASK)), 'c');
    EXPECT_EQ(wl.get_diet_type(Item(BREAD)), 'v');
    EXPECT_TRUE(wl.lets_pass(Item(344)));
    EXPECT_TRUE(wl.lets_pass(Item(0x0f0549)));  // 1353 with bits above the base
    // 1536 is 0x600, the base of BLADE_OF_DAWN. 1791 is 0x6ff and 2047 is 0x7ff, so the lesser
    // artifacts begin somewhere above 0x6ff.
    EXPECT_TRUE(wl.is_artifact(Item(1536)));
    EXPECT_FALSE(wl.is_lesser_artifact(Item(1791)));
    EXPECT_TRUE(wl.is_lesser_artifact(Item(2047)));
    EXPECT_TRUE(wl.is_stackable(Item(LONG_SWORD)));
}

// 286 is 0x11e, the base of SCROLL, and the last argument of make_code selects the spell. The same
// base thus gives type 'i' or 'x' depending on the spell, and the scroll's name carries the
// spell's words.
TEST_F(ItemDataTest, SpellItemsTakeTheirTypeFromTheSpell) {
    // Spells 1 and 2 are directional and auto-targeting, spell 3 neither.
    EXPECT_EQ(wl.get_type(make_code(286, 0, 0, 1)), 'i');
    EXPECT_EQ(wl.get_type(make_code(286, 0, 0, 2)), 'i');
    EXPECT_EQ(wl.get_type(make_code(286, 0, 0, 3)), 'x');
    EXPECT_EQ(wl.get_scroll_name(make_code(286, 0, 0, 1)), "scroll (Vas Flam)");
}

// A short name is the first four letters of the material, so "steel plate" gives "stee". A prefix
// goes in front in its own short form, as in "pol stee". With a prefix and no material the short
// form keeps its trailing space, "pol ", while the long form has none.
TEST_F(ItemDataTest, MaterialNames) {
    struct Case {
        Item item;
        const char* name;
        const char* short_name;
    } cases[] = {
        {with_material(LONG_SWORD, 1), "steel", "stee"},
        {with_material(CHAIN_MAIL, 1), "steel plate", "stee"},
        {with_material(CHAIN_MAIL, 1, 0x10), "polished steel plate", "pol stee"},
        {with_material(LEATHER_CAP, 0x16), "leather", "leat"},
        {with_material(LEATHER_CAP, 0x16, 0x10), "polished leather", "pol leat"},
        // The armour list has only a blank for pine: the wooden list names it.
        {with_material(WOODEN_SHIELD, 0x15), "pine wood", "pine"},
        // A weapon without a weapon name goes down the same chain.
        {with_material(WOODEN_CLUB, 0x15), "pine wood", "pine"},
        {with_material(WOOL_CLOAK, 0x17), "woollen", "wool"},
        {with_material(HAM, 0x18), "smoked", "smok"},
        {with_material(SMALL_KEY, 6), "silver", "silv"},
        {with_material(SMALL_KEY, 0, 0x10), "polished", "pol "},
        {with_material(SMALL_KEY, 0), "", ""},
        // An artifact without a material in its code has its default one,
        // named as its parent (a weapon) would be.
        {Item(BLADE_OF_DAWN), "silver", "silv"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wl.get_material_name(c.item), c.name) << c.item.str();
        EXPECT_EQ(wl.get_short_material_name(c.item), c.short_name) << c.item.str();
    }
    // Only the high four bits count. 0x0f therefore is prefix 0 and 0xd0 is prefix 13, and both
    // give an empty text.
    EXPECT_EQ(wl.get_prefix_name(0x30), "rusted");
    EXPECT_EQ(wl.get_short_prefix_name(0x30), "rust");
    EXPECT_EQ(wl.get_prefix_name(0x0f), "");
    EXPECT_EQ(wl.get_prefix_name(0xd0), "");
}

TEST_F(ItemDataTest, AnOutOfRangeDefaultMaterialNamesNoMaterial) {
    ItemRecord* r = wl.get_record(Item(BLADE_OF_DAWN));
    ASSERT_NE(r, nullptr);
    // The record belongs to the shared table, so the old value is kept for the last line. The
    // checks in between are EXPECTs, which carry on after a failure and so let the restore run.
    int saved = r->default_material;
    // The loader reads a material past the tables as 0, so this value has to be written straight
    // into the record. The lookup must bound it by itself, and the prefix still has to show.
    r->default_material = 300;
    Item prefixed(BLADE_OF_DAWN, 0x10);
    EXPECT_EQ(wl.get_material_name(prefixed), "polished");
    EXPECT_EQ(wl.get_material_name(Item(BLADE_OF_DAWN)), "");
    r->default_material = saved;
}

// The long texts of the ring end in a space, ready for a value to follow, and the short ones do
// not. The same property number can be blank on another kind of item: 7 is "of defense " on a ring
// and empty on chain mail.
TEST_F(ItemDataTest, MagicPropertyTexts) {
    struct Case {
        std::uint32_t base;
        int to_mod;
        const char* long_text;
        const char* short_text;
    } cases[] = {
        {LONG_SWORD, 0, "ordinary", ""},
        {LONG_SWORD, 1, "", ""},
        {RING, 1, "of attack ", "atk"},
        {RING, 3, "of Strength ", "Str"},
        {RING, 2, "of Intelligence ", "Int"},
        {RING, 7, "of defense ", "def"},
        {CHAIN_MAIL, 7, "", ""},
        {RING, 10, "of magic resistance ", "MR"},
        {RING, 8, "", ""},
        {RING, 15, "", ""},
    };
    for (const Case& c : cases) {
        Item i = make_code(static_cast<int>(c.base), 0, c.to_mod, 1);
        EXPECT_EQ(wl.get_mag_prop(i), c.long_text) << c.to_mod;
        EXPECT_EQ(wl.get_short_mag_prop(i), c.short_text) << c.to_mod;
    }
}

TEST_F(ItemDataTest, MagicPropertyLines) {
    // Kind 1 reads "AS" for type 's' and "AS/Damage" for 'W'. Kinds 12 and 14 take the value as a
    // health state number: 62 gives ">super saiyan", while 70 and -1 have no name and leave just
    // the sign. Kind 8 takes it as a spell number. For kinds with a plain number a zero is left
    // out, so kind 7 ends in a space and kind -1 is empty. The smallest int is written as a
    // subtraction because its digits alone do not fit an int.
    struct Case {
        int kind, value;
        char type;
        const char* line;
    } cases[] = {
        {1, -3, 's', "AS -3"},
        {1, 4, 'W', "AS/Damage +4"},
        {17, 4, 'W', "AS/Damage +4"},
        {12, 0, 'x', "+poison"},
        {14, 62, 'x', ">super saiyan"},
        {14, 70, 'x', ">"},
        {12, -1, 'x', "+"},
        {3, 2, 'x', "Strength +2"},
        {7, 0, 'x', "defense "},
        {0, 0, 'x', "ordinary "},
        {13, 5, 'x', "+5"},
        {-1, 5, 'x', "+5"},
        {-1, 0, 'x', ""},
        {9, -2147483647 - 1, 'x', "leech mana -2147483648"},
        {8, 1, 'x', "Ench: Vas Flam"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wl.format_mag_prop(c.kind, c.value, c.type), c.line) << c.kind << " " << c.value;
}

// The rule's value is read as hexadecimal, so "1a" maps 5 to 26. A value of 0 counts as no
// mapping, and the number then stands for itself, as it does without the key.
TEST_F(ItemDataTest, EnchantmentsMapThroughTheGameRules) {
    EXPECT_EQ(wl.map_enchant(5), 5);
    common_cfg.set_string("enchant_5", "1a");
    EXPECT_EQ(wl.map_enchant(5), 0x1a);
    common_cfg.set_string("enchant_5", "0");
    EXPECT_EQ(wl.map_enchant(5), 5);
}

TEST_F(ItemDataTest, ClassesParentsAndLegitimacy) {
    const Item sword(LONG_SWORD);  // classes "wk": Warrior 0, Warlock 2
    EXPECT_TRUE(wl.check_class(sword, 0));
    EXPECT_FALSE(wl.check_class(sword, 1));
    EXPECT_TRUE(wl.check_class(sword, 2));
    // Neither 3 nor -1 has a flag in this record, and a class without a flag is allowed, not
    // refused.
    EXPECT_TRUE(wl.check_class(sword, 3));
    EXPECT_TRUE(wl.check_class(sword, -1));
    EXPECT_TRUE(wl.check_class(Item(GOLD_COIN), 1));

    // Flags made while the class table was shorter answer only for the
    // classes they know.
    ItemRecord* r = wl.get_record(sword);
    // With one flag left, class 0 is refused by it. Class 1, refused above, now lies past the end
    // and is allowed. The full flags are put back because other tests read the same record.
    std::vector<bool> saved = r->classes;
    r->classes = {false};
    EXPECT_FALSE(wl.check_class(sword, 0));
    EXPECT_TRUE(wl.check_class(sword, 1));
    r->classes = saved;

    EXPECT_EQ(wl.get_parent_code(Item(OLD_FAITHFUL)), Item(LONG_SWORD));
    EXPECT_EQ(wl.get_parent_code(sword), sword);
    EXPECT_TRUE(wl.is_named(Item(OLD_FAITHFUL)));
    Item custom(sword);
    // A text of its own makes an item named even though its base is a plain one.
    custom.text = "Biter";
    EXPECT_TRUE(wl.is_named(custom));
    EXPECT_FALSE(wl.is_named(sword));

    EXPECT_TRUE(wl.is_legit(sword));
    // The second argument holds the base of what the recipe makes, and a recipe is legitimate only
    // if its product is. 0x1ff has no record, so that recipe fails.
    EXPECT_TRUE(wl.is_legit(Item(BASE_RECIPE, LONG_SWORD)));
    EXPECT_FALSE(wl.is_legit(Item(BASE_RECIPE, 0x1ff)));
    // A recipe for a recipe for a sword.
    EXPECT_TRUE(wl.is_legit(Item(BASE_RECIPE | (LONG_SWORD << 12), BASE_RECIPE)));
}

// Without a material the answer depends on the item: the ring and the cap count as metal, but the
// mail, the sword, the shield and the bread do not. A material in the code can turn it either way,
// as material 1 does for the ring and 3 for the mail.
TEST_F(ItemDataTest, MetalFood) {
    struct Case {
        Item item;
        bool metal;
    } cases[] = {
        {with_material(RING, 0), true},
        {with_material(RING, 1), false},
        {with_material(CHAIN_MAIL, 0), false},
        {with_material(CHAIN_MAIL, 3), true},
        {with_material(LEATHER_CAP, 0), true},
        {with_material(LONG_SWORD, 0), false},
        {with_material(WOODEN_SHIELD, 0), false},
        {with_material(BREAD, 0), false},
    };
    for (const Case& c : cases) EXPECT_EQ(wl.is_metal_food(c.item), c.metal) << c.item.str();
}

// These names need no loaded table, hence no fixture. 62 is the last number with a name, and
// numbers outside the range give an empty string, not a null pointer, which EXPECT_STREQ tells
// apart.
TEST(HealthStates, NamesByNumber) {
    EXPECT_STREQ(health_state_name(0), "poison");
    EXPECT_STREQ(health_state_name(37), "drunkenness");
    EXPECT_STREQ(health_state_name(62), "super saiyan");
    EXPECT_STREQ(health_state_name(63), "");
    EXPECT_STREQ(health_state_name(-1), "");
}

}  // namespace
