#pragma once
// The colours the side panel and the lists give spells and items, as red,
// green and blue; the display turns them into pixel values.
#include <cstdint>

#include "display/statbox_text.h"

class Item;

// A school's colour from its game rule value (0: none, the grey default)
// darkened by the spell's circle.
StatColour school_rgb(std::uint32_t rule_value, int circle);
// The school colour of a spell number, from the game rules and spell table.
StatColour spell_school_rgb(int spell);
// An item's colour; detect_traps: the player sees curses through blessings.
StatColour item_rgb(const Item& item, bool detect_traps);
// The paler twin of a colour given as 0xRRGGBB.
StatColour muted_rgb(std::uint32_t rgb);
