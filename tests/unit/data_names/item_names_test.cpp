/*
 * Checks the words shown for an item: its full, medium, abbreviated, short and plain names, its
 * article and its description. One large table lists five expected answers for each item, so the
 * name forms can be compared side by side, and smaller tests cover capitals, descriptions and
 * recipe products. The answers come from the shared object wl, which the fixture fills with
 * records before each test, combined with the item's own bits and text.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/item_data.h"
#include "item_world.h"

namespace {

class ItemNames : public testing::Test {
protected:
    void SetUp() override { build_item_world(); }
};

// For ordinary items. Trophies and creature parts keep a creature number in bits 12-23, where
// make_code() puts material, kind and modifier, so they are built with creature_item().
Item mk(int base, int material = 0, int to_mod = 0, int modifier = 0) {
    return make_code(base, material, to_mod, modifier);
}

Item with_text(Item item, const std::string& text) {
    item.text = text;
    return item;
}

// ORs the bits in, because make_code() may already have put the high half of the material into the
// low four bits of extra1.
Item with_extra1(Item item, std::uint32_t bits) {
    item.extra1 |= bits;
    return item;
}

// extra2 takes the code of the item in the socket: with RING the full name ends in "(socketed with
// ring)".
Item socketed(Item item, std::uint32_t socket) {
    item.extra2 = socket;
    return item;
}

// A code with bits 12-23 (the creature of trophies and creature parts) and
// the modifier bits set.
Item creature_item(int base, int creature, int modifier = 0, std::uint32_t extra1 = 0) {
    // The two fields touch: a creature number of 256 or more would reach bit 20 and mix with a
    // modifier. The modifiers 0x20 and 0x30 used below set bit 25, or bits 24 and 25, just above
    // the creature's bits 12-23.
    return Item(static_cast<std::uint32_t>(base) | (static_cast<std::uint32_t>(creature) << 12) |
                    (static_cast<std::uint32_t>(modifier) << 20),
                extra1);
}

struct NameCase {
    const char* what;
    Item item;
    // The one form that shows a known curse, a blessing, the socketed item and the
    // "(unidentified)" mark.
    const char* full;
    // Keeps prefix, quality word and material but drops the magic. For teaching items it tells the
    // action instead of the item, such as "learn Fireball" for a tome.
    const char* medium;
    // Keeps the magic in shortened words: "stee long sword vig +3" for "steel long sword of vigour
    // + 3".
    const char* abbreviated;
    // Drops material and magic, but custom text still takes the place of the record's name.
    const char* short_name;
    // Follows the first letter of the full name, so "Enchanted long sword" takes "an" although the
    // short name begins with l. A record can bring its own article, like "some" for crumbs.
    const char* article;
};

TEST_F(ItemNames, NamesOfEveryKindOfItem) {
    // Cursed together with blessed is a curse not yet known, which no name shows; cursed alone is
    // a known one.
    const std::uint32_t CURSED = ITEM_BIT_CURSED, BLESSED = ITEM_BIT_BLESSED,
                        UNID = ITEM_BIT_UNIDENTIFIED;
    const Item steel_vigour_sword = mk(SWORD, MAT_STEEL, MP_VIGOUR, 3);
    const NameCase cases[] = {
        {"no record", Item(77), "unknown item", "unknown item", "unknown item", "unknown", "an"},
        {"plain weapon", Item(SWORD), "long sword", "long sword", "long sword", "long sword", "a"},
        {"material and magic kind", steel_vigour_sword, "steel long sword of vigour + 3",
         "steel long sword", "stee long sword vig +3", "long sword", "a"},
        {"prefix and material", with_extra1(steel_vigour_sword, 0x10),
         "polished steel long sword of vigour + 3", "polished steel long sword",
         "pol stee long sword vig +3", "long sword", "a"},
        {"weapon bonus", mk(SWORD, 0, MP_WEAPON_BONUS, 2), "long sword + 2", "long sword",
         "long sword +2", "long sword", "a"},
        {"quality word", mk(SWORD, MAT_STEEL, MP_MISC, 3), "greater steel long sword",
         "greater steel long sword", "greater stee long sword", "long sword", "a"},
        {"264 takes no quality", mk(264, 0, MP_MISC, 3), "coal dust", "coal dust", "coal dust",
         "coal dust", "a"},
        {"1354 takes no quality", mk(1354, MAT_STEEL, MP_MISC, 3), "steel ash", "steel ash",
         "steel ash", "ash", "a"},
        {"enchanted", mk(SWORD, 0, MP_ENCHANTED, FIREBALL), "Enchanted long sword (Fireball)",
         "long sword", "long sword (VF)", "long sword", "an"},
        {"health state", mk(RING, 0, MP_HEALTH_STATUS, 0), "ring of poison", "ring", "ring of poison",
         "ring", "a"},
        {"inflicted state beyond the table", mk(RING, 0, MP_INFLICT_STATUS, 70), "ring + 70", "ring",
         "ring", "ring", "a"},
        {"stat bonus", mk(RING, 0, MP_STR_BONUS, 2), "ring of strength + 2", "ring",
         "ring of strength +2", "ring", "a"},
        {"armour bonus on armour", mk(SHIELD, 0, MP_ARMOUR_BONUS, 2), "kite shield + 2", "kite shield",
         "kite shield +2", "kite shield", "a"},
        {"armour bonus on a ring", mk(RING, 0, MP_ARMOUR_BONUS, 1), "ring of defense + 1", "ring",
         "ring of defense +1", "ring", "a"},
        {"curse not yet known", with_bits(Item(SWORD), CURSED | BLESSED), "long sword", "long sword",
         "long sword", "long sword", "a"},
        {"known curse", with_bits(Item(SWORD), CURSED), "cursed long sword", "long sword", "long sword",
         "long sword", "a"},
        {"blessed", with_bits(Item(SWORD), BLESSED), "blessed long sword", "long sword", "long sword",
         "long sword", "a"},
        {"unidentified hides material and magic", with_bits(steel_vigour_sword, UNID | CURSED),
         "cursed long sword (unidentified)", "long sword", "long sword", "long sword", "a"},
        {"unidentified named item", with_bits(Item(STINGER), UNID), "long sword (unidentified)",
         "long sword", "long sword", "long sword", "a"},
        {"named item", mk(STINGER, MAT_STEEL), "Stinger (steel)", "Stinger", "Stinger", "Stinger", "a"},
        {"blessed named item", with_bits(Item(STINGER), BLESSED), "blessed Stinger", "Stinger",
         "Stinger", "Stinger", "a"},
        {"artifact", mk(EXCALIBUR, MAT_STEEL), "Excalibur (steel)", "Excalibur (steel)",
         "Excalibur (steel)", "Excalibur", "an"},
        {"custom text", with_text(Item(SWORD), "Old_Faithful "), "Old Faithful", "Old Faithful",
         "Old Faithful", "Old Faithful", "an"},
        {"custom text with material", with_text(mk(SWORD, MAT_STEEL), "Old_Faithful"),
         "Old Faithful (steel)", "Old Faithful", "Old Faithful", "Old Faithful", "an"},
        {"card", with_text(Item(2065), "Ace_of_Spades"), "Ace of Spades (card)", "Ace of Spades",
         "Ace of Spades", "Ace of Spades", "an"},
        {"material class B", mk(BANNER, 0, 0, 5), "Banner (2005)", "Banner", "Banner", "Banner", "a"},
        {"socketed", socketed(Item(SWORD), RING), "long sword (socketed with ring)", "long sword",
         "long sword", "long sword", "a"},
        {"article of the record", Item(CRUMBS), "crumbs", "crumbs", "crumbs", "crumbs", "some"},
        {"article before a vowel", Item(ORB), "Emerald orb", "Emerald orb", "Emerald orb",
         "Emerald orb", "an"},
        {"scroll", mk(286, 0, 0, FIREBALL), "scroll (Fireball)", "scroll (VF)", "scroll (VF)", "scroll",
         "a"},
        {"wand", mk(1295, 0, 0, 6), "wand (kal)", "wand (KAL)", "wand (KAL)", "wand", "a"},
        {"rune", mk(1462, 0, 0, FIREBALL), "rune (Fireball)", "rune (VF)", "rune (VF)", "rune", "a"},
        {"train", mk(320, 0, 0, SWORDS_ID), "manual", "train Swords", "train Swords", "manual", "a"},
        {"untrain", mk(324, 0, 0, 0x11), "primer", "untrain Magic", "untrain Magic", "primer", "a"},
        {"map-tile item", mk(366, 12), "map tile (stone wall)", "map tile (stone wall)",
         "map tile (stone wall)", "map tile", "a"},
        {"map-tile item with details", mk(366, 14), "map tile (oak door: locked)",
         "map tile (oak door: locked)", "map tile (oak door: locked)", "map tile", "a"},
        {"map-tile item of an unknown tile", mk(366, 13), "map tile (unknown tile)",
         "map tile (unknown tile)", "map tile (unknown tile)", "map tile", "a"},
        {"level", mk(372, 0, 0, 4), "key (level 4)", "key (lvl 4)", "key (lvl 4)", "key", "a"},
        {"map tile named", mk(BASE_MAP_TILE_ITEM, 0, 0, 40), "grass", "floor tile", "floor tile",
         "floor tile", "a"},
        {"trophy head", creature_item(BASE_TROPHY, GOBLIN, 0, 0x8000), "trophy (goblin+head)",
         "trophy (goblin+head)", "trophy (goblin+head)", "trophy", "a"},
        {"trophy with a prefix creature", creature_item(BASE_TROPHY, GOBLIN, 0, 0xc000 | CAVE),
         "trophy (cave goblin)", "trophy (cave goblin)", "trophy (cave goblin)", "trophy", "a"},
        {"trophy of an item", creature_item(BASE_TROPHY, SWORD), "trophy (long sword)",
         "trophy (long sword)", "trophy (long sword)", "trophy", "a"},
        {"trophy of nothing known", creature_item(BASE_TROPHY, 77), "trophy (\?\?\?)", "trophy (\?\?\?)",
         "trophy (\?\?\?)", "trophy", "a"},
        {"tome", mk(BASE_TOME, 0, 0, FIREBALL), "tome", "learn Fireball", "learn Fireball", "tome", "a"},
        {"creature head", creature_item(1333, GOBLIN), "head (goblin)", "head (goblin)", "head (goblin)",
         "head", "a"},
        {"corpse", creature_item(1334, GOBLIN), "corpse (goblin)", "corpse (goblin)", "corpse (goblin)",
         "corpse", "a"},
        {"charred corpse", creature_item(1334, GOBLIN, 0x30), "charred goblin", "charred goblin",
         "charred goblin", "corpse", "a"},
        {"roasted corpse", creature_item(1334, GOBLIN, 0x20), "roasted goblin", "roasted goblin",
         "roasted goblin", "corpse", "a"},
        {"hide", creature_item(1349, GOBLIN), "hide (goblin)", "hide (goblin)", "hide (goblin)", "hide",
         "a"},
        {"claw", creature_item(1487, CAVE), "claw (cave)", "claw (cave)", "claw (cave)", "claw", "a"},
        {"seed", mk(1409, 0, 0, 3), "seed (wheat)", "seed (wheat)", "seed (wheat)", "seed", "a"},
        {"sapling of no crop", mk(1410, 0, 0, 9), "sapling ()", "sapling ()", "sapling ()", "sapling",
         "a"},
        {"shown by its short name", mk(1461, MAT_STEEL), "gold", "gold", "gold", "gold", "a"},
        {"sub-kind 1", mk(1467, 0, 0, 1), "bait (fly)", "bait (fly)", "bait (fly)", "bait", "a"},
        {"sub-kind 2", mk(1467, 0, 0, 2), "bait (worm)", "bait (worm)", "bait (worm)", "bait", "a"},
        {"no sub-kind", mk(1467, 0, 0, 5), "bait", "bait", "bait", "bait", "a"},
        {"recipe", Item(BASE_RECIPE, SWORD), "recipe (long sword)", "recipe", "recipe (long sword)",
         "recipe", "a"},
        {"recipe of a magic item", Item(BASE_RECIPE, steel_vigour_sword.code),
         "recipe (steel long sword of vigour + 3)", "recipe", "recipe (stee long sword vig +3)",
         "recipe", "a"},
        {"recipe of nothing known", Item(BASE_RECIPE, 77), "recipe (\?\?\?)", "recipe", "recipe (\?\?\?)",
         "recipe", "a"},
        {"skill stone", Item(2058u | (80u << 12) | (SWORDS_ID << 20)), "stone (Swords 80%)",
         "stone (Swords 80%)", "stone (Swords 80%) vig +16", "stone", "a"},
        {"empty skill stone", Item(2058), "stone (EMPTY)", "stone (EMPTY)", "stone (EMPTY)", "stone",
         "a"},
        {"counter", mk(2059, 0, 0, 7), "counter (7)", "counter (7)", "counter (7)", "counter", "a"},
        {"parent pointing back at itself", with_bits(Item(LOOP), UNID), "??? (unidentified)", "???",
         "???", "???", "a"},
    };
    for (const NameCase& c : cases) {
        // Adds the row's label to any failure below, since the five checks share the same lines
        // for every row.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wl.get_full_name(c.item, false), c.full);
        EXPECT_EQ(wl.get_med_name(c.item, false), c.medium);
        EXPECT_EQ(wl.get_med_name_abbrev(c.item), c.abbreviated);
        EXPECT_EQ(wl.get_short_name(c.item), c.short_name);
        EXPECT_EQ(wl.get_article(c.item), c.article);
    }
}

TEST_F(ItemNames, RevealingACurseShowsIt) {
    Item item = with_bits(Item(SWORD), ITEM_BIT_CURSED | ITEM_BIT_BLESSED);
    EXPECT_EQ(wl.get_full_name(item, false), "long sword");
    // Clears the bless bit and leaves the curse bit. The item itself is changed, so the same call
    // on wl now gives another name.
    reveal_curse(item);
    EXPECT_EQ(wl.get_full_name(item, false), "cursed long sword");
}

TEST_F(ItemNames, CapitalisedFullNames) {
    // Only the first letter of the finished name is raised: "old_faithful" becomes "Old faithful",
    // and a word put in front, like "cursed", takes the capital instead of the item's name.
    const struct {
        Item item;
        const char* full;
    } cases[] = {
        {with_bits(Item(SWORD), ITEM_BIT_CURSED), "Cursed long sword"},
        {with_text(Item(SWORD), "old_faithful"), "Old faithful"},
        {with_bits(Item(STINGER), ITEM_BIT_UNIDENTIFIED), "Long sword (unidentified)"},
        {mk(RING, 0, MP_HEALTH_STATUS, 0), "Ring of poison"},
    };
    for (const auto& c : cases) EXPECT_EQ(wl.get_full_name(c.item, true), c.full);
}

TEST_F(ItemNames, PlainNames) {
    // The plain name leaves out material and magic but still hides an unidentified named item
    // behind its parent's name. Custom text loses blanks at its ends and shows underscores as
    // blanks. For 1461 this is the form that gives "gold coins", where the table above has "gold".
    const struct {
        Item item;
        const char* name;
    } cases[] = {
        {Item(77), "unknown item"},
        {mk(SWORD, MAT_STEEL, MP_VIGOUR, 3), "long sword"},
        {with_bits(Item(STINGER), ITEM_BIT_UNIDENTIFIED), "long sword"},
        {Item(STINGER), "Stinger"},
        {with_text(Item(SWORD), "  Old_Faithful"), "Old Faithful"},
        {Item(1461), "gold coins"},
    };
    for (const auto& c : cases) EXPECT_EQ(wl.get_name(c.item), c.name);
}

TEST_F(ItemNames, Descriptions) {
    // Changes the record after SetUp(), so get_description() has to read it at the time of the
    // call.
    wl.records[ORB]->description = "It glows.";
    EXPECT_EQ(wl.get_description(Item(ORB)), "It glows.");
    // Without a record the description is empty, although the name of the same item is "unknown
    // item".
    EXPECT_EQ(wl.get_description(Item(77)), "");
    EXPECT_EQ(wl.get_description(Item(BASE_RECIPE, SWORD)),
              "Allows the bearer to craft the following item: long sword");
    EXPECT_EQ(wl.get_description(Item(BASE_RECIPE, 77)),
              "Allows the bearer to craft the following item: ???");
}

TEST_F(ItemNames, ProductNamesOfRecipes) {
    // Passing only the product's code is enough, as it holds the base, the low half of the
    // material, the kind and the modifier. A product with an extra1 of its own would need that in
    // the recipe's code from bit 12 up.
    const Item recipe(BASE_RECIPE, mk(SWORD, MAT_STEEL, MP_VIGOUR, 3).code);
    // The second argument chooses the abbreviated form. Both forms name the product alone, without
    // the "recipe (...)" around it that the recipe's own name has.
    EXPECT_EQ(wl.get_recipe_name(recipe, false), "steel long sword of vigour + 3");
    EXPECT_EQ(wl.get_recipe_name(recipe, true), "stee long sword vig +3");
}

}  // namespace
