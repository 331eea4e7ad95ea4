#pragma once
// The local game's one level: a hand-made meadow of 40 by 40 cells with a
// house and its door, a pond, a wood, a road, a few objects, a chest and a
// workbench, three creatures, a merchant and a banker. It is written with
// the client's own level writer, so its bytes and CRC are what the client
// computes for its copy.
#include <cstdint>
#include <string>
#include <vector>

#include "state/cmap.h"

// Level number (and the character's level) of the demo level.
constexpr int DEMO_LEVEL = 10;
constexpr int DEMO_SIZE = 40;

// Base code of a door: an object that lets walkers through the wall it
// stands in.
constexpr unsigned DOOR_CODE = 0x158;

// A creature that wanders inside its box of cells.
// The creature beside the start that the player may strike at will.
constexpr int SPARRING_ID = 102;
// The merchant and the banker who stand north-west of the start.
constexpr int MERCHANT_ID = 103;
constexpr int BANKER_ID = 104;
// Fixed objects of the level file south of the start: a chest that keeps
// what the player puts into it and a workbench to make things at.
constexpr unsigned CHEST_CODE = 0x1c2;
constexpr unsigned WORKBENCH_CODE = 0x1c3;

struct Creature {
    int id;
    unsigned code;  // its figure (object code)
    std::string name;
    int x, y;
    int facing;
    int box_x1, box_y1, box_x2, box_y2;
};

// An object sent with every view (not in the level file), such as the door
// the client must know of to let the player through.
struct ViewObject {
    unsigned code;
    int x, y;
};

struct DemoLevel {
    CMap map;
    std::string bytes;        // the level file
    std::uint32_t crc = 0;    // its CRC
    int start_x = 0, start_y = 0;
    std::vector<ViewObject> view_objects;
    std::vector<Creature> creatures;  // where they start
};

// The level as the server holds and sends it.
DemoLevel build_demo_level();

// "cmaps/lvl%03d.map".
std::string level_file_name(int level);

// "a chest" or "a workbench" when one of them stands at (x, y), else null:
// neither can be walked through.
const char* fixture_at(const DemoLevel& level, int x, int y);

// True when a view object of `code` stands at (x, y).
bool has_view_object(const DemoLevel& level, unsigned code, int x, int y);
