#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/item.h"

class WorldSound;

constexpr int OBJECT_GRID_SIDE = 250;
constexpr int OBJECT_GRID_CELLS = OBJECT_GRID_SIDE * OBJECT_GRID_SIDE;

// Creature status bits, shown as letters beside the creature.
constexpr const char* STATUS_LETTERS = "?ZH-!DqVmPBoz";
constexpr int STATUS_LETTER_COUNT = 13;

// Base codes of the objects that make an ambient sound.
constexpr int BASE_CLOCK = 259;
constexpr int BASE_FOUNTAIN = 273;
constexpr int BASE_WATERFALL = 302;

// Item code of an empty cell.
constexpr std::uint32_t NO_ITEM_CODE = 0xffffffffu;

struct MapObjectCell {
    Item item{NO_ITEM_CODE};
    int id = -1;
    int frame = 0;
    int health = -1;
    int align = 'n';
    bool map_object = false;
    bool large = false;
    int status = 0;
    std::uint16_t facing = 0;
};

// What stands on each possible map cell, with the light it gives: filled from
// the level file's objects and from the server's object list `g_objects`.
class MapObjectGrid {
public:
    MapObjectGrid();

    Item get_item(int x, int y) const;
    int get_id(int x, int y) const;
    int get_align(int x, int y) const;
    int get_health(int x, int y) const;
    int get_dir(int x, int y) const;
    int get_light(int x, int y) const;
    int get_frame(int x, int y) const;
    int get_flags(int x, int y) const;
    std::string get_flag_letters(int x, int y) const;
    bool is_map_object(int x, int y) const;
    bool is_large(int x, int y) const;
    void animate(int x, int y);

    void put_map_object(const Item& item, int x, int y);
    void clear(bool all);
    void copy_obj_list();
    void update_ambient_sound();

    // The sound system that plays the ambient loop; not owned.
    void set_sound(WorldSound* sound) { sound_ = sound; }

private:
    // The cell index of (x, y), x wrapped on a wrapping level; -1 outside.
    int index_of(int x, int y) const;

    // Records that cell i was written, so that a full clear resets it.
    void touch(int i);
    void clear_cell(int i);

    std::vector<int> light_;
    std::vector<MapObjectCell> cells_;
    std::vector<int> copied_;  // cells copy_obj_list filled since the last clear
    // Every cell written since the last full clear, each once, with its mark:
    // all other cells are still as a fresh grid has them, so a full clear and
    // the ambient sound's search (both on every refresh message) look at
    // only these instead of all 62,500.
    std::vector<int> touched_;
    std::vector<std::uint8_t> is_touched_;
    WorldSound* sound_ = nullptr;
};

extern MapObjectGrid g_mapobjs;
