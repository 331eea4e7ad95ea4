#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "data/item.h"

// The crop kinds that crop items name, from "dat/crops.txt". The client uses
// only the id and the name; the rest is read and kept.

struct CropType {
    std::int32_t id = 0;
    std::string name;
    std::array<std::int32_t, 5> numbers{};
    Item item;
    std::int32_t dice_count = 0;
    std::int32_t dice_sides = 0;
    std::int32_t column9_number = 0;
    std::array<Item, 4> crop_items;
    std::int32_t column10_number = 0;
    bool column11_flag = false;
    bool column16_flag = false;
};

class Crops {
public:
    virtual ~Crops() = default;

    std::map<std::int32_t, CropType> records;

    // Replaces the records with "dat/crops.txt" under base (the working
    // folder when empty). 0 after reading; 1 when the file cannot be opened
    // (the records then stay).
    int load(const std::string& base = "");

    std::string get_crop_name(int crop_id) const;
};

extern Crops g_crops;
