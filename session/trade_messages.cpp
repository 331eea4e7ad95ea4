// The dialogs the server opens: a merchant's, banker's or container's item
// list ("B", "b", "U"), a craft offer ("C") and a conversation with a
// creature ("T", "V"). Each handler fills the selection list, shows it and
// switches the interface mode; the trade, make and talk modes of the play
// input answer the server from there.
#include <string>
#include <vector>

#include "core/text.h"
#include "data/item.h"
#include "data/item_list.h"
#include "display/display.h"
#include "display/selection_list.h"
#include "session/game_session.h"
#include "session/message_fields.h"
#include "session/message_handlers.h"
#include "session/session_host.h"
#include "session/trade_dialog.h"
#include "state/interface_mode.h"
#include "state/text_scan.h"

namespace {

// The head of a "B", "b" or "U" message: the letter, the partner, the
// currency and the container flag, then (for "U") the rearrange flag. The
// session's fields take what is read, up to the first field missing; the
// container flag is 0 when it is not read.
struct DialogHead {
    int fields = 0;  // fields read
    Item currency;
    int rearrange = 0;
};

DialogHead read_dialog_head(const std::string& message, char kind) {
    GameSession& s = *game_session;
    DialogHead head;
    s.trade_container = 0;
    TextScan scan(message);
    if (!scan.literal(kind)) return head;
    char letter = 0;
    if (!scan.read_char(letter)) return head;
    s.trade_letter = letter;
    ++head.fields;
    if (!scan_int(scan, s.trade_id)) return head;
    ++head.fields;
    if (!scan_item(scan, head.currency)) return head;
    ++head.fields;
    if (!scan_int(scan, s.trade_container)) return head;
    ++head.fields;
    if (kind == 'U' && scan_int(scan, head.rearrange)) ++head.fields;
    return head;
}

// A dialog opens afresh: no money has changed hands yet and no price is
// being typed, whatever an earlier dialog left.
void start_dialog(GameSession& s) {
    s.trade_balance = 0;
    s.price_entry = false;
}

// The list prices are shown in the dialog's money.
void set_currency(const Item& currency) {
    trade_currency = currency;
    d.list_currency = currency;
}

// Shows selection_list in the side panel in a list kind (a statbox mode),
// waiting for the player's choice.
void open_list(int kind) {
    game_session->list_kind = kind;
    session_host->open_list(kind);
}

// The held quantity of each ingredient named in a ':'-separated list of
// item text forms, price 0; one the player does not carry is listed with
// quantity 0.
void list_ingredients(const std::string& text) {
    std::vector<std::string> names;
    split(text, ":", names);
    for (std::string& name : names) {
        if (name.empty()) continue;
        if (name.size() > MAX_ITEM_FIELD) name.resize(MAX_ITEM_FIELD);
        Item item;
        item.from_text(name);
        const int held = items.get_qty(item);
        if (held != 0) {
            selection_list.add(item, held, 0, false);
        } else if (!selection_list.find(item)) {
            // The list adds no entry of quantity 0: the entry is made with
            // one and set to none held.
            if (ItemNode* n = selection_list.add(item, 1, 0, false)) n->quantity = 0;
        }
    }
    selection_list.update_weight();
}

}  // namespace

void receive_sell_dialog(const std::string& message) {
    GameSession& s = *game_session;
    SessionHost& host = *session_host;
    const DialogHead head = read_dialog_head(message, 'B');
    if (head.fields < 4) return;
    set_currency(head.currency);
    const char letter = s.trade_letter;
    if (letter == 'x') return;

    host.set_interface_mode(SELL);
    start_dialog(s);
    d.list_title = letter == 'B' ? "DEPOSIT" : letter == 'P' ? "PUT" : "SELL";
    const bool container = s.trade_container != 0;
    if (construct_trade_list(selection_list, letter, false, container) == 0) {
        host.print(letter == 'B'   ? "You have nothing to bank!"
                   : letter == 'P' ? "You have nothing to give to transfer!"
                                   : "You have nothing this merchant needs!");
        host.set_interface_mode(NORMAL);
        return;
    }
    open_list(letter == 'B' || container ? SELECT_BANK : SELECT_SELL);
    if (letter == 'B')
        host.print("Banker: What would you like to bank?");
    else if (letter == 'P' && container)
        host.print("What would you like to add to the container?");
    else if (letter == 'P')
        host.print("Merchant: What would you like to add to my inventory?");
    else
        host.print("Merchant: What would you like to sell?");
}

void receive_buy_dialog(const std::string& message) {
    GameSession& s = *game_session;
    SessionHost& host = *session_host;
    if (host.interface_mode() != NORMAL) return;
    // The fields are taken as far as they are read; a missing currency
    // leaves the last one.
    const DialogHead head = read_dialog_head(message, 'b');
    if (head.fields >= 3) set_currency(head.currency);
    const char letter = s.trade_letter;
    if (letter == 'x') return;

    host.set_interface_mode(BUY);
    start_dialog(s);
    if (letter == 'B') {
        d.list_title = "WITHDRAW";
        if (construct_item_list(selection_list, LIST_KIND_BANK) == 0) {
            host.print("You have nothing in your bank vault!");
            host.set_interface_mode(NORMAL);
            return;
        }
        open_list(SELECT_BANK);
        host.print("Banker: What would you like to withdraw?");
        return;
    }
    const bool container = s.trade_container != 0;
    d.list_title = container ? "REMOVE" : "BUY";
    if (construct_trade_list(selection_list, letter, true, container) == 0) {
        host.print(container ? "This container is empty!" : "This merchant has no stock!");
        host.set_interface_mode(NORMAL);
        return;
    }
    open_list(SELECT_BUY);
    host.print("Merchant: What would you like to buy?");
}

void receive_take_dialog(const std::string& message) {
    GameSession& s = *game_session;
    SessionHost& host = *session_host;
    if (host.interface_mode() != NORMAL) return;
    const DialogHead head = read_dialog_head(message, 'U');
    if (head.fields < 5) return;
    set_currency(head.currency);
    const char letter = s.trade_letter;
    const bool container = s.trade_container != 0;
    const bool rearrange = head.rearrange != 0;

    // The list holds what the server sent before with "u" messages.
    d.list_title = letter == 'P'   ? (rearrange ? "REARRANGE" : "REMOVE")
                   : letter == '@' ? "GET FROM PILE"
                                   : "BUY";
    open_list(container ? SELECT_BANK : SELECT_BUY);
    host.set_interface_mode(BUY);
    if (letter == 'P' && rearrange) {
        host.print("Rearranging chest/merchant (use shift+arrow to move an item) ...");
        host.set_interface_mode(VIEW_INV);
        item_move_queue.clear();
        start_dialog(s);
        return;
    }
    if (letter == 'P') {
        host.print(container ? "What would you like to remove from the container?"
                             : "Merchant: What would you like to remove from my inventory?");
    } else if (letter == '@') {
        host.print("Select the item you want to pick up from this pile ...");
        host.set_interface_mode(GETLIST);
        // A pile's message carries its location in the container,
        // rearrange and partner fields; the pick-up request sends it back.
        s.pile_x = s.trade_container;
        s.pile_y = head.rearrange;
        s.pile_z = s.trade_id;
    } else {
        host.print("Merchant: What would you like to buy?");
    }
    start_dialog(s);
}

void receive_craft_message(const std::string& message) {
    SessionHost& host = *session_host;
    const char form = message.size() > 1 ? message[1] : '\0';
    if (form == 'x') {
        host.print(text_from(message, 2));
        host.stop_make_repeat();
        return;
    }
    if (!host.make_ready()) {
        host.print("You are not ready to craft another item just yet!");
        return;
    }
    if (form == 'm') {
        host.stop_repeats();
        TextScan scan(message);
        if (!scan.literal('C') || !scan.literal('m') || !scan_int(scan, make_context_id) ||
            !scan_item(scan, make_context_item))
            return;
        // The list holds the recipes the server sent before with "c" messages.
        if (selection_list.count > 0) {
            open_list(SELECT_MAKE);
            host.set_interface_mode(MAKE);
        } else {
            host.print("You have the skill but not the resources to make something.");
        }
        return;
    }
    if (form == 'i') {
        std::vector<std::string> pieces;
        split(message, "^", pieces);
        TextScan scan(pieces[0]);
        if (!scan.literal('C') || !scan.literal('i') || !scan_int(scan, make_context_id) ||
            !scan_item(scan, make_context_item))
            return;
        selection_list.clear();
        if (pieces.size() > 1) list_ingredients(pieces[1]);
        if (selection_list.count > 0) {
            host.print("Select base ingredient ...");
            open_list(SELECT_NORMAL);
            host.set_interface_mode(MAKE_CHOOSE_MAT);
        }
    }
}

void receive_talk_start(const std::string& message) {
    TextScan scan(message);
    int id = 0;
    if (!scan.literal('T') || !scan_int(scan, id)) return;
    talk_npc_id = id;
    SessionHost& host = *session_host;
    host.set_interface_mode(NPCTALK);
    host.open_input_line(NPC_TALK_PROMPT);
    d.talk_keywords = {"bye", "job", "time"};
    // The conversation takes the screen: the world map and the help close,
    // the side panel shows its pages again.
    d.world_map_shown = false;
    d.help_shown = false;
    d.curr_display = 0;
    host.refresh_side_panel();
    selection_list.clear();
}

void receive_talk_end(const std::string&) {
    SessionHost& host = *session_host;
    if (host.interface_mode() != NPCTALK) return;
    host.print("Bye!");
    host.set_interface_mode(NORMAL);
    host.hide_input_line();
    host.end_history_browse();
    d.talk_keywords.clear();
}
