/*
 * Turns the state of a World into the message strings the client reads, leaving the World itself
 * unchanged. The view message packs cells and codes in base 222, while the other messages print
 * plain decimal or hexadecimal fields. What the client was last told of the creatures lives in the
 * `listed` vector, so successive calls of creature_list_updates need the same vector back. World's
 * own answers are built with pack_number, view_message and move_message from here.
 */
#include "tools/localserver/view.h"

#include <algorithm>
#include <cstdlib>

#include "core/text.h"
#include "net/server_messages.h"
#include "tools/localserver/ground.h"

namespace {

constexpr char SEPARATOR = 0x1E;

int alignment_code(char a) {
    switch (a) {
        case 'e': return 1;
        case 'n': return 2;
        case 'p': return 3;
        case 's': return 4;
        case 'f': return 5;
        default: return 0;
    }
}

// Spaces can separate the fields because no packed byte is 32: digits start at 33 and the two
// markers are 0x1D and 0x1F. Facing alone stays in plain decimal.
std::string entry(int id, unsigned code, int x, int y, int word, int facing) {
    return pack_number(id) + " " + pack_number(static_cast<int>(code)) + " " + pack_number(x) +
           " " + pack_number(y) + " " + pack_number(word) + " " + std::to_string(facing);
}

}  // namespace

// Takes the lowest digit first and inserts at the front, so the highest one leads: 1000 is 4 * 222
// + 112 and becomes the bytes 37 and 145. Zero still yields one digit, the byte 33.
std::string pack_number(int value) {
    if (value == -1) return std::string(1, '\x1f');
    std::string out;
    // Widened before the sign is turned, since the magnitude of the lowest int does not fit an
    // int.
    long long v = value;
    const bool negative = v < 0;
    if (negative) v = -v;
    do {
        out.insert(out.begin(), static_cast<char>(33 + v % 222));
        v /= 222;
    } while (v > 0);
    if (negative) out.insert(out.begin(), '\x1d');
    return out;
}

// Light 0, health 100 and alignment 'n' give 2 + 1600 + 4096 = 5698. The masks keep a value out of
// its neighbour's bits but wrap what is too large: health 128 would read as 0.
int view_word(int light, int health, char alignment, bool large, int status) {
    return ((light + 2) & 15) | ((health & 127) << 4) | (alignment_code(alignment) << 11) |
           ((large ? 1 : 0) << 14) | ((status & 0xFFFF) << 15);
}

std::string view_message(const World& w, int token) {
    std::vector<std::string> entries;
    for (const Creature& c : w.creatures)
        entries.push_back(entry(c.id, c.code, c.x, c.y, view_word(0, 100, 'n', false, 0), c.facing));
    // A plain object shows its quantity in the health field.
    for (const ViewObject& o : w.level.view_objects)
        entries.push_back(entry(-1, o.code, o.x, o.y, view_word(0, 1, 'n', false, 0), 0));
    // Counts stop at 127 because the field has seven bits; 200 would be masked to 72.
    for (const GroundItem& g : ground_tops(w.ground))
        entries.push_back(entry(-1, static_cast<int>(item_code(g.item)), g.x, g.y,
                                view_word(0, g.count > 127 ? 127 : g.count, 'n', false, 0), 0));
    std::string out = server_msg::VIEW_FULL + std::to_string(entries.size());
    for (const std::string& e : entries) out += SEPARATOR + e;
    out += SEPARATOR;
    out += server_msg::POSITION;
    out += " " + pack_number(w.x) + " " + pack_number(w.y) + " " + pack_number(DEMO_LEVEL) + " " +
           std::to_string(token);
    return out;
}

std::vector<std::string> creature_names(const World& w) {
    std::vector<std::string> out;
    for (const Creature& c : w.creatures)
        out.push_back(string_printf("%c\t%d\tn\t%s\t0\t0", server_msg::OBJECT_INFO, c.id, c.name.c_str()));
    return out;
}

std::string creature_message(const World& w, std::size_t index) {
    if (index >= w.creatures.size()) return std::string();
    const Creature& c = w.creatures[index];
    // No flag, no second bar and no further value; every creature here is of
    // the first level.
    return string_printf("%c 1 %d %x %d %d %d %d 0 0 0 1", server_msg::CREATURE, c.id, c.code,
                         w.health(index), c.x, c.y, DEMO_LEVEL);
}

// Works in two passes: the first drops stale entries from `listed`, the second compares the
// creatures in view with what remains. A destroyed creature is dropped and then added as new in
// the same call. Its destruction count has to be compared because health alone can hide it: a blow
// of ten tenths leaves 100 before and after.
std::vector<std::string> creature_list_updates(const World& w, std::vector<ListedCreature>& listed,
                                               bool restart) {
    std::vector<std::string> out;
    if (restart) {
        listed.clear();
        out.push_back(string_printf("%c 2", server_msg::CREATURE));
    }
    auto in_view = [&](const Creature& c) {
        return std::abs(c.x - w.x) <= CREATURE_VIEW_RANGE && std::abs(c.y - w.y) <= CREATURE_VIEW_RANGE;
    };
    auto index_of = [&](int id) {
        for (std::size_t i = 0; i < w.creatures.size(); ++i)
            if (w.creatures[i].id == id) return static_cast<int>(i);
        return -1;
    };
    for (std::size_t k = 0; k < listed.size();) {
        const int i = index_of(listed[k].id);
        // For an id no longer found, i is -1 and this wraps to a huge index, so the test of i must
        // stay first in the condition below.
        const std::size_t at = static_cast<std::size_t>(i);
        if (i >= 0 && in_view(w.creatures[at]) && w.times_destroyed(at) == listed[k].times_destroyed) {
            ++k;
            continue;
        }
        out.push_back(string_printf("%c 0 %d", server_msg::CREATURE, listed[k].id));
        listed.erase(listed.begin() + static_cast<std::ptrdiff_t>(k));
    }
    for (std::size_t i = 0; i < w.creatures.size(); ++i) {
        const Creature& c = w.creatures[i];
        if (!in_view(c)) continue;
        const ListedCreature now{c.id, c.x, c.y, w.health(i), w.times_destroyed(i)};
        auto was = std::find_if(listed.begin(), listed.end(),
                                [&](const ListedCreature& l) { return l.id == c.id; });
        if (was == listed.end()) {
            listed.push_back(now);
        } else if (was->x != now.x || was->y != now.y || was->health != now.health) {
            *was = now;
        } else {
            continue;
        }
        out.push_back(creature_message(w, i));
    }
    return out;
}

std::string level_message(bool transfer, const World& w) {
    return string_printf("%c %d %d %d %d %d %x 0 %d", server_msg::LEVEL_CHANGE, transfer ? 1 : 0, DEMO_LEVEL,
                         DEMO_LEVEL, w.x, w.y, static_cast<unsigned>(w.level.crc), w.card_level ? 1 : 0);
}

std::string move_message(int kind, int x, int y, int z, int facing) {
    return string_printf("%c %d %d %d %d %d 0", server_msg::MOVE_CORRECTION, kind, x, y, z, facing);
}

std::string time_message(int minutes, int moon_phase) {
    return string_printf("%c %d %d", server_msg::TIME, minutes, moon_phase);
}
