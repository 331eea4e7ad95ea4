/*
 * Checks the item value: its dotted text form, written and read back, its packed text form, its
 * comparisons, and the bit fields of its 32-bit code. Tables of cases are run through the item
 * functions in loops, with small builders for the fields that the constructor calls leave out. The
 * quest test also sets limits in the shared common_cfg and erases them again, because other tests
 * here read the same rules.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/config_file.h"
#include "data/item.h"

namespace {

Item full(std::uint32_t code, std::uint32_t e1, const std::string& text, std::uint32_t e2) {
    Item i(code, e1);
    i.text = text;
    i.extra2 = e2;
    return i;
}

struct DotCase {
    Item item;
    const char* form;
};

TEST(ItemText, EveryShapeWritesItsFormAndReadsBack) {
    // The fields are hexadecimal numbers and text in the order code, extra1, text, extra2. Empty
    // fields at the end are dropped with their dots, but an empty field before a filled one keeps
    // its dot: no extra1, no text and extra2 5 give "1a2...5".
    const DotCase cases[] = {
        {full(0x1a2, 0, "", 0), "1a2"},
        {full(0x1a2, 3, "", 0), "1a2.3"},
        {full(0x1a2, 0, "red_cap", 0), "1a2..red_cap"},
        {full(0x1a2, 3, "red_cap", 0), "1a2.3.red_cap"},
        {full(0x1a2, 0, "", 5), "1a2...5"},
        {full(0x1a2, 3, "", 5), "1a2.3..5"},
        {full(0x1a2, 0, "red_cap", 5), "1a2..red_cap.5"},
        {full(0x1a2, 3, "red_cap", 5), "1a2.3.red_cap.5"},
        {full(0xffffffff, 0xabcdef01, "", 0), "ffffffff.abcdef01"},
    };
    for (const DotCase& c : cases) {
        EXPECT_EQ(c.item.str(), c.form);
        Item back;
        back.from_text(c.form);
        EXPECT_EQ(back, c.item) << c.form;
    }
}

TEST(ItemText, BlanksTravelAsUnderscoresAndPadWritesEightDigits) {
    Item i = full(0x1a2, 0, "red cap", 0);
    EXPECT_EQ(i.str(), "1a2..red_cap");
    EXPECT_EQ(Item(0x1a2).str(true), "000001a2");
    EXPECT_EQ(full(0x1a2, 3, "", 0).str(true), "000001a2.3");
}

TEST(ItemText, ReadingEdgeCases) {
    // A number that is missing or cannot be read counts as 0, so "zz" gives an empty item and ".3"
    // gives code 0 with extra1 3.
    struct Case {
        const char* text;
        Item expected;
    } cases[] = {
        {"", Item()},
        {"ffffffff", Item(0xffffffffu)},
        {"FFFFFFFF", Item(0xffffffffu)},
        {"zz", Item()},
        {"1a2.3.red_cap.5.9.9", full(0x1a2, 3, "red_cap", 5)},  // extra pieces ignored
        {".3", full(0, 3, "", 0)},
        {"100000001", Item(0xffffffffu)},  // too wide for 32 bits: saturates, never wraps
    };
    for (const Case& c : cases) {
        // The item starts with old values in code, extra1 and text, so a row passes only if
        // from_text() replaces them even when the input lacks those fields.
        Item i(7, 7);
        i.text = "old";
        i.from_text(c.text);
        EXPECT_EQ(i, c.expected) << '"' << c.text << '"';
    }
    // Code 0 and all ones both mean "no item"; all ones is also what a number too wide for 32 bits
    // ends up as.
    EXPECT_FALSE(Item().assign_text("ffffffff").is_valid());
    EXPECT_FALSE(Item().assign_text("").is_valid());
    EXPECT_TRUE(Item().assign_text("1").is_valid());
}

// Joins the pieces with the byte 0x1b, the field separator of packed text. An empty piece still
// gets its separator, so a text after an empty extra1 stays in third place.
std::string packed(std::initializer_list<std::string> pieces) {
    std::string s;
    bool first = true;
    for (const std::string& p : pieces) {
        if (!first) s += '\x1b';
        s += p;
        first = false;
    }
    return s;
}

TEST(ItemText, OutsideTextCannotBreakTheFields) {
    // A text that came with a dot or control bytes (from a packed view
    // update, say) must not add fields when written back to the server.
    Item i = parse_packed_item(packed({"\"", "", "a.b\x01" "c"}));
    // The literal is split before the c because a hex escape takes in all hex digits that follow:
    // \x01c would be the single byte 0x1c.
    EXPECT_EQ(i.text, "a.b\x01" "c");  // kept as received
    i.extra2 = 5;
    Item back;
    // Writing turns the dot and the byte 0x01 into underscores. A dot written as it is would end
    // the text after "a", the rest would be read as extra2, and the 5 would be dropped as an extra
    // piece.
    back.from_text(i.str());
    EXPECT_EQ(back.extra2, 5u);
    EXPECT_EQ(back.text, "a_b_c");
    Item given(0x1a2);
    given.set_text("a.b\x01\x1b" "c");
    EXPECT_EQ(given.text, "a_b__c");

    Item raw(0x1a2);
    raw.text = "x.y";  // set directly: the writer still keeps the fields apart
    EXPECT_EQ(raw.str(), "1a2..x_y");
    Item read;
    read.from_text("1a2..tab\there");
    EXPECT_EQ(read.text, "tab\there");  // stored unchanged
    EXPECT_EQ(read.str(), "1a2..tab_here");
}

TEST(ItemPacked, Parsing) {
    // Packed digits count from '!' as 0, so '"' is 1, '#' is 2, and '"!' is 1 * 222 + 0 = 222. A
    // leading byte 0x1d negates: with '#' it gives -2, stored as 0xfffffffe. The byte 0x1f alone
    // gives -1.
    struct Case {
        // A std::string, because packed() returns a temporary and a pointer into it would dangle
        // once the table is built.
        std::string text;
        Item expected;
    } cases[] = {
        {"", Item()},
        {"\"", Item(1)},
        {"\"!", Item(222)},
        {packed({"\"", "#"}), Item(1, 2)},
        {packed({"\"", "", "Bob.the.Great"}), full(1, 0, "Bob.the.Great", 0)},
        {packed({"\"", "#", "name", "ignored"}), full(1, 2, "name", 0)},
        {"\x1f", Item(0xffffffffu)},
        {"\x1d\"", Item(0xffffffffu)},  // -1 written the long way wraps to all bits
        {packed({"\"", "\x1d#"}), Item(1, 0xfffffffeu)},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_packed_item(c.text), c.expected);
}

TEST(ItemCompare, PlainCodeEqualsOnlyTheBareNumber) {
    EXPECT_TRUE(Item(7) == 7);
    EXPECT_TRUE(7 == Item(7));
    Item named(7);
    named.text = "x";
    EXPECT_FALSE(named == 7);
    EXPECT_TRUE(named != 7);
    EXPECT_FALSE(Item(7, 1) == 7);
    Item socketed(7);
    socketed.extra2 = 1;
    EXPECT_FALSE(socketed == 7);
    EXPECT_NE(named, Item(7));
    EXPECT_EQ(Item(7).assign_code(9), Item(9));
}

TEST(ItemBits, Accessors) {
    // Code 0x0123f1a2 shows the layout: bits 0-11 hold the base 0x1a2, bits 12-15 the low half of
    // the material (0xf), bits 16-19 the magic kind 3, and the bits from 20 up the modifier 0x12.
    // The high half of the material sits in the low four bits of extra1, so 0x0f completes it to
    // 0xff.
    struct Case {
        Item item;
        int base, to_mod, modifier, material;
        bool cursed, blessed, unidentified, banked, no_drop;
    } cases[] = {
        {Item(0x1a2), 0x1a2, 0, 0, 0, false, false, false, false, false},
        {Item(0x0123f1a2, 0x0f), 0x1a2, 3, 0x12, 0xff, false, false, false, false, false},
        {Item(0x081001a2), 0x1a2, 0, 1, 0, true, false, false, false, false},
        // Wide modifier: bit 27 is the modifier's eighth bit, not a curse.
        {Item(0x0810011e), 286, 0, 0x81, 0, false, false, false, false, false},
        {Item(0x28000000u | 0x1a2), 0x1a2, 0, 0, 0, true, false, false, false, false},
        {Item(0x20000000u | 0x1a2), 0x1a2, 0, 0, 0, false, true, false, false, false},
        {Item(0x80000000u | 0x1a2), 0x1a2, 0, 0, 0, false, false, true, false, false},
        {Item(0x40000000u | 0x1a2), 0x1a2, 0, 0, 0, false, false, false, true, false},
        {Item(0x10000000u | 0x1a2), 0x1a2, 0, 0, 0, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.str());
        EXPECT_EQ(get_base_code(c.item), c.base);
        EXPECT_EQ(get_to_mod(c.item), c.to_mod);
        EXPECT_EQ(get_modifier(c.item), c.modifier);
        EXPECT_EQ(get_material(c.item), c.material);
        EXPECT_EQ(is_cursed(c.item), c.cursed);
        EXPECT_EQ(is_blessed(c.item), c.blessed);
        EXPECT_EQ(is_unidentified(c.item), c.unidentified);
        EXPECT_EQ(is_banked(c.item), c.banked);
        EXPECT_EQ(is_no_drop(c.item), c.no_drop);
    }
}

TEST(ItemBits, ExtraWordFieldsAndSpecialForms) {
    // The prefix is returned in place, so bits 4-7 of 0x5a3c7 give 0xc0 and not 0xc, while the
    // tint is shifted down from bit 8. Clearing the prefix must keep the tint and the material
    // half, 7.
    Item i(0x1a2, 0x5a3c7);
    EXPECT_EQ(i.get_material_prefix(), 0xc0u);
    EXPECT_EQ(i.get_tint(), 0x5a3u);
    i.clear_material_prefix();
    EXPECT_EQ(i.extra1, 0x5a307u);

    // The tile number is kind * 16 + material. The kind is 3 and the material 0x15, its 5 from the
    // code and its 1 from extra1, which makes 69.
    EXPECT_EQ(get_tile_num(Item(0x0003516e, 1)), 3 * 16 + 0x15);
    // Code bits 12-23 give the low twelve bits, extra1 the rest.
    EXPECT_EQ(get_trophy_code(Item(0x00abc458, 0x12)), 0x12abcu);
    // A recipe stores its product's code in extra1, and its own bits from 12 up, here 0x123,
    // become the product's extra1.
    EXPECT_EQ(get_recipe_product(Item(0x001235d6, 0x1a2)), Item(0x1a2, 0x123));
    EXPECT_EQ(make_banked(Item(5)).code, 0x40000005u);
    EXPECT_EQ(make_unbanked(Item(0x40000005u)), Item(5));

    EXPECT_EQ(to_mod_stat(MP_INT_BONUS), 3);
    EXPECT_EQ(to_mod_stat(MP_STR_BONUS), 1);
    EXPECT_EQ(to_mod_stat(MP_DEX_BONUS), 2);
    EXPECT_EQ(to_mod_stat(MP_VIGOUR), 0);
}

TEST(ItemBits, MakeCode) {
    // Material 300 keeps its low byte: 12 in the code, 2 in extra1.
    Item i = make_code(5, 300, -1, 3);
    EXPECT_EQ(i, Item(0x0030c005, 2));
    EXPECT_EQ(get_material(i), 300 & 255);
    // A negative kind becomes 0; masking -1 to four bits would have given 15.
    EXPECT_EQ(get_to_mod(i), 0);
    // The modifier's eighth bit lands in bit 27.
    EXPECT_EQ(make_code(286, 0, 0, 0x81).code, 0x0810011eu);
    // A kind above 15 is masked, 20 & 15 = 4, while the negative material becomes 0.
    EXPECT_EQ(make_code(1, -5, 20, 0).code, 0x00040001u);
}

TEST(ItemBits, ItemCodeRanges) {
    struct Case {
        std::uint32_t code;
        bool item;
    } cases[] = {{0, false}, {1, true}, {511, true}, {512, false}, {1023, false},
                 {1024, true}, {4095, true}, {0x1000, false}, {0xfff1a2, true}};
    // The low twelve bits decide: 0x1000 has base 0 and is no item, 0xfff1a2 has base 0x1a2 and is
    // one.
    for (const Case& c : cases) {
        EXPECT_EQ(is_item_code_value(c.code), c.item) << c.code;
        EXPECT_EQ(is_item_code(Item(c.code)), c.item) << c.code;
    }
    EXPECT_TRUE(is_hidden_item(Item(0x127)));
    EXPECT_FALSE(is_hidden_item(Item(0x128)));
    for (int base : {286, 1295, 295, 1085, 1309, 1494}) EXPECT_TRUE(has_wide_modifier(base));
    EXPECT_FALSE(has_wide_modifier(287));
}

TEST(ItemBits, QuestItemsComeFromTheGameRules) {
    common_cfg.set_string("quest_item_start", "1a0");
    common_cfg.set_string("quest_item_end", "1a3");
    EXPECT_FALSE(is_quest_item(Item(0x19f)));
    EXPECT_TRUE(is_quest_item(Item(0x1a0)));
    EXPECT_TRUE(is_quest_item(Item(0x0f01a3)));
    EXPECT_TRUE(is_no_drop(Item(0x1a3)));
    EXPECT_FALSE(is_quest_item(Item(0x1a4)));
    // Erasing the keys tests the defaults and also keeps this range away from other tests, where
    // is_no_drop() must be false for 0x1a2.
    common_cfg.values.erase("quest_item_start");
    common_cfg.values.erase("quest_item_end");
    // Both keys missing read 0: only base 0 lies inside.
    EXPECT_TRUE(is_quest_item(Item(0)));
    EXPECT_FALSE(is_quest_item(Item(1)));
}

enum Op { BLESS, UNBLESS, REVEAL, CURSE, DEGRADE, UNCURSE, SET_BLESSED };

const std::uint32_t C = ITEM_BIT_CURSED, B = ITEM_BIT_BLESSED;

// A curse bit alone is an open curse; together with the bless bit it is a hidden one, which
// reveal_curse() opens by clearing the bless bit. Degrading goes from blessed to plain, and from
// plain to a hidden curse. bless() returns 1 when a curse stops it, unbless() when it removed a
// blessing, and reveal_curse() when the item is cursed.
TEST(ItemBits, CurseAndBlessTransitions) {
    struct Case {
        std::uint32_t bits;  // curse and bless bits before, on base 0x1a2
        Op op;
        std::uint32_t after;
        int result;  // -1 when the operation answers nothing
    } cases[] = {
        {0, BLESS, B, 0},
        {B, BLESS, B, 0},
        {C, BLESS, C, 1},
        {C | B, BLESS, C | B, 1},
        {B, UNBLESS, 0, 1},
        {0, UNBLESS, 0, 0},
        {C | B, UNBLESS, C | B, 0},  // a hidden curse is not a blessing
        {C | B, REVEAL, C, 1},
        {C, REVEAL, C, 1},
        {B, REVEAL, B, 0},
        {0, CURSE, C, -1},
        {B, CURSE, C, -1},
        {B, DEGRADE, 0, -1},
        {0, DEGRADE, C | B, -1},
        {C, DEGRADE, C | B, -1},
        {C | B, UNCURSE, 0, -1},
        {C, UNCURSE, 0, -1},
        {B, UNCURSE, B, -1},
        {0, SET_BLESSED, B, -1},
    };
    for (const Case& c : cases) {
        Item i(0x1a2 | c.bits);
        int r = -1;
        switch (c.op) {
            case BLESS: r = bless(i); break;
            case UNBLESS: r = unbless(i); break;
            case REVEAL: r = reveal_curse(i); break;
            case CURSE: curse(i); break;
            case DEGRADE: degrade_blessing(i); break;
            case UNCURSE: uncurse(i); break;
            case SET_BLESSED: set_blessed_bit(i); break;
        }
        EXPECT_EQ(i.code, 0x1a2 | c.after) << "bits " << std::hex << c.bits << " op " << c.op;
        EXPECT_EQ(r, c.result) << "bits " << std::hex << c.bits << " op " << c.op;
    }
}

TEST(ItemBits, DegradedPlainItemIsCursedButNotShownSo) {
    Item i(0x1a2);
    degrade_blessing(i);
    EXPECT_TRUE(is_cursed(i));
    // has_blessed_bit() reads the raw bit, while is_blessed() lets the curse outrank it, so the
    // two differ for a hidden curse.
    EXPECT_TRUE(has_blessed_bit(i));
    EXPECT_FALSE(is_blessed(i));
    uncurse(i);
    EXPECT_EQ(i, Item(0x1a2));
    // Wide-modifier bases can never be cursed.
    Item spell(0x11e);
    curse(spell);
    EXPECT_FALSE(is_cursed(spell));
    // False means that no curse stood in the way, not that the blessing failed.
    EXPECT_FALSE(bless(spell));
    EXPECT_TRUE(is_blessed(spell));
}

TEST(ItemBits, IdentifiedAndNoDropSetters) {
    Item i(0x1a2);
    set_unidentified(i);
    EXPECT_TRUE(is_unidentified(i));
    set_identified(i);
    EXPECT_FALSE(is_unidentified(i));
    set_no_drop(i);
    EXPECT_EQ(i.code, 0x100001a2u);
}

}  // namespace
