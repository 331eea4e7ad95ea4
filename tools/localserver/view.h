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

// How far the character sees the creatures of the side panel's list, in x
// and in y: about the cells the client's play view shows on each side.
constexpr int CREATURE_VIEW_RANGE = 9;

// What the client was last told of one creature of its list of creatures in
// view.
struct ListedCreature {
    int id;
    int x, y;
    int health;
    int times_destroyed;
};

// "p 1 id code health x y level flag second value creature-level" (the code
// in hexadecimal): the creature `index` of the world as its list shows it.
std::string creature_message(const World& world, std::size_t index);

// The "p" messages that bring the client's list of creatures in view in step
// with the world, and `listed` with them: first "p 0 id" for each creature
// that left the view or was destroyed since, then "p 1 ..." for each that
// came into view (a destroyed one standing again comes back at the end of
// the list), moved or changed its health. With `restart` the client's list
// is emptied first ("p 2") and every creature in view is sent.
std::vector<std::string> creature_list_updates(const World& world, std::vector<ListedCreature>& listed,
                                               bool restart = false);

// "K transfer level z x y crc clear cards": the level the character is on.
std::string level_message(bool transfer, const World& world);

// "m kind x y z facing 0": 0 blocks, -1 corrects or teleports.
std::string move_message(int kind, int x, int y, int z, int facing);

// "t minutes moon".
std::string time_message(int minutes, int moon_phase);
