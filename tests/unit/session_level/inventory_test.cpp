// The inventory transfer and the item, list, recipe, identify and skill
// messages.
#include <climits>
#include <string>
#include <vector>

#include "core/config_file.h"
#include "data/item.h"
#include "data/item_list.h"
#include "net/compress.h"
#include "net/socket.h"
#include "platform/end_request.h"
#include "session/inventory_messages.h"
#include "session/message_handlers.h"
#include "session/play_state.h"
#include "session/session_globals.h"
#include "tests/support/session_fixture.h"
#include "state/player.h"
#include "state/session_globals.h"
#include "tests/peer/test_peer.h"

namespace {

// Messages spell these codes in hex without a prefix, so "1a2" in a test string is SWORD and "1a4"
// is ARROW.
constexpr unsigned SWORD = 0x1a2;
constexpr unsigned ARROW = 0x1a4;
constexpr unsigned MAIL = 0x400;  // type 'a'
constexpr unsigned COIN = 0x100;
// Gaining or losing this item prints nothing, even when the message does not ask for silence.
constexpr unsigned HIDDEN = 0x127;

using InventoryTest = SessionTest;
using tesk_test::PeerConnection;

TEST_F(InventoryTest, ChunkEntriesWithoutOneCountAreSkipped) {
    ItemList list;
    // Counts are hex too, so "1a4@a" adds 10 arrows. The accepted entries are 1a2@2, 1a4@a and
    // 1a2@1, which gives the result 3. Words without a count, empty pieces, a second "@" and
    // counts of zero or less are passed over. The two sword entries merge into one of 3, leaving 2
    // items in the list.
    EXPECT_EQ(add_inventory_chunk("1a2@2:sword:1a4@a::400@1@2:1a2@0:401@-3:1a2@1", list), 3);
    EXPECT_EQ(list.get_qty(Item(SWORD)), 3);
    EXPECT_EQ(list.get_qty(Item(ARROW)), 10);
    EXPECT_EQ(list.get_qty(Item(MAIL)), 0);
    EXPECT_EQ(list.count, 2);
}

TEST_F(InventoryTest, TransferReplacesTheInventoryAndKeepsTheBank) {
    items.add(Item(SWORD), 1, 1, false);
    items.add(make_banked(Item(MAIL)), 1, 1, false);
    tesk_test::TestPeer peer;
    // The client answers each chunk with "*" and the closing "EI" with "**". Arrows add up across
    // chunks: hex 14 is 20, and the 1 from the second chunk makes 21. The mail in the first chunk
    // lands beside the banked mail as a separate item, because the bank bit is part of what tells
    // items apart. Outside a level the client then asks to go on with "^ i".
    peer.expect("*")
        .send(tesk::deflate("1a4@14:400@1"))
        .expect("*")
        .send(tesk::deflate("sword:1a4@1"))
        .expect("*")
        .send("EI")
        .expect("**")
        .expect("^ i");
    peer.start();
    ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
    receive_inventory_sync("h 0");
    EXPECT_TRUE(peer.finish()) << peer.failure();
    EXPECT_TRUE(inventory_synced);
    EXPECT_FALSE(bank_synced);
    EXPECT_EQ(items.get_qty(Item(SWORD)), 0);
    EXPECT_EQ(items.get_qty(Item(ARROW)), 21);
    EXPECT_EQ(items.get_qty(Item(MAIL)), 1);
    EXPECT_EQ(items.get_qty(make_banked(Item(MAIL))), 1);
}

TEST_F(InventoryTest, BankTransferInALevelSendsNoLevelRequest) {
    items.add(Item(SWORD), 1, 1, false);
    items.add(make_banked(Item(MAIL)), 1, 1, false);
    in_level = true;
    tesk_test::TestPeer peer;
    // An empty transfer is valid: "EI" comes at once and the bank ends up empty. The quiet
    // afterwards shows that "^ i" is not sent when the player is already in a level.
    peer.expect("*").send("EI").expect("**").expect_quiet(100);
    peer.start();
    ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
    receive_inventory_sync("h 1");
    EXPECT_TRUE(peer.finish()) << peer.failure();
    EXPECT_TRUE(bank_synced);
    EXPECT_TRUE(inventory_synced);
    EXPECT_EQ(items.count, 1);
    EXPECT_EQ(items.get_qty(Item(SWORD)), 1);
}

TEST_F(InventoryTest, ReceiveFailureEndsTheSession) {
    tesk_test::TestPeer peer;
    peer.expect("*").send(tesk::deflate("1a2@1")).expect("*").close();
    peer.start();
    ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
    receive_inventory_sync("h");  // the close ends the wait
    EXPECT_TRUE(peer.finish()) << peer.failure();
    EXPECT_FALSE(inventory_synced);
    EXPECT_TRUE(disconnected);
    EXPECT_TRUE(host.printed_line("Failed to sync inventory; please reconnect."));
    // What arrived before the close stays in the list; a failed transfer is not rolled back.
    EXPECT_EQ(items.get_qty(Item(SWORD)), 1);
}

// The close button or an end signal during the transfer stops it at the next
// chunk or wait, without the failure report and goodbye of a broken
// transfer (the main loop says goodbye itself).
TEST_F(InventoryTest, AnEndRequestStopsTheTransfer) {
    // With false the client is stopped while it waits for a chunk that does not come; with true,
    // another chunk arrives after the flag is set.
    for (bool server_goes_on : {false, true}) {
        SCOPED_TRACE(server_goes_on);
        // The previous round left the flag set, which would stop this transfer before its first
        // chunk had been handled.
        platform::end_requested = false;
        host.printed.clear();
        tesk_test::TestPeer peer;
        peer.expect("*").send(tesk::deflate("1a2@1")).expect("*").then([](PeerConnection&) {
            platform::end_requested = true;
            return true;
        });
        if (server_goes_on) peer.send(tesk::deflate("1a4@1"));
        // Neither a further "*" nor a goodbye may reach the peer once the flag is up.
        peer.expect_quiet(200);
        peer.start();
        ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
        // Long enough that a transfer waiting it out would end in a failure.
        net.max_waits = 30000;
        receive_inventory_sync("h 0");
        net.max_waits = RECV_MAX_WAITS;
        EXPECT_TRUE(peer.finish()) << peer.failure();
        net.sckClose(0);
        EXPECT_FALSE(inventory_synced);
        EXPECT_FALSE(host.printed_line("Failed to sync inventory; please reconnect."));
    }
    // The flag is global, so leaving it set would cut short transfers in later tests.
    platform::end_requested = false;
}

TEST_F(InventoryTest, ItemsReceived) {
    common_cfg.set_string("currency_long", "gold pieces");
    common_cfg.set_string("currency_long_single", "gold piece");
    struct Case {
        std::string message;
        unsigned code;
        int quantity;
        std::string line;  // "" none
    };
    const std::string white(1, COLOUR_WHITE);
    // The last argument silences the line: "I 100 5 1" adds 5 coins and prints nothing. Code 0,
    // counts below 1 and a message without that argument add nothing. 99999999999 does not fit an
    // int and is held at 2147483647 instead of wrapping round.
    const Case cases[] = {
        {"I 100 1 0", COIN, 1, "You got 1 gold piece."},
        {"I 100 5 0", COIN, 5, "You got 5 gold pieces."},
        {"I 100 5 1", COIN, 5, ""},
        {"I 1a2 0 0", SWORD, 0, ""},
        {"I 1a2 -4 0", SWORD, 0, ""},
        {"I 1a2 1", SWORD, 0, ""},
        {"I 0 1 0", 0, 0, ""},
        {"I 127 1 0", HIDDEN, 1, ""},
        {"I 1a2 1 0", SWORD, 1, white + "Long sword" + white + " added to your inventory."},
        {"I 400 3 0", MAIL, 3, white + "Chain mail" + white + " added to inventory (3 pieces)."},
        {"I 1a4 3 0", ARROW, 3, white + "Arrow" + white + " added to inventory (3 in total)."},
        {"I 1a4 99999999999 1", ARROW, 2147483647, ""},
    };
    for (const Case& c : cases) {
        items.clear();
        host.printed.clear();
        receive_item(c.message);
        EXPECT_EQ(items.get_qty(Item(c.code)), c.quantity) << c.message;
        if (c.line.empty())
            EXPECT_TRUE(host.printed.empty()) << c.message;
        else
            EXPECT_EQ(host.printed, std::vector<std::string>{c.line}) << c.message;
    }
}

TEST_F(InventoryTest, ItemsRemoved) {
    items.add(Item(HIDDEN), 1, 1, false);
    // The swords go from 3 to 1 by the silent removal of 2, stay at 1 when the message lacks its
    // last argument, and reach 0 with the one removal that prints.
    items.add(Item(SWORD), 3, 1, false);
    receive_item_removal("J 127 1 0");
    EXPECT_EQ(items.get_qty(Item(HIDDEN)), 0);
    EXPECT_TRUE(host.printed.empty());
    receive_item_removal("J 1a2 2 1");
    EXPECT_TRUE(host.printed.empty());
    receive_item_removal("J 1a2 1");
    EXPECT_EQ(items.get_qty(Item(SWORD)), 1);
    receive_item_removal("J 1a2 1 0");
    EXPECT_EQ(items.get_qty(Item(SWORD)), 0);
    EXPECT_EQ(host.printed, std::vector<std::string>{"long sword (x1) removed from inventory!"});
}

TEST_F(InventoryTest, ChangedItemsFollowIntoEquipmentAndBindings) {
    Item blessed(SWORD | ITEM_BIT_BLESSED);
    Item plain(SWORD);
    Item other(ARROW);
    struct Case {
        Item to;
        std::vector<std::string> sent;
    };
    // The first change drops just the blessed bit, the second moves to another item code. In the
    // first the bindings keep the old value and nothing is sent. In the second, slots 3 and 40
    // both held the item, so the server is told of each.
    const Case cases[] = {
        {plain, {}},
        {other, {"n i 3 1a4", "n i 40 1a4"}},
    };
    for (const Case& c : cases) {
        items.clear();
        items.add(blessed, 2, 1, false);
        // An empty weapon slot and a blessed sword in both ring2 and sigil3 let the test tell the
        // first match from a later one.
        me.weapon = Item();
        me.ring2 = blessed;
        me.sigil3 = blessed;
        for (Item& b : me.item_binds) b = Item();
        me.item_binds[3] = blessed;
        me.item_binds[40] = blessed;
        tesk_test::TestPeer peer;
        for (const std::string& s : c.sent) peer.expect(s);
        peer.expect_quiet(100);
        peer.start();
        ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
        receive_item_change("k " + blessed.str() + " " + c.to.str() + " 1");
        EXPECT_TRUE(peer.finish()) << peer.failure();
        net.sckClose(0);
        EXPECT_EQ(items.get_qty(c.to), 2);
        EXPECT_EQ(me.ring2, c.to);
        EXPECT_EQ(me.sigil3, blessed);  // only the first slot holding it
        EXPECT_EQ(me.item_binds[3], c.sent.empty() ? blessed : c.to);
    }
    // Anything but four pieces is ignored.
    receive_item_change("k 1a4 1a2");
    receive_item_change("k 1a4 1a2 1 2");
    // The last case left an arrow in ring2, so a malformed message that got through would have
    // turned it into a sword.
    EXPECT_EQ(me.ring2, other);
}

TEST_F(InventoryTest, IdentifyAndUncurse) {
    const Item unknown(SWORD | ITEM_BIT_UNIDENTIFIED);
    const Item cursed(ARROW | ITEM_BIT_CURSED);
    const Item hidden_curse(MAIL | ITEM_BIT_CURSED | ITEM_BIT_BLESSED);
    const Item banked(SWORD | ITEM_BIT_UNIDENTIFIED | ITEM_BIT_BANKED);
    struct Case {
        std::string message;
        // Value given to health state 50 before the message. At 1, a plain "l u 0" also lifts the
        // curse from the blessed mail, which otherwise takes the extra argument 1.
        int state50;
        std::vector<Item> after;
    };
    // An uncurse without that extra power clears the cursed arrow but leaves the item that is both
    // cursed and blessed. The banked sword stays unidentified in all the cases, since these
    // messages work on carried items.
    const Case cases[] = {
        {"l i 0", 0, {Item(SWORD), cursed, hidden_curse, banked}},
        {"l u 0", 0, {unknown, Item(ARROW), hidden_curse, banked}},
        {"l u 0 1", 0, {unknown, Item(ARROW), Item(MAIL), banked}},
        {"l u 0", 1, {unknown, Item(ARROW), Item(MAIL), banked}},
        // The uncurse letter is the third character, not the second.
        {"lu 0 0", 0, {Item(SWORD), cursed, hidden_curse, banked}},
        {"l u", 0, {unknown, cursed, hidden_curse, banked}},
    };
    for (const Case& c : cases) {
        items.clear();
        for (const Item& i : {unknown, cursed, hidden_curse, banked}) items.add(i, 2, 1, false);
        me.set_health(50, c.state50);
        tesk_test::TestPeer peer;
        // "l u" has three characters and carries no checksum, so it must neither change an item
        // nor send a request.
        if (c.message.size() >= 5) peer.expect("i");  // the checksum 0 never matches
        peer.expect_quiet(100);
        peer.start();
        ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
        receive_identify(c.message);
        EXPECT_TRUE(peer.finish()) << peer.failure();
        net.sckClose(0);
        std::vector<Item> now;
        for (ItemNode* n = items.head; n; n = n->next) now.push_back(n->item);
        // The list is compared in order, so a merged, moved or dropped entry fails the test just
        // as a wrong flag does.
        EXPECT_EQ(now, c.after) << c.message;
    }
}

TEST_F(InventoryTest, MatchingChecksumAsksForNothing) {
    items.add(Item(SWORD | ITEM_BIT_UNIDENTIFIED), 2, 1, false);
    // The sum is code times quantity: 0x1a2 * 2 is 0x344, and the message reads "l x 344". The
    // unidentified bit has no part in it, as the item is identified by then. A matching sum means
    // that no "i" request is sent.
    const std::uint32_t sum = SWORD * 2;
    tesk_test::TestPeer peer;
    peer.expect_quiet(150);
    peer.start();
    ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);
    char message[32];
    std::snprintf(message, sizeof message, "l x %x", static_cast<unsigned>(sum));
    receive_identify(message);
    EXPECT_TRUE(peer.finish()) << peer.failure();
    EXPECT_EQ(items.get_qty(Item(SWORD)), 2);
    EXPECT_EQ(host.printed, std::vector<std::string>{"long sword identified!"});
}

TEST_F(InventoryTest, SkillLinesShowRisesOfAWholePointAndEveryFall) {
    struct Case {
        float from;
        const char* message;
        bool line;
    };
    // A fall prints even within the same whole number, as from 12.5 to 12.2. A rise prints on
    // reaching a new one: 12.2 to 12.9 is silent, 12.9 to 13.0 is not. An unchanged or absent
    // value prints nothing.
    const Case cases[] = {
        {12.5f, "S 0 12.2", true}, {12.2f, "S 0 12.9", false}, {12.9f, "S 0 13.0", true},
        {12.0f, "S 0 12.0", false}, {12.0f, "S 0", false},
        // Values far beyond an int still compare and print without overflow.
        {12.0f, "S 0 1.9e36", true}, {12.0f, "S 0 -1.9e36", true},
    };
    for (const Case& c : cases) {
        me.set_skill(0, c.from);
        host.printed.clear();
        receive_skill(c.message);
        EXPECT_EQ(!host.printed.empty(), c.line) << c.message;
    }
    me.set_skill(0, 12.5f);
    host.printed.clear();
    receive_skill("S 0 11.7");
    // The shown value is cut, not rounded: 11.7 reads as 11, while the stored skill keeps its
    // fraction.
    EXPECT_EQ(host.printed, std::vector<std::string>{"\x12Your skill in Swords is now 11."});
    receive_skill("S 9999 5");  // no such skill: nothing stored
    EXPECT_FLOAT_EQ(me.get_raw_skill(0), 11.7f);
}

TEST_F(InventoryTest, SelectionListStopsGrowingAtItsCap) {
    // "u" adds to the list without emptying it: a server repeating it must
    // not make the list grow without bound.
    std::string message = "u ";
    // An entry is code, quantity and price, with "u:" between entries. The trailing "u:" adds no
    // entry, so the list stops two short of the cap.
    for (int k = 0; k < MAX_SELECTION_ENTRIES - 2; ++k) message += "1a2 1 1u:";
    receive_selection_list(message);
    EXPECT_EQ(selection_list.count, MAX_SELECTION_ENTRIES - 2);
    EXPECT_EQ(file_text("cl_log.txt").find("selection list full"), std::string::npos);
    // Four arrows are offered for two free places. Quantities 1 and 2 get in, which is why the
    // arrow total below is 3.
    receive_selection_list("u 1a4 1 1u:1a4 2 1u:1a4 3 1u:1a4 4 1");
    receive_selection_list("u 1a4 5 1");
    EXPECT_EQ(selection_list.count, MAX_SELECTION_ENTRIES);
    EXPECT_EQ(selection_list.get_qty(Item(ARROW)), 3);  // the first two arrows got in
    EXPECT_NE(file_text("cl_log.txt").find("selection list full (5000 entries)"), std::string::npos);
    // The cap goes by what the list holds now, so emptying it makes room again.
    selection_list.clear();
    receive_selection_list("u 1a4 1 1");
    EXPECT_EQ(selection_list.count, 1);
}

TEST_F(InventoryTest, SelectionListPricesBeyondTheIntRangeSaturate) {
    // The third price is too large even for 64 bits, so reading it through a wider integer must
    // not wrap either.
    receive_selection_list("u 1a2 1 99999999999u:1a4 1 -99999999999u:1a5 1 123456789012345678901234");
    ASSERT_EQ(selection_list.count, 3);
    EXPECT_EQ(selection_list.head->price, INT_MAX);
    EXPECT_EQ(selection_list.head->next->price, INT_MIN);
    EXPECT_EQ(selection_list.head->next->next->price, INT_MAX);
}

TEST_F(InventoryTest, SelectionListsAndRecipes) {
    receive_selection_list("u 1a2 2 30u:1a4 5 1u:broken u:1a2 1 30");
    ASSERT_EQ(selection_list.count, 3);  // separate entries, not merged
    EXPECT_EQ(selection_list.head->price, 30);

    // Zeros throughout start a new recipe list: the old selection is emptied and the heading
    // printed. The recipes that follow are added to it.
    receive_recipe("c 0 0 0 0 0");
    EXPECT_EQ(selection_list.count, 0);
    EXPECT_TRUE(host.printed_line("What would you like to make?"));
    receive_recipe("c 1a2 1 10 3 4 @Long sword (needs iron)");
    // This recipe is one number short and is dropped, so the count stays at 1.
    receive_recipe("c 1a4 1 10 3");
    ASSERT_EQ(selection_list.count, 1);
    EXPECT_EQ(selection_list.head->label, "Long sword (needs iron)");
    EXPECT_EQ(selection_list.head->b, 3);
    EXPECT_EQ(selection_list.head->c, 4);

    // Neither a number out of range nor text that is no number may be stored as a known spell;
    // reading "x" as 0 would add one.
    receive_spell("s 99999");
    receive_spell("s x");
    EXPECT_TRUE(me.known_spells.empty());
}

}  // namespace
