// The builders: which inventory entries each list takes, in which order,
// and with which quantity and price.
#include "fixture.h"

namespace {

using namespace fixture;
using Codes = std::vector<std::uint32_t>;

class Builders : public ListTest {};

TEST_F(Builders, ItemListsTakeTheirKindOnly) {
    carry({{SWORD, 1}, {BREAD, 3}, {SOUP, 1}, {POTION, 2}, {SCROLL, 1}, {WAND, 1}, {CAP | BANKED, 1},
           {HIDDEN, 1}});
    struct Case {
        int kind;
        bool dm;
        Codes expected;
    } cases[] = {
        {LIST_KIND_ALL, false, {SWORD, BREAD, SOUP, POTION, SCROLL, WAND}},
        {LIST_KIND_ALL, true, {SWORD, BREAD, SOUP, POTION, SCROLL, WAND, HIDDEN}},
        // Soup is food that is drunk: neither a drink nor a meal.
        {LIST_KIND_DRINK, false, {POTION}},
        {LIST_KIND_READ, false, {SCROLL}},
        {LIST_KIND_EAT, false, {BREAD}},
        {LIST_KIND_BANK, false, {CAP | BANKED}},
        {LIST_KIND_USE, false, {WAND}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        me.dm = c.dm;
        EXPECT_EQ(construct_item_list(selection_list, c.kind), static_cast<int>(c.expected.size()));
        EXPECT_EQ(codes(selection_list), c.expected);
    }
}

TEST_F(Builders, EqualEntriesMergeAndStillCount) {
    carry({{BREAD, 3}, {SWORD, 1}, {BREAD, 2}});
    EXPECT_EQ(construct_item_list(selection_list, LIST_KIND_ALL), 3);
    ASSERT_EQ(codes(selection_list), (Codes{BREAD, SWORD}));
    EXPECT_EQ(selection_list.head->quantity, 5);
    EXPECT_EQ(selection_list.head->price, 1);
}

TEST_F(Builders, ReadyListGoesInTypeOrder) {
    carry({{RING, 1}, {ARROW, 20}, {MAIL, 1}, {BREAD, 1}, {SWORD | BANKED, 1}, {CAP, 1}, {SHIELD, 1},
           {SWORD, 1}});
    EXPECT_EQ(construct_ready_list(selection_list), 6);
    EXPECT_EQ(codes(selection_list), (Codes{SWORD, SHIELD, CAP, MAIL, RING, ARROW}));
}

TEST_F(Builders, WeightSortedListIsHeaviestFirst) {
    // Totals: sword 3.0, bread 1.5, mail 15, cap 1.0, shield 3.0 (a tie
    // with the sword: the later one comes first).
    carry({{SWORD, 1}, {BREAD, 3}, {MAIL, 1}, {CAP, 1}, {SHIELD, 3}});
    wl.records[SHIELD]->weight = 1.0f;
    EXPECT_EQ(construct_item_list_sorted_weight(selection_list, LIST_KIND_ALL), 5);
    EXPECT_EQ(codes(selection_list), (Codes{MAIL, SHIELD, SWORD, BREAD, CAP}));
    items.clear();
    EXPECT_EQ(construct_item_list_sorted_weight(selection_list, LIST_KIND_ALL), 0);
    EXPECT_EQ(selection_list.count, 0);
}

TEST_F(Builders, TradeListsSkipWhatCannotBeGiven) {
    // Worth: the sword sells for 4, the ring for 20, the pebble for 0.
    carry({{SWORD, 1}, {MAIL, 2}, {RING | NO_DROP, 1}, {PEBBLE, 1}, {CAP | BANKED, 1}, {HIDDEN, 1},
           {BOW, 1}});
    me.weapon = Item(SWORD);  // worn, the only one
    me.armour = Item(MAIL);   // worn, one of two
    struct Case {
        char letter;
        bool worthless;
        Codes expected;
    } cases[] = {
        {'w', false, {BOW}},                 // the weapon merchant: not the worn sword
        {'a', false, {MAIL}},                // the worn mail has a spare
        {'w', true, {PEBBLE, BOW}},
        {'B', false, {MAIL, RING | NO_DROP, PEBBLE, BOW}},  // the bank takes soulbound and worthless
        {'P', false, {MAIL, PEBBLE, BOW}},   // a container takes worthless things only
        {'Z', false, {}},                    // nothing here is enchanted
        {'h', false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + (c.worthless ? " with worthless" : ""));
        EXPECT_EQ(construct_trade_list(selection_list, c.letter, false, c.worthless),
                  static_cast<int>(c.expected.size()));
        EXPECT_EQ(codes(selection_list), c.expected);
    }
    construct_trade_list(selection_list, 'a', false, false);
    EXPECT_EQ(selection_list.head->quantity, 2);  // the full quantity, the worn one included
}

TEST_F(Builders, EnchantedItemsGoToTheCollector) {
    Item bonus_sword = make_code(static_cast<int>(SWORD), 0, MP_WEAPON_BONUS, 2);
    items.add(bonus_sword, 1, 1, true);
    ASSERT_TRUE(wl.is_enchanted(bonus_sword));
    EXPECT_EQ(construct_trade_list(selection_list, 'Z', false, false), 1);
    EXPECT_EQ(construct_trade_list(selection_list, 'j', false, false), 0);
}

TEST_F(Builders, CatalogueListsTheMerchantsWares) {
    EXPECT_EQ(construct_trade_list(selection_list, 'w', true, false), 3);  // pebble is worth nothing
    EXPECT_EQ(codes(selection_list), (Codes{SWORD, BOW, ARROW}));
    EXPECT_EQ(selection_list.head->quantity, -1);
    EXPECT_EQ(selection_list.head->price, wl.get_buy_price(Item(SWORD)));
    define(0x200, "herb", 'x', 'n', 0.1f, 5, 'h');
    EXPECT_EQ(construct_trade_list(selection_list, 'h', true, false), 1);
    EXPECT_EQ(selection_list.head->quantity, 1);
}

TEST_F(Builders, AbilitiesGoBySkillThenCircle) {
    sc.skills.resize(2);
    struct Spell {
        int id, skill, circle;
    } table[] = {{0, 1, 0}, {1, 0, 2}, {2, -1, 3}, {3, 0, 1}, {4, 0, 11}, {5, 1, 0}};
    spells.records.resize(6);
    for (const Spell& s : table) {
        spells.records[s.id].name = "x";
        spells.records[s.id].skill = s.skill;
        spells.records[s.id].circle = s.circle;
        if (s.id != 5) me.learn_spell(s.id);
    }
    // Spell 4's circle is above 10; spell 5 is not known.
    EXPECT_EQ(construct_ability_list(selection_list), 4);
    EXPECT_EQ(codes(selection_list), (Codes{2, 3, 1, 0}));
    EXPECT_EQ(selection_list.head->price, 3);  // the circle
}

TEST_F(Builders, RefreshTakesTheInventoryQuantities) {
    carry({{BREAD, 3}, {BREAD, 2}, {SWORD, 1}});
    construct_item_list(selection_list, LIST_KIND_ALL);
    items.remove(Item(SWORD), 1);
    items.add(Item(BREAD), 1, 1, false);
    refresh_list_quantities();
    EXPECT_EQ(selection_list.head->quantity, 6);
    EXPECT_EQ(selection_list.head->next->quantity, 0);
}

}  // namespace
