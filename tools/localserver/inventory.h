#pragma once
// The character's pack: what the local game gives every character, and the
// text of one transfer chunk of the inventory dialogue.
#include <string>
#include <vector>

struct PackEntry {
    std::string item;  // the item's '.'-separated text form
    int count;
};

// Gold, bread, a flask of water, two torches, a bow with arrows, and three
// cards in the hand and one in the deck.
std::vector<PackEntry> demo_pack();

// "item@count:item@count..." with the counts in hexadecimal; the dialogue
// sends it compressed.
std::string pack_chunk(const std::vector<PackEntry>& pack);
