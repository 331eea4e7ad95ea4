#pragma once
// The sound folder of a game: a sample for every name the client loads for
// the game's data, and the music tracks as MIDI files, with their renderings
// as WAV files for an MP3 encoder.
#include <string>
#include <vector>

namespace soundgen {

// A sample the client loads: its file name (without the "sound/" folder)
// and what it is the sound of (a spell's function, a mount's name; "" for
// the effect samples, whose names say it).
struct SampleName {
    std::string file;
    std::string what;
};
// Every sample the client loads for the data files of the game folder
// `game`: the effect samples, the spells' sounds and the mounts' sounds,
// each once.
std::vector<SampleName> sample_names(const std::string& game);

// The music the game plays: the title's track and the countryside's level
// track, under the names the client looks for ("intro", "0"), and the tune
// the client keeps loaded from the start.
struct MusicFile {
    std::string name;  // without folder or extension
    bool title = false;
    bool encode = true;  // also wanted as MP3
};
std::vector<MusicFile> music_files();

// Writes the samples and the MIDI files into `sound_folder` and, when
// `wav_folder` is not "", each MP3-wanted track's rendering as NAME.wav
// there. Files whose content is already right are left untouched. False,
// with the failing path in `error`, when a file cannot be written.
bool write_game_sounds(const std::string& sound_folder, const std::string& game,
                       const std::string& wav_folder, std::string& error);

}  // namespace soundgen
