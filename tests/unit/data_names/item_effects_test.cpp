/*
 * Checks what an item's record, material, prefix and magic add up to: effect values, defence,
 * resistance, damage, prices, and the level and skill it asks for. The fixture rebuilds a small
 * item world before each test, and the tables then put items made from its base numbers to the
 * shared object wl. Level results also depend on a multiplier in common_cfg, which one test
 * overwrites row by row.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/config_file.h"
#include "data/item_data.h"
#include "item_world.h"

namespace {

// Each test gets a new fixture object but the same wl, so the rebuild in SetUp() is what gives
// every test its known records.
class ItemEffects : public testing::Test {
protected:
    void SetUp() override { build_item_world(); }
};

Item mk(int base, int material = 0, int to_mod = 0, int modifier = 0) {
    return make_code(base, material, to_mod, modifier);
}

// The prefix is passed in place, so 0x20 means prefix 2 in bits 4-7 of extra1. It is ORed in,
// which keeps the material half in bits 0-3 but would mix with a prefix already there.
Item with_prefix(Item item, std::uint32_t prefix) {
    item.extra1 |= prefix;
    return item;
}

const std::uint32_t CURSED = ITEM_BIT_CURSED;
const std::uint32_t UNID = ITEM_BIT_UNIDENTIFIED;

TEST_F(ItemEffects, EffectValues) {
    // On a weapon, leeching and enchantment also count as a weapon bonus: leeching 2 gives 5,
    // leeching 9 stops at the cap of 10, and enchantment gives 5, also on gloves but not on a
    // ring. An artifact adds its listed effects to the item's own kind, so Excalibur's 2 and the
    // item's 1 give strength 3. Health states are not summed; the last one listed wins.
    const struct {
        const char* what;
        Item item;
        int kind;
        bool has;
        int value;
    } cases[] = {
        {"leeching weapon hits harder, capped", mk(SWORD, 0, MP_LEECHING, 9), MP_WEAPON_BONUS, true, 10},
        {"leeching weapon leeches", mk(SWORD, 0, MP_LEECHING, 9), MP_LEECHING, true, 9},
        {"weak leeching weapon", mk(SWORD, 0, MP_LEECHING, 2), MP_WEAPON_BONUS, true, 5},
        {"enchanted weapon", mk(SWORD, 0, MP_ENCHANTED, 4), MP_WEAPON_BONUS, true, 5},
        {"enchantment is mapped", mk(SWORD, 0, MP_ENCHANTED, 4), MP_ENCHANTED, true, 5},
        {"enchanted gloves", mk(GLOVES, 0, MP_ENCHANTED, 4), MP_WEAPON_BONUS, true, 5},
        {"enchanted ring does not hit", mk(RING, 0, MP_ENCHANTED, 4), MP_WEAPON_BONUS, false, 0},
        {"weapon bonus capped", mk(SWORD, 0, MP_WEAPON_BONUS, 12), MP_WEAPON_BONUS, true, 10},
        {"artifact list plus own kind", mk(EXCALIBUR, 0, MP_STR_BONUS, 1), MP_STR_BONUS, true, 3},
        {"artifact list", mk(EXCALIBUR), MP_WEAPON_BONUS, true, 3},
        {"artifact lacks a kind", mk(EXCALIBUR), MP_ARMOUR_BONUS, false, 0},
        {"last health state wins", mk(BLIGHT), MP_HEALTH_STATUS, true, 9},
        {"plain ring", Item(RING), MP_STR_BONUS, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at -1 so that a row without the effect passes only if get_effect() writes 0.
        int value = -1;
        EXPECT_EQ(wl.get_effect(c.item, c.kind, &value), c.has);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(wl.get_effect(c.item, c.kind), c.has);
    }
}

TEST_F(ItemEffects, ExactEffects) {
    // An absent effect does not match the value 0, and a bonus cut to the cap matches 10, not 12.
    const struct {
        Item item;
        int kind, value;
        bool has;
    } cases[] = {
        {mk(BLIGHT), MP_HEALTH_STATUS, 4, true},  // a listed entry counts though a later one wins
        {mk(BLIGHT), MP_HEALTH_STATUS, 9, true},
        {mk(BLIGHT), MP_STR_BONUS, 2, true},
        {mk(BLIGHT), MP_STR_BONUS, 3, false},
        {mk(SWORD, 0, MP_LEECHING, 9), MP_WEAPON_BONUS, 10, true},
        {mk(SWORD, 0, MP_LEECHING, 9), MP_WEAPON_BONUS, 12, false},
        {Item(SWORD), MP_WEAPON_BONUS, 0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(wl.has_effect(c.item, c.kind, c.value), c.has);
}

TEST_F(ItemEffects, Enchantment) {
    // The kind bits count only where they mean magic. On creature part 1333 they belong to the
    // creature number, and on a recipe the magic is that of the product in extra1. An artifact is
    // judged by its effect list, so one without effects is not enchanted.
    const struct {
        const char* what;
        Item item;
        bool enchanted;
    } cases[] = {
        {"plain", Item(SWORD), false},
        {"stat bonus", mk(RING, 0, MP_STR_BONUS, 1), true},
        {"unused kind 13", mk(RING, 0, MP_NOTUSED, 1), true},
        {"quality is no enchantment", mk(RING, 0, MP_MISC, 3), false},
        {"creature part", Item(1333u | (MP_STR_BONUS << 16)), false},
        {"recipe", Item(BASE_RECIPE, mk(RING, 0, MP_STR_BONUS, 1).code), false},
        {"read item", mk(BOOK, 0, MP_STR_BONUS, 1), false},
        {"artifact", mk(EXCALIBUR), true},
        {"artifact without effects", mk(HOLLOW), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wl.is_enchanted(c.item), c.enchanted);
    }
}

TEST_F(ItemEffects, Defence) {
    // The magic bonus is added before the material factor: a steel shield gives (5 + 2) * 1.15 =
    // 8.05. A curse turns the sign of that result. The prefix is added after the curse and keeps
    // its own sign, so a cursed shield with prefix 2 gives -5 + 2 = -3.
    const struct {
        const char* what;
        Item item;
        float defence;
    } cases[] = {
        {"nothing", Item(0), 0},
        {"no record", Item(77), 0},
        {"steel with bonus", mk(SHIELD, MAT_STEEL, MP_ARMOUR_BONUS, 2), 7 * 1.15f},
        {"cursed steel with bonus", with_bits(mk(SHIELD, MAT_STEEL, MP_ARMOUR_BONUS, 2), CURSED),
         -7 * 1.15f},
        {"steel leather", mk(JERKIN, MAT_STEEL), 2 * 1.3f},
        {"copper leather", mk(JERKIN, MAT_COPPER), 2 * 1.2f},
        {"copper", mk(SHIELD, MAT_COPPER), 5 * 1.1f},
        {"gold", mk(SHIELD, MAT_GOLD), 5 * 1.1f},
        {"blackrock", mk(SHIELD, MAT_BLACKROCK), 5 * 1.25f},
        {"mithril", mk(SHIELD, MAT_MITHRIL), 5 * 1.25f},
        {"adamantium", mk(SHIELD, MAT_ADAMANTIUM), 5 * 1.5f},
        {"bone", mk(SHIELD, MAT_BONE), 5},
        {"prefix", with_prefix(Item(SHIELD), 0x20), 7},
        {"prefix after the curse", with_prefix(with_bits(Item(SHIELD), CURSED), 0x20), -3},
        {"no prefix bonus on weapons", with_prefix(Item(SWORD), 0x20), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(wl.get_ac(c.item), c.defence, 1e-4);
    }
}

TEST_F(ItemEffects, MagicResistance) {
    // Prefix 2 raises the helmet from 30 to 50, while prefix 5 changes nothing. The last two rows
    // differ only in mithril_counts, by which the caller decides whether mithril gives its 30.
    const struct {
        const char* what;
        Item item;
        bool mithril_counts;
        int resistance;
    } cases[] = {
        {"nothing", Item(0), true, 0},
        {"heavy helmet with prefix 2", with_prefix(Item(HELM), 0x20), false, 50},
        {"heavy helmet", Item(HELM), false, 30},
        {"prefix 5 adds nothing", with_prefix(Item(HELM), 0x50), false, 30},
        {"heavy shield", Item(SHIELD), false, 0},
        {"light torso", Item(JERKIN), false, 10},
        {"weapon with prefix", with_prefix(Item(SWORD), 0x10), false, 0},
        {"crystal ring", mk(RING, MAT_CRYSTAL, MP_MAGIC_RESISTANCE, 2), false, 50},
        {"mithril counted", mk(RING, MAT_MITHRIL, MP_ARMOUR_BONUS, 2), true, 30},
        {"mithril not counted", mk(RING, MAT_MITHRIL, MP_ARMOUR_BONUS, 2), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wl.get_magic_resistance(c.item, c.mithril_counts), c.resistance);
    }
}

TEST_F(ItemEffects, DamageFactor) {
    // Material and prefix factors multiply: mithril with prefix 2 gives 1.25 * 1.2 = 1.5. Prefix 9
    // (0x90) acts like prefix 1, and silver gives its 1.5 only when the caller lets it count.
    const struct {
        Item item;
        bool silver_counts;
        float factor;
    } cases[] = {
        {Item(SWORD), true, 1.0f},
        {mk(SWORD, MAT_COPPER), false, 1.1f},
        {mk(SWORD, MAT_SILVER), true, 1.5f},
        {mk(SWORD, MAT_SILVER), false, 1.0f},
        {mk(SWORD, MAT_BLACKROCK), false, 1.2f},
        {mk(SWORD, MAT_MITHRIL), false, 1.25f},
        {mk(SWORD, MAT_ADDLED), false, 1.15f},
        {with_prefix(mk(SWORD, MAT_MITHRIL), 0x10), false, 1.25f * 1.1f},
        {with_prefix(mk(SWORD, MAT_MITHRIL), 0x90), false, 1.25f * 1.1f},
        {with_prefix(mk(SWORD, MAT_MITHRIL), 0x20), false, 1.25f * 1.2f},
    };
    for (const auto& c : cases) EXPECT_NEAR(wl.get_material_dmg_mult(c.item, c.silver_counts), c.factor, 1e-5);
}

TEST_F(ItemEffects, Prices) {
    // An identified artifact costs the sum of its effects, 155 + 264 = 419. An unidentified magic
    // item is priced like the plain one, 40, so its price does not give the magic away. A spell of
    // a huge circle stops at INT_MAX instead of overflowing.
    const struct {
        const char* what;
        Item item;
        int price, sell;
    } cases[] = {
        {"spell item of circle 0", mk(286, 0, 0, 6), 100, 10},
        {"spell item of circle 2", mk(286, 0, 0, FIREBALL), 187, 18},
        {"tome of circle 2", mk(BASE_TOME, 0, 0, FIREBALL), 187, 18},
        {"spell item of a negative circle", mk(1462, 0, 0, 9), 100, 10},
        {"spell item of a huge circle", mk(1295, 0, 0, 11), INT_MAX, INT_MAX / 10},
        {"no record", Item(77), -1, -1},
        {"plain", Item(SWORD), 40, 4},
        {"weapon bonus, steel", mk(SWORD, MAT_STEEL, MP_WEAPON_BONUS, 3), 155, 15},
        {"stat bonus, steel", mk(SWORD, MAT_STEEL, MP_STR_BONUS, 2), 264, 26},
        {"magic resistance", mk(RING, 0, MP_MAGIC_RESISTANCE, 2), 1739, 173},
        {"nightvision, gold", mk(RING, MAT_GOLD, MP_NIGHTVISION, 3), 3227, 322},
        {"leeching, copper", mk(RING, MAT_COPPER, MP_LEECHING, 2), 717, 71},
        {"vigour", mk(RING, 0, MP_VIGOUR, 2), 454, 45},
        {"enchanted with a circle-2 spell", mk(SWORD, 0, MP_ENCHANTED, FIREBALL), 1200, 120},
        {"enchanted with a circle-0 spell drops the material", mk(SWORD, MAT_STEEL, MP_ENCHANTED, 6),
         40, 4},
        {"artifact", mk(EXCALIBUR, MAT_STEEL), 155 + 264, 41},
        {"unidentified artifact", with_bits(mk(EXCALIBUR, MAT_STEEL), UNID), 5000, 500},
        {"artifact without effects", mk(HOLLOW), 0, 0},
        {"unidentified artifact without effects", with_bits(mk(HOLLOW), UNID), 900, 90},
        {"unidentified magic item", with_bits(mk(SWORD, MAT_STEEL, MP_WEAPON_BONUS, 3), UNID), 40, 4},
        {"worthless", Item(ORB), 0, 0},
        {"cursed, worth 250", with_bits(Item(CLOAK), CURSED), 250, 12},
        {"worth 250", Item(CLOAK), 250, 25},
        {"cursed, worth 5", with_bits(Item(PEBBLE), CURSED), 5, 0},
        {"worth 5", Item(PEBBLE), 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wl.get_price(c.item), c.price);
        EXPECT_EQ(wl.get_buy_price(c.item), c.price);
        // Selling brings a tenth of the price, or a twentieth when cursed, rounded down: 250 gives
        // 25 or 12. The -1 for an item without a record has to be passed on as it is, since -1 /
        // 10 would be 0.
        EXPECT_EQ(wl.get_sell_price(c.item), c.sell);
    }
}

TEST_F(ItemEffects, ArtifactWhoseParentIsItselfHasAFinitePrice) {
    // This record is its own parent, so following parents without a stop would never end.
    // Identified, any price from 0 up will do; unidentified, it must be exactly 10.
    const int price = wl.get_price(mk(OUROBOROS));
    EXPECT_GE(price, 0);
    EXPECT_EQ(wl.get_price(with_bits(mk(OUROBOROS), UNID)), 10);
}

TEST_F(ItemEffects, LevelsOfEffectStrengths) {
    // The game rules multiply every level by 1.5.
    const struct {
        // The number beside a row is the level before the factor, and the product is cut to a
        // whole number: 33 * 1.5 = 49.5 gives 49. Levels below 1 are raised to 1 before the
        // multiplication.
        int kind, value, level;
    } cases[] = {
        {MP_WEAPON_BONUS, 3, 49},     // 33
        {MP_INT_BONUS, 2, 1},         // 11 * 2^0.8 = 19, minus 42: below 1
        {MP_VIGOUR, 20, 117},         // 120 - 42 = 78
        {MP_NIGHTVISION, 3, 40},      // 27
        {MP_MAGIC_RESISTANCE, 3, 40},
        {MP_ARMOUR_BONUS, 2, 33},     // 22
        {MP_ENCHANTED, FIREBALL, 136},  // 54, raised to the weapon bonus 5 level of 91
        {MP_ENCHANTED, 11, 6428640},  // circle 1000000: 4285760
        {MP_LEECHING, 2, 94},         // 63
        {MP_SKILL_BONUS, 5, 1},
        {MP_WEAPON_BONUS, -5, 1},
        {MP_WEAPON_BONUS, INT_MAX, INT_MAX},
        {MP_INT_BONUS, -8, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << ", " << c.value);
        EXPECT_EQ(wl.req_level_skill(c.kind, c.value), c.level);
    }
}

TEST_F(ItemEffects, LevelMultiplierOutOfRange) {
    // The multiplier is text and may hold anything. Empty text acts as 0, "nan" gives 0, and
    // products beyond int stop at its limits; converting such a float straight to int is undefined
    // in C++.
    const struct {
        const char* multiplier;
        int level;
    } cases[] = {{"", 0}, {"1", 27}, {"1e30", INT_MAX}, {"-1e30", INT_MIN}, {"nan", 0}, {"inf", INT_MAX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiplier);
        // The rule is read at the time of the call, so a new value takes effect without rebuilding
        // the world.
        common_cfg.set_string("level_req_multiplier", c.multiplier);
        EXPECT_EQ(wl.req_level_skill(MP_NIGHTVISION, 3), c.level);
        // An item's own requirement is held at 1 or more, even where req_level_skill() answers 0
        // or INT_MIN.
        EXPECT_GE(wl.get_level_req(mk(RING, 0, MP_NIGHTVISION, 3)), 1);
    }
}

TEST_F(ItemEffects, LevelRequirements) {
    // A level in the record goes before the magic, so the cloak stays at 8 in spite of its weapon
    // bonus 9. Otherwise the effects decide: Excalibur's 49 comes from its weapon bonus 3.
    // Enchantment counts on weapons and gloves, 91 * 1.5 = 136.5 cut to 136, but leaves a ring at
    // 1.
    const struct {
        const char* what;
        Item item;
        int level;
    } cases[] = {
        {"trophy", Item(BASE_TROPHY), 0},
        {"creature part", Item(1333), 0},
        {"shown by its short name", Item(1461), 0},
        {"tome: the spell's level", mk(BASE_TOME, 0, 0, 10), 12},
        {"no record", Item(77), 0},
        {"the record's level", mk(CLOAK, 0, MP_WEAPON_BONUS, 9), 8},
        {"artifact without effects", mk(HOLLOW), 1},
        {"artifact: its strongest effect", mk(EXCALIBUR), 49},
        {"weapon bonus", mk(SWORD, 0, MP_WEAPON_BONUS, 3), 49},
        {"enchanted weapon", mk(SWORD, 0, MP_ENCHANTED, 4), 136},
        {"enchanted gloves", mk(GLOVES, 0, MP_ENCHANTED, 4), 136},
        {"enchanted ring", mk(RING, 0, MP_ENCHANTED, 4), 1},
        {"plain", Item(SWORD), 1},
        {"health state", mk(RING, 0, MP_HEALTH_STATUS, 5), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wl.get_level_req(c.item), c.level);
    }
}

TEST_F(ItemEffects, IdentifySkill) {
    // A weapon bonus of 0 asks for no skill, magic resistance 6 reaches the cap of 100, and an
    // enchantment whose spell has a negative circle still asks for 5.
    const struct {
        const char* what;
        Item item;
        int skill;
    } cases[] = {
        {"artifact", mk(EXCALIBUR), 90},
        {"weapon bonus", mk(SWORD, 0, MP_WEAPON_BONUS, 3), 34},
        {"weak weapon bonus", mk(SWORD, 0, MP_WEAPON_BONUS, 0), 0},
        {"stat bonus", mk(RING, 0, MP_STR_BONUS, 8), 25},
        {"vigour", mk(RING, 0, MP_VIGOUR, 4), 26},
        {"magic resistance, capped", mk(RING, 0, MP_MAGIC_RESISTANCE, 6), 100},
        {"enchanted", mk(SWORD, 0, MP_ENCHANTED, FIREBALL), 65},
        {"enchanted with a negative circle", mk(SWORD, 0, MP_ENCHANTED, 9), 5},
        {"leeching", mk(RING, 0, MP_LEECHING, 2), 65},
        {"plain", Item(SWORD), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wl.get_min_id_skill(c.item), c.skill);
    }
}

TEST_F(ItemEffects, StatInfluence) {
    // EXPECT_FLOAT_EQ allows a difference of a few last bits, so the result may be computed rather
    // than stored as this exact constant.
    EXPECT_FLOAT_EQ(wl.get_stat_influence(Item(SWORD)), 0.4f);
    EXPECT_FLOAT_EQ(wl.get_stat_influence(Item(RING)), 0.7f);
}

}  // namespace
