/*
 * Answers the client's messages about trade: talk with the merchant and the banker, the chest, and
 * the workbench. answer() picks a handler by the message's first characters, and the handler
 * returns the replies to send, the lines to log and whether the pack or the vault has to be sent
 * again. Opening a list moves no goods. The client's offer arrives afterwards line by line, is
 * gathered in offer_, and is carried out by settle() when a closing line of zeros comes. The
 * handlers share the carried items, the vault, the merchant's wares and the chest. settle()
 * changes these on copies and puts them in place together, while make() changes the carried items
 * directly.
 */
#include "tools/localserver/trade.h"

#include <cstdlib>

#include "core/text.h"
#include "data/item.h"
#include "data/item_data.h"
#include "net/server_messages.h"
#include "tools/localserver/chat.h"
#include "tools/localserver/level.h"

namespace {

// Longest item word item_word() accepts: 80 characters pass, 81 are refused.
constexpr std::size_t ITEM_TEXT_LIMIT = 80;
// Bounds the quantity of one offer line and, in both directions, a price set on a chest item.
constexpr int COUNT_LIMIT = 1000000;
// The most of one item, gold included, the server lets anyone hold.
constexpr long long HOLDING_LIMIT = 1000000000;
// Lies below 32, so converse() drops any further one from the spoken text instead of treating it
// as a field.
constexpr char TALK_SEPARATOR = 31;
// The workbench's one recipe: an oak staff from a wooden club and a torch.
constexpr const char* STAFF = "1aa";
// Also the first of the merchant's wares, so one can be bought for the recipe.
constexpr const char* CLUB = "1a5";
// The chest starts with one of these, which completes the recipe's materials.
constexpr const char* TORCH = "1a1";
// Told to the client with the recipe; make() itself does not measure it.
constexpr int MAKE_TIME_MS = 2500;

// A whole decimal number and nothing else.
bool whole_int(const std::string& text, int& value) {
    // Comparing the characters used with the text's length refuses a number with a tail, such as
    // "12x".
    std::size_t used = 0;
    return !text.empty() && text[0] != ' ' && parse_int32(text, value, &used) && used == text.size();
}

// One word of the '.'-form as the client writes it.
bool item_word(const std::string& text) {
    // Callers check words from the client here before storing them or writing them into replies,
    // where spaces separate the fields.
    if (text.empty() || text.size() > ITEM_TEXT_LIMIT) return false;
    // Leaves the printable characters without the space. The colon is barred because lists sent to
    // the client mark each entry with "u:", and an item put into the chest comes back in such a
    // list.
    for (char ch : text)
        if (static_cast<unsigned char>(ch) < 33 || static_cast<unsigned char>(ch) > 126 || ch == ':')
            return false;
    return true;
}

Item item_of(const std::string& text) {
    Item i;
    i.from_text(text);
    return i;
}

// The vault files its items under this text, while offer lines name the plain item. settle()
// converts on deposit and on withdrawal alike, so both reach the same vault entry.
std::string banked_form(const std::string& item) { return make_banked(item_of(item)).str(); }

// A line said by a partner: the speaker first, so that the client lists the
// words between byte 22 and the next colour byte as talk keywords.
// The client prints a message behind its own colour byte and takes the
// words before the first ':' as the speaker: the name leads the line.
std::string said_by(const std::string& name, const std::string& text) { return game_message(name + ": " + text); }
// Puts the word between bytes 22 and 16. The words offered this way must be ones converse()
// compares with, or choosing one gets the partner's fallback reply.
std::string link(const char* word) { return std::string(1, '\x16') + word + std::string(1, '\x10'); }

// The chest is no creature, so it is named by its id after the search. An id that fits nothing
// gives "nobody", which still makes a readable log line.
std::string name_of(const World& w, int id) {
    for (const Creature& c : w.creatures)
        if (c.id == id) return c.name;
    return id == CHEST_ID ? "the chest" : "nobody";
}

// The entries of `held` with a count above 0: first in the order of
// `order`, then the rest in the map's order.
std::vector<PackEntry> ordered(const std::map<std::string, int>& held, const std::vector<PackEntry>& order) {
    std::vector<PackEntry> out;
    // A copy from which each entry is struck once handled, so an item named twice in `order` comes
    // out once. With a:2, b:1, c:3 held and the order c, a, the result is c:3, a:2, b:1.
    std::map<std::string, int> rest = held;
    for (const PackEntry& e : order) {
        auto it = rest.find(e.item);
        if (it == rest.end()) continue;
        if (it->second > 0) out.push_back({it->first, it->second});
        rest.erase(it);
    }
    for (const auto& [item, count] : rest)
        if (count > 0) out.push_back({item, count});
    return out;
}

// Null when the item is not listed. The pointer leads into the vector and may dangle after a
// push_back, so look the ware up again after adding one.
Ware* find_ware(std::vector<Ware>& list, const std::string& item) {
    for (Ware& w : list)
        if (w.item == item) return &w;
    return nullptr;
}

}  // namespace

std::string trade_item_name(const std::string& item) {
    const Item i = item_of(item);
    // Without a record there is no name to ask for; the item's own text then stands in, so
    // messages and logs still say which item was meant.
    if (!wl.get_record(i)) return "item " + item;
    std::string name = rm_us2(wl.get_name(i));
    // A name may carry its article after a colon ("apple:an").
    const std::size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(0, colon);
}

// Finds the chest and the workbench by their object codes. If the map holds several of one kind,
// the last in its list counts.
Trade::Trade(const World& world, std::map<std::string, int>& held) : carried(held), world_(world) {
    for (const MapObject& o : world.level.map.objects) {
        if (o.item == static_cast<int>(CHEST_CODE)) {
            chest_x_ = o.x;
            chest_y_ = o.y;
        } else if (o.item == static_cast<int>(WORKBENCH_CODE)) {
            bench_x_ = o.x;
            bench_y_ = o.y;
        }
    }
    // Adding rather than assigning merges entries of the demo bank that name the same item.
    for (const PackEntry& e : demo_bank()) vault[e.item] += e.count;
    // Each ware is item, stock, price: three clubs at 8 gp, one "1a3" at 30 gp, and "1a4" at 1 gp.
    // A stock of -1 means unlimited, so tests on the stock must let negative numbers through.
    wares = {{CLUB, 3, 8}, {"1a3", 1, 30}, {"1a4", -1, 1}};
    chest = {{"405", 1, 0}, {TORCH, 1, 0}};
}

std::vector<PackEntry> Trade::pack() const { return ordered(carried, demo_pack()); }

std::vector<PackEntry> Trade::bank() const { return ordered(vault, demo_bank()); }

bool Trade::beside(int x, int y) const {
    // True for the character's own square and the eight around it: from 10,10 the square 11,9 is
    // beside and 12,10 is not. A negative x counts as no position. Widening before the subtraction
    // keeps the difference from overflowing for any int.
    return x >= 0 && std::llabs(static_cast<long long>(x) - world_.x) <= 1 &&
           std::llabs(static_cast<long long>(y) - world_.y) <= 1;
}

// Looks up where the partner stands now, so a creature that has walked off since its list was
// opened is out of reach when settle() asks again. An unknown id is beside nobody.
bool Trade::beside_partner(int id) const {
    for (const Creature& c : world_.creatures)
        if (c.id == id) return beside(c.x, c.y);
    if (id == CHEST_ID) return beside(chest_x_, chest_y_);
    if (id == WORKBENCH_ID) return beside(bench_x_, bench_y_);
    return false;
}

// An answer with `known` false means the message was not claimed here. talk() and activate()
// return that too, when the square named holds none of their partners.
TradeAnswer Trade::answer(const std::string& m) {
    if (m.rfind("t ", 0) == 0) return talk(m);
    if (m.size() > 1 && m[0] == 'T' && m[1] == TALK_SEPARATOR) return converse(m);
    if (m.rfind("T /sp ", 0) == 0) return set_price(m);
    if (m.rfind("b ", 0) == 0) return buy_key(m);
    if (m.rfind("s ", 0) == 0) return activate(m);
    if (m.rfind("j ", 0) == 0) return offer_line(m);
    if (m.rfind("cm ", 0) == 0 || m.rfind("ci ", 0) == 0) return make(m);
    TradeAnswer a;
    // Sent every ten seconds while a trade list is open: nothing to answer.
    a.known = m.rfind("| ", 0) == 0;
    return a;
}

TradeAnswer Trade::talk(const std::string& m) {
    TradeAnswer a;
    std::vector<std::string> f;
    split(m, " ", f);
    int x = 0, y = 0;
    if (f.size() < 3 || !whole_int(f[1], x) || !whole_int(f[2], y)) return a;
    for (const Creature& c : world_.creatures) {
        // Passes over other creatures on the same square, so one standing there does not hide the
        // merchant or the banker.
        if (c.x != x || c.y != y || (c.id != MERCHANT_ID && c.id != BANKER_ID)) continue;
        a.known = true;
        if (!beside(x, y)) {
            a.replies.push_back(game_message(c.name + " is too far away to hear you."));
            a.logs.push_back("talk: " + c.name + " is out of reach");
            return a;
        }
        // The conversation is opened first and the greeting follows as a message of its own.
        a.replies.push_back(string_printf("%c %d", server_msg::TALK_START, c.id));
        if (c.id == MERCHANT_ID)
            a.replies.push_back(said_by(c.name, "Well met! I " + link("buy") + " and " + link("sell") +
                                                    " arms of every kind."));
        else
            a.replies.push_back(said_by(c.name, "Welcome to the vault. Would you " + link("deposit") +
                                                    " or " + link("withdraw") + "?"));
        a.logs.push_back("talk: " + c.name + " opens a conversation");
        return a;
    }
    return a;
}

TradeAnswer Trade::converse(const std::string& m) {
    TradeAnswer a;
    a.known = true;
    // "T<31>id<31>line".
    const std::size_t second = m.find(TALK_SEPARATOR, 2);
    int id = -1;
    // The id lies between the two separators: in "T<31>7<31>buy" the second is at index 3, so one
    // character is taken from index 2.
    if (second == std::string::npos || !whole_int(m.substr(2, second - 2), id)) {
        a.logs.push_back("talk: unreadable conversation line");
        return a;
    }
    std::string said;
    // Keeps printable characters up to CHAT_LIMIT. Control bytes are left out without ending the
    // line, so colour bytes around a keyword do not spoil the comparison below.
    for (std::size_t i = second + 1; i < m.size() && said.size() < CHAT_LIMIT; ++i)
        if (m[i] >= 32 && m[i] < 127) said += m[i];
    // Lower case, so that "BUY" typed by hand works like the keyword.
    const std::string word = to_lower(trim2(said, false));
    const std::string name = name_of(world_, id);
    // The chest has an id as well but does not talk. The conversation is closed on the client's
    // side too, since the partner may have stepped away while it was open.
    if ((id != MERCHANT_ID && id != BANKER_ID) || !beside_partner(id)) {
        a.replies.push_back(std::string(1, server_msg::TALK_END));
        a.replies.push_back(game_message("Nobody is there to hear you."));
        a.logs.push_back(string_printf("talk to %d: nobody beside the character", id));
        return a;
    }
    a.logs.push_back("talk to " + name + ": " + word);
    // A keyword that opens a list: the talk's line comes first in the log.
    auto opening = [&](TradeAnswer list) {
        // At this point `a` holds one log line and no replies, so nothing is lost when the list's
        // answer takes its place.
        list.logs.insert(list.logs.begin(), a.logs.front());
        return list;
    };
    // world_time counts minutes: 75 gives "It is 01:15."
    const std::string clock = string_printf("It is %02d:%02d.", world_.world_time / 60, world_.world_time % 60);
    if (id == MERCHANT_ID) {
        // The two list words return at once with their own answer; the other words fall through to
        // a spoken reply.
        if (word == "buy") return opening(open_buy());
        if (word == "sell") return opening(open_sell());
        if (word == "job")
            a.replies.push_back(said_by(name, "I trade in arms. Say " + link("buy") + " to see my wares or " +
                                                  link("sell") + " to show me yours."));
        else if (word == "time")
            a.replies.push_back(said_by(name, clock));
        else
            a.replies.push_back(said_by(name, "I know nothing of that. I " + link("buy") + " and " +
                                                  link("sell") + " arms."));
        return a;
    }
    if (word == "deposit" || word == "bank") return opening(open_deposit());
    if (word == "withdraw") return opening(open_withdraw());
    if (word == "job")
        a.replies.push_back(said_by(name, "I keep the vault. You may " + link("deposit") + " or " +
                                              link("withdraw") + " whatever you like."));
    else if (word == "time")
        a.replies.push_back(said_by(name, clock));
    else
        a.replies.push_back(said_by(name, "I only keep the vault: " + link("deposit") + " or " +
                                              link("withdraw") + "?"));
    return a;
}

// TALK_END has to stay the first reply here and in open_withdraw(), because buy_key() strips the
// first one.
TradeAnswer Trade::open_buy() {
    TradeAnswer a;
    a.known = true;
    a.replies.push_back(std::string(1, server_msg::TALK_END));
    // Entries follow each other without a separator, each beginning with "u:". The starting wares
    // give "u:1a5 3 8u:1a3 1 30u:1a4 -1 1".
    std::string list;
    int shown = 0;
    for (const Ware& w : wares) {
        // Only an exact 0 is sold out; -1 is unlimited and must stay listed.
        if (w.stock == 0) continue;
        list += string_printf("u:%s %d %d", w.item.c_str(), w.stock, w.price);
        ++shown;
    }
    const std::string name = name_of(world_, MERCHANT_ID);
    if (shown == 0) {
        a.replies.push_back(said_by(name, "I have nothing left to sell."));
        a.logs.push_back("trade: " + name + " has no stock left");
        return a;
    }
    // The wares go out ahead of the message that opens the dialog.
    a.replies.push_back(list);
    a.replies.push_back(string_printf("%c %c %d %s %d %d", server_msg::TAKE_DIALOG, MERCHANT_LETTER,
                                      MERCHANT_ID, GOLD, 0, 0));
    a.logs.push_back(string_printf("trade: %s shows his wares (%d)", name.c_str(), shown));
    return a;
}

// Sends no list of what the merchant accepts. That is decided per item in settle(), from the item
// data.
TradeAnswer Trade::open_sell() {
    TradeAnswer a;
    a.known = true;
    a.replies.push_back(std::string(1, server_msg::TALK_END));
    a.replies.push_back(string_printf("%c %c %d %s %d", server_msg::SELL_DIALOG, MERCHANT_LETTER,
                                      MERCHANT_ID, GOLD, 0));
    a.logs.push_back("trade: " + name_of(world_, MERCHANT_ID) + " asks what to buy");
    return a;
}

TradeAnswer Trade::open_deposit() {
    TradeAnswer a;
    a.known = true;
    a.replies.push_back(std::string(1, server_msg::TALK_END));
    a.replies.push_back(string_printf("%c B %d %s %d", server_msg::SELL_DIALOG, BANKER_ID, GOLD, 0));
    a.logs.push_back("bank: the deposit list opens");
    return a;
}

TradeAnswer Trade::open_withdraw() {
    TradeAnswer a;
    a.known = true;
    a.replies.push_back(std::string(1, server_msg::TALK_END));
    a.replies.push_back(string_printf("%c B %d %s %d", server_msg::BUY_DIALOG, BANKER_ID, GOLD, 0));
    a.logs.push_back("bank: the withdrawal list opens");
    return a;
}

// Reached by the buy key and not from a conversation, so no TALK_END leads the replies.
TradeAnswer Trade::open_chest_take() {
    TradeAnswer a;
    a.known = true;
    std::string list;
    int shown = 0;
    for (const Ware& w : chest) {
        // A ware taken out completely keeps its entry with stock 0 and is passed over here.
        if (w.stock <= 0) continue;
        list += string_printf("u:%s %d %d", w.item.c_str(), w.stock, w.price);
        ++shown;
    }
    if (shown == 0) {
        a.replies.push_back(game_message("The chest is empty."));
        a.logs.push_back("chest: empty");
        return a;
    }
    a.replies.push_back(list);
    a.replies.push_back(string_printf("%c P %d %s %d %d", server_msg::TAKE_DIALOG, CHEST_ID, GOLD, 1, 0));
    a.logs.push_back(string_printf("chest: opened to take from (%d)", shown));
    return a;
}

// The counterpart of open_chest_take(): activating the chest puts things in, the buy key beside it
// takes them out.
TradeAnswer Trade::open_chest_put() {
    TradeAnswer a;
    a.known = true;
    a.replies.push_back(string_printf("%c P %d %s %d", server_msg::SELL_DIALOG, CHEST_ID, GOLD, 1));
    a.logs.push_back("chest: opened to put into");
    return a;
}

TradeAnswer Trade::open_workbench() {
    TradeAnswer a;
    a.known = true;
    // count() is asked before the index operator, which would otherwise add an empty entry to the
    // carried items just by looking.
    const bool can = carried.count(CLUB) && carried[CLUB] > 0 && carried.count(TORCH) && carried[TORCH] > 0;
    // Quantity made, minimum skill, whether it can be made, the time it
    // takes; the ingredients after '@'.
    a.replies.push_back("c 0 0 0 0 0");
    // With both materials carried this reads "c 1aa 1 0 1 2500@1a5x1:1a1x1"; without them the
    // third number is 0. That number informs the client, and make() checks the materials again.
    a.replies.push_back(string_printf("c %s 1 0 %d %d@%sx1:%sx1", STAFF, can ? 1 : 0, MAKE_TIME_MS, CLUB, TORCH));
    a.replies.push_back(string_printf("%cm %d %s", server_msg::CRAFT, WORKBENCH_ID, STAFF));
    a.logs.push_back(string_printf("make: the workbench offers its recipe%s", can ? "" : " (no materials)"));
    return a;
}

TradeAnswer Trade::buy_key(const std::string& m) {
    TradeAnswer a;
    std::vector<std::string> f;
    split(m, " ", f);
    a.known = true;
    // The first partner in reach wins: the merchant, then the banker, then the chest.
    if (beside_partner(MERCHANT_ID)) {
        a = open_buy();
        a.replies.erase(a.replies.begin());  // no conversation to end
        return a;
    }
    // As with the merchant, the leading TALK_END is dropped because no conversation is open.
    if (beside_partner(BANKER_ID)) {
        a = open_withdraw();
        a.replies.erase(a.replies.begin());
        return a;
    }
    if (beside(chest_x_, chest_y_)) return open_chest_take();
    a.replies.push_back(game_message("There is nobody here to buy from."));
    a.logs.push_back("buy key: nobody to trade with");
    return a;
}

TradeAnswer Trade::activate(const std::string& m) {
    TradeAnswer a;
    std::vector<std::string> f;
    split(m, " ", f);
    int x = 0, y = 0, kind = 0;
    // Takes the form "s x y 2" and leaves any other kind unclaimed.
    if (f.size() != 4 || !whole_int(f[1], x) || !whole_int(f[2], y) || !whole_int(f[3], kind) || kind != 2)
        return a;
    const bool at_chest = x == chest_x_ && y == chest_y_;
    const bool at_bench = x == bench_x_ && y == bench_y_;
    // Something else stands on that square, so the message is left unclaimed without a reply.
    if (!at_chest && !at_bench) return a;
    if (!beside(x, y)) {
        a.known = true;
        a.replies.push_back(game_message("That is too far away."));
        a.logs.push_back(string_printf("activate %d,%d: out of reach", x, y));
        return a;
    }
    return at_chest ? open_chest_put() : open_workbench();
}

TradeAnswer Trade::set_price(const std::string& m) {
    TradeAnswer a;
    a.known = true;
    std::vector<std::string> f;
    split(m, " ", f);
    int price = 0;
    // "T /sp 405 12" splits into four words, with the item third and the price fourth.
    if (f.size() != 4 || !item_word(f[2]) || !whole_int(f[3], price) || price < -COUNT_LIMIT ||
        price > COUNT_LIMIT) {
        a.logs.push_back("chest: unreadable price line");
        return a;
    }
    // An item whose stock has run out is still found, as its entry remains. The price shows in the
    // chest's list; settle() charges nothing for taking things out.
    Ware* w = find_ware(chest, f[2]);
    if (!w || !beside(chest_x_, chest_y_)) {
        a.replies.push_back(game_message("There is no such item here to price."));
        a.logs.push_back("chest: no " + f[2] + " to price");
        return a;
    }
    w->price = price;
    const std::string name = trade_item_name(w->item);
    a.replies.push_back(game_message(string_printf("The %s in the chest is now priced at %d gp.", name.c_str(), price)));
    a.logs.push_back(string_printf("chest: price of %s set to %d gp", name.c_str(), price));
    return a;
}

TradeAnswer Trade::offer_line(const std::string& m) {
    TradeAnswer a;
    a.known = true;
    std::vector<std::string> f;
    split(m, " ", f);
    // The five numbers after the item: quantity, partner id, two marks that must be 0 or 1, and a
    // last one that need only be a number.
    int v[5] = {0, 0, 0, 0, 0};
    bool readable = f.size() == 7 && item_word(f[1]);
    for (int i = 0; readable && i < 5; ++i) readable = whole_int(f[2 + i], v[i]);
    // "j 0 0 0 0 0 0" ends the offer. It must be recognised before the range test below, which
    // would refuse its quantity of 0.
    if (readable && f[1] == "0" && v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0 && v[4] == 0)
        return settle();
    if (!readable || v[0] < 1 || v[0] > COUNT_LIMIT || (v[2] != 0 && v[2] != 1) || (v[3] != 0 && v[3] != 1) ||
        static_cast<int>(offer_.size()) >= OFFER_LIMIT) {
        // A bad line spoils the whole offer instead of being skipped; otherwise settle() would
        // carry out an exchange other than the one the client put together. The client hears of it
        // when the offer is closed.
        offer_spoilt_ = true;
        a.logs.push_back("trade: unreadable offer line [" + m + "]");
        return a;
    }
    offer_.push_back({f[1], v[0], v[1], v[2] == 1, v[3] == 1});
    return a;
}

TradeAnswer Trade::settle() {
    TradeAnswer a;
    a.known = true;
    std::vector<OfferLine> lines;
    // Emptied, together with the mark below, before any return, so that whatever happens to this
    // offer the next one starts fresh.
    lines.swap(offer_);
    const bool spoilt = offer_spoilt_;
    offer_spoilt_ = false;
    // A dialog closed without an offer: no state changed, so neither the pack nor the vault is
    // asked for.
    if (lines.empty() && !spoilt) {
        a.logs.push_back("trade: ended with nothing exchanged");
        return a;
    }
    // The first line names the partner for all. It is -1 when the only lines sent were unreadable,
    // which the refusal below words without a name.
    const int partner = lines.empty() ? -1 : lines.front().partner;
    const std::string name = name_of(world_, partner);
    // Worked out on copies: the exchange takes place whole or not at all.
    std::map<std::string, int> held = carried, kept = vault;
    std::vector<Ware> stock = wares, box = chest;
    std::vector<std::string> done;
    std::string why;
    auto count_of = [](std::map<std::string, int>& m, const std::string& item) -> int& { return m[item]; };
    auto gain = [&](std::map<std::string, int>& m, const std::string& item, long long n) {
        // Added in long long and compared before narrowing: 999999990 and 20 make 1000000010,
        // which is refused and not stored.
        const long long now = count_of(m, item) + n;
        if (now > HOLDING_LIMIT) return false;
        count_of(m, item) = static_cast<int>(now);
        return true;
    };
    auto lose = [&](std::map<std::string, int>& m, const std::string& item, int n) {
        // Takes all of n or nothing, and erases an entry that reaches 0 so that no empty ones
        // gather in the map.
        auto it = m.find(item);
        if (it == m.end() || it->second < n) return false;
        if ((it->second -= n) == 0) m.erase(it);
        return true;
    };
    if (spoilt) why = "an unreadable line";
    else if (partner != MERCHANT_ID && partner != BANKER_ID && partner != CHEST_ID)
        why = string_printf("no partner %d", partner);
    else if (!beside_partner(partner))
        why = name + " is out of reach";
    // Lines are worked in order on the same copies, so gold from an earlier sale can pay for a
    // later purchase but not the reverse. The first reason found stops the loop.
    for (const OfferLine& l : lines) {
        if (!why.empty()) break;
        const std::string item_name = trade_item_name(l.item);
        const char* what = item_name.c_str();
        if (l.partner != partner) {
            why = "lines for several partners";
        } else if (is_banked(item_of(l.item))) {
            // Lines name the plain item even for a withdrawal; the mark is added here by
            // banked_form().
            why = "a banked item offered";
        } else if (partner == BANKER_ID) {
            if (!l.bank) {
                why = "a bank line without the bank mark";
            } else if (l.taken) {
                // If the gain fails, the loss has already been made, but only on a copy that is
                // then dropped.
                if (!lose(kept, banked_form(l.item), l.quantity))
                    why = string_printf("%d %s are not in the vault", l.quantity, what);
                else if (!gain(held, l.item, l.quantity))
                    why = "too much to carry";
                else
                    done.push_back(string_printf("bank: withdrew %d %s", l.quantity, what));
            } else if (!lose(held, l.item, l.quantity)) {
                why = string_printf("%d %s are not carried", l.quantity, what);
            } else if (!gain(kept, banked_form(l.item), l.quantity)) {
                why = "too much in the vault";
            } else {
                done.push_back(string_printf("bank: deposited %d %s", l.quantity, what));
            }
        } else if (l.bank) {
            why = "a bank line for " + name;
        } else if (partner == CHEST_ID) {
            Ware* w = find_ware(box, l.item);
            if (l.taken) {
                // Besides a missing entry this catches a second line for the same item: with one
                // torch in the chest, two lines taking one each fail at the second.
                if (!w || w->stock < l.quantity)
                    why = string_printf("%d %s are not in the chest", l.quantity, what);
                else if (!gain(held, l.item, l.quantity))
                    why = "too much to carry";
                else {
                    w->stock -= l.quantity;
                    done.push_back(string_printf("chest: took out %d %s", l.quantity, what));
                }
            } else if (!lose(held, l.item, l.quantity)) {
                why = string_printf("%d %s are not carried", l.quantity, what);
            } else {
                // A known item keeps the price it was given, even after its stock had been 0; a
                // new one starts at price 0.
                if (w) w->stock += l.quantity;
                else box.push_back({l.item, l.quantity, 0});
                done.push_back(string_printf("chest: put in %d %s", l.quantity, what));
            }
        } else if (l.taken) {
            Ware* w = find_ware(stock, l.item);
            // Price times quantity, so three clubs at 8 gp cost 24. A missing ware gives 0 here
            // and is refused by the next test before any gold is taken.
            const long long cost = w ? static_cast<long long>(w->price) * l.quantity : 0;
            if (!w || (w->stock >= 0 && w->stock < l.quantity)) {
                why = string_printf("%s has no %d %s to sell", name.c_str(), l.quantity, what);
            } else if (cost < 0 || cost > HOLDING_LIMIT || !lose(held, GOLD, static_cast<int>(cost))) {
                why = string_printf("%lld gp for %d %s are not carried", cost, l.quantity, what);
            } else if (!gain(held, l.item, l.quantity)) {
                why = "too much to carry";
            } else {
                // Unlimited stock must not be counted down: -1 would turn into another negative
                // number.
                if (w->stock >= 0) w->stock -= l.quantity;
                done.push_back(string_printf("trade: bought %d %s for %lld gp", l.quantity, what, cost));
            }
        } else {
            const Item i = item_of(l.item);
            // He buys goods whose data carry his own letter and a sell price above 0. The price
            // comes from the item data, not from the client's line.
            const int unit = wl.get_merch(i) == MERCHANT_LETTER ? wl.get_sell_price(i) : 0;
            const long long pay = static_cast<long long>(unit) * l.quantity;
            if (unit <= 0) {
                why = name + " does not buy " + item_name;
            } else if (!lose(held, l.item, l.quantity)) {
                why = string_printf("%d %s are not carried", l.quantity, what);
            } else if (!gain(held, GOLD, pay)) {
                why = "too much gold to carry";
            } else {
                // Goods sold to him join his wares: two clubs raise a stock of 3 to 5 at the old
                // price of 8.
                if (Ware* w = find_ware(stock, l.item)) {
                    if (w->stock >= 0) w->stock += l.quantity;
                } else {
                    // An item new to him is offered from now on at the buy price in the item data.
                    stock.push_back({l.item, l.quantity, wl.get_buy_price(i)});
                }
                done.push_back(string_printf("trade: sold %d %s for %lld gp", l.quantity, what, pay));
            }
        }
    }
    // The vault or the pack changed on the client's side: the server's own
    // state goes back either way.
    a.send_pack = true;
    // Other partners do not touch the vault.
    a.send_bank = partner == BANKER_ID;
    if (!why.empty()) {
        a.logs.push_back("trade: refused (" + why + ")");
        a.replies.push_back(game_message(partner == CHEST_ID || partner < 0
                                             ? "The exchange did not work out: nothing changed hands."
                                             : name + " says: That is not what we agreed on. Nothing changed hands."));
        return a;
    }
    // Reached when each line went through; until here the shared state is as it was before the
    // offer.
    carried = held;
    vault = kept;
    wares = stock;
    chest = box;
    // These lines were written while working on the copies, so they are logged only once the
    // exchange stands.
    a.logs = done;
    a.logs.push_back(string_printf("trade: settled with %s, %d gp carried", name.c_str(),
                                   carried.count(GOLD) ? carried[GOLD] : 0));
    return a;
}

TradeAnswer Trade::make(const std::string& m) {
    TradeAnswer a;
    a.known = true;
    std::vector<std::string> f;
    split(m, " ", f);
    int id = 0;
    // Answered before the word count is checked, so the rest of such a request is not read.
    if (f[0] == "ci") {
        a.replies.push_back(game_message("Nothing here is made from a material of your choice."));
        a.logs.push_back("make: no recipe takes a chosen material");
        return a;
    }
    // The fourth word is checked for its form and not used further.
    if (f.size() != 4 || !item_word(f[1]) || !whole_int(f[2], id) || !item_word(f[3])) {
        a.logs.push_back("make: unreadable request");
        return a;
    }
    const std::string staff = trade_item_name(STAFF), club = trade_item_name(CLUB), torch = trade_item_name(TORCH);
    // The client may ask without having the dialog open, so recipe, workbench id and reach are
    // tested again.
    if (id != WORKBENCH_ID || f[1] != STAFF || !beside(bench_x_, bench_y_)) {
        a.replies.push_back(game_message("You cannot make that here."));
        a.logs.push_back("make: refused (" + f[1] + " is not made here)");
        return a;
    }
    auto has = [&](const char* item) { return carried.count(item) && carried[item] > 0; };
    // Both materials are checked before either is removed, so a missing torch does not cost the
    // club.
    if (!has(CLUB) || !has(TORCH)) {
        a.replies.push_back(game_message("You need a " + club + " and a " + torch + " to make an " + staff + "."));
        // Names the torch when a club is there, and the club when both are missing.
        a.logs.push_back(string_printf("make: refused (no %s carried)", (has(CLUB) ? torch : club).c_str()));
        return a;
    }
    for (const char* used : {CLUB, TORCH}) {
        // The count is at least 1 after the check above, so it cannot fall below 0.
        if (--carried[used] == 0) carried.erase(used);
        a.replies.push_back(string_printf("%c %s 1 0", server_msg::ITEM_REMOVAL, used));
    }
    // The index operator starts a first staff at 0. The client is told of each item singly, so
    // send_pack is not set as it is after settle().
    carried[STAFF] += 1;
    a.replies.push_back(string_printf("%c %s 1 0", server_msg::ITEM, STAFF));
    a.replies.push_back(game_message("You make an " + staff + " at the workbench."));
    a.logs.push_back("make: " + staff + " from a " + club + " and a " + torch);
    return a;
}
