#pragma once
// A small world drawn as text for the play view tests.
//
// Map characters: '.' floor, '#' a wall that stops sight, '*' the glowing
// tile 220, '@' the player (on floor), a digit 1..9 a lamp object of that
// light on floor, 'g' an object with the ghost light -2. Every other
// character is floor.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "display/view_grids.h"
#include "state/cmap.h"

constexpr unsigned FLOOR_TILE = 32;
constexpr unsigned WALL_TILE = 50;

struct TestObject {
    Item item{VIEW_NO_ITEM};
    int id = -1, health = -1, align = 'n', facing = 0, light = 0, frame = 0, flags = 0;
    bool large = false, map_object = false;
    std::string letters;
};

class AsciiWorld : public ViewWorld {
public:
    CMap level;
    std::map<std::pair<int, int>, TestObject> objects;
    std::vector<std::vector<bool>> seen_before;  // the automap, [x][y]
    int player_x = 0, player_y = 0;

    // Builds the level from rows of equal length; marks the wall tile opaque.
    explicit AsciiWorld(const std::vector<std::string>& rows);

    TestObject& put(int x, int y) { return objects[{x, y}]; }

    const CMap& map() const override { return level; }
    Item item(int x, int y) const override { return at(x, y).item; }
    int id(int x, int y) const override { return at(x, y).id; }
    int health(int x, int y) const override { return at(x, y).health; }
    int align(int x, int y) const override { return at(x, y).align; }
    int facing(int x, int y) const override { return at(x, y).facing; }
    int light(int x, int y) const override { return at(x, y).light; }
    int frame(int x, int y) const override { return at(x, y).frame; }
    int flags(int x, int y) const override { return at(x, y).flags; }
    std::string flag_letters(int x, int y) const override { return at(x, y).letters; }
    bool is_map_object(int x, int y) const override { return at(x, y).map_object; }
    bool is_large(int x, int y) const override { return at(x, y).large; }
    void animate(int, int) override {}
    bool remembered(int x, int y) const override;
    void remember(int x, int y, int) override;

private:
    const TestObject& at(int x, int y) const;
};

// The view as text, one row per view row: 'S' seen, 'R' remembered, ' '
// black.
std::vector<std::string> show_map(const ViewGrids& g);
