#pragma once
// The sound system: effect samples, spell sounds, loops and music. Until the
// samples and music are written this answers every call without a sound, so
// the rest of the client can already call it where sound belongs.

class SoundSystem {
public:
    // Loads the samples and music and starts the sound driver: 0 (a missing
    // driver or file only silences the game).
    int init();
    // Allegro's volumes from the client settings.
    void apply_volumes();
    // Plays sound event 0 to 33 at the volume of the settings.
    void play(int event);
    // The mounts' step sounds, after the mounts are loaded.
    void load_mount_sounds();
    // Music track -1 (the intro) to 9; `force` restarts a track already playing.
    void play_music(int track, bool force);
    void stop_music();
    // Feeds the MP3 stream; the main loop and the login loops call it every pass.
    void poll_mp3();
    // Stops the loop slot of sound event `event`.
    void stop_loop(int event);
    void stop_ambient();
    // Frees every sample and stream; run before Allegro exits.
    void release();
};

extern SoundSystem sound_system;
