// soundgen [--game GAME] SOUND_FOLDER [WAV_FOLDER]
//   Writes the game's sounds into SOUND_FOLDER: a sample for every name the
//   client loads for the data files in GAME/dat (the effect samples alone
//   without it) and the music as MIDI files; with WAV_FOLDER also each
//   track's rendering as a WAV file there, for an MP3 encoder.
// soundgen --patches TIMIDITY_CFG INDEX
//   Writes Allegro's MIDI patch index for a TiMidity patch configuration.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/soundgen/game_sounds.h"
#include "tools/soundgen/patches.h"
#include "tools/soundgen/synth.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: soundgen [--game GAME] SOUND_FOLDER [WAV_FOLDER]\n"
                 "       soundgen --patches TIMIDITY_CFG INDEX\n");
    return 2;
}

int write_patch_index(const char* cfg, const char* index) {
    std::ifstream in(cfg, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "soundgen: cannot read %s\n", cfg);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string out = soundgen::digmid_index(text);
    if (out.empty()) {
        std::fprintf(stderr, "soundgen: %s names no instrument patches\n", cfg);
        return 1;
    }
    if (!soundgen::write_file(index, out)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", index);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--patches") == 0) return write_patch_index(argv[2], argv[3]);
    std::string dat;
    if (argc >= 3 && std::strcmp(argv[1], "--game") == 0) {
        dat = argv[2];
        argc -= 2;
        argv += 2;
    }
    if (argc < 2 || argc > 3 || argv[1][0] == '-') return usage();
    std::string error;
    if (!soundgen::write_game_sounds(argv[1], dat, argc == 3 ? argv[2] : "", error)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", error.c_str());
        return 1;
    }
    return 0;
}
