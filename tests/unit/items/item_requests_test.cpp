// The drop requests with the worn-copy rule and the collecting buffer, the
// marks of the drop list, the make and trade-end requests and the status
// report, against the messages sent.
#include <string>
#include <vector>

#include "client/game_client.h"
#include "client/play_commands.h"
#include "data/item_drop.h"
#include "data/item_list.h"
#include "state/cmap.h"
#include "state/player.h"
#include "items_fixture.h"

namespace {

using Strings = std::vector<std::string>;

constexpr unsigned SWORD = 0x1a2;
constexpr unsigned ARROW = 0x1a4;
constexpr unsigned GOLD = 0x100;

// One row gives the state before the request, the two numbers passed to request_drop, the answer
// it must return (true when nothing may be dropped) and the messages that must have gone out.
struct DropCase {
    const char* name;
    bool dm;
    bool worn;
    // The number asked for, then the number carried.
    int count, quantity;
    bool refused;
    Strings sent;
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class RequestDrop : public ItemsTest, public ::testing::WithParamInterface<DropCase> {};

// A worn copy is held back from the carried number: 5 of 5 becomes 4, 1 of 2 still leaves a spare
// so the 1 stands, and 1 of 1 leaves nothing and is refused. For a dungeon master neither the worn
// copy nor a carried quantity of 0 limits the count.
const DropCase DROP_CASES[] = {
    {"whole_stack", false, false, 5, 5, false, {"d 6 5 1a2 5"}},
    {"worn_copy_stays", false, true, 5, 5, false, {"d 6 5 1a2 4"}},
    {"worn_single_count_kept", false, true, 1, 2, false, {"d 6 5 1a2 1"}},
    {"only_copy_worn", false, true, 1, 1, true, {}},
    {"nothing_carried", false, false, 1, 0, true, {}},
    {"dungeon_master_drops_the_worn_copy", true, true, 1, 1, false, {"d 6 5 1a2 1"}},
    {"dungeon_master_drops_without_quantity", true, false, 2, 0, false, {"d 6 5 1a2 2"}},
};

TEST_P(RequestDrop, SendsAtOnceWithTheImmediateBuffer) {
    const DropCase& dc = GetParam();
    me.dm = dc.dm;
    if (dc.worn) me.weapon = Item(SWORD);
    // A buffer holding "x" makes the request go out at once; one that starts empty, as in the next
    // test, collects instead.
    std::string buffer = "x";
    EXPECT_EQ(request_drop(Item(SWORD), dc.count, dc.quantity, 6, 5, buffer), dc.refused);
    EXPECT_EQ(stack.take(), dc.sent);
}

INSTANTIATE_TEST_SUITE_P(Cases, RequestDrop, ::testing::ValuesIn(DROP_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemsTest, DropsCollectIntoOneBuffer) {
    std::string buffer;
    EXPECT_FALSE(request_drop(Item(SWORD), 1, 1, 5, 5, buffer));
    EXPECT_FALSE(request_drop(Item(ARROW), 20, 20, 5, 5, buffer));
    // Item codes are written in hex with the second part after a dot, while counts are decimal, so
    // this entry reads 100.10 and the arrows' count reads 20.
    EXPECT_FALSE(request_drop(Item(GOLD, 0x10), 3, 9, 5, 5, buffer));
    EXPECT_TRUE(stack.take().empty());
    EXPECT_EQ(buffer, "d 5 5 1a2 1:d 5 5 1a4 20:d 5 5 100.10 3");
}

TEST_F(ItemsTest, DropMarksCycleAndStopAtTen) {
    GameClient& c = client();
    drop_selection.clear();
    items.add(Item(ARROW), 20, 0, false);
    items.add(Item(SWORD), 1, 0, false);
    std::vector<int> stack_counts, single_counts;
    // A stack goes from one to all to none, giving 1, 20, 0. For a single item one is already all,
    // so it goes 1, 0, 1.
    for (int i = 0; i < 3; ++i) {
        toggle_drop_mark(c, Item(ARROW));
        stack_counts.push_back(drop_selection.get_count(Item(ARROW)));
        toggle_drop_mark(c, Item(SWORD));
        single_counts.push_back(drop_selection.get_count(Item(SWORD)));
    }
    EXPECT_EQ(stack_counts, (std::vector<int>{1, 20, 0}));
    EXPECT_EQ(single_counts, (std::vector<int>{1, 0, 1}));

    // Only the sword is still marked after three rounds, and item 0 must not add a mark of its
    // own.
    toggle_drop_mark(c, Item(0));
    EXPECT_EQ(drop_selection.size(), 1u);
    // Nine further codes fill the list to exactly ten without a message; the limit speaks up only
    // at the eleventh.
    for (unsigned k = 1; k < 10; ++k) toggle_drop_mark(c, Item(0x500 + k));
    EXPECT_EQ(drop_selection.size(), 10u);
    EXPECT_TRUE(keys.printed.empty());
    toggle_drop_mark(c, Item(ARROW));
    EXPECT_EQ(drop_selection.get_count(Item(ARROW)), 0);
    EXPECT_EQ(keys.printed, (Strings{"Max 10 items can be dropped at a time."}));
    toggle_drop_mark(c, Item(SWORD));
    EXPECT_EQ(drop_selection.get_count(Item(SWORD)), 0) << "unmarking always works";
    drop_selection.clear();
}

TEST_F(ItemsTest, MakeRequestEchoesTheOfferAndRemembersTheItem) {
    make_context_id = 42;
    make_context_item = Item(0x5d6, 0x20);
    make_request(client(), Item(SWORD));
    EXPECT_EQ(stack.take(), (Strings{"cm 1a2 42 5d6.20"}));
    EXPECT_EQ(repeat_item, Item(SWORD));
    // Item 0 sends nothing but still overwrites the remembered item, so a repeat has nothing left
    // to make.
    make_request(client(), Item(0));
    EXPECT_TRUE(stack.take().empty());
    EXPECT_EQ(repeat_item, Item(0));
    make_context_id = 0;
    make_context_item = Item(0);
}

TEST_F(ItemsTest, EndTradeSendsEveryOfferThenTheEnd) {
    offer_list.clear();
    // Even an empty offer list sends the closing message of zeros.
    end_trade(9, 0, false);
    EXPECT_EQ(stack.take(), (Strings{"j 0 0 0 0 0 0"}));

    offer_list.add(Item(SWORD), 1, 1, true);
    offer_list.add(Item(ARROW), 30, 0, true);
    // After item, quantity and partner come three flags: the offer's price field, the third
    // argument, and a 1 for the balance of -40. Offers go out in the order they were added.
    end_trade(12, -40, true);
    EXPECT_EQ(stack.take(),
              (Strings{"j 1a2 1 12 1 1 1", "j 1a4 30 12 0 1 1", "j 0 0 0 0 0 0"}));
    EXPECT_EQ(offer_list.count, 0);
}

TEST_F(ItemsTest, StatusReportCarriesStatsGoldAndTheLevel) {
    // Fractions are cut towards zero, 17.9 to 17 and -3.5 to -3, and a value beyond 32 bits is
    // held at 2147483647.
    me.str = 17.9f;
    me.dex = -3.5f;
    me.intel = 1e12f;
    items.add(Item(GOLD), 120, 0, false);
    cmap.vis = 2;
    cmap.level = 7;
    client().send_status_report();
    EXPECT_EQ(stack.take(), (Strings{"x 17 -3 2147483647 0 120 2 7"}));
}

}  // namespace
