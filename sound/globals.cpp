// The global objects of the sound system.
#include "sound/sound_system.h"

SoundSystem sound_system;
