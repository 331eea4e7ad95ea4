// The dialogs the server opens: the sell, buy and take lists ("B", "b",
// "U"), the craft offers ("C") and the conversations ("T", "V").
#include <string>
#include <vector>

#include "data/item.h"
#include "data/item_list.h"
#include "display/display.h"
#include "display/selection_list.h"
#include "session/message_handlers.h"
#include "session/process_pkt.h"
#include "session/trade_dialog.h"
#include "state/interface_mode.h"
#include "tests/support/session_fixture.h"

namespace {

// Item codes are written in hexadecimal, and the messages spell them the same way without a
// prefix: "100" in a currency field is GOLD and "1a1" is TORCH.
constexpr unsigned GOLD = 0x100;
constexpr unsigned TORCH = 0x1a1;
constexpr unsigned SWORD = 0x1a2;  // merchant 'w'
constexpr unsigned ARROW = 0x1a4;  // merchant 'w'
constexpr unsigned BREAD = 0x410;
// This bit is added to an item's code to mark the copy in the bank: SWORD | BANKED is 0x400001a2,
// a different code from the carried 0x1a2.
constexpr unsigned BANKED = 0x40000000;

// These globals outlive a single test, so a currency, a queued move or a keyword list left by one
// dialog would otherwise show up in the next test.
void reset_dialog_globals() {
    trade_currency = Item(GOLD);
    make_context_item = Item();
    make_context_id = 0;
    talk_npc_id = 0;
    item_move_queue.clear();
    d.list_currency = Item(GOLD);
    d.list_title.clear();
    d.talk_keywords.clear();
    d.world_map_shown = d.help_shown = false;
    d.curr_display = 0;
}

// Tests feed raw messages to process_pkt and then read the effects: host records the lines
// printed, lists opened and mode changes, while session, d and selection_list hold the dialog's
// own state.
class TradeMessages : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The reset comes after the base SetUp, so these values are the ones each test really
        // starts from.
        reset_dialog_globals();
    }
    void TearDown() override {
        // Resetting again on the way out keeps dialog state from reaching tests in the same
        // program that use another fixture.
        reset_dialog_globals();
        SessionTest::TearDown();
    }
    // Follows the links from the head, so comparing the result checks the order of the rows as
    // well as their content. Flag bits such as BANKED stay in the codes.
    static std::vector<unsigned> listed() {
        std::vector<unsigned> out;
        for (const ItemNode* n = selection_list.head; n; n = n->next) out.push_back(n->item.code);
        return out;
    }
    std::vector<std::string> printed() const { return host.printed; }
};

using Codes = std::vector<unsigned>;
using Lines = std::vector<std::string>;

// The letter picks the title and the list. For 'P' the last field decides as well: 1 gives the
// container wording with SELECT_BANK, 0 the merchant wording with SELECT_SELL.
TEST_F(TradeMessages, SellDialogOpensByItsLetter) {
    struct Case {
        const char* message;
        bool carries;       // the player carries a sword
        const char* title;  // "" when no list opens
        int kind;           // the list kind opened
        const char* line;
    };
    const Case cases[] = {
        {"B w 7 100 0", true, "SELL", SELECT_SELL, "Merchant: What would you like to sell?"},
        {"B B 7 100 0", true, "DEPOSIT", SELECT_BANK, "Banker: What would you like to bank?"},
        {"B P 7 100 1", true, "PUT", SELECT_BANK, "What would you like to add to the container?"},
        {"B P 7 100 0", true, "PUT", SELECT_SELL,
         "Merchant: What would you like to add to my inventory?"},
        {"B q 7 100 0", true, "", 0, "You have nothing this merchant needs!"},
        {"B B 7 100 0", false, "", 0, "You have nothing to bank!"},
        {"B P 7 100 1", false, "", 0, "You have nothing to give to transfer!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        host.printed.clear();
        host.lists_opened.clear();
        // Without this, the sword of an earlier row would still be carried and the "nothing to
        // bank" rows would open a list.
        items.clear();
        if (c.carries) items.add(Item(SWORD), 1, 1, false);
        host.mode = MAP;  // another mode does not keep the dialog from opening
        // A value other than zero, so that the reset to 0 on opening can be seen.
        session.trade_balance = 25;
        process_pkt(c.message);
        // The id is stored even in the rows where no list opens.
        EXPECT_EQ(session.trade_id, 7);
        EXPECT_EQ(printed(), Lines{c.line});
        if (*c.title) {
            EXPECT_EQ(host.mode, SELL);
            EXPECT_EQ(host.lists_opened, std::vector<int>{c.kind});
            EXPECT_EQ(session.list_kind, c.kind);
            EXPECT_EQ(d.list_title, c.title);
            EXPECT_EQ(listed(), Codes{SWORD});
            EXPECT_EQ(session.trade_balance, 0);
        } else {
            // A refused dialog still leaves the MAP mode set above and ends in NORMAL.
            EXPECT_EQ(host.mode, NORMAL);
            EXPECT_TRUE(host.lists_opened.empty());
        }
    }
}

TEST_F(TradeMessages, SellDialogWithLetterXOnlyRecordsTheFields) {
    items.add(Item(SWORD), 1, 1, false);
    // Starts at 3 so that the 0 read from the message's last field is visible. The id is decimal
    // (12) while the currency is hexadecimal (1a1 is TORCH).
    session.trade_container = 3;
    process_pkt("B x 12 1a1 0");
    EXPECT_EQ(session.trade_letter, 'x');
    EXPECT_EQ(session.trade_id, 12);
    EXPECT_EQ(session.trade_container, 0);
    EXPECT_EQ(trade_currency, Item(TORCH));
    EXPECT_EQ(d.list_currency, Item(TORCH));  // the list shows prices in it
    EXPECT_EQ(host.mode, NORMAL);
    EXPECT_TRUE(host.lists_opened.empty());
    EXPECT_TRUE(host.printed.empty());

    process_pkt("B w 12 1a1");  // a field short: nothing more happens
    EXPECT_EQ(host.mode, NORMAL);
    EXPECT_TRUE(host.lists_opened.empty());
}

// The letter 'x' opens no list in any of the three messages, so the stop must come from receiving
// the message and not from opening a dialog.
TEST_F(TradeMessages, TheListMessagesSwitchTheRepeatsOff) {
    for (const char* message : {"B x 1 100 0", "b x 1 100 0", "U x 1 100 0 0"}) {
        // Cleared for each message, so the expected 1 means exactly one stop per message and not a
        // running total.
        host.repeats_stopped = 0;
        process_pkt(message);
        EXPECT_EQ(host.repeats_stopped, 1) << message;
    }
}

// Unlike the sell dialog, a buy dialog that finds nothing has already set its title: the second
// row expects "WITHDRAW" although no list opens.
TEST_F(TradeMessages, BuyDialogOpensTheCatalogueOrTheBank) {
    struct Case {
        const char* message;
        bool banked;  // the bank holds a sword
        const char* title;
        int kind;  // -1: no list opens
        Codes list;
        const char* line;
    };
    const Case cases[] = {
        {"b B 4 100 0", true, "WITHDRAW", SELECT_BANK, {SWORD | BANKED},
         "Banker: What would you like to withdraw?"},
        {"b B 4 100 0", false, "WITHDRAW", -1, {}, "You have nothing in your bank vault!"},
        {"b P 4 100 1", false, "REMOVE", -1, {}, "This container is empty!"},
        {"b q 4 100 0", false, "BUY", -1, {}, "This merchant has no stock!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The buy dialog is ignored outside NORMAL, and the first row leaves the mode at BUY, so
        // each row has to set it again.
        host.mode = NORMAL;
        host.printed.clear();
        host.lists_opened.clear();
        items.clear();
        selection_list.clear();
        if (c.banked) items.add(Item(SWORD | BANKED), 1, 1, false);
        // Arrows are carried in every row but lack the BANKED bit. The withdraw list must leave
        // them out, and a bank without the sword must still count as empty.
        items.add(Item(ARROW), 5, 1, false);
        process_pkt(c.message);
        EXPECT_EQ(d.list_title, c.title);
        EXPECT_EQ(printed(), Lines{c.line});
        EXPECT_EQ(listed(), c.list);
        if (c.kind >= 0) {
            EXPECT_EQ(host.mode, BUY);
            EXPECT_EQ(host.lists_opened, std::vector<int>{c.kind});
        } else {
            EXPECT_EQ(host.mode, NORMAL);
            EXPECT_TRUE(host.lists_opened.empty());
        }
    }
}

// No stock is sent beforehand, so the rows must come from the item data for merchant 'w'. A
// quantity of -1 stands for unlimited.
TEST_F(TradeMessages, BuyDialogOfAMerchantListsItsUnlimitedWares) {
    session.trade_balance = -40;
    process_pkt("b w 4 100 0");
    EXPECT_EQ(host.mode, BUY);
    EXPECT_EQ(host.lists_opened, std::vector<int>{SELECT_BUY});
    EXPECT_EQ(session.trade_balance, 0);
    // More than one row is required, because the data gives both the sword and the arrow to this
    // merchant.
    ASSERT_GT(selection_list.count, 1);
    EXPECT_NE(selection_list.find(Item(SWORD)), nullptr);
    EXPECT_EQ(selection_list.find(Item(SWORD))->quantity, -1);
    EXPECT_EQ(printed(), Lines{"Merchant: What would you like to buy?"});
}

// "b" is more lenient than "B": with only the letter present it still opens the list, sets the
// container to 0 and keeps the previous currency, where a "B" one field short opens nothing.
TEST_F(TradeMessages, BuyDialogTakesTheFieldsAsFarAsTheyAreRead) {
    trade_currency = Item(TORCH);
    session.trade_container = 2;
    process_pkt("b w");
    EXPECT_EQ(session.trade_letter, 'w');
    EXPECT_EQ(session.trade_container, 0);
    EXPECT_EQ(trade_currency, Item(TORCH)) << "no currency read: the last one stays";
    EXPECT_EQ(host.mode, BUY);
    EXPECT_EQ(d.list_title, "BUY");

    host.mode = NORMAL;
    host.lists_opened.clear();
    // With all fields present the currency changes from TORCH to GOLD, although the letter 'x'
    // opens no list.
    process_pkt("b x 9 100 0");
    EXPECT_EQ(trade_currency, Item(GOLD));
    EXPECT_EQ(host.mode, NORMAL);
    EXPECT_TRUE(host.lists_opened.empty());
}

// The mode is checked before any field is stored: trade_id stays 1 instead of becoming 4. The sell
// dialog differs, as it opens from MAP too.
TEST_F(TradeMessages, BuyAndTakeDialogsWaitForTheNormalMode) {
    items.add(Item(SWORD | BANKED), 1, 1, false);
    for (const char* message : {"b B 4 100 0", "U w 4 100 0 0"}) {
        host.mode = SELL;
        session.trade_id = 1;
        process_pkt(message);
        EXPECT_EQ(host.mode, SELL) << message;
        EXPECT_EQ(session.trade_id, 1) << message;
        EXPECT_TRUE(host.lists_opened.empty()) << message;
        EXPECT_TRUE(host.printed.empty()) << message;
    }
}

// The contents arrive first in a "u" message, then "U" opens a dialog on them. The fourth field
// picks container or merchant; the fifth turns a container's REMOVE into REARRANGE, but leaves the
// 'w' row an ordinary BUY.
TEST_F(TradeMessages, TakeDialogShowsTheListTheServerSent) {
    struct Case {
        const char* message;
        const char* title;
        int kind;
        int mode;
        const char* line;
    };
    const Case cases[] = {
        {"U P 9 100 0 0", "REMOVE", SELECT_BUY, BUY,
         "Merchant: What would you like to remove from my inventory?"},
        {"U P 9 100 1 0", "REMOVE", SELECT_BANK, BUY,
         "What would you like to remove from the container?"},
        {"U P 9 100 1 1", "REARRANGE", SELECT_BANK, VIEW_INV,
         "Rearranging chest/merchant (use shift+arrow to move an item) ..."},
        {"U w 9 100 0 1", "BUY", SELECT_BUY, BUY, "Merchant: What would you like to buy?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        host.mode = NORMAL;
        host.printed.clear();
        host.lists_opened.clear();
        selection_list.clear();
        // Each row queues a move so that the last check has something to lose: only the
        // rearranging row, which ends in VIEW_INV, empties the queue.
        item_move_queue.push_back({Item(SWORD), true});
        session.trade_balance = 30;
        // Fills the list with the sword and then the arrow. It must come before the "U" message,
        // which shows the list as it stands.
        process_pkt("u 1a2 1 40u:1a4 10 1");
        process_pkt(c.message);
        EXPECT_EQ(listed(), (Codes{SWORD, ARROW})) << "the list is not rebuilt";
        EXPECT_EQ(session.trade_id, 9);
        EXPECT_EQ(d.list_title, c.title);
        EXPECT_EQ(host.lists_opened, std::vector<int>{c.kind});
        EXPECT_EQ(host.mode, c.mode);
        EXPECT_EQ(printed(), Lines{c.line});
        EXPECT_EQ(session.trade_balance, 0);
        EXPECT_EQ(item_move_queue.empty(), c.mode == VIEW_INV);
    }
}

// For the letter '@' the fields have another meaning: the first number is the pile's z (3), and
// the two after the currency are its x and y (12 and 34).
TEST_F(TradeMessages, PileDialogKeepsThePileForThePickUp) {
    process_pkt("u 1a2 1 0u:1a4 5 0");
    process_pkt("U @ 3 100 12 34");
    EXPECT_EQ(host.mode, GETLIST);
    EXPECT_EQ(d.list_title, "GET FROM PILE");
    EXPECT_EQ(listed(), (Codes{SWORD, ARROW}));
    EXPECT_EQ(printed(), Lines{"Select the item you want to pick up from this pile ..."});
    EXPECT_EQ(session.pile_x, 12);
    EXPECT_EQ(session.pile_y, 34);
    EXPECT_EQ(session.pile_z, 3);

    // A message a field short opens nothing and keeps the pile.
    host.mode = NORMAL;
    host.lists_opened.clear();
    // Here 8 would be the new z and 40 the new x. Both old values must survive, so no coordinate
    // may be stored until the whole message has been read.
    process_pkt("U @ 8 100 40");
    EXPECT_EQ(host.mode, NORMAL);
    EXPECT_TRUE(host.lists_opened.empty());
    EXPECT_EQ(session.pile_x, 12);
    EXPECT_EQ(session.pile_z, 3);
}

// The text follows the 'x' directly, without a space, and is printed unchanged even while the
// cooldown is still running.
TEST_F(TradeMessages, CraftTextStopsTheMakeRepeatWhateverTheCooldown) {
    host.make_cooldown_over = false;
    process_pkt("CxYou lack the tools.");
    EXPECT_EQ(printed(), Lines{"You lack the tools."});
    EXPECT_EQ(host.make_repeat_stops, 1);
}

TEST_F(TradeMessages, CraftOffersWaitForTheMakeCooldown) {
    host.make_cooldown_over = false;
    // A recipe is already listed, so the refusals below come from the cooldown and not from an
    // empty list.
    process_pkt("c 1a2 1 10 3 4 @Long sword");
    for (const char* message : {"Cm 5 1a2", "Ci 5 1a2^1a4"}) {
        host.printed.clear();
        process_pkt(message);
        EXPECT_EQ(printed(), Lines{"You are not ready to craft another item just yet!"}) << message;
        EXPECT_TRUE(host.lists_opened.empty()) << message;
        EXPECT_EQ(host.mode, NORMAL) << message;
    }
    // A refused offer must not leave its id (5) behind as the current make context.
    EXPECT_EQ(make_context_id, 0);
}

// "c" adds a recipe to the list and "Cm" opens it. The item in "Cm" only sets the context: the
// context is the arrow while the list shows the sword.
TEST_F(TradeMessages, MakeOfferShowsTheRecipesSentBefore) {
    process_pkt("c 1a2 1 10 3 4 @Long sword");
    host.repeats_stopped = 0;
    process_pkt("Cm 5 1a4");
    EXPECT_EQ(host.repeats_stopped, 1);
    EXPECT_EQ(make_context_id, 5);
    EXPECT_EQ(make_context_item, Item(ARROW));
    EXPECT_EQ(host.lists_opened, std::vector<int>{SELECT_MAKE});
    EXPECT_EQ(host.mode, MAKE);
    EXPECT_EQ(listed(), Codes{SWORD});

    host.mode = NORMAL;
    host.lists_opened.clear();
    // With the recipes gone, the same kind of offer prints the "not the resources" line instead of
    // opening an empty list.
    selection_list.clear();
    process_pkt("Cm 6 1a4");
    EXPECT_EQ(printed(), Lines{"You have the skill but not the resources to make something."});
    EXPECT_EQ(host.mode, NORMAL);
    EXPECT_TRUE(host.lists_opened.empty());

    host.printed.clear();
    process_pkt("Cm 7");  // the item is missing
    EXPECT_TRUE(host.printed.empty());
}

TEST_F(TradeMessages, IngredientChoiceListsWhatIsHeldAndWhatIsNot) {
    // Two separate entries of the same item: the ingredient row must show their sum, 20 + 3 = 23.
    items.add(Item(ARROW), 20, 1, false);
    items.add(Item(ARROW), 3, 1, true);
    process_pkt("u 1a2 1 40");  // an older list is replaced
    // The item to make stands before the '^' and the ingredients after it, each ended by ':'. The
    // final ':' must not add a third, empty row.
    process_pkt("Ci 7 1a2^1a4:410:");
    EXPECT_EQ(make_context_id, 7);
    EXPECT_EQ(make_context_item, Item(SWORD));
    ASSERT_EQ(listed(), (Codes{ARROW, BREAD}));
    EXPECT_EQ(selection_list.head->quantity, 23);
    EXPECT_EQ(selection_list.head->next->quantity, 0) << "bread is not carried";
    EXPECT_EQ(selection_list.head->price, 0);
    EXPECT_EQ(selection_list.head->next->price, 0);
    EXPECT_EQ(printed(), Lines{"Select base ingredient ..."});
    EXPECT_EQ(host.lists_opened, std::vector<int>{SELECT_NORMAL});
    EXPECT_EQ(host.mode, MAKE_CHOOSE_MAT);

    // No ingredients: the list is emptied and nothing opens.
    host.mode = NORMAL;
    host.lists_opened.clear();
    host.printed.clear();
    process_pkt("Ci 8 1a2");
    EXPECT_EQ(selection_list.count, 0);
    EXPECT_TRUE(host.lists_opened.empty());
    EXPECT_EQ(host.mode, NORMAL);
}

TEST_F(TradeMessages, ConversationTakesTheScreen) {
    // Everything that could cover the conversation is switched on first, and a list row is added
    // below, so each of the clean-ups has something to undo.
    host.map_open = d.world_map_shown = true;
    d.help_shown = true;
    d.curr_display = 1;
    host.mode = MAP;
    selection_list.add(Item(SWORD), 1, 1, false);
    process_pkt("T 42");
    EXPECT_EQ(talk_npc_id, 42);
    EXPECT_EQ(host.mode, NPCTALK);
    EXPECT_EQ(host.input_prompts, Lines{"Your interest? "});
    // These three words are offered before the partner has said anything.
    EXPECT_EQ(d.talk_keywords, (Lines{"bye", "job", "time"}));
    EXPECT_FALSE(d.world_map_shown);
    EXPECT_FALSE(d.help_shown);
    EXPECT_EQ(d.curr_display, 0);
    EXPECT_EQ(host.side_panel_refreshes, 1);
    EXPECT_EQ(selection_list.count, 0);

    host.mode = NORMAL;
    process_pkt("T");  // no partner: nothing starts
    EXPECT_EQ(host.mode, NORMAL);
    // The prompts were not cleared, so the count is still the one from the first "T".
    EXPECT_EQ(host.input_prompts.size(), 1u);
}

// "V" acts on the mode alone. During a purchase it must leave the mode and even the keywords as
// they are; while talking it prints the farewell, hides the input line, ends history browsing and
// drops the keywords.
TEST_F(TradeMessages, ConversationEndsOnlyWhileTalking) {
    d.talk_keywords = {"bye", "job", "time"};
    host.mode = BUY;
    process_pkt("V");
    EXPECT_EQ(host.mode, BUY);
    EXPECT_TRUE(host.printed.empty());
    EXPECT_EQ(d.talk_keywords.size(), 3u);

    host.mode = NPCTALK;
    process_pkt("V");
    EXPECT_EQ(host.mode, NORMAL);
    EXPECT_EQ(printed(), Lines{"Bye!"});
    EXPECT_EQ(host.calls, Lines{"hide input"});
    EXPECT_EQ(host.history_browse_ends, 1);
    EXPECT_TRUE(d.talk_keywords.empty());
}

}  // namespace
