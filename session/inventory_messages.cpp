/*
 * Applies the server's item, skill and spell messages to the client's state: `items`,
 * `selection_list`, the equipment and key bindings of `me`. A handler first scans its whole
 * message and drops it when a required field is missing, then changes the lists, and last prints a
 * line or refreshes the side panel. Whole transfers run through `sync_inventory`, which talks to
 * the server chunk by chunk and blocks the handler until the end mark; the other messages change
 * single entries in between. A checksum after identifying or uncursing tells whether the local
 * list still agrees with the server's.
 */
#include "session/inventory_messages.h"

#include <cmath>
#include <vector>

#include "core/config_file.h"
#include "core/log.h"
#include "core/text.h"
#include "core/trace.h"
#include "data/item.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/skills_classes.h"
#include "net/compress.h"
#include "net/socket.h"
#include "platform/end_request.h"
#include "session/game_session.h"
#include "session/message_fields.h"
#include "session/message_handlers.h"
#include "session/play_state.h"
#include "session/session_globals.h"
#include "session/session_host.h"
#include "state/health_state.h"
#include "state/player.h"
#include "state/truncate.h"
#include "state/session_globals.h"

namespace {

// Base code of the item that `receive_item` announces as currency, with its name taken from the
// configuration.
constexpr int BASE_CURRENCY = 256;
// Stops the build if the state's number changes, since `receive_identify` asks `me` for it to
// decide about hidden curses.
static_assert(HN_DETECT_TRAPS == 50, "the state that shows hidden curses");

// Removes the inventory (banked false) or the bank entries of `items`.
void remove_entries(bool banked) {
    ItemNode* n = items.head;
    while (n) {
        // Read before the removal, because the node may be gone afterwards.
        ItemNode* next = n->next;
        if (is_banked(n->item) == banked) items.remove(n->item, -1);
        n = next;
    }
}

// The closing white byte ends the item's colour, so that text appended after the name does not
// take it on.
std::string coloured_name(const Item& item) {
    return std::string(1, session_host->item_colour_byte(item)) + wl.get_full_name(item, true) +
           COLOUR_WHITE;
}

// The equipment of `me` in the order a changed item is looked for.
Item* const* equipment_slots() {
    // Pointers to the members of `me`, so the table is built once and still shows what is worn
    // now. The null at the end stops the caller's loop.
    static Item* const slots[] = {&me.weapon, &me.shield, &me.armour, &me.hat,   &me.gloves,
                                  &me.boots,  &me.ring1,  &me.ring2,  &me.amulet, &me.belt,
                                  &me.trousers, &me.sigil1, &me.sigil2, &me.sigil3, nullptr};
    return slots;
}

}  // namespace

// Splits on ':' and then on '@': an entry ending in "@1F" adds 31 of the item named before the
// '@'. The result counts entries, not pieces, and leaves out those the list did not take.
int add_inventory_chunk(const std::string& chunk, ItemList& list) {
    std::vector<std::string> entries;
    split(chunk, ":", entries);
    int added = 0;
    for (const std::string& entry : entries) {
        if (entry.empty()) continue;
        std::vector<std::string> parts;
        split(entry, "@", parts);
        // An entry needs exactly one '@' with an item text before it; an overlong text is skipped
        // here, not cut as `scan_item` does.
        if (parts.size() != 2 || parts[0].empty() || parts[0].size() > MAX_ITEM_FIELD) continue;
        const int count = hex_to_int(parts[1]);
        if (count < 1) continue;
        Item item;
        item.from_text(parts[0]);
        if (list.add(item, count, 1, false)) ++added;
    }
    return added;
}

// The client drives the transfer: each "*" asks for the next message, and "EI" or an empty message
// ends it, answered with "**". The group's old entries go first, so a transfer that breaks off
// leaves the group partly filled and `inventory_synced` false.
int sync_inventory(int group) {
    TraceScope scope("sync inventory", true);
    remove_entries(group != 0);
    inventory_synced = false;
    net.sckSend("*");
    std::string message;
    if (net.sckRecv(message) < 0) return 1;
    // Message 10000 is the last one examined; if it is not the end mark, the transfer counts as
    // failed.
    for (int chunk = 0; chunk < MAX_INVENTORY_CHUNKS; ++chunk) {
        // The close button and the end signals stop the transfer between
        // chunks; the main loop then says goodbye.
        if (platform::end_requested) return 1;
        if (message == "EI" || message.empty()) {
            net.sckSend("**");
            inventory_synced = true;
            return 0;
        }
        add_inventory_chunk(tesk::inflate(message), items);
        net.sckSend("*");
        if (net.sckRecv(message) < 0) return 1;
    }
    TraceScope::log(scope, "inventory transfer without end");
    return 1;
}

void receive_inventory_sync(const std::string& message) {
    TextScan scan(message);
    int group = 0;
    // A message without a readable group number syncs the inventory, group 0.
    if (!scan.literal('h') || !scan_int(scan, group)) group = 0;
    if (sync_inventory(group) != 0) {
        // When the user is closing the client, the failed sync is not reported and no quit is sent
        // from here.
        if (platform::end_requested) return;
        session_host->print("Failed to sync inventory; please reconnect.");
        net.sckSend("q");
        disconnected = true;
        return;
    }
    // Sent only while the character is not yet on a level.
    if (!in_level) net.sckSend("^ i");
    if (group != 0) bank_synced = true;
}

void receive_item(const std::string& message) {
    TraceScope scope("receive item", true);
    TraceScope::log(scope, "pkt is %s", message.c_str());
    TextScan scan(message);
    Item item;
    long long count = 0;
    int quiet = 0;
    // The count is read as 64 bits so that a value too large for int can be recognised and limited
    // below.
    if (!scan.literal('I') || !scan_item(scan, item) || !scan.read_decimal(count) ||
        !scan_int(scan, quiet))
        return;
    SessionHost& host = *session_host;
    if (!is_item_code(Item(static_cast<std::uint32_t>(get_base_code(item))))) {
        TraceScope::log(scope, "dud item recieved: code=%s\n", item.str().c_str());
        host.refresh_side_panel();
        return;
    }
    if (count < 1) return;
    // A count of 3000000000 becomes 2147483647; zero and negative counts were dropped above.
    const int n = count > INT32_MAX ? INT32_MAX : static_cast<int>(count);
    items.add(item, n, 1, false);
    // Currency is handled apart: the panel is refreshed even when `quiet` is set, and the name is
    // the singular one for a count of exactly 1.
    if (get_base_code(item) == BASE_CURRENCY) {
        host.refresh_side_panel();
        if (!quiet) {
            const std::string currency =
                common_cfg.get_string(n == 1 ? "currency_long_single" : "currency_long");
            host.print(string_printf("You got %d %s.", n, currency.c_str()));
        }
        return;
    }
    // The hidden item is already in the list at this point; it just gets no message and no panel
    // refresh.
    if (get_base_code(item) == BASE_HIDDEN_ITEM) return;
    if (!quiet) {
        const std::string name = coloured_name(item);
        if (n == 1)
            host.print(name + " added to your inventory.");
        else if (wl.get_type(item) == 'a')
            host.print(string_printf("%s added to inventory (%d pieces).", name.c_str(), n));
        else
            host.print(string_printf("%s added to inventory (%d in total).", name.c_str(), n));
    }
    host.refresh_side_panel();
}

void receive_item_removal(const std::string& message) {
    TextScan scan(message);
    Item item;
    int count = 0, quiet = 0;
    if (!scan.literal('J') || !scan_item(scan, item) || !scan_int(scan, count) ||
        !scan_int(scan, quiet))
        return;
    items.remove(item, count);
    session_host->refresh_side_panel();
    // Being hidden or quiet suppresses the message alone; the entry has been removed and the panel
    // refreshed either way.
    if (!is_hidden_item(item) && !quiet)
        session_host->print(string_printf("%s (x%d) removed from inventory!",
                                          wl.get_full_name(item).c_str(), count));
}

// Expects exactly "k", the old item, the new item and a flag, where "1" asks for the whole entry
// to be replaced. The same change goes to both lists, then to the equipment, then to the key
// bindings.
void receive_item_change(const std::string& message) {
    std::vector<std::string> pieces;
    split(message, " ", pieces);
    if (pieces.size() != 4 || pieces[0] != "k") return;
    if (pieces[1].size() > MAX_ITEM_FIELD || pieces[2].size() > MAX_ITEM_FIELD) return;
    Item old_item, new_item;
    old_item.from_text(pieces[1]);
    new_item.from_text(pieces[2]);
    const bool whole = pieces[3] == "1";
    items.replace(old_item, new_item, whole);
    selection_list.replace(old_item, new_item, whole);
    for (Item* const* slot = equipment_slots(); *slot; ++slot) {
        // Stops at the first match in table order: with two equal rings worn, `ring1` changes and
        // `ring2` stays.
        if (**slot == old_item) {
            **slot = new_item;
            break;
        }
    }
    // A blessing lost or a hidden curse added keeps the key bindings.
    Item degraded = old_item;
    degrade_blessing(degraded);
    // Equal means that the change is just the degraded blessing: the bindings keep the old item
    // and the server gets no binding message.
    if (degraded == new_item) return;
    for (int i = 0; i < NUM_BINDS; ++i) {
        if (me.item_binds[i] != old_item) continue;
        me.item_binds[i] = new_item;
        // Reports each rebound key by its index, so that the server's copy of the bindings
        // follows.
        net.sckSendf("n i %d %s", i, new_item.str().c_str());
    }
}

// Index 2 holds the mode, 'u' for uncursing and anything else for identifying; from index 4 follow
// a hex checksum and a decimal flag. Each path returns the full message length, also when the
// message is too short to act on.
int receive_identify(const std::string& message) {
    if (message.size() < 5) return static_cast<int>(message.size());
    const bool uncursing = message[2] == 'u';
    const std::string text = message.substr(4);
    TextScan scan(text);
    int expected = 0, flag = 0;
    if (!scan_hex(scan, expected)) expected = 0;
    if (!scan_int(scan, flag)) flag = 0;
    SessionHost& host = *session_host;
    // Each replacement may reorder nothing but changes the entry: walk a
    // snapshot of the items so that a replaced entry is not visited again.
    std::vector<Item> snapshot;
    for (ItemNode* n = items.head; n; n = n->next) snapshot.push_back(n->item);
    for (const Item& item : snapshot) {
        // Bank entries and hidden items are left as they are in both modes.
        if (is_banked(item) || is_hidden_item(item)) continue;
        if (!uncursing) {
            if (!is_unidentified(item)) continue;
            Item copy = item;
            set_identified(copy);
            items.replace(item, copy, true);
            host.print(wl.get_full_name(copy) + " identified!");
        } else {
            if (!is_cursed(item)) continue;
            // A cursed item that also has the blessed bit carries a hidden curse. It is passed
            // over unless the flag is set or the character has the state that shows such curses.
            if (has_blessed_bit(item) && flag == 0 && me.get_health(HN_DETECT_TRAPS) == 0)
                continue;
            Item copy = item;
            uncurse(copy);
            items.replace(item, copy, true);
            host.print(wl.get_full_name(copy) + " uncursed!");
        }
    }
    // Compared unsigned because `scan_hex` stores FFFFFFFF as -1. On a mismatch the lists have
    // drifted apart, and "i" is sent to the server.
    if (items.checksum(false) != static_cast<std::uint32_t>(expected)) net.sckSend("i");
    return static_cast<int>(message.size());
}

// Cuts the text at each "u:", so "A 1 5u:B 2 7" gives the pieces "A 1 5" and "B 2 7", read as
// item, quantity and price. A piece that does not scan, such as the empty one after a closing
// "u:", is skipped.
void receive_selection_list(const std::string& message) {
    const std::string text = text_from(message, 2);
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find("u:", at);
        const std::string piece =
            text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        TextScan scan(piece);
        Item item;
        int quantity = 0, price = 0;
        if (scan_item(scan, item) && scan_int(scan, quantity) && scan_int(scan, price)) {
            // Checked before each add, so the entries already in the list from earlier messages
            // count towards the limit.
            if (selection_list.count >= MAX_SELECTION_ENTRIES) {
                writelog("selection list full (%d entries): the rest of the list dropped",
                         MAX_SELECTION_ENTRIES);
                return;
            }
            selection_list.add(item, quantity, price, true);
        }
        if (end == std::string::npos) break;
        at = end + 2;
    }
}

void receive_recipe(const std::string& message) {
    TextScan scan(message);
    Item item;
    int quantity = 0, price = 0, b = 0, c = 0;
    if (!scan.literal('c') || !scan_item(scan, item) || !scan_int(scan, quantity) ||
        !scan_int(scan, price) || !scan_int(scan, b) || !scan_int(scan, c))
        return;
    // Item 0 is no recipe but the start of a new list: it empties the working list, and the
    // recipes then arrive in messages of their own.
    if (item == 0) {
        selection_list.clear();
        session_host->print("What would you like to make?");
        return;
    }
    ItemNode* n = selection_list.add(item, quantity, price, false);
    if (!n) return;
    const std::size_t at = message.find('@');
    // The label is the text after the first '@', or the whole message when there is none.
    n->label = at == std::string::npos ? message : message.substr(at + 1);
    n->b = b;
    n->c = c;
}

void receive_skill(const std::string& message) {
    TextScan scan(message);
    int skill = 0;
    float value = 0;
    if (!scan.literal('S') || !scan_int(scan, skill) || !scan.read_float(value)) return;
    // Must be read before `set_skill` overwrites it.
    const float old_value = me.get_raw_skill(skill);
    me.set_skill(skill, value);
    // The server's value may be any real: the whole points shown saturate.
    const int shown = trunc_int(value);
    // Tells of a gain when a whole point is reached, but of any loss: 4.9 to 5.0 prints 5, 5.2 to
    // 5.4 prints nothing, and 5.4 to 5.3 prints 5 again.
    if (shown > trunc_int(old_value) || value < old_value)
        session_host->print(string_printf("%cYour skill in %s is now %d.", COLOUR_SKILL,
                                          sc.get_skillname(skill).c_str(), shown));
    session_host->refresh_side_panel();
}

void receive_spell(const std::string& message) {
    TextScan scan(message);
    int spell = 0;
    if (scan.literal('s') && scan_int(scan, spell)) me.learn_spell(spell);
}
