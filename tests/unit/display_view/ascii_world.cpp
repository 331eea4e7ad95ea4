/*
 * Builds a level and a sparse map of objects from rows of text, and turns a finished view back
 * into text that a test can compare. The constructor writes the global tile table before it fills
 * the level cell by cell. Queries about objects go through one lookup that answers with a default
 * object where nothing was put. Remembered cells are kept apart from the level and indexed by
 * column first.
 */
#include "ascii_world.h"

#include "data/tiles.h"

AsciiWorld::AsciiWorld(const std::vector<std::string>& rows) {
    tiledata.map_tiles[WALL_TILE].opaque = 1;
    tiledata.map_tiles[WALL_TILE].picture = 1;
    tiledata.map_tiles[FLOOR_TILE].picture = 2;
    const int h = static_cast<int>(rows.size());
    // The first row sets the width, so a shorter later row would be read past its end. No rows
    // gives a 0 by 0 level.
    const int w = h ? static_cast<int>(rows[0].size()) : 0;
    level.set_size(w, h, false);
    seen_before.assign(static_cast<std::size_t>(w), std::vector<bool>(static_cast<std::size_t>(h), false));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            unsigned t = FLOOR_TILE;
            if (c == '#') t = WALL_TILE;
            if (c == '*') t = 220;
            level.set_tile(x, y, t);
            if (c == '@') player_x = x, player_y = y;
            if (c >= '1' && c <= '9') {
                TestObject& o = put(x, y);
                o.item = Item(7);
                o.light = c - '0';
            }
            if (c == 'g') {
                TestObject& o = put(x, y);
                o.item = Item(7);
                o.light = -2;
            }
        }
    }
}

const TestObject& AsciiWorld::at(int x, int y) const {
    // Static because a reference to it is returned. Looking up with find leaves the map unchanged,
    // where [] would add an object.
    static const TestObject none;
    auto it = objects.find({x, y});
    return it == objects.end() ? none : it->second;
}

bool AsciiWorld::remembered(int x, int y) const {
    if (!level.inside(x, y)) return false;
    return seen_before[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

void AsciiWorld::remember(int x, int y, int) {
    if (level.inside(x, y)) seen_before[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = true;
}

std::vector<std::string> show_map(const ViewGrids& g) {
    std::vector<std::string> rows;
    for (int cy = 0; cy < g.side(); ++cy) {
        std::string row;
        for (int cx = 0; cx < g.side(); ++cx)
            row += g.show[cx][cy] == SHOW_SEEN ? 'S' : g.show[cx][cy] == SHOW_REMEMBERED ? 'R' : ' ';
        rows.push_back(row);
    }
    return rows;
}
