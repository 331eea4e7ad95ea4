#include <gtest/gtest.h>

#include "data/item_drop.h"

namespace {

TEST(ItemDrop, MarkingAndUnmarking) {
    ItemDrop d;
    Item a(0x1a2), b(0x1a3);
    Item a_named(0x1a2);
    a_named.text = "Biter";

    d.set_count(a, 2);
    d.set_count(b, 1);
    d.set_count(a, 5);  // marked again: one entry, the new count
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d.get_count(a), 5);
    EXPECT_EQ(d.entries()[0].item, a);

    d.set_count(a_named, 1);  // differs only in its text: a new entry
    EXPECT_EQ(d.size(), 3u);
    EXPECT_EQ(d.get_count(a), 5);

    d.set_count(a, 0);  // unmarks; later entries move up
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d.get_count(a), 0);
    EXPECT_EQ(d.entries()[0].item, b);
    EXPECT_EQ(d.entries()[1].item, a_named);

    Item c(0x1a4);
    d.set_count(c, 0);  // not marked: appended with count 0
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d.get_count(c), 0);

    d.clear();
    EXPECT_TRUE(d.empty());
}

}  // namespace
