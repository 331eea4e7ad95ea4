// The trade, bank, pile and make modes driven through the real selection
// list: how much a pick moves, what is refused and in which order, what the
// inventory, the partner's list and the offer list hold afterwards, and
// what goes to the server.
#include <allegro.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/play_commands.h"
#include "core/config_file.h"
#include "core/keymap.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "display/display.h"
#include "items_fixture.h"
#include "state/player.h"
#include "state/session_globals.h"

namespace {

using Strings = std::vector<std::string>;

constexpr unsigned GOLD = 0x100;
constexpr unsigned TORCH = 0x1a1;    // sells for nothing
constexpr unsigned SWORD = 0x1a2;    // weapons merchant 'w', value 40: sells for 4
constexpr unsigned ARROW = 0x1a4;
constexpr unsigned RING = 0x403;
constexpr unsigned TOME = 0x51d;
constexpr unsigned RECIPE = 0x5d6;
constexpr int PARTNER = 41;
constexpr char ESC = 27;

// Spells of the test game folder.
constexpr int HEAL = 2;     // "ih"
constexpr int STORM = 0xa;  // "vas": mages only, Sorcery, level 9

// The spell goes into the last part of the item code, so tomes of different spells share a base
// item and are still different items.
Item tome_of(int spell) { return make_code(static_cast<int>(TOME), 0, 0, spell); }

// Prepares a trade with one partner and a zero balance, and undoes changes to the game tables
// afterwards. A test fills the partner's list, opens it in a mode and sends keys; results are read
// from the inventory, the selection list, the offer list and the messages.
class TradeModes : public ListModeTest {
public:
    static void SetUpTestSuite() {
        // This static function hides the base's one of the same name, and the test framework calls
        // only the one it finds, so the base's has to be called here.
        ItemsTest::SetUpTestSuite();
        sc.load(TESK_TEST_DATA_DIR "/");
        spells.load(TESK_TEST_DATA_DIR "/");
    }
    void SetUp() override {
        ListModeTest::SetUp();
        selection_list.clear();
        GameClient& c = client();
        c.price_entry = false;
        c.trade_id = PARTNER;
        c.trade_balance = 0;
        c.trade_container = 0;
        trade_currency = Item(GOLD);
        // Both limits are set high so that they matter only in the tests that lower them.
        common_cfg.set_int("max_inventory", 100);
        common_cfg.set_int("max_banked_items", 100);
        common_cfg.set_string("class_label", "class");
    }
    void TearDown() override {
        // Making an item changes this global, so it goes back to 2500 for the next test.
        make_delay = 2500;
        trade_currency = Item(GOLD);
        // Some tests edit records in place, such as a spell's requirement or an item's value and
        // usability. Loading both tables again undoes that.
        spells.load(TESK_TEST_DATA_DIR "/");
        wl.reload(TESK_TEST_DATA_DIR);
        ListModeTest::TearDown();
    }
    // The partner's list shown in a mode, the first entry highlighted.
    void open(int mode, char letter, int list_mode) {
        // The letter and the mode are set before the opening key, so the list opens for the right
        // partner.
        GameClient& c = client();
        c.trade_letter = letter;
        gc_interface_mode = mode;
        press(0, '!', list_mode);
    }
    // The sell list of the inventory for a partner.
    void open_sell(char letter) {
        // The list is built from what is carried and depends on the partner's letter and on
        // whether a container is open.
        construct_trade_list(selection_list, letter, false, client().trade_container != 0);
        open(SELL, letter, letter == 'B' ? SELECT_BANK : SELECT_SELL);
    }
    Strings enter(bool shift = false) { return key(KEY_ENTER, 13, shift); }
    // Calling back() on an empty vector is undefined, so no output reads as an empty text and a
    // comparison simply fails.
    std::string last() const { return panel.printed.empty() ? "" : panel.printed.back(); }
    // The offer list as the end of the trade sends it.
    Strings offers() const {
        Strings out;
        // An offer with a nonzero price field went from the partner to the player; zero means the
        // player gave it.
        for (const ItemNode* n = offer_list.head; n; n = n->next)
            out.push_back(Item(n->item).str() + " x" + std::to_string(n->quantity) +
                          (n->price ? " taken" : " given"));
        return out;
    }
};

// ---- how much one pick moves ----

struct AmountCase {
    const char* name;
    char letter;
    int container;
    unsigned item;
    int listed;  // the partner's quantity; -1 a stock without end
    int scancode;
    bool shift;
    int moved;
};
void PrintTo(const AmountCase& c, std::ostream* os) { *os << c.name; }

class PickAmount : public TradeModes, public ::testing::WithParamInterface<AmountCase> {};

// Enter and TAB take one step from a merchant, and SHIFT makes it ten, cut to the stock: 10 wanted
// of 4 gives 4. At a bank or container TAB takes the whole stack, but a stock without end has no
// whole, so one step is taken. For gold a step is 1000 and SHIFT makes it 10000, or all 4000 when
// there is no more.
const AmountCase AMOUNT_CASES[] = {
    {"merchant TAB takes one step", 'w', 0, SWORD, -1, KEY_TAB, false, 1},
    {"merchant SHIFT+space takes ten", 'w', 0, SWORD, -1, KEY_SPACE, true, 10},
    {"merchant SHIFT+Enter stops at the stock", 'P', 0, SWORD, 4, KEY_ENTER, true, 4},
    {"bank TAB takes the stack", 'B', 0, SWORD | ITEM_BIT_BANKED, 7, KEY_TAB, false, 7},
    {"container TAB takes the stack", 'P', 1, SWORD, 5, KEY_TAB, false, 5},
    {"container TAB on a stock without end takes a step", 'P', 1, SWORD, -1, KEY_TAB, false, 1},
    {"gold moves by the thousand", 'B', 0, GOLD | ITEM_BIT_BANKED, 25000, KEY_ENTER, false, 1000},
    {"SHIFT+Enter on gold moves ten thousand", 'B', 0, GOLD | ITEM_BIT_BANKED, 25000, KEY_ENTER,
     true, 10000},
    {"SHIFT+Enter on less gold moves it all", 'B', 0, GOLD | ITEM_BIT_BANKED, 4000, KEY_ENTER, true,
     4000},
    {"an item used by the hundred", 'B', 0, ARROW | ITEM_BIT_BANKED, 250, KEY_ENTER, false, 100},
};

TEST_P(PickAmount, MovesTheAmountOfTheKey) {
    const AmountCase& p = GetParam();
    // This usability makes the step for arrows a hundred, so the last row moves 100 of 250.
    wl.get_record(Item(ARROW))->usability = 'a';
    items.add(Item(GOLD), 1000000, 0, false);
    client().trade_container = p.container;
    const Item item(p.item);
    // Banked goods are kept in the inventory under their banked code, so a vault has to be stocked
    // there as well as in the list shown.
    if (p.letter == 'B') items.add(item, p.listed, 0, false);
    selection_list.add(item, p.listed, p.letter == 'B' ? 1 : 0, false);
    open(BUY, p.letter, p.letter == 'B' || p.container ? SELECT_BANK : SELECT_BUY);
    // The character has to match the key: a space, 9 for TAB and 13 for Enter.
    key(p.scancode, p.scancode == KEY_SPACE ? ' ' : p.scancode == KEY_TAB ? 9 : 13, p.shift);
    ASSERT_FALSE(panel.printed.empty());
    // The first message is the one about the pick. When the pick empties the list, as 7 of 7 does,
    // another message follows it.
    const std::string said = panel.printed.front();
    const std::string tail = "! (x" + std::to_string(p.moved) + ")";
    // The min keeps the start from going below zero when the message is shorter than the tail;
    // substr would throw on the wrapped position.
    EXPECT_EQ(said.substr(said.size() - std::min(said.size(), tail.size())), tail) << said;
    // Withdrawn gold joins the million already carried, so 1000 moved must leave 1001000. Other
    // items start from none.
    const int gold_before = p.item == (GOLD | ITEM_BIT_BANKED) ? 1000000 : 0;
    EXPECT_EQ(items.get_qty(make_unbanked(item)), gold_before + p.moved);
}

INSTANTIATE_TEST_SUITE_P(Trade, PickAmount, ::testing::ValuesIn(AMOUNT_CASES));

// ---- buying ----

TEST_F(TradeModes, BuyingFromAMerchantPaysAndEndsWithTheOfferList) {
    items.add(Item(GOLD), 100, 0, false);
    selection_list.add(Item(TORCH), -1, 3, false);
    selection_list.add(Item(SWORD), -1, 40, false);
    open(BUY, 'w', SELECT_BUY);
    EXPECT_EQ(client().list_kind, 3) << "set at the key, not before";
    press(KEY_DOWN, 0, SELECT_BUY);
    // The pick takes effect locally and sends nothing yet: 100 gold less 40 leaves 60, the balance
    // goes to -40, and the sword is noted as an offer.
    EXPECT_TRUE(key(KEY_ENTER, 13).empty());
    EXPECT_EQ(client().list_kind, SELECT_BUY);
    EXPECT_EQ(last(), "You bought the long sword! (x1)");
    EXPECT_EQ(items.get_qty(Item(SWORD)), 1);
    EXPECT_EQ(items.get_qty(Item(GOLD)), 60);
    EXPECT_EQ(client().trade_balance, -40);
    EXPECT_EQ(selection_list.get_qty(Item(SWORD)), -1) << "a stock without end stays";
    EXPECT_EQ(gc_interface_mode, BUY);

    EXPECT_TRUE(key(KEY_EQUALS, '=').empty()) << "'=' never buys";
    EXPECT_EQ(items.get_qty(Item(SWORD)), 1);
    EXPECT_FALSE(client().price_entry) << "only a stock of 'P' takes prices";

    // Ending the trade sends what was collected. The flags after partner 41 say taken, no bank,
    // and money changed hands.
    EXPECT_EQ(key(KEY_ESC, ESC), (Strings{"j 1a2 1 41 1 0 1", "j 0 0 0 0 0 0"}));
    EXPECT_EQ(last(), "Finished!");
    EXPECT_EQ(gc_interface_mode, NORMAL);
    EXPECT_EQ(selection_list.count, 0);
    EXPECT_EQ(d.curr_display, 0);
    EXPECT_EQ(offer_list.count, 0);
}

TEST_F(TradeModes, AClickedItemIsAPick) {
    items.add(Item(GOLD), 100, 0, false);
    selection_list.add(Item(TORCH), -1, 3, false);
    selection_list.add(Item(SWORD), -1, 40, false);
    open(BUY, 'w', SELECT_BUY);
    // The highlight is still on the torch, so buying the sword shows that the clicked item goes
    // before the highlighted one.
    client().clicked_item = Item(SWORD);
    key(0, 0);
    EXPECT_EQ(last(), "You bought the long sword! (x1)");
}

// One row is a change to the world, the partner and price, and the refusal expected.
struct RefusalCase {
    const char* name;
    // A plain function pointer is enough because the setups capture nothing and work on globals.
    void (*setup)();
    char letter;
    int price;
    const char* refusal;  // nullptr: bought
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class BuyRefusal : public TradeModes, public ::testing::WithParamInterface<RefusalCase> {};

// With 100 gold, a price of 101 is refused and 100 passes. In arrows none are carried, so even 10
// is too much. With room for one item the gold already fills the inventory; with room for two,
// gold and sword fill it, but the bought sword joins its stack.
const RefusalCase REFUSAL_CASES[] = {
    {"a negative price is for trade only", [] {}, 'w', -1,
     "This item is for trade only and cannot be bought."},
    {"a container's negative price is no refusal", [] {}, 'P', -1, nullptr},
    {"more than the gold carried", [] {}, 'w', 101, "You can't afford that!"},
    {"all the gold carried", [] {}, 'w', 100, nullptr},
    {"another currency than gold", [] { trade_currency = Item(ARROW); }, 'w', 10,
     "You can't afford that!"},
    {"a container takes no money", [] {}, 'P', 101, nullptr},
    {"a full inventory", [] { common_cfg.set_int("max_inventory", 1); }, 'w', 1,
     "Your inventory is full!"},
    {"a full inventory of a dungeon master", [] {
         common_cfg.set_int("max_inventory", 1);
         me.dm = true;
     }, 'w', 1, nullptr},
    {"a full inventory with the item's stack", [] {
         common_cfg.set_int("max_inventory", 2);
         items.add(Item(SWORD), 1, 0, false);
     }, 'w', 1, nullptr},
};

TEST_P(BuyRefusal, RefusesBeforeAnyChange) {
    const RefusalCase& p = GetParam();
    items.add(Item(GOLD), 100, 0, false);
    // The setup runs after the gold is added and before the list opens, so it can change the
    // currency, the limits or the inventory the pick will meet.
    p.setup();
    selection_list.add(Item(SWORD), 3, p.price, false);
    open(BUY, p.letter, SELECT_BUY);
    // Counted after the setup, because one row already carries a sword.
    const int swords = items.get_qty(Item(SWORD));
    EXPECT_TRUE(key(KEY_ENTER, 13).empty());
    // A refusal must leave both sides as they were: inventory, gold, the partner's stock of 3,
    // offers and balance.
    if (p.refusal) {
        EXPECT_EQ(last(), p.refusal);
        EXPECT_EQ(items.get_qty(Item(SWORD)), swords);
        EXPECT_EQ(items.get_qty(Item(GOLD)), 100);
        EXPECT_EQ(selection_list.get_qty(Item(SWORD)), 3);
        EXPECT_EQ(offer_list.count, 0);
        EXPECT_EQ(client().trade_balance, 0);
    } else {
        EXPECT_EQ(items.get_qty(Item(SWORD)), swords + 1) << last();
        EXPECT_EQ(selection_list.get_qty(Item(SWORD)), 2);
    }
    EXPECT_EQ(gc_interface_mode, BUY);
}

INSTANTIATE_TEST_SUITE_P(Trade, BuyRefusal, ::testing::ValuesIn(REFUSAL_CASES));

TEST_F(TradeModes, ATomeIsRefusedByClassPrerequisiteLevelSkillThenKnowledge) {
    // Storm asks for Heal known, level 9 and 50 in Sorcery.
    spells.records[STORM].requirement = "ih";
    items.add(Item(GOLD), 500, 0, false);
    selection_list.add(tome_of(STORM), -1, 80, false);
    open(BUY, 'm', SELECT_BUY);
    PLAYER_LEVELS = true;
    me.cls = sc.get_class_nr("Warrior");
    // Storm is known from the start, so the last refusal would apply at every step. That it
    // appears only at the end shows it is checked last.
    me.learn_spell(STORM);
    const int sorcery = sc.get_skill_nr("Sorcery");

    const std::string heal = spells.get_full_spell_name(HEAL, false);
    // Each step names the refusal expected now and the change that removes its cause, so the next
    // Enter must run into the following check. The last step has nothing to mend.
    const std::vector<std::pair<std::string, void (*)()>> steps = {
        {"Incorrect class!", [] { me.cls = sc.get_class_nr("Mage"); }},
        {"Requires knowledge of '" + heal + "'!", [] { me.learn_spell(HEAL); }},
        {"Requires level 9!", [] { me.lvl = 9; }},
        {"Requires 50 skill in Sorcery!", [] { me.set_skill(sc.get_skill_nr("Sorcery"), 50.0f); }},
        {"You already have this spell/ability!", [] {}},
    };
    // Checked before the loop, since the fourth step hands this number to set_skill.
    ASSERT_GE(sorcery, 0);
    for (const auto& [refusal, mend] : steps) {
        key(KEY_ENTER, 13);
        EXPECT_EQ(last(), refusal);
        mend();
    }
    EXPECT_EQ(items.get_qty(Item(GOLD)), 500);
    EXPECT_EQ(offer_list.count, 0);
}

TEST_F(TradeModes, ATomeBoughtIsLeftForTheServerToDeliver) {
    items.add(Item(GOLD), 100, 0, false);
    me.cls = sc.get_class_nr("Mage");
    selection_list.add(tome_of(HEAL), 1, 80, false);
    open(BUY, 'P', SELECT_BUY);
    // The only tome is taken, so the same key ends the trade and sends the offer. The tome does
    // not enter the inventory here.
    EXPECT_EQ(key(KEY_ENTER, 13),
              (Strings{"j " + tome_of(HEAL).str() + " 1 41 1 0 0", "j 0 0 0 0 0 0"}));
    EXPECT_EQ(items.get_qty(tome_of(HEAL)), 0);
    EXPECT_EQ(last(), "You transferred the " + wl.get_full_name(tome_of(HEAL)) + "! (x1)")
        << "the list ran empty without its message";
    EXPECT_EQ(gc_interface_mode, NORMAL);
}

TEST_F(TradeModes, ALargeTradeNeverWrapsPastTheMoneyCheck) {
    // Ten at this price wrap a 32-bit cost round to 4.
    items.add(Item(GOLD), 100, 0, false);
    selection_list.add(Item(SWORD), -1, 429496730, false);
    open(BUY, 'w', SELECT_BUY);
    // SHIFT+Enter asks for ten. A cost wrapped round to 4 would pass against the 100 gold carried,
    // so the refusal shows the sum is kept in a wider form.
    enter(true);
    EXPECT_EQ(last(), "You can't afford that!");
    EXPECT_EQ(items.get_qty(Item(GOLD)), 100);
    EXPECT_EQ(items.get_qty(Item(SWORD)), 0);
}

TEST_F(TradeModes, TheLastWareOfAStockEndsTheTrade) {
    client().trade_container = 1;
    selection_list.add(Item(TORCH), 1, 0, false);
    selection_list.add(Item(SWORD), 2, 0, false);
    selection_list.add(Item(ARROW), 1, 0, false);
    open(BUY, 'P', SELECT_BANK);
    // Two steps down reach the arrows, the third row. Taking them moves the highlight back to the
    // sword, and taking both swords moves it back to the torch.
    press(KEY_DOWN, 0, SELECT_BANK);
    press(KEY_DOWN, 0, SELECT_BANK);
    key(KEY_ENTER, 13);
    EXPECT_EQ(d.list_highlight.item, Item(SWORD)) << "the row before the ware taken";
    key(KEY_TAB, 9);
    EXPECT_EQ(last(), "You transferred the long sword! (x2)");
    EXPECT_EQ(d.list_highlight.item, Item(TORCH));
    // The offers follow the order of the picks, arrows, swords, torch, and not the order of the
    // rows.
    EXPECT_EQ(key(KEY_ENTER, 13), (Strings{"j 1a4 1 41 1 0 0", "j 1a2 2 41 1 0 0",
                                            "j 1a1 1 41 1 0 0", "j 0 0 0 0 0 0"}));
    EXPECT_EQ(last(), "Container's inventory is empty!");
    EXPECT_EQ(gc_interface_mode, NORMAL);
    EXPECT_EQ(items.get_qty(Item(SWORD)), 2);

    // With the same letter but no container open, the closing message speaks of a merchant.
    client().trade_container = 0;
    selection_list.add(Item(SWORD), 1, 0, false);
    open(BUY, 'P', SELECT_BUY);
    key(KEY_ENTER, 13);
    EXPECT_EQ(last(), "Merchant's inventory is empty!");
}

TEST_F(TradeModes, WithdrawingMovesTheUnbankedFormUntilTheVaultIsEmpty) {
    // The same sword has two codes, one banked and one not. A withdrawal lowers the first and
    // raises the second.
    const Item banked_sword = make_banked(Item(SWORD));
    const Item banked_torch = make_banked(Item(TORCH));
    items.add(banked_torch, 1, 0, false);
    items.add(banked_sword, 3, 0, false);
    construct_item_list(selection_list, LIST_KIND_BANK);
    open(BUY, 'B', SELECT_BANK);
    press(KEY_DOWN, 0, SELECT_BANK);
    key(KEY_ENTER, 13);
    EXPECT_EQ(last(), "You withdrew the " + wl.get_full_name(banked_sword) + "! (x1)");
    EXPECT_EQ(items.get_qty(Item(SWORD)), 1);
    EXPECT_EQ(items.get_qty(banked_sword), 2);
    EXPECT_EQ(selection_list.get_qty(banked_sword), 2);

    // TAB takes the remaining 2, making 3 carried. The emptied row disappears and the highlight
    // falls back to the row before it.
    key(KEY_TAB, 9);
    EXPECT_EQ(items.get_qty(Item(SWORD)), 3);
    EXPECT_EQ(selection_list.find(banked_sword), nullptr);
    EXPECT_EQ(d.list_highlight.item, banked_torch);

    // The withdrawals of 1 and 2 swords became one offer of 3 under the unbanked code. The flag
    // after the direction is 1 for a bank, and no money changed hands.
    EXPECT_EQ(key(KEY_ENTER, 13),
              (Strings{"j 1a2 3 41 1 1 0", "j 1a1 1 41 1 1 0", "j 0 0 0 0 0 0"}));
    EXPECT_EQ(last(), "You have nothing left in your bank vault!");
    EXPECT_EQ(gc_interface_mode, NORMAL);
}

TEST_F(TradeModes, AWithdrawalIntoAFullInventoryNeedsTheStack) {
    common_cfg.set_int("max_inventory", 1);
    items.add(Item(TORCH), 1, 0, false);
    items.add(make_banked(Item(SWORD)), 2, 0, false);
    construct_item_list(selection_list, LIST_KIND_BANK);
    open(BUY, 'B', SELECT_BANK);
    key(KEY_ENTER, 13);
    EXPECT_EQ(last(), "Your inventory is full!");
    EXPECT_EQ(items.get_qty(Item(SWORD)), 0);

    // The torch and one sword now fill both places, but the withdrawn sword needs no place of its
    // own because its stack is already there.
    common_cfg.set_int("max_inventory", 2);
    items.add(Item(SWORD), 1, 0, false);
    key(KEY_ENTER, 13);
    EXPECT_EQ(items.get_qty(Item(SWORD)), 2) << last();
}

// ---- the price of a stock ----

TEST_F(TradeModes, APriceIsTypedAndSent) {
    selection_list.add(Item(SWORD), 2, 40, false);
    open(BUY, 'P', SELECT_BUY);
    EXPECT_TRUE(key(KEY_EQUALS, '=').empty());
    EXPECT_TRUE(client().price_entry);
    EXPECT_EQ(line.shown.back(), "Setting price: ");
    // Of these keys the second '-' and the letter are dropped, leaving -12. Backspace then makes
    // it -1, and the 5 makes it -15.
    for (char ch : std::string("-1-2a"))
        EXPECT_TRUE(key(0, ch).empty()) << "a key in the price never buys";
    EXPECT_EQ(line.shown.back(), "Setting price: -12") << "'-' only first, digits only";
    key(KEY_BACKSPACE, 8);
    key(KEY_5, '5');
    EXPECT_EQ(line.shown.back(), "Setting price: -15");
    EXPECT_TRUE(key(KEY_ESC, ESC).empty());
    EXPECT_EQ(last(), "Cancelled!");
    EXPECT_FALSE(client().price_entry);
    EXPECT_EQ(gc_interface_mode, BUY) << "ESC closes only the price";
    EXPECT_EQ(selection_list.get_price(Item(SWORD)), 40);

    key(KEY_EQUALS, '=');
    EXPECT_EQ(line.shown.back(), "Setting price: ") << "a new price starts empty";
    key(KEY_1, '1');
    key(KEY_2, '2');
    // Enter both tells the server the new price and writes it into the shown list; cancelling
    // above left the old 40 there.
    EXPECT_EQ(key(KEY_ENTER, 13), (Strings{"T /sp 1a2 12"}));
    EXPECT_EQ(selection_list.get_price(Item(SWORD)), 12);
    EXPECT_FALSE(client().price_entry);
    EXPECT_TRUE(client().input_line.empty());
    // The line was hidden at least once for the cancelled price and once for the one sent.
    EXPECT_GE(line.hidden, 2);
    EXPECT_EQ(items.get_qty(Item(SWORD)), 0) << "Enter closing the price buys nothing";
}

TEST_F(TradeModes, ATypedPriceStaysWithinTenCharactersAnd32Bits) {
    selection_list.add(Item(SWORD), 2, 40, false);
    open(BUY, 'P', SELECT_BUY);
    key(KEY_EQUALS, '=');
    // Twelve digits are typed and ten are kept. The resulting 9999999999 is beyond 32 bits, so the
    // price is held at 2147483647.
    for (char ch : std::string("999999999999")) key(0, ch);
    EXPECT_EQ(client().input_line, "9999999999");
    EXPECT_EQ(key(KEY_ENTER, 13), (Strings{"T /sp 1a2 2147483647"}));
    EXPECT_EQ(selection_list.get_price(Item(SWORD)), 2147483647);
}

// ---- selling, banking, putting ----

TEST_F(TradeModes, SellingPaysTheSellPriceUntilNothingIsLeft) {
    items.add(Item(SWORD), 2, 0, false);
    open_sell('w');
    key(KEY_ENTER, 13);
    EXPECT_EQ(last(), "You sold the long sword (x1) for 4 gp!");
    EXPECT_EQ(items.get_qty(Item(GOLD)), 4);
    EXPECT_EQ(client().trade_balance, 4);
    EXPECT_EQ(selection_list.get_qty(Item(SWORD)), 1);
    // The two sales of one sword each are joined into one offer of 2, and the second adds another
    // 4 gold to make 8.
    EXPECT_EQ(key(KEY_ENTER, 13), (Strings{"j 1a2 2 41 0 0 1", "j 0 0 0 0 0 0"}));
    EXPECT_EQ(last(), "You have no more items that this merchant needs!");
    EXPECT_EQ(gc_interface_mode, NORMAL);
    EXPECT_EQ(items.get_qty(Item(GOLD)), 8);
}

TEST_F(TradeModes, ASaleInAnotherCurrencyNamesNoGold) {
    trade_currency = Item(ARROW);
    items.add(Item(SWORD), 1, 0, false);
    open_sell('w');
    key(KEY_ENTER, 13);
    // The sale's message is the last but one, because selling the only sword also ends the trade
    // with a message of its own.
    EXPECT_EQ(panel.printed.at(panel.printed.size() - 2), "You sold the long sword (x1)!");
    EXPECT_EQ(items.get_qty(Item(ARROW)), 4);
}

TEST_F(TradeModes, ALargeSaleNeverWrapsNegative) {
    wl.get_record(Item(SWORD))->value = 2000000000;  // sells for 200,000,000
    items.add(Item(SWORD), 20, 0, false);
    open_sell('w');
    // TAB sells all twenty: 20 times 200,000,000 is 4,000,000,000, which is more than 32 bits
    // hold. Gold and balance must both stop at 2147483647.
    key(KEY_TAB, 9);
    EXPECT_EQ(items.get_qty(Item(GOLD)), 2147483647);
    EXPECT_EQ(client().trade_balance, 2147483647);
}

TEST_F(TradeModes, WornCopiesAreNeverSold) {
    items.add(Item(SWORD), 3, 0, false);
    me.weapon = Item(SWORD);
    open_sell('w');
    // Three are carried and one is worn, so TAB moves 2 and pays 2 times 4. The copy left is
    // refused, and the list stays open.
    key(KEY_TAB, 9);
    EXPECT_EQ(last(), "You sold the long sword (x2) for 8 gp!");
    EXPECT_EQ(items.get_qty(Item(SWORD)), 1);
    EXPECT_TRUE(key(KEY_ENTER, 13).empty());
    EXPECT_EQ(last(), "You can't sell or bank what you have readied!");
    EXPECT_EQ(items.get_qty(Item(SWORD)), 1);
    EXPECT_EQ(gc_interface_mode, SELL);

    // Two worn rings of three: one may go, however it is asked for.
    items.clear();
    offer_list.clear();
    me.weapon = Item(0);
    items.add(Item(RING), 3, 0, false);
    // Both fingers count, so only 3 less 2 may go. TAB banks that one, and SHIFT+Enter afterwards
    // finds nothing spare and is refused.
    me.ring1 = me.ring2 = Item(RING);
    open_sell('B');
    key(KEY_TAB, 9);
    EXPECT_EQ(offers(), (Strings{"403 x1 given"}));
    key(KEY_ENTER, 13, true);
    EXPECT_EQ(last(), "You can't sell or bank what you have readied!");
    EXPECT_EQ(items.get_qty(Item(RING)), 2);
}

TEST_F(TradeModes, BankingStopsAtAFullBank) {
    common_cfg.set_int("max_banked_items", 1);
    items.add(Item(TORCH), 2, 0, false);
    items.add(Item(SWORD), 1, 0, false);
    // The banked torch already takes the single place. Another torch joins its stack, while the
    // sword would need a second place and is refused.
    items.add(make_banked(Item(TORCH)), 1, 0, false);
    open_sell('B');
    EXPECT_EQ(d.get_selected_item(selection_list), Item(TORCH));
    key(KEY_ENTER, 13);
    EXPECT_EQ(last(), "You banked the torch! (x1)") << "its banked stack grows";
    EXPECT_EQ(items.get_qty(make_banked(Item(TORCH))), 2);
    press(KEY_DOWN, 0, SELECT_BANK);
    key(KEY_ENTER, 13);
    EXPECT_EQ(last(), "Your bank is full!");
    EXPECT_EQ(items.get_qty(Item(SWORD)), 1);
    EXPECT_EQ(offers(), (Strings{"1a1 x1 given"}));
    // The limit does not hold for a dungeon master, so the same pick now succeeds.
    me.dm = true;
    EXPECT_EQ(key(KEY_ENTER, 13).size(), 0u) << last();
    EXPECT_EQ(items.get_qty(make_banked(Item(SWORD))), 1);
    EXPECT_EQ(d.list_highlight.item, Item(TORCH)) << "the row before the item gone";
    // The torch banked here joins the earlier torch offer, which keeps its place ahead of the
    // sword.
    EXPECT_EQ(key(KEY_ENTER, 13), (Strings{"j 1a1 2 41 0 1 0", "j 1a2 1 41 0 1 0",
                                            "j 0 0 0 0 0 0"}));
    EXPECT_EQ(last(), "You have nothing left to bank!");
}

TEST_F(TradeModes, PuttingIntoAContainerEndsWhenNothingIsLeft) {
    client().trade_container = 1;
    items.add(Item(TORCH), 1, 0, false);
    open_sell('P');
    // Giving to a container sets all three flags to 0: not taken, no bank, no money.
    EXPECT_EQ(key(KEY_ENTER, 13), (Strings{"j 1a1 1 41 0 0 0", "j 0 0 0 0 0 0"}));
    EXPECT_EQ(panel.printed.at(panel.printed.size() - 2), "You transferred the torch! (x1)");
    EXPECT_EQ(last(), "You have nothing left to transfer!");
    EXPECT_EQ(items.get_qty(Item(GOLD)), 0);
}

TEST_F(TradeModes, MovesBothWaysStaySeparateInTheOfferList) {
    items.add(make_banked(Item(SWORD)), 1, 0, false);
    // The torch keeps the vault from running empty, which would end the trade and send the offers
    // before the second half.
    items.add(make_banked(Item(TORCH)), 1, 0, false);
    // Two swords are carried besides the withdrawn one, so the deposit of one leaves the list
    // filled and the trade open.
    items.add(Item(SWORD), 2, 0, false);
    construct_item_list(selection_list, LIST_KIND_BANK);
    open(BUY, 'B', SELECT_BANK);
    key(KEY_ENTER, 13);
    // A deposit list opened by the server before the withdrawal was sent.
    open_sell('B');
    key(KEY_ENTER, 13);
    // One sword out and one sword in neither cancel out nor merge into a single offer of 2.
    EXPECT_EQ(offers(), (Strings{"1a2 x1 taken", "1a2 x1 given"}));
}

// ---- piles, making and materials ----

TEST_F(TradeModes, APilePickIsRequestedAtThePile) {
    GameClient& c = client();
    c.pile_x = 3;
    c.pile_y = 4;
    c.pile_z = 2;
    selection_list.add(Item(SWORD), 1, 0, true);
    open(GETLIST, '@', 9);
    EXPECT_TRUE(key(KEY_EQUALS, '=').empty());
    EXPECT_EQ(gc_interface_mode, GETLIST);
    // The request names the pile's three coordinates and the item, without a number. Unlike a
    // trade, a single pick closes the list.
    EXPECT_EQ(key(KEY_ENTER, 13), (Strings{"h 3 4 2 1a2"}));
    EXPECT_EQ(c.list_kind, 9);
    EXPECT_EQ(gc_interface_mode, NORMAL);
    EXPECT_EQ(selection_list.count, 0);

    selection_list.add(Item(SWORD), 1, 0, true);
    open(GETLIST, '@', 9);
    EXPECT_TRUE(key(KEY_ESC, ESC).empty()) << "no trade to end";
    EXPECT_EQ(last(), "Finished!");
    EXPECT_EQ(gc_interface_mode, NORMAL);
}

TEST_F(TradeModes, MakingTakesTheRecipesTime) {
    make_context_id = 7;
    make_context_item = Item(RECIPE);
    // A recipe's row: b is whether it can be made, c how long the making takes.
    ItemNode* row = selection_list.add(Item(SWORD), 1, 20, false);
    row->b = 1;
    row->c = 4000;
    open(MAKE, 0, SELECT_MAKE);
    EXPECT_EQ(key(KEY_ENTER, 13), (Strings{"cm 1a2 7 5d6"}));
    // The picked row's time becomes the delay, and make_ready is no longer ready once the request
    // has gone.
    EXPECT_EQ(make_delay, 4000);
    EXPECT_FALSE(client().make_ready.ready);
    EXPECT_EQ(repeat_item, Item(SWORD));
    EXPECT_EQ(gc_interface_mode, NORMAL);
    EXPECT_EQ(selection_list.count, 0);

    // A pick from the panel that the recipes do not hold.
    selection_list.add(Item(SWORD), 1, 20, false);
    open(MAKE, 0, SELECT_MAKE);
    client().clicked_item = Item(ARROW);
    // The request still goes out for an item without a row, but there is no time to read, so the
    // delay falls back to 2500 instead of keeping the 4000 set above.
    EXPECT_EQ(key(0, 0), (Strings{"cm 1a4 7 5d6"}));
    EXPECT_EQ(make_delay, 2500);

    // A clicked item counts as a pick, so it is taken back to let ESC be the only thing answered.
    client().clicked_item = Item(static_cast<std::uint32_t>(-1));
    selection_list.add(Item(SWORD), 1, 20, false);
    open(MAKE, 0, SELECT_MAKE);
    EXPECT_TRUE(key(KEY_ESC, ESC).empty());
    EXPECT_EQ(last(), "Cancelled!");
    EXPECT_EQ(gc_interface_mode, NORMAL);
}

TEST_F(TradeModes, AMaterialIsSentWithTheMakeOffer) {
    make_context_id = 9;
    make_context_item = Item(SWORD);
    selection_list.add(Item(ARROW), 1, 0, false);
    open(MAKE_CHOOSE_MAT, 0, SELECT_NORMAL);
    // The message carries the chosen material first, then the offer's number and the item from the
    // make context.
    EXPECT_EQ(key(KEY_ENTER, 13), (Strings{"ci 1a4 9 1a2"}));
    EXPECT_EQ(gc_interface_mode, NORMAL);
    EXPECT_EQ(selection_list.count, 0);

    selection_list.add(Item(ARROW), 1, 0, false);
    open(MAKE_CHOOSE_MAT, 0, SELECT_NORMAL);
    // Cancelling sends no message to the server, and the mode still goes back to normal.
    EXPECT_TRUE(key(KEY_ESC, ESC).empty());
    EXPECT_EQ(last(), "Cancelled!");
    EXPECT_EQ(gc_interface_mode, NORMAL);
}

}  // namespace
