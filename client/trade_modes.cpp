// The modes of a trade, the bank, a pile and making: buying or withdrawing
// from the partner's list, selling, banking or putting from the inventory,
// picking an item up from a pile, choosing what to make and its material.
// A trade runs locally: every pick moves the items at once and is recorded
// in the offer list, which travels to the server when the trade ends.
#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "client/chat_line.h"
#include "client/client_host.h"
#include "client/command_helpers.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/list_keys.h"
#include "client/play_commands.h"
#include "core/config_file.h"
#include "core/text.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "display/display.h"
#include "net/socket.h"
#include "state/player.h"
#include "state/session_globals.h"
#include "state/truncate.h"

namespace {

constexpr char CHAR_BACKSPACE = 8;
constexpr int GOLD_BASE = 256;
// The statbox mode of a pile's list (drawn as the plain list).
constexpr int PILE_LIST_MODE = 9;
// The make cooldown when the recipe's row is gone.
constexpr int DEFAULT_MAKE_DELAY = 2500;
constexpr std::size_t MAX_PRICE_CHARS = 10;
const char* const PRICE_PROMPT = "Setting price: ";
const char* const READIED = "You can't sell or bank what you have readied!";

bool is_enter(const GameClient& c) {
    return c.key_scancode == KEY_ENTER || c.key_scancode == KEY_ENTER_PAD;
}
bool is_no_choice(const Item& answer) { return answer == static_cast<int>(LIST_NO_CHOICE); }

bool is_bank(const GameClient& c) { return c.trade_letter == 'B'; }
bool is_merchant(const GameClient& c) { return c.trade_letter != 'B' && c.trade_letter != 'P'; }
bool bank_or_container(const GameClient& c) { return is_bank(c) || c.trade_container != 0; }

// How many one pick moves: a step of 1000 gold pieces, 100 of an item used
// by the hundred, else one; SHIFT with Enter or space ten steps; TAB the
// whole quantity where `whole_allowed`. Never more than is available, where
// a negative quantity is a stock without end.
int pick_amount(GameClient& c, const Item& item, int available, bool whole_allowed) {
    int step = 1;
    if (get_base_code(item) == GOLD_BASE) step = 1000;
    else if (wl.get_usability(item) == 'a') step = 100;
    int amount = step;
    if (c.key_scancode == KEY_TAB && whole_allowed && available >= 0)
        amount = available;
    else if ((is_enter(c) || c.key_scancode == KEY_SPACE) && c.host().shift_held())
        amount = 10 * step;
    if (available >= 0 && amount > available) amount = available;
    return amount;
}

// One move of the trade in the offer list: taken from the partner (price
// mark 1) or given (0). A move joins an earlier one of the same item only
// when both go the same way.
void record_offer(const Item& item, int amount, bool taken) {
    const int mark = taken ? 1 : 0;
    for (ItemNode* n = offer_list.head; n; n = n->next)
        if (n->item == item && n->price == mark) {
            n->quantity = clamp_int(static_cast<std::int64_t>(n->quantity) + amount);
            return;
        }
    offer_list.add(item, amount, mark, true);
}

// After a rebuilt or shrunk list: the item's row when it is still there,
// else the row that stood before it, else the head.
void highlight_after(const Item& item, const Item& before, int mode) {
    if (selection_list.find(item)) {
        d.highlight_item(selection_list, item, mode);
        return;
    }
    if (before != 0 && selection_list.find(before)) {
        d.highlight_item(selection_list, before, mode);
        return;
    }
    d.list_highlight.clear();
    d.draw_list(selection_list, mode, nullptr);
}

// The list goes, the mode is NORMAL and the offer list is sent.
void leave_trade(GameClient& c) {
    gc_interface_mode = NORMAL;
    close_selection_list(c);
    end_trade(c.trade_id, c.trade_balance, is_bank(c));
}

void finish_trade(GameClient& c) {
    c.host().print("Finished!");
    c.price_entry = false;
    leave_trade(c);
}

// The key or click of this pass in a trade list: true with the item to buy
// or sell. No choice yet, the end of the list (the trade finishes) and the
// key '=', which never buys or sells, give false.
bool trade_choice(GameClient& c, int mode, Item& chosen) {
    chosen = picked_or_key(c, mode, false);
    if (is_no_choice(chosen)) return false;
    if (chosen == -1) {
        finish_trade(c);
        return false;
    }
    return c.key_ascii != '=';
}

// ---- the price a merchant's stock asks ----

void show_price_line(GameClient& c) {
    c.input_cursor = static_cast<int>(c.input_line.size());
    chat_host->show_input_line(PRICE_PROMPT, c.input_line, c.input_cursor);
}

void open_price_entry(GameClient& c) {
    c.price_entry = true;
    c.input_line.clear();
    show_price_line(c);
}

void close_price_entry(GameClient& c) {
    c.price_entry = false;
    c.input_line.clear();
    c.input_cursor = 0;
    chat_host->hide_input_line();
}

void price_key(GameClient& c) {
    const char ch = c.key_ascii;
    if (command::is_escape(c)) {
        c.host().print("Cancelled!");
        close_price_entry(c);
    } else if (is_enter(c)) {
        // Ten characters may spell a number past 32 bits: it saturates.
        int price = 0;
        parse_int32(c.input_line, price);
        const Item item = d.get_selected_item(selection_list);
        close_price_entry(c);
        selection_list.set_price(item, price);
        net.sckSendf("T /sp %s %d", item.str().c_str(), price);
        d.draw_list(selection_list, c.list_kind, nullptr);
    } else if (ch == CHAR_BACKSPACE) {
        if (!c.input_line.empty()) c.input_line.pop_back();
        show_price_line(c);
    } else if (c.input_line.size() < MAX_PRICE_CHARS &&
               ((ch >= '0' && ch <= '9') || (ch == '-' && c.input_line.empty()))) {
        c.input_line += ch;
        show_price_line(c);
    }
}

// ---- buying, withdrawing and taking out ----

// Why a spell tome cannot be learnt by the player, "" when it can.
std::string tome_refusal(const Item& item) {
    const int spell = get_modifier(item);
    if (!spells.class_can_use(spell, me.cls))
        return string_printf("Incorrect %s!", common_cfg.get_string("class_label").c_str());
    const int needed = spells.get_spell_id(spells.get_req(spell));
    if (needed >= 0 && !me.has_spell(needed))
        return string_printf("Requires knowledge of '%s'!",
                             spells.get_full_spell_name(needed, false).c_str());
    if (PLAYER_LEVELS && spells.get_lvl(spell) > me.lvl)
        return string_printf("Requires level %d!", spells.get_lvl(spell));
    const int skill = spells.get_skill(spell);
    if (skill >= 0 && me.get_raw_skill(skill) < static_cast<float>(spells.get_min_skill(spell)))
        return string_printf("Requires %d skill in %s!", spells.get_min_skill(spell),
                             sc.get_skillname(skill).c_str());
    if (me.has_spell(spell)) return "You already have this spell/ability!";
    return "";
}

// Why the purchase of `item` for `cost` is refused, "" when it may go.
std::string purchase_refusal(const GameClient& c, const Item& item, std::int64_t cost) {
    if (cost < 0 && c.trade_letter != 'P') return "This item is for trade only and cannot be bought.";
    if (is_merchant(c) && items.get_qty(trade_currency) < cost) return "You can't afford that!";
    if (get_base_code(item) == BASE_TOME) {
        std::string why = tome_refusal(item);
        if (!why.empty()) return why;
    }
    // A withdrawal lands in the inventory as the unbanked item: that is the
    // stack it may join.
    if (items.count_carried() >= common_cfg.get_int("max_inventory") && !me.is_dm() &&
        items.get_qty(make_unbanked(item)) == 0 && wl.get_type(item) != ITEM_PSEUDO)
        return "Your inventory is full!";
    return "";
}

// The items the server hands over itself when they are bought.
bool delivered_by_server(const Item& item) {
    const int base = get_base_code(item);
    return item == 267 || item == 268 || base == 320 || base == 324 || base == BASE_TOME;
}

void withdraw(GameClient& c, const Item& item, int amount, const Item& before, int mode) {
    const Item taken = make_unbanked(item);
    items.add(taken, amount, 0, false);
    items.remove(item, amount);
    record_offer(taken, amount, true);
    if (items.get_qty(item) > 0) {
        refresh_list_quantities();
        return;
    }
    if (construct_item_list(selection_list, LIST_KIND_BANK) == 0) {
        c.host().print("You have nothing left in your bank vault!");
        leave_trade(c);
        return;
    }
    highlight_after(item, before, mode);
}

void take_from_partner(GameClient& c, const Item& item, int amount, int available,
                       std::int64_t cost, const Item& before, int mode) {
    const bool special = delivered_by_server(item);
    if (!special) items.add(item, amount, 0, false);
    record_offer(item, amount, true);
    // A stock without end stays as it is.
    if (available >= 0) selection_list.remove(item, amount);
    if (is_merchant(c)) {
        // The purchase was checked against the money held, so it fits.
        items.remove(trade_currency, static_cast<int>(cost));
        c.trade_balance = clamp_int(static_cast<std::int64_t>(c.trade_balance) - cost);
    }
    if (selection_list.find(item)) return;
    d.draw_list(selection_list, mode, nullptr);
    if (selection_list.count == 0) {
        if (!special)
            c.host().print(string_printf("%s's inventory is empty!",
                                         c.trade_container != 0 ? "Container" : "Merchant"));
        leave_trade(c);
        return;
    }
    highlight_after(item, before, mode);
}

void buy(GameClient& c, const Item& item, int mode) {
    const int available = selection_list.get_qty(item);
    const int amount = pick_amount(c, item, available, bank_or_container(c));
    const std::int64_t cost = static_cast<std::int64_t>(amount) * selection_list.get_price(item);
    const std::string why = purchase_refusal(c, item, cost);
    if (!why.empty()) {
        c.host().print(why);
        return;
    }
    const char* format = "You bought the %s! (x%d)";
    if (c.trade_letter == 'B') format = "You withdrew the %s! (x%d)";
    else if (c.trade_letter == 'P') format = "You transferred the %s! (x%d)";
    c.host().print(string_printf(format, wl.get_full_name(item).c_str(), amount));
    const Item before = selection_list.prev_visible(item);
    if (is_bank(c)) withdraw(c, item, amount, before, mode);
    else take_from_partner(c, item, amount, available, cost, before, mode);
}

void buy_mode(GameClient& c) {
    const int mode = bank_or_container(c) ? SELECT_BANK : SELECT_BUY;
    c.list_kind = mode;
    if (c.trade_letter == 'P') {
        if (c.price_entry) {
            price_key(c);
            return;
        }
        if (c.key_ascii == '=') {
            open_price_entry(c);
            return;
        }
    }
    Item answer;
    if (!trade_choice(c, mode, answer)) return;
    buy(c, answer, mode);
    if (gc_interface_mode != NORMAL) d.draw_list(selection_list, mode, nullptr);
}

// ---- selling, banking and putting in ----

void sell(GameClient& c, const Item& item, int mode) {
    ClientHost& h = c.host();
    const int held = items.get_qty(item);
    const int worn = count_equipped_copies(item);
    const int listed = selection_list.get_qty(item);
    // What is worn stays: of a stack with copies readied only the others
    // go, however many slots hold one.
    const int spare = std::min(listed, held) - worn;
    if (spare < 1) {
        if (worn > 0) h.print(READIED);
        refresh_list_quantities();
        d.draw_list(selection_list, mode, nullptr);
        return;
    }
    const Item before = selection_list.prev_visible(item);
    const int amount = std::min(pick_amount(c, item, listed, true), spare);
    const std::string name = wl.get_full_name(item);

    bool refused = false;
    if (is_bank(c)) {
        const Item banked = make_banked(item);
        if (items.count_banked() >= common_cfg.get_int("max_banked_items") && !me.is_dm() &&
            items.get_qty(banked) == 0) {
            h.print("Your bank is full!");
            refused = true;
        } else {
            h.print(string_printf("You banked the %s! (x%d)", name.c_str(), amount));
            items.add(banked, amount, 0, false);
        }
    } else if (c.trade_letter == 'P') {
        h.print(string_printf("You transferred the %s! (x%d)", name.c_str(), amount));
    } else {
        // A sale never takes money, however the price reads.
        const int total =
            std::max(0, clamp_int(static_cast<std::int64_t>(amount) * wl.get_sell_price(item)));
        const std::string paid =
            trade_currency == GOLD_BASE ? string_printf(" for %d gp", total) : "";
        h.print(string_printf("You sold the %s (x%d)%s!", name.c_str(), amount, paid.c_str()));
        items.add(trade_currency, total, 0, false);
        c.trade_balance = clamp_int(static_cast<std::int64_t>(c.trade_balance) + total);
    }
    if (!refused) {
        items.remove(item, amount);
        record_offer(item, amount, false);
    }

    if (items.get_qty(item) > 0) {
        refresh_list_quantities();
        d.draw_list(selection_list, mode, nullptr);
        return;
    }
    if (construct_trade_list(selection_list, c.trade_letter, false, c.trade_container != 0) > 0) {
        highlight_after(item, before, mode);
        return;
    }
    if (is_bank(c)) h.print("You have nothing left to bank!");
    else if (c.trade_letter == 'P') h.print("You have nothing left to transfer!");
    else h.print("You have no more items that this merchant needs!");
    leave_trade(c);
}

void sell_mode(GameClient& c) {
    const int mode = bank_or_container(c) ? SELECT_BANK : SELECT_SELL;
    c.list_kind = mode;
    Item answer;
    if (trade_choice(c, mode, answer)) sell(c, answer, mode);
}

// ---- a pile, making and the material ----

void pile_mode(GameClient& c) {
    c.list_kind = PILE_LIST_MODE;
    const Item answer = picked_or_key(c, PILE_LIST_MODE, false);
    if (is_no_choice(answer)) return;
    if (answer == -1)
        c.host().print("Finished!");
    else if (c.key_ascii == '=')
        return;
    else
        net.sckSendf("h %d %d %d %s", c.pile_x, c.pile_y, c.pile_z, answer.str().c_str());
    gc_interface_mode = NORMAL;
    close_selection_list(c);
}

void make_mode(GameClient& c) {
    const Item answer = picked_or_key(c, SELECT_MAKE, false);
    if (is_no_choice(answer)) return;
    gc_interface_mode = NORMAL;
    if (answer == -1) {
        c.host().print("Cancelled!");
    } else {
        make_request(c, answer);
        command::restart(c.make_ready);
        // The recipe's row holds how long the making takes (its second
        // number; the first tells whether it can be made).
        const ItemNode* row = selection_list.find(answer);
        make_delay = row ? row->c : DEFAULT_MAKE_DELAY;
    }
    close_selection_list(c);
}

void material_mode(GameClient& c) {
    const Item answer = picked_or_key(c, SELECT_NORMAL, false);
    if (is_no_choice(answer)) return;
    gc_interface_mode = NORMAL;
    if (answer == -1)
        c.host().print("Cancelled!");
    else
        net.sckSendf("ci %s %d %s", answer.str().c_str(), make_context_id,
                     make_context_item.str().c_str());
    close_selection_list(c);
}

}  // namespace

void do_trade_mode(GameClient& client) {
    switch (gc_interface_mode) {
    case BUY: buy_mode(client); break;
    case SELL: sell_mode(client); break;
    case GETLIST: pile_mode(client); break;
    case MAKE: make_mode(client); break;
    case MAKE_CHOOSE_MAT: material_mode(client); break;
    default: break;
    }
}
