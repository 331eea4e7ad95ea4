#pragma once
// The character's pack: what the local game gives every character, and the
// text of one transfer chunk of the inventory dialogue.
#include <string>
#include <vector>

struct PackEntry {
    std::string item;  // the item's '.'-separated text form
    int count;
};

// What every character carries: gold, a sword, a bow with its arrows,
// armour, two rings, bread and apples, water and a potion, torches, a
// tome, a recipe, a scroll of Light, and three cards in the hand and one in
// the deck.
std::vector<PackEntry> demo_pack();

// What lies in every character's bank vault (banked item codes).
std::vector<PackEntry> demo_bank();

// "item@count:item@count..." with the counts in hexadecimal; the dialogue
// sends it compressed.
std::string pack_chunk(const std::vector<PackEntry>& pack);
