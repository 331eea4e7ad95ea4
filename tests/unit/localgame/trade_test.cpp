// The local game's trading: the conversations that open the lists, the
// settling of an exchange against the server's own state, the chest, the
// workbench and the Buy key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "data/item_data.h"
#include "tools/localserver/ground.h"
#include "tools/localserver/level.h"
#include "tools/localserver/trade.h"
#include "tools/localserver/world.h"

namespace {

using Strings = std::vector<std::string>;
using Counts = std::map<std::string, int>;

// Where the character stands to reach both partners, and the chest and the
// workbench.
constexpr int PARTNERS_X = 19, PARTNERS_Y = 19;
constexpr int BENCH_SIDE_X = 20, BENCH_SIDE_Y = 21;

// Sets up a level, world, ground and trade for each test. Trade works on the same carried counts
// as Ground, so a test can put an item into ground.carried and read there what a trade left
// behind.
class TradeTest : public ::testing::Test {
protected:
    // The merchant's prices come from the item tables.
    static void SetUpTestSuite() { ASSERT_EQ(wl.reload(TESK_TEST_DATA_DIR), 0); }
    // The item tables are global and would outlive this suite, so they are emptied for whatever
    // runs after it in the same program.
    static void TearDownTestSuite() {
        for (auto& r : wl.records) r.reset();
    }
    // Places the character directly, without the checks a walk would go through.
    void stand(int x, int y) {
        world.x = x;
        world.y = y;
    }
    // Sends each line; the answer to the last one.
    TradeAnswer send(const Strings& lines) {
        // Answers to the earlier lines are dropped; a test that needs them has to send the lines
        // one at a time.
        TradeAnswer a;
        for (const std::string& l : lines) a = trade.answer(l);
        return a;
    }
    static bool has_line(const Strings& lines, const std::string& part) {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // The order of these four matters, since each is built from those above it. The level must
    // also outlive the world made from it.
    DemoLevel level = build_demo_level();
    World world{level};
    Ground ground{world};
    Trade trade{world, ground.carried};
};

// Guards the layout that the other tests and the walks in play count on: both partners within one
// cell of the partners' cell, chest and workbench within one cell of the bench side, and the cells
// to stand on free.
TEST_F(TradeTest, PartnersStandBesideTheStartAndTheLevelHoldsTheChestAndTheBench) {
    stand(PARTNERS_X, PARTNERS_Y);
    std::string why;
    for (int id : {MERCHANT_ID, BANKER_ID}) {
        bool found = false;
        for (const Creature& c : world.creatures) {
            if (c.id != id) continue;
            found = true;
            EXPECT_LE(std::abs(c.x - PARTNERS_X), 1);
            EXPECT_LE(std::abs(c.y - PARTNERS_Y), 1);
            EXPECT_LT(c.x, level.start_x) << "the columns north of the start and the pile stay free";
            // The larger of the two axis distances counts, so a diagonal step is as near as a
            // straight one.
            EXPECT_GE(std::max(std::abs(c.x - level.start_x), std::abs(c.y - level.start_y)), 2)
                << "the sparring golem stays the nearest creature to the start";
        }
        EXPECT_TRUE(found) << id;
    }
    int fixed = 0;
    // Fixed furniture is found by item code, and the count of 2 checked below rules out a missing
    // or a doubled piece.
    for (const MapObject& o : level.map.objects)
        if (o.item == static_cast<int>(CHEST_CODE) || o.item == static_cast<int>(WORKBENCH_CODE)) {
            ++fixed;
            EXPECT_LE(std::abs(o.x - BENCH_SIDE_X), 1);
            EXPECT_LE(std::abs(o.y - BENCH_SIDE_Y), 1);
        }
    EXPECT_EQ(fixed, 2);
    EXPECT_TRUE(world.passable(PARTNERS_X, PARTNERS_Y, why));
    // This mirrors the start across the partners' cell: with the start at 20,20 it is 2 * 19 - 20
    // = 18 on both axes, the cell a diagonal walk would enter next.
    EXPECT_FALSE(world.passable(2 * PARTNERS_X - level.start_x, 2 * PARTNERS_Y - level.start_y, why))
        << "a walk from the start through the partners' cell stops there";
    EXPECT_TRUE(world.passable(BENCH_SIDE_X, BENCH_SIDE_Y, why));
    EXPECT_FALSE(world.passable(BENCH_SIDE_X, BENCH_SIDE_Y + 1, why)) << "the chest stops a walk south";
    // passable leaves the reason for its refusal in why, so this belongs to the call just above.
    EXPECT_EQ(why, "a chest");
}

TEST_F(TradeTest, TalkOpensAConversationWhoseKeywordsOpenTheLists) {
    stand(PARTNERS_X, PARTNERS_Y);
    // The "t" line names the cell that is addressed, and 19,18 is where the merchant stands.
    TradeAnswer hello = send({"t 19 18 123 456"});
    ASSERT_TRUE(hello.known);
    ASSERT_EQ(hello.replies.size(), 2u);
    EXPECT_EQ(hello.replies[0], "T 103");
    // The client prints the line behind its own colour byte and takes what
    // stands before the first ':' as the speaker: exactly the partner's name.
    EXPECT_EQ(hello.replies[1].rfind("MsTobin: ", 0), 0u) << "the speaker leads the line";
    // The keyword is wrapped in two control bytes. The literal is split because the 'b' of "buy"
    // would otherwise count as a hex digit of \x16.
    EXPECT_NE(hello.replies[1].find("\x16" "buy\x10"), std::string::npos) << "buy is a keyword";

    // A conversation line is "T", the partner and the word, parted by the byte 0x1f; its literal
    // is split so that the digits of the partner do not run into the escape. Case and blanks
    // around the word are ignored. A keyword closes the talk with "V" before the list opens. Wares
    // are listed as item, count and price, so "1a5 3 8" is three clubs at 8 gold each, and a count
    // of -1 is a stock without limit.
    struct Case {
        const char* said;
        Strings replies;
    } cases[] = {
        {"T\x1f" "103\x1f" "buy", {"V", "u:1a5 3 8u:1a3 1 30u:1a4 -1 1", "U w 103 100 0 0"}},
        {"T\x1f" "103\x1f" "  SELL ", {"V", "B w 103 100 0"}},
        {"T\x1f" "104\x1f" "deposit", {"V", "B B 104 100 0"}},
        {"T\x1f" "104\x1f" "bank", {"V", "B B 104 100 0"}},
        {"T\x1f" "104\x1f" "withdraw", {"V", "b B 104 100 0"}},
    };
    for (const Case& c : cases) {
        const TradeAnswer a = send({c.said});
        EXPECT_EQ(a.replies, c.replies) << c.said;
        // A keyword writes two log lines, and the first holds what was said.
        ASSERT_EQ(a.logs.size(), 2u) << c.said;
        EXPECT_EQ(a.logs[0].rfind("talk to ", 0), 0u) << "what was said is logged: " << a.logs[0];
    }
    // Other words get a line from the partner and keep the talk open.
    const TradeAnswer job = send({"T\x1f" "104\x1f" "job"});
    ASSERT_EQ(job.replies.size(), 1u);
    EXPECT_EQ(job.replies[0].rfind("MsHilda: ", 0), 0u);
    // The partner reads the world's clock, which stands at 10:00 in a new world.
    EXPECT_EQ(send({"T\x1f" "103\x1f" "time"}).replies, (Strings{"MsTobin: It is 10:00."}));
}

TEST_F(TradeTest, ALookAtThePileNamesItsItems) {
    // The pile east of the start, as the look answers it.
    EXPECT_EQ(ground.describe(21, 20), "You see a pile of items (wooden club x1, loaf of bread x1, arrow x5).");
    EXPECT_EQ(ground.describe(22, 20), "");
}

TEST_F(TradeTest, TalkToOthersOrFromAfarIsNotATrade) {
    stand(PARTNERS_X, PARTNERS_Y);
    EXPECT_FALSE(send({"t 19 20 1 2"}).known) << "the sparring golem keeps its own line";
    EXPECT_FALSE(send({"t 30 30 1 2"}).known) << "nobody there";
    // Three rows south of the start is five rows from the merchant at 19,18. The line is still
    // recognised as his, but no conversation opens.
    stand(level.start_x, level.start_y + 3);
    const TradeAnswer far = send({"t 19 18 1 2"});
    EXPECT_TRUE(far.known);
    EXPECT_FALSE(has_line(far.replies, "T 103"));
    // A conversation line for a partner out of reach, or for nobody, ends
    // the talk.
    EXPECT_EQ(send({"T\x1f" "103\x1f" "buy"}).replies.front(), "V");
    stand(PARTNERS_X, PARTNERS_Y);
    EXPECT_EQ(send({"T\x1f" "999\x1f" "buy"}).replies.front(), "V");
    // A partner field that is not a number gets no reply at all, not even the "V" that closes a
    // talk.
    EXPECT_TRUE(send({"T\x1fnot a number"}).replies.empty());
}

// One exchange as the client ends it, and what the server makes of it.
struct Exchange {
    const char* what;
    int x, y;
    Strings lines;        // without the closing line
    // When this is false the two count maps are not used: the test then expects everything exactly
    // as it was before.
    bool settled;
    Counts carried;       // the counts expected afterwards (others unchanged)
    Counts vault;
    const char* log;      // a line the log must hold
};

// A "j" line holds item, count, partner and three marks. The first mark is 1 when the item goes to
// the player and 0 when it leaves him, the second is 1 for the bank, and the third is 1 for the
// merchant. Lines only pile up until the line of zeros settles them.
TEST_F(TradeTest, ExchangesSettleWholeOrNotAtAll) {
    // The character starts with 50 gold, 20 arrows, 3 loaves and a sword, and has 200 gold in the
    // vault. A club at 8 leaves 42. The sword brings 4, and those 54 gold then buy 54 arrows at 1
    // each, giving 74 arrows and no gold, so lines settle in order and a sale can pay for a
    // purchase. Without the sale 51 arrows are one too many. Withdrawing 50 leaves 150 in the
    // vault and 100 in hand.
    const Exchange cases[] = {
        {"buying a club", PARTNERS_X, PARTNERS_Y, {"j 1a5 1 103 1 0 1"}, true,
         {{"1a5", 1}, {"100", 42}}, {}, "trade: bought 1 wooden club for 8 gp"},
        {"selling the sword", PARTNERS_X, PARTNERS_Y, {"j 1a2 1 103 0 0 1"}, true,
         {{"1a2", 0}, {"100", 54}}, {}, "trade: sold 1 long sword for 4 gp"},
        {"spending what a sale brought", PARTNERS_X, PARTNERS_Y,
         {"j 1a2 1 103 0 0 1", "j 1a4 54 103 1 0 1"}, true, {{"1a2", 0}, {"1a4", 74}, {"100", 0}}, {},
         "trade: bought 54 arrow for 54 gp"},
        {"more than the gold carried", PARTNERS_X, PARTNERS_Y, {"j 1a4 51 103 1 0 1"}, false, {}, {},
         "51 arrow are not carried"},
        {"more than the stock", PARTNERS_X, PARTNERS_Y, {"j 1a3 2 103 1 0 1"}, false, {}, {},
         "Tobin has no 2 short bow to sell"},
        {"a ware he does not sell", PARTNERS_X, PARTNERS_Y, {"j 1b2 1 103 1 0 1"}, false, {}, {},
         "Tobin has no 1 storm rod"},
        {"food to the arms merchant", PARTNERS_X, PARTNERS_Y, {"j 410 1 103 0 0 1"}, false, {}, {},
         "Tobin does not buy loaf of bread"},
        {"selling more than carried", PARTNERS_X, PARTNERS_Y, {"j 1a2 2 103 0 0 1"}, false, {}, {},
         "2 long sword are not carried"},
        {"a bank line to the merchant", PARTNERS_X, PARTNERS_Y, {"j 1a5 1 103 1 1 1"}, false, {}, {},
         "a bank line for Tobin"},
        {"depositing bread", PARTNERS_X, PARTNERS_Y, {"j 410 1 104 0 1 0"}, true, {{"410", 2}},
         {{"40000410", 1}}, "bank: deposited 1 loaf of bread"},
        {"withdrawing gold", PARTNERS_X, PARTNERS_Y, {"j 100 50 104 1 1 0"}, true, {{"100", 100}},
         {{"40000100", 150}}, "bank: withdrew 50 gold coin"},
        {"withdrawing more than banked", PARTNERS_X, PARTNERS_Y, {"j 100 201 104 1 1 0"}, false, {}, {},
         "201 gold coin are not in the vault"},
        {"a banked form offered", PARTNERS_X, PARTNERS_Y, {"j 40000100 1 104 1 1 0"}, false, {}, {},
         "a banked item offered"},
        {"a bank line without the mark", PARTNERS_X, PARTNERS_Y, {"j 100 1 104 1 0 0"}, false, {}, {},
         "without the bank mark"},
        {"taking from the chest", BENCH_SIDE_X, BENCH_SIDE_Y, {"j 405 1 105 1 0 0"}, true, {{"405", 1}}, {},
         "chest: took out 1 wool cloak"},
        {"putting into the chest", BENCH_SIDE_X, BENCH_SIDE_Y, {"j 1a4 5 105 0 0 0"}, true, {{"1a4", 15}},
         {}, "chest: put in 5 arrow"},
        {"more than the chest holds", BENCH_SIDE_X, BENCH_SIDE_Y, {"j 405 2 105 1 0 0"}, false, {}, {},
         "2 wool cloak are not in the chest"},
        {"two partners in one exchange", PARTNERS_X, PARTNERS_Y,
         {"j 1a5 1 103 1 0 1", "j 410 1 104 0 1 0"}, false, {}, {}, "lines for several partners"},
        {"a partner out of reach", BENCH_SIDE_X, BENCH_SIDE_Y, {"j 1a5 1 103 1 0 1"}, false, {}, {},
         "Tobin is out of reach"},
        {"no such partner", PARTNERS_X, PARTNERS_Y, {"j 1a5 1 77 1 0 1"}, false, {}, {}, "no partner 77"},
        {"an unreadable line", PARTNERS_X, PARTNERS_Y, {"j 1a5 1 103 1 0 1", "j 1a5 x 103 1 0 1"}, false, {},
         {}, "an unreadable line"},
        {"a count of none", PARTNERS_X, PARTNERS_Y, {"j 1a5 0 103 1 0 1"}, false, {}, {},
         "an unreadable line"},
        {"a count beyond reason", PARTNERS_X, PARTNERS_Y, {"j 1a4 99999999999 103 1 0 1"}, false, {}, {},
         "an unreadable line"},
    };
    for (const Exchange& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a world of its own, so stock, gold and vault start from the same counts.
        DemoLevel l = build_demo_level();
        World w(l);
        w.x = c.x;
        w.y = c.y;
        Ground g(w);
        Trade t(w, g.carried);
        // These are copies; the originals change when the exchange settles.
        const Counts carried_before = t.carried, vault_before = t.vault;
        TradeAnswer last;
        for (const std::string& line : c.lines) {
            last = t.answer(line);
            EXPECT_TRUE(last.known);
            EXPECT_TRUE(last.replies.empty()) << "lines are only collected";
        }
        const TradeAnswer end = t.answer("j 0 0 0 0 0 0");
        ASSERT_TRUE(end.known);
        EXPECT_TRUE(end.send_pack) << "the client's view is replaced by the server's";
        // The bank's view is due only when the lines are for the banker, 104, and then for a
        // refused exchange as well. The first line of a case decides what is expected here.
        EXPECT_EQ(end.send_bank, c.lines.front().find(" 104 ") != std::string::npos);
        std::string logged;
        for (const std::string& s : end.logs) logged += s + "\n";
        EXPECT_NE(logged.find(c.log), std::string::npos) << logged;
        Counts carried = carried_before, vault = vault_before;
        if (c.settled) {
            // An expected count of 0 means the entry is gone, not kept at zero, because the maps
            // are compared whole below. The casts to void give both branches the same type.
            for (const auto& [item, n] : c.carried) n ? (void)(carried[item] = n) : (void)carried.erase(item);
            for (const auto& [item, n] : c.vault) vault[item] = n;
            EXPECT_TRUE(end.replies.empty());
        } else {
            // The refusal must be the first thing logged, so no line of the exchange was booked
            // ahead of it.
            EXPECT_EQ(logged.rfind("trade: refused (", 0), 0u);
            ASSERT_EQ(end.replies.size(), 1u) << "a line tells the player";
        }
        // Comparing the whole maps also catches a change to an item the case does not mention.
        EXPECT_EQ(t.carried, carried);
        EXPECT_EQ(t.vault, vault);
        // The next exchange starts afresh.
        EXPECT_EQ(t.answer("j 0 0 0 0 0 0").logs, (Strings{"trade: ended with nothing exchanged"}));
    }
}

TEST_F(TradeTest, ListsFollowWhatChangedHands) {
    stand(PARTNERS_X, PARTNERS_Y);
    // Buying the bow costs 30 and selling the sword brings 4, so 50 gold become 24, the count
    // checked further down.
    send({"j 1a3 1 103 1 0 1", "j 1a2 1 103 0 0 1", "j 0 0 0 0 0 0"});
    // The bow is sold out; the sword he bought is for sale at its price.
    EXPECT_EQ(send({"b 1 2"}).replies, (Strings{"u:1a5 3 8u:1a4 -1 1u:1a2 1 40", "U w 103 100 0 0"}));
    // All three loaves go into the vault, which removes them from the pack and adds a fourth entry
    // at the end of the bank list.
    send({"j 410 3 104 0 1 0", "j 0 0 0 0 0 0"});
    const std::vector<PackEntry> pack = trade.pack(), bank = trade.bank();
    ASSERT_GE(pack.size(), 2u);
    EXPECT_EQ(pack[0].item, "100") << "the pack keeps its order";
    EXPECT_EQ(pack[0].count, 24);
    for (const PackEntry& e : pack) EXPECT_NE(e.item, "410") << "no entry of none";
    ASSERT_EQ(bank.size(), 4u);
    EXPECT_EQ(bank[3].item, "40000410");
    EXPECT_EQ(bank[3].count, 3);
}

// Activating the chest at 20,22 opens it. Next to it the Buy key lists its contents as item, count
// and price, and "/sp" sets the price of something that lies in it.
TEST_F(TradeTest, TheChestOpensAndTakesPrices) {
    stand(BENCH_SIDE_X, BENCH_SIDE_Y);
    EXPECT_EQ(send({"s 20 22 2"}).replies, (Strings{"B P 105 100 1"}));
    EXPECT_EQ(send({"b 1 2"}).replies, (Strings{"u:405 1 0u:1a1 1 0", "U P 105 100 1 0"}));
    const TradeAnswer priced = send({"T /sp 405 12"});
    EXPECT_TRUE(priced.known);
    EXPECT_EQ(send({"b 1 2"}).replies.front(), "u:405 1 12u:1a1 1 0");
    EXPECT_EQ(send({"T /sp 1a2 5"}).replies.size(), 1u) << "not in the chest";
    // Taking out both items leaves the chest empty, and the Buy key then gets a plain message
    // where the list was.
    send({"j 405 1 105 1 0 0", "j 1a1 1 105 1 0 0", "j 0 0 0 0 0 0"});
    EXPECT_EQ(send({"b 1 2"}).replies, (Strings{"Ms" "The chest is empty."}));
    EXPECT_FALSE(send({"s 20 22 0"}).known) << "a look stays a look";
    EXPECT_FALSE(send({"s 30 30 2"}).known) << "activating elsewhere is not the chest's";
    // Five rows north of the start is row 15, seven away from the chest.
    stand(level.start_x, level.start_y - 5);
    EXPECT_EQ(send({"s 20 22 2"}).replies, (Strings{"Ms" "That is too far away."}));
}

TEST_F(TradeTest, TheBuyKeyAsksWhoeverStandsBeside) {
    // The merchant at 19,18 is one step away on each axis, and the banker is out of reach. The
    // goods line comes first, so the list message is the last reply.
    stand(20, 17);  // beside the merchant only
    EXPECT_EQ(send({"b 1 2"}).replies.back(), "U w 103 100 0 0");
    stand(17, 17);  // beside the banker only
    EXPECT_EQ(send({"b 1 2"}).replies, (Strings{"b B 104 100 0"}));
    stand(30, 30);
    const TradeAnswer nobody = send({"b 1 2"});
    EXPECT_TRUE(nobody.known);
    EXPECT_EQ(nobody.replies, (Strings{"Ms" "There is nobody here to buy from."}));
    // The "|" line is recognised, so it is not treated as unknown, but it asks for no reply.
    EXPECT_TRUE(send({"| 103"}).known);
    EXPECT_TRUE(send({"| 103"}).replies.empty());
}

TEST_F(TradeTest, TheWorkbenchMakesAStaffFromAClubAndATorch) {
    stand(BENCH_SIDE_X, BENCH_SIDE_Y);
    // The offer names the result, and after '@' the parts with their counts, joined by ':'. The
    // fourth number after the result turns from 0 to 1 once the parts are carried, as the second
    // offer below shows.
    const TradeAnswer offer = send({"s 21 21 2"});
    EXPECT_EQ(offer.replies, (Strings{"c 0 0 0 0 0", "c 1aa 1 0 0 2500@1a5x1:1a1x1", "Cm 106 1aa"}))
        << "no club carried: the recipe shows greyed";
    const TradeAnswer without = send({"cm 1aa 106 1aa"});
    EXPECT_EQ(without.logs, (Strings{"make: refused (no wooden club carried)"}));
    // A refused making takes nothing: the missing club must not cost a torch.
    EXPECT_EQ(ground.carried["1a1"], 2);

    ground.carried["1a5"] = 1;
    EXPECT_EQ(send({"s 21 21 2"}).replies[1], "c 1aa 1 0 1 2500@1a5x1:1a1x1");
    const TradeAnswer made = send({"cm 1aa 106 1aa"});
    // The parts are taken before the staff is given, and the client hears of it in that order.
    EXPECT_EQ(made.replies[0], "J 1a5 1 0");
    EXPECT_EQ(made.replies[1], "J 1a1 1 0");
    EXPECT_EQ(made.replies[2], "I 1aa 1 0");
    EXPECT_EQ(made.logs, (Strings{"make: oak staff from a wooden club and a torch"}));
    // The only club is used up, so its entry goes away, while one of the two torches remains.
    EXPECT_EQ(ground.carried.count("1a5"), 0u);
    EXPECT_EQ(ground.carried["1a1"], 1);
    EXPECT_EQ(ground.carried["1aa"], 1);

    // With a new club and the torch left over the recipe could be made again, so the lines below
    // are not refused for want of parts. They name another item, the chest's number, one field too
    // few and a different command; a club still carried shows that nothing was made.
    ground.carried["1a5"] = 1;
    for (const char* wrong : {"cm 1a2 106 1aa", "cm 1aa 105 1aa", "cm 1aa 106", "ci 1a5 106 1aa"}) {
        const TradeAnswer a = send({wrong});
        EXPECT_TRUE(a.known) << wrong;
        EXPECT_EQ(ground.carried["1a5"], 1) << wrong;
    }
    // The line is the correct one this time, so only the distance can be the reason for the
    // refusal.
    stand(30, 30);
    send({"cm 1aa 106 1aa"});
    EXPECT_EQ(ground.carried["1a5"], 1) << "away from the bench";
}

}  // namespace
