#pragma once
// Items in play in the local game: the pile lying beside the start, what
// the character carries (starting with the pack), and the answers to the
// get, drop, use, equipment and talk requests.
#include <map>
#include <string>
#include <vector>

#include "tools/localserver/world.h"

// An answer: the messages for the client, the line for the log, and
// whether what lies on the ground changed (the view is sent again).
struct ItemAnswer {
    std::vector<std::string> replies;
    std::string log;
    bool ground_changed = false;
};

class Ground {
public:
    // Lays a pile of a club, a loaf of bread and five arrows one step east
    // of the character onto the world's ground; the character carries the
    // pack.
    explicit Ground(World& world);

    // "g x y level all" from the character at (px, py). Getting one from a
    // cell of several items lists them for the client to pick from.
    ItemAnswer get(const std::string& message, int px, int py);
    // The pick from that list: "h x y level item".
    ItemAnswer pick(const std::string& message, int px, int py);
    // "d x y item count", several joined by ':'.
    ItemAnswer drop(const std::string& message, int px, int py);
    // "U item x y level elsewhere".
    ItemAnswer use(const std::string& message);
    // What lies at a cell, "" when nothing does.
    std::string describe(int x, int y) const;
    std::vector<GroundItem>& items;  // the world's ground
    std::map<std::string, int> carried;
};

// The arms line "# item x 15": the line sent back as the server's answer,
// "" when it is not one.
std::string arms_answer(const std::string& message);
// "t x y carried banked": a line from the creature at the cell, "" when no
// creature stands there or the message is not one.
std::string talk_answer(const World& world, const std::string& message);
// The item each cell with something on it shows: the top one.
std::vector<GroundItem> ground_tops(const std::vector<GroundItem>& items);
// The code word of an item's '.'-form.
unsigned item_code(const std::string& item);
