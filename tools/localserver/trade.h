#pragma once
// Trading in the local game: Tobin the merchant sells a few weapons and buys
// the arms he deals in, Hilda the banker keeps the character's vault, a
// chest south of the start keeps whatever is put into it, and the workbench
// beside it makes an oak staff from a wooden club and a torch.
//
// The client runs a trade on its own view of the pack and sends the
// exchange when the player finishes ("j" lines, ended by "j 0 0 0 0 0 0").
// The server settles the whole exchange against its own state, all of it
// or nothing, and sends its inventory again so that the client's view
// becomes the truth.
#include <map>
#include <string>
#include <vector>

#include "tools/localserver/inventory.h"
#include "tools/localserver/world.h"

// One of the merchant's wares: a stock of -1 never runs out.
struct Ware {
    std::string item;  // the '.'-form
    int stock;
    int price;  // gold pieces each
};

// The answer to a request: what to send, the lines for the log, and which
// of the pack and the bank vault to send again afterwards.
struct TradeAnswer {
    bool known = false;  // the message was one of the trade's
    std::vector<std::string> replies;
    std::vector<std::string> logs;
    bool send_pack = false;
    bool send_bank = false;
};

// The merchant's letter: he buys what the item tables mark as arms.
constexpr char MERCHANT_LETTER = 'w';
// Ids the chest and the workbench go by in their dialogs.
constexpr int CHEST_ID = 105;
constexpr int WORKBENCH_ID = 106;
// The money of every trade: gold pieces.
constexpr const char* GOLD = "100";
// Most lines one exchange may have.
constexpr int OFFER_LIMIT = 100;

class Trade {
public:
    // `carried` is what the character carries (the ground's record of it).
    Trade(const World& world, std::map<std::string, int>& carried);

    // Answers a message when it is one of the trade's: the talk "t x y a b"
    // to the merchant or the banker, the conversation line "T<31>id<31>text",
    // the price "T /sp item price", the Buy key's "b a b", an activation
    // "s x y 2" of the chest or the workbench, the exchange's "j" lines, the
    // make request "cm item id item" and "ci ...", and the keep-alive "| id"
    // of an open trade. Anything else is not known.
    TradeAnswer answer(const std::string& message);

    // The pack and the vault as the inventory transfer sends them.
    std::vector<PackEntry> pack() const;
    std::vector<PackEntry> bank() const;

    std::map<std::string, int>& carried;
    std::map<std::string, int> vault;   // banked forms
    std::vector<Ware> wares;            // the merchant's, in list order
    std::vector<Ware> chest;            // prices set with "T /sp"

private:
    TradeAnswer talk(const std::string& m);
    TradeAnswer converse(const std::string& m);
    TradeAnswer set_price(const std::string& m);
    TradeAnswer buy_key(const std::string& m);
    TradeAnswer activate(const std::string& m);
    TradeAnswer offer_line(const std::string& m);
    TradeAnswer settle();
    TradeAnswer make(const std::string& m);

    // The list messages that open a dialog with a partner.
    TradeAnswer open_buy();
    TradeAnswer open_sell();
    TradeAnswer open_deposit();
    TradeAnswer open_withdraw();
    TradeAnswer open_chest_take();
    TradeAnswer open_chest_put();
    TradeAnswer open_workbench();
    // True when the character stands next to (x, y) or on it.
    bool beside(int x, int y) const;
    bool beside_partner(int id) const;

    const World& world_;
    int chest_x_ = -1, chest_y_ = -1, bench_x_ = -1, bench_y_ = -1;
    struct OfferLine {
        std::string item;
        int quantity, partner;
        bool taken, bank;
    };
    std::vector<OfferLine> offer_;
    bool offer_spoilt_ = false;  // a line that did not read, or too many
};

// The name of an item for the log and the partners' lines ("wooden club").
std::string trade_item_name(const std::string& item);
