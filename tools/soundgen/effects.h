#pragma once
// The effect sounds of the game, by sample file name: every effect sample
// the sound system loads has a sound of its own; spell and mount sounds are
// made from what their names say (fire, healing, hooves...), and any other
// name gets a short chime of a pitch of its own.
#include <string>

#include "tools/soundgen/synth.h"

namespace soundgen {

// The sound for a file name such as "step1.wav" (no folder); `what` tells
// what a spell or mount sound belongs to ("fireball", "Horse").
Sound effect_sound(const std::string& file_name, const std::string& what = "");
// The ambient sounds that the sound system plays looping.
bool is_loop_sound(const std::string& file_name);

}  // namespace soundgen
