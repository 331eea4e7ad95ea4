#include "sound/sound_system.h"

// No samples or music are loaded yet: every operation is silent.
int SoundSystem::init() { return 0; }
void SoundSystem::apply_volumes() {}
void SoundSystem::play(int) {}
void SoundSystem::load_mount_sounds() {}
void SoundSystem::play_music(int, bool) {}
void SoundSystem::stop_music() {}
void SoundSystem::poll_mp3() {}
void SoundSystem::stop_loop(int) {}
void SoundSystem::stop_ambient() {}
void SoundSystem::release() {}
