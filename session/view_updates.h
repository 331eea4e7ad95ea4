#pragma once
// The server's view of the level: objects in view ("F", "G"), the confirmed
// position ("R", "m"), creature positions ("o", "p"), forgotten ids ("j"),
// single tiles ("N") and object names ("i"). The handlers themselves are
// declared with the others in session/message_handlers.h.
#include <string>

#include "sound/sound_events.h"

// The byte that separates the parts of the view and position messages.
constexpr char VIEW_SEPARATOR = '\x1E';
// Base code of the ambient creature the view may show.
constexpr int BASE_AMBIENT_OBJECT = 1293;

struct FovWord {
    int light = 0;      // -2 .. 13
    int health = 0;     // percentage 0 .. 127
    char alignment = 'g';
    bool large = false;
    int status = 0;     // 16 status bits
};

// The packed view entry word: bits 0-3 light + 2, 4-10 health, 11-13 the
// alignment code, 14 large, 15-30 the status bits.
void decode_fov_word(const std::string& text, int& light, int& health, char& alignment,
                     bool& large, int& status);
FovWord decode_fov_word(const std::string& text);

// Empties the object grid, puts the level file's objects and then the
// server's object list into it, redraws the view and checks the target.
void rebuild_object_grid();
