/*
 * Moves items between the ground list and what the character carries, and answers a few related
 * client messages. get and pick take entries off the ground and add their counts to carried, drop
 * goes the other way, and use eats from carried. Each message, or each part of a drop, is read to
 * its end before anything changes, so text that does not read leaves both sides as they were.
 * ground_changed is set when the ground list was altered.
 */
#include "tools/localserver/ground.h"

#include <cstdlib>
#include <string_view>

#include "core/text.h"
#include "tools/localserver/chat.h"
#include "tools/localserver/inventory.h"
#include "tools/localserver/trade.h"

namespace {

constexpr std::size_t ITEM_TEXT_LIMIT = 80;
constexpr int COUNT_LIMIT = 1000000;
constexpr int ARMS_ITEMS = 15;

// Reads `n` whole numbers separated by single blanks from `at`; `at` ends
// after the last one.
bool read_ints(const std::string& m, std::size_t& at, int* out, int n) {
    // On failure `at` and the first entries of `out` may already have changed, so the callers give
    // up on that text.
    for (int i = 0; i < n; ++i) {
        if (at < m.size() && m[at] == ' ') ++at;
        std::size_t used = 0;
        if (at >= m.size() || !parse_int32(std::string_view(m).substr(at), out[i], &used))
            return false;
        at += used;
    }
    return true;
}

// One word of the '.'-form: hex digits, dots and the characters of a name.
bool read_item(const std::string& m, std::size_t& at, std::string& item) {
    if (at < m.size() && m[at] == ' ') ++at;
    // The word must have a blank after it, even at the end of a message; pick adds one for this
    // reason.
    const std::size_t end = m.find(' ', at);
    if (end == std::string::npos || end == at || end - at > ITEM_TEXT_LIMIT) return false;
    item = m.substr(at, end - at);
    // A colon separates the parts of a drop, so no item may hold one.
    for (char ch : item)
        if (static_cast<unsigned char>(ch) < 33 || ch == ':') return false;
    at = end;
    return true;
}

// In 64 bits: the cell comes from the client and may be any number.
bool near(int x, int y, int px, int py) {
    // Diagonals and the character's own cell count: from 4,0 the cell 5,1 is near and 6,0 is not.
    return std::llabs(static_cast<long long>(x) - px) <= 1 && std::llabs(static_cast<long long>(y) - py) <= 1;
}

// Food and drink are used up.
bool consumed(unsigned code) {
    // Higher bits are masked off before comparing, so 0xc10 counts as 0x410.
    const unsigned base = code & 0x7ff;
    return base == 0x410 || base == 0x411 || base == 0x10a || base == 0x10b;
}

}  // namespace

unsigned item_code(const std::string& item) {
    std::uint32_t code = 0;
    // The code is the hex text before the first dot, 0x410 for "410.2"; without a dot the whole
    // text is read.
    parse_hex32(item.substr(0, item.find('.')), code);
    return code;
}

Ground::Ground(World& world) : items(world.ground) {
    const int x = world.x + 1, y = world.y;
    // Three entries on one cell make a pile, so getting one item there first brings up the list.
    items = {{"1a5", 1, x, y}, {"410", 1, x, y}, {"1a4", 5, x, y}};
    for (const PackEntry& e : demo_pack()) carried[e.item] += e.count;
}

ItemAnswer Ground::get(const std::string& m, int px, int py) {
    ItemAnswer a;
    // Cell x, cell y, level, and then 0 for one item or another number for all of them.
    int v[4] = {0, 0, 0, 0};
    std::size_t at = 2;
    if (m.compare(0, 2, "g ") != 0 || !read_ints(m, at, v, 4) || at != m.size()) {
        a.log = "unreadable get [" + m + "]";
        return a;
    }
    if (!near(v[0], v[1], px, py)) {
        a.log = string_printf("get at %d,%d: out of reach", v[0], v[1]);
        a.replies.push_back(game_message("That is too far away."));
        return a;
    }
    if (v[3] == 0) {
        // Getting one from a pile of several: the client lists the pile and
        // the player picks the item ("h x y level item").
        std::string list;
        int entries = 0;
        for (const GroundItem& g : items)
            if (g.x == v[0] && g.y == v[1]) {
                // Entries are joined without a separator; the starting pile reads "u:1a5 1 0u:410
                // 1 0u:1a4 5 0".
                list += string_printf("u:%s %d 0", g.item.c_str(), g.count);
                ++entries;
            }
        // A lone entry needs no choice and falls through to be taken at once. For a pile the list
        // goes out before its "U" line, and nothing is taken yet.
        if (entries > 1) {
            a.replies.push_back(list);
            a.replies.push_back(string_printf("U @ %d 100 %d %d", v[2], v[0], v[1]));
            a.log = string_printf("get at %d,%d (one): the pile's list (%d)", v[0], v[1], entries);
            return a;
        }
    }
    std::string taken;
    for (auto it = items.begin(); it != items.end();) {
        if (it->x != v[0] || it->y != v[1]) {
            ++it;
            continue;
        }
        carried[it->item] += it->count;
        a.replies.push_back(string_printf("I %s %d 0", it->item.c_str(), it->count));
        taken += (taken.empty() ? "" : ", ") + it->item + " x" + std::to_string(it->count);
        // The entry's text and count are used above because erase destroys it. erase returns the
        // entry after it, so this path has no step of its own.
        it = items.erase(it);
        a.ground_changed = true;
        // One means one entry with its whole count: "1a4" with count 5 is taken as five.
        if (v[3] == 0) break;
    }
    a.log = string_printf("get at %d,%d (%s): %s", v[0], v[1], v[3] ? "all" : "one",
                          taken.empty() ? "nothing there" : taken.c_str());
    if (taken.empty()) a.replies.push_back(game_message("There is nothing to get."));
    return a;
}

ItemAnswer Ground::pick(const std::string& m, int px, int py) {
    ItemAnswer a;
    int v[3] = {0, 0, 0};
    std::size_t at = 2;
    std::string item;
    // The blank added for read_item is not part of m, so after "h 5 0 1 410" `at` is 11, the
    // message's own length, and any further text is refused.
    if (m.compare(0, 2, "h ") != 0 || !read_ints(m, at, v, 3) || at >= m.size() || m[at] != ' ' ||
        !read_item(m + " ", at, item) || at != m.size()) {
        a.log = "unreadable pick from a pile [" + m + "]";
        return a;
    }
    if (!near(v[0], v[1], px, py)) {
        a.log = string_printf("pick from the pile at %d,%d: out of reach", v[0], v[1]);
        a.replies.push_back(game_message("That is too far away."));
        return a;
    }
    for (auto it = items.begin(); it != items.end(); ++it) {
        // The item text must match exactly, dots included; the first match is taken with its whole
        // count.
        if (it->x != v[0] || it->y != v[1] || it->item != item) continue;
        carried[it->item] += it->count;
        a.replies.push_back(string_printf("I %s %d 0", it->item.c_str(), it->count));
        a.log = string_printf("pick from the pile at %d,%d: %s x%d", v[0], v[1], it->item.c_str(), it->count);
        items.erase(it);
        a.ground_changed = true;
        return a;
    }
    a.log = string_printf("pick from the pile at %d,%d: no %s there", v[0], v[1], item.c_str());
    a.replies.push_back(game_message("That is no longer there."));
    return a;
}

ItemAnswer Ground::drop(const std::string& m, int px, int py) {
    ItemAnswer a;
    std::string dropped;
    std::size_t start = 0;
    // With <= an empty message, or the empty part after a closing colon, still gets one pass and
    // is logged as unreadable. After the last part, start is past the size and the loop ends.
    while (start <= m.size()) {
        std::size_t end = m.find(':', start);
        if (end == std::string::npos) end = m.size();
        const std::string one = m.substr(start, end - start);
        start = end + 1;
        int cell[2] = {0, 0}, count = 0;
        std::string item;
        std::size_t at = 2;
        // Each part stands alone: one that is unreadable or refused does not hold up those after
        // it.
        if (one.compare(0, 2, "d ") != 0 || !read_ints(one, at, cell, 2) ||
            !read_item(one, at, item) || !read_ints(one, at, &count, 1) || at != one.size()) {
            dropped += (dropped.empty() ? "" : "; ") + std::string("unreadable");
            continue;
        }
        auto held = carried.find(item);
        // The test for a missing item comes before held->second is read, as there is no entry to
        // read otherwise.
        if (!near(cell[0], cell[1], px, py) || count < 1 || count > COUNT_LIMIT ||
            held == carried.end() || held->second < count) {
            dropped += (dropped.empty() ? "" : "; ") + item + " refused";
            continue;
        }
        // Taken off at once, so later parts see what is left: with 5 carried, two parts of 3 each
        // drop the first and refuse the second.
        held->second -= count;
        if (held->second == 0) carried.erase(held);
        // New entries go in front, so get takes the latest drop first and ground_tops picks it for
        // its cell. The same item dropped twice stays two entries.
        items.insert(items.begin(), GroundItem{item, count, cell[0], cell[1]});
        a.replies.push_back(string_printf("J %s %d 0", item.c_str(), count));
        dropped += (dropped.empty() ? "" : "; ") + item + " x" + std::to_string(count) + " at " +
                   std::to_string(cell[0]) + "," + std::to_string(cell[1]);
        a.ground_changed = true;
    }
    a.log = "drop: " + dropped;
    return a;
}

ItemAnswer Ground::use(const std::string& m) {
    ItemAnswer a;
    std::string item;
    // Starts on the blank after "U", which read_item skips.
    std::size_t at = 1;
    int v[4] = {0, 0, 0, 0};
    if (m.compare(0, 2, "U ") != 0 || !read_item(m, at, item) || !read_ints(m, at, v, 4) ||
        at != m.size()) {
        a.log = "unreadable use [" + m + "]";
        return a;
    }
    auto held = carried.find(item);
    if (held == carried.end()) {
        a.log = "use of " + item + ": not carried";
        a.replies.push_back(game_message("You do not have that."));
        return a;
    }
    // The numbers only feed the log; the outcome depends on the item being carried and on its
    // code.
    a.log = string_printf("use of %s at %d,%d%s", item.c_str(), v[0], v[1],
                          v[3] ? " (elsewhere)" : "");
    if (consumed(item_code(item))) {
        a.replies.push_back(game_message("You eat and drink your fill. Delicious!"));
        a.replies.push_back(string_printf("J %s 1 1", item.c_str()));
        // The entry goes with its last unit, so the next use finds the item not carried.
        if (--held->second == 0) carried.erase(held);
    } else {
        a.replies.push_back(game_message("You use it, but nothing happens."));
    }
    return a;
}

std::string Ground::describe(int x, int y) const {
    std::string pile;
    for (const GroundItem& g : items)
        if (g.x == x && g.y == y)
            pile += (pile.empty() ? "" : ", ") + trade_item_name(g.item) + " x" + std::to_string(g.count);
    // An empty string means nothing lies on the cell.
    return pile.empty() ? "" : "You see a pile of items (" + pile + ").";
}

std::vector<GroundItem> ground_tops(const std::vector<GroundItem>& items) {
    std::vector<GroundItem> out;
    for (const GroundItem& g : items) {
        bool seen = false;
        // The first entry listed for a cell wins, so the starting pile of three yields just "1a5".
        for (const GroundItem& o : out) seen = seen || (o.x == g.x && o.y == g.y);
        if (!seen) out.push_back(g);
    }
    return out;
}

// Checks the message and hands it back unchanged if it has exactly ARMS_ITEMS words with one blank
// before each; two blanks in a row make an empty word, which is refused.
std::string arms_answer(const std::string& m) {
    if (m.empty() || m[0] != '#') return "";
    int words = 0;
    std::size_t at = 1;
    while (at < m.size()) {
        // This can fail only right after the "#"; on later passes `at` is a blank that find
        // returned.
        if (m[at] != ' ') return "";
        std::string item;
        const std::size_t end = m.find(' ', at + 1);
        item = m.substr(at + 1, (end == std::string::npos ? m.size() : end) - at - 1);
        if (item.empty() || item.size() > ITEM_TEXT_LIMIT) return "";
        ++words;
        at = end == std::string::npos ? m.size() : end;
    }
    return words == ARMS_ITEMS ? m : "";
}

std::string talk_answer(const World& w, const std::string& m) {
    int v[2] = {0, 0};
    std::size_t at = 2;
    // Text after the two numbers is let through, as `at` is not compared with the size here.
    if (m.compare(0, 2, "t ") != 0 || !read_ints(m, at, v, 2)) return "";
    // The first creature listed on the cell answers.
    for (const Creature& c : w.creatures)
        if (c.x == v[0] && c.y == v[1])
            return c.name + " says: Well met, traveller. Mind the road after dark.";
    return "";
}
