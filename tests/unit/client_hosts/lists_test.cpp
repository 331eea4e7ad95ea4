// The selection lists through the program's own hosts: the keys that open
// them, what the list modes do with a choice or ESC, the rearrangement
// sent to the server, and the list drawn again for the pointer.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "real_host_fixture.h"
#include "client/client_host.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "data/item_list.h"
#include "data/spells.h"
#include "session/process_pkt.h"
#include "display/display.h"
#include "state/player.h"

namespace {

constexpr char ESC = 27;
// Messages carry these codes as lower-case hexadecimal without a prefix, so SWORD appears as 1a2
// in the rearrangement and ARROW as 1a4 in the trade messages below.
constexpr std::uint32_t GOLD = 0x100, SWORD = 0x1a2, BOW = 0x1a3, ARROW = 0x1a4, MAIL = 0x400,
                        BREAD = 0x410, SCROLL = 0x11e;

class ListModes : public RealHostTest {
public:
    // The order of the additions matters: the expected lists below name the items in this order.
    // The queue, the selection list and the display fields are globals, so they are emptied here
    // before a test looks at them.
    void SetUp() override {
        RealHostTest::SetUp();
        for (auto [code, count] : std::vector<std::pair<std::uint32_t, int>>{
                 {GOLD, 50}, {SWORD, 1}, {BOW, 1}, {ARROW, 20}, {MAIL, 1}, {BREAD, 3}, {SCROLL, 1}})
            items.add(Item(code), count, 1, false);
        item_move_queue.clear();
        selection_list.clear();
        d.list_search.clear();
        d.list_highlight.clear();
        d.curr_display = 0;
    }
    // The panel bitmap is freed here rather than in the test that creates it, so a failed ASSERT
    // there cannot leak it. The pointer is then set to null so that the next test does not meet a
    // destroyed bitmap.
    void TearDown() override {
        if (d.statbox_bmp) destroy_bitmap(d.statbox_bmp);
        d.statbox_bmp = nullptr;
        selection_list.clear();
        item_move_queue.clear();
        d.curr_display = 0;
        RealHostTest::TearDown();
    }
    // A node can stay in the list with hidden set, so this may be shorter than
    // selection_list.count. The codes come in list order, which the comparisons check too.
    static std::vector<std::uint32_t> shown() {
        std::vector<std::uint32_t> out;
        for (const ItemNode* n = selection_list.head; n; n = n->next)
            if (!n->hidden) out.push_back(n->item.code);
        return out;
    }
    // The last two message lines, joined: a long message wraps into two.
    static std::string recent_text() {
        std::string out;
        // With fewer than two lines the unsigned subtraction wraps to a huge index, the loop does
        // not run and the result is empty. Characters below 32 are dropped, and the cast keeps
        // bytes above 127 from counting as negative.
        for (std::size_t i = d.messages.size() - 2; i < d.messages.size(); ++i)
            for (char ch : d.messages[i].text)
                if (static_cast<unsigned char>(ch) >= 32) out += ch;
        return out;
    }
    // Reads the player's own items, not the selection list, and takes hidden nodes as well, so it
    // shows whether a rearrangement really changed the inventory.
    static std::vector<std::uint32_t> inventory() {
        std::vector<std::uint32_t> out;
        for (const ItemNode* n = items.head; n; n = n->next) out.push_back(n->item.code);
        return out;
    }
};

using Codes = std::vector<std::uint32_t>;

TEST_F(ListModes, InventoryOpensFiltersAndCloses) {
    item_move_queue.push_back({Item(SWORD), true});  // a step left over is forgotten
    EXPECT_TRUE(key(KEY_V, 'v').empty());
    EXPECT_EQ(gc_interface_mode, VIEW_INV);
    EXPECT_EQ(d.curr_display, 1);
    EXPECT_EQ(d.list_title, "VIEW INVENTORY");
    EXPECT_TRUE(item_move_queue.empty());
    // The message is too long for one line, so newest_text() would see only its last part. The
    // text is streamed out to show the wrapped lines on failure.
    EXPECT_NE(recent_text().find("Rearranging inventory (use shift+arrow"), std::string::npos) << recent_text();
    EXPECT_EQ(shown(), (Codes{GOLD, SWORD, BOW, ARROW, MAIL, BREAD, SCROLL}));

    // Inside the open inventory W sets a filter; from normal mode the same key opens the ready
    // list instead.
    key(KEY_W, 'w');
    EXPECT_EQ(newest_text(), "Filter: weapons");
    EXPECT_EQ(shown(), (Codes{SWORD, BOW, ARROW}));
    EXPECT_EQ(gc_interface_mode, VIEW_INV);

    EXPECT_TRUE(key(KEY_ESC, ESC).empty());  // nothing was moved, nothing is sent
    EXPECT_EQ(newest_text(), "Cancelled!");
    EXPECT_EQ(gc_interface_mode, NORMAL);
    EXPECT_EQ(d.curr_display, 0);
    EXPECT_EQ(selection_list.count, 0);
}

TEST_F(ListModes, RearrangementTravelsAsRuns) {
    // In the queue true means a step up and false a step down. The two sword steps merge into one
    // run, 1a2@-2, and the bow gives 1a3@1. Starting from gold, sword, bow, arrow, mail, the sword
    // moves down two places (gold, bow, arrow, sword, mail), then the bow moves up one (bow, gold,
    // arrow, sword, mail).
    key(KEY_V, 'v');
    // What SHIFT with the arrows queues: the sword down twice, the bow up.
    item_move_queue = {{Item(SWORD), false}, {Item(SWORD), false}, {Item(BOW), true}};
    const std::vector<std::string> sent = key(KEY_ENTER, 13);
    EXPECT_EQ(sent, (std::vector<std::string>{"J\t-1\t1a2@-2:1a3@1:"}));
    EXPECT_EQ(newest_text(), "Done!");
    EXPECT_EQ(inventory(), (Codes{BOW, GOLD, ARROW, SWORD, MAIL, BREAD, SCROLL}));
}

TEST_F(ListModes, LongRearrangementIsSplit) {
    key(KEY_V, 'v');
    // 120 runs of one step each, each run about 25 characters.
    Item a(BREAD), b(MAIL);
    // The long texts make each run long enough for the whole to outgrow one message.
    a.text = "bread_of_the_house";
    b.text = "mail_of_the_house";
    items.add(a, 1, 1, false);
    items.add(b, 1, 1, false);
    // The two items alternate, the bread going up and the mail down. Neighbouring steps of one
    // item in one direction would merge into a single run, and there would be far fewer than 120.
    for (int i = 0; i < 120; ++i) item_move_queue.push_back({i % 2 ? b : a, i % 2 == 0});
    const std::vector<std::string> sent = key(KEY_ESC, ESC);
    // About 120 times 25 is 3000 characters, more than two messages within the size limit below
    // can hold.
    ASSERT_GE(sent.size(), 3u);
    std::size_t runs = 0;
    for (const std::string& m : sent) {
        EXPECT_EQ(m.rfind("J\t-1\t", 0), 0u);
        // The 5 is the length of the J prefix with its tabs and -1. The 40 leaves room for one
        // whole run that starts before the 900 mark and ends after it.
        EXPECT_LE(m.size(), 5u + 900u + 40u);
        EXPECT_EQ(m.back(), ':');  // every message ends with a whole run
        // Each run holds one @, so the total over all messages shows that no run was lost, doubled
        // or merged at a split.
        for (char ch : m) runs += ch == '@';
    }
    EXPECT_EQ(runs, 120u);
}

TEST_F(ListModes, ReadyListInTypeOrderWaitsForReadying) {
    key(KEY_W, 'w');
    EXPECT_EQ(gc_interface_mode, READY);
    EXPECT_EQ(newest_text(), "Readying arms ...");
    // Gold, bread and the scroll are left out because they cannot be readied.
    EXPECT_EQ(shown(), (Codes{SWORD, BOW, ARROW, MAIL}));
    key(KEY_ENTER, 13);
    EXPECT_EQ(gc_interface_mode, READY);  // the list stays open for the next item
    key(KEY_ESC, ESC);
    EXPECT_EQ(newest_text(), "Done!");
    EXPECT_EQ(gc_interface_mode, NORMAL);
}

TEST_F(ListModes, AbilityListOfKnownSpells) {
    EXPECT_EQ(key(KEY_C, 'c'), std::vector<std::string>{});
    EXPECT_EQ(newest_text(), "You have no abilities!");
    me.learn_spell(3);
    me.learn_spell(2);
    key(KEY_C, 'c');
    EXPECT_EQ(gc_interface_mode, ABILITY);
    EXPECT_EQ(newest_text(), "Select spell/ability to use ...");
    ASSERT_EQ(selection_list.count, 2);
    // The code of an entry in this list is the spell's number. It is copied before the choice
    // because closing the list empties it, and it is read from the list so that the test does not
    // depend on how spells 2 and 3 are ordered.
    const int first = static_cast<int>(selection_list.head->item.code);
    // While the cast cooldown runs a choice waits.
    gc.cast_ready.ready = false;
    EXPECT_TRUE(key(KEY_ENTER, 13).empty());
    EXPECT_EQ(gc_interface_mode, ABILITY);
    gc.cast_ready.ready = true;
    // The chosen spell goes to the cast (whose checks answer for
    // themselves) and becomes the one F10 repeats; the list closes.
    key(KEY_ENTER, 13);
    EXPECT_EQ(gc.last_spell, spells.get_spell_str(first));
    // Either mode is right, since a cast may go on to ask for a direction.
    EXPECT_TRUE(gc_interface_mode == NORMAL || gc_interface_mode == CASTDIR);
    EXPECT_EQ(d.curr_display, 0);
    EXPECT_EQ(selection_list.count, 0);
}

// USE mode serves four prompts, told apart by gc.prompt_kind. Tab goes from 1 to 2, 3, 4 and back
// to 1, changing the title and the message but not the mode. A prompt with nothing to offer still
// opens, as USE and DRINK do here.
TEST_F(ListModes, TabWalksThroughTheItemPrompts) {
    key(KEY_U, 'u');
    EXPECT_EQ(newest_text(), "You have nothing to use in your inventory.");
    EXPECT_EQ(gc_interface_mode, USE);
    struct Step {
        int kind;
        const char* title;
        const char* message;
    } steps[] = {
        {2, "EAT", "What would you like to eat?"},
        {3, "DRINK", "You have nothing to drink!"},
        {4, "READ", "What would you like to read?"},
        {1, "USE", "You have nothing to use in your inventory."},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.title);
        key(KEY_TAB, 9);
        EXPECT_EQ(gc.prompt_kind, s.kind);
        EXPECT_EQ(d.list_title, s.title);
        EXPECT_EQ(newest_text(), s.message);
        EXPECT_EQ(gc_interface_mode, USE);
    }
    key(KEY_TAB, 9);  // the eat prompt again
    EXPECT_EQ(shown(), Codes{BREAD});
    // The cancel message belongs to the mode, so it names USE even though the eat prompt is
    // showing.
    key(KEY_ESC, ESC);
    EXPECT_EQ(newest_text(), "Use cancelled!");
    EXPECT_EQ(gc_interface_mode, NORMAL);
}

TEST_F(ListModes, DropListOpensAndCloses) {
    key(KEY_D, 'd');
    EXPECT_EQ(gc_interface_mode, DROPALL);
    EXPECT_EQ(d.list_title, "DROP");
    EXPECT_EQ(shown(), (Codes{GOLD, SWORD, BOW, ARROW, MAIL, BREAD, SCROLL}));
    key(KEY_ESC, ESC);
    EXPECT_EQ(newest_text(), "Cancelled!");
    EXPECT_EQ(gc_interface_mode, NORMAL);
    EXPECT_EQ(selection_list.count, 0);
}

TEST_F(ListModes, ServerOpensTheSellListInTheSidePanel) {
    me.weapon = Item();  // nothing readied: every ware of the merchant may be sold
    process_pkt("B w 7 100 0");
    EXPECT_EQ(gc_interface_mode, SELL);
    EXPECT_EQ(d.list_title, "SELL");
    EXPECT_EQ(gc.list_kind, SELECT_SELL);
    EXPECT_EQ(d.statbox_mode, SELECT_SELL);
    EXPECT_EQ(d.curr_display, 1) << "the side panel shows the list";
    EXPECT_EQ(shown(), (Codes{SWORD, BOW})) << "the arrows are worth nothing to sell";
    EXPECT_EQ(d.list_highlight.index, 0);
    EXPECT_EQ(newest_text(), "Merchant: What would you like to sell?");
    // The trade is still open here. The teardown code of this class clears the list but not these
    // trade fields, so the test puts them back itself.
    gc.trade_letter = 0;
    gc.trade_id = -1;
    gc.list_kind = 3;
}

TEST_F(ListModes, APriceLeftBeingTypedDoesNotCarryIntoTheNextDialog) {
    // Offers five arrows, and the next message opens the buy dialog on them.
    process_pkt("u 1a4 5 3");
    process_pkt("U P 9 100 1 0");
    ASSERT_EQ(gc_interface_mode, BUY);
    EXPECT_TRUE(key(0, '=').empty());
    ASSERT_TRUE(gc.price_entry);
    // A conversation the server starts takes the player out of the list.
    process_pkt("T 42");
    process_pkt("V");
    ASSERT_EQ(gc_interface_mode, NORMAL);

    process_pkt("u 1a4 5 3");
    process_pkt("U P 9 100 1 0");
    ASSERT_EQ(gc_interface_mode, BUY);
    EXPECT_FALSE(gc.price_entry);
    EXPECT_TRUE(key(KEY_ENTER, 13).empty()) << "Enter takes an item out, it sets no price";
    // Enter moves one arrow: the inventory goes from 20 to 21 and the list from 5 to 4. Had the
    // first dialog's five arrows stayed in the list, 9 would be left.
    EXPECT_EQ(items.get_qty(Item(ARROW)), 21);
    EXPECT_EQ(selection_list.get_qty(Item(ARROW)), 4);
    gc_interface_mode = NORMAL;
    offer_list.clear();
    gc.trade_letter = 0;
    gc.trade_id = -1;
    gc.trade_container = 0;
    gc.list_kind = 3;
}

TEST_F(ListModes, HostDrawsTheOpenListAgain) {
    d.statbox_bmp = create_bitmap(232, 449);
    // This colour differs from the black of the highlight bar, so the pixel tells whether anything
    // was drawn over it.
    clear_to_color(d.statbox_bmp, makecol(1, 2, 3));
    default_client_host.draw_list();  // no list open: nothing drawn
    EXPECT_EQ(getpixel(d.statbox_bmp, 100, 59), makecol(1, 2, 3));
    key(KEY_V, 'v');
    // Filled again after the key, so that a black pixel can only come from the draw_list() call
    // that follows.
    clear_to_color(d.statbox_bmp, makecol(1, 2, 3));
    default_client_host.draw_list();
    EXPECT_EQ(getpixel(d.statbox_bmp, 100, 59), makecol(0, 0, 0));  // the highlighted row's bar
}

}  // namespace
