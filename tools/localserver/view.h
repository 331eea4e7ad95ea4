#pragma once
// The messages that tell the client what it sees: the view with the
// confirmed position, names of the creatures, the level, move answers and
// the time of day.
#include <string>
#include <vector>

#include "tools/localserver/world.h"

// A number packed in base 222 as the view messages carry them: digits are
// bytes 33 and up, most significant first; -1 is the byte 0x1F alone, other
// negative numbers start with 0x1D.
std::string pack_number(int value);

// The view entry word: light -2..13 (bits 0-3 hold light + 2), health
// 0..127 (bits 4-10), alignment (bits 11-13), large (bit 14), status bits
// (15-30).
int view_word(int light, int health, char alignment, bool large, int status);

// "F<count>", the entries and the position part "R x y z token", separated
// by the byte 0x1E: the creatures and the view objects (the player's own
// figure is drawn from its own position, so it is not among them).
std::string view_message(const World& world, int token);

// "i<TAB>id<TAB>letter<TAB>name<TAB>right hand<TAB>left hand" for every
// creature, so that the client shows their names.
std::vector<std::string> creature_names(const World& world);

// "K transfer level z x y crc clear cards": the level the character is on.
std::string level_message(bool transfer, const World& world);

// "m kind x y z facing 0": 0 blocks, -1 corrects or teleports.
std::string move_message(int kind, int x, int y, int z, int facing);

// "t minutes moon".
std::string time_message(int minutes, int moon_phase);
