#include "tools/localserver/level.h"

#include "core/crc.h"
#include "core/text.h"

namespace {

// The level drawn by hand, one character a cell:
//   # stone wall   . meadow      , short grass   * flowers   T tree
//   b bush         o boulder     ~ deep water    s sandy shore
//   = cobbled road _ floor       D a door in the wall
const char* const PLAN[DEMO_SIZE] = {
    "########################################",
    "#......................................#",
    "#......................................#",
    "#...##########.....o...................#",
    "#...#________#.........ssssssssssss....#",
    "#...#________#.........s~~~~~~~~~~s....#",
    "#...#________#.........s~~~~~~~~~~s....#",
    "#...#________#.........s~~~~~~~~~~s....#",
    "#...#________#.o.......s~~~~~~~~~~s....#",
    "#...#________#.........s~~~~~~~~~~s....#",
    "#...####D#####.........s~~~~~~~~~~s....#",
    "#.......=..............s~~~~~~~~~~s....#",
    "#.......=...........**.s~~~~~~~~~~s....#",
    "#.......=..............ssssssssssss....#",
    "#.......=..b..,...,....................#",
    "#.......=.b.,,...,,..,.................#",
    "#.......=...,......,......bb...........#",
    "#.......=....,......,.........**.......#",
    "#.......=...,,.........................#",
    "#.......=...,,,,......,................#",
    "#.TT.TT.=........,..................b..#",
    "#.TTTTT.=......,,,..,...............b..#",
    "#.TTT.T.=......,,......................#",
    "#.T...T.=....,..,...,..................#",
    "#..T.TT.=.......**..,.,................#",
    "#.TT.T..=...,.,...*...,................#",
    "#..TTTT.=....,...................*.....#",
    "#.T.TT..=..............................#",
    "#.TT..T.=.....,,.,,,...................#",
    "#..T..T.=..............................#",
    "#..TT.T.=======================........#",
    "#.TT...................................#",
    "#..T...................................#",
    "#.T..T......TT.TT....T..............o..#",
    "#.T.........TT..TTTT...............o...#",
    "#.TT.TT.....TTTT...........o...........#",
    "#.TTT.T.....T....TTT.T.................#",
    "#...........TTTTTTTTTT.................#",
    "#......................................#",
    "########################################",
};

// Map tiles of the game's tile table ("dat/mtiles.txt").
unsigned tile_of(char c) {
    switch (c) {
        case '#': case 'D': return 10;   // stone wall
        case ',': return 50;             // short grass
        case '*': return 24;             // flowers
        case 'T': return 11;             // tree
        case 'b': return 25;             // bush
        case 'o': return 12;             // boulder
        case '~': return 20;             // deep water
        case 's': return 22;             // sandy shore
        case '=': return 300;            // cobbled road
        case '_': return 61;             // floor
        default: return 32;              // meadow
    }
}

}  // namespace

std::string level_file_name(int level) { return string_printf("cmaps/lvl%03d.map", level); }

DemoLevel build_demo_level() {
    DemoLevel d;
    CMap& m = d.map;
    m.level = DEMO_LEVEL;
    m.set_size(DEMO_SIZE, DEMO_SIZE, false);
    m.type = MAPTYPE_PLAIN;
    m.music = 0;
    m.vis = 1;
    m.exitlvl = 0;
    m.name = "Greenhollow";
    for (int y = 0; y < DEMO_SIZE; ++y)
        for (int x = 0; x < DEMO_SIZE; ++x) {
            m.set_tile(x, y, tile_of(PLAN[y][x]));
            if (PLAN[y][x] == 'D') d.view_objects.push_back({DOOR_CODE, x, y});
        }
    // Objects of the level file: a torch and a sword in the house, a
    // campfire by the road.
    m.objects.push_back({Item(0x20), 5, 4});
    m.objects.push_back({Item(0x1a2), 11, 8});
    m.objects.push_back({Item(0x21), 10, 12});
    // South of the start: from the cell below it the chest is a step south
    // and the workbench a step east; the chest stops a walk south there.
    m.objects.push_back({Item(CHEST_CODE), 20, 22});
    m.objects.push_back({Item(WORKBENCH_CODE), 21, 21});

    d.start_x = 20;
    d.start_y = 20;
    d.creatures = {
        {100, 0x16, "Golem", 15, 16, 5, 11, 14, 17, 19},
        {101, 0x4a2, "Mule", 30, 22, 3, 26, 17, 36, 28},
        // North-west of the start, standing still, two cells away so that
        // the sparring golem stays the nearest creature: from the cell
        // north-west of the start the merchant is a step north and the
        // banker a step north-west, and she stops a walk north-west there.
        // The columns north of the start and of the pile stay free.
        {MERCHANT_ID, 0x11, "Tobin", 19, 18, 5, 19, 18, 19, 18},
        {BANKER_ID, 0x12, "Hilda", 18, 18, 4, 18, 18, 18, 18},
        // West of the start, for practice: it never leaves its cell.
        {SPARRING_ID, 0x16, "Sparring_golem", 19, 20, 3, 19, 20, 19, 20},
    };
    d.bytes = m.encode();
    d.crc = buffer_crc(d.bytes.data(), d.bytes.size());
    return d;
}

const char* fixture_at(const DemoLevel& level, int x, int y) {
    for (const MapObject& o : level.map.objects) {
        if (o.x != x || o.y != y) continue;
        if (o.item == static_cast<int>(CHEST_CODE)) return "a chest";
        if (o.item == static_cast<int>(WORKBENCH_CODE)) return "a workbench";
    }
    return nullptr;
}

bool has_view_object(const DemoLevel& level, unsigned code, int x, int y) {
    for (const ViewObject& o : level.view_objects)
        if (o.code == code && o.x == x && o.y == y) return true;
    return false;
}
