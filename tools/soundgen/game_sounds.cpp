/*
 * Gathers the sample names a game's data asks for, has a sound made for each, and writes them out
 * together with the music. sample_names() and music_files() decide what is needed;
 * write_game_sounds() turns each entry into bytes and passes them through write_if_changed(),
 * stopping at the first failure.
 */
#include "tools/soundgen/game_sounds.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "data/mounts.h"
#include "data/sound_name.h"
#include "data/spells.h"
#include "sound/sound_events.h"
#include "tools/soundgen/effects.h"
#include "tools/soundgen/music.h"
#include "tools/soundgen/synth.h"

namespace soundgen {

namespace {

const std::string FOLDER = "sound/";

std::string without_folder(const std::string& path) {
    // A path shorter than the folder name simply fails to match and comes back whole.
    return path.compare(0, FOLDER.size(), FOLDER) == 0 ? path.substr(FOLDER.size()) : path;
}

bool same_content(const std::string& path, const std::string& bytes) {
    // Binary mode keeps line-end translation out of the comparison; a file that cannot be opened
    // counts as different.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == bytes;
}

bool write_if_changed(const std::string& path, const std::string& bytes, std::string& error) {
    if (same_content(path, bytes) || write_file(path, bytes)) return true;
    error = path;
    return false;
}

}  // namespace

std::vector<SampleName> sample_names(const std::string& game) {
    std::vector<SampleName> names;
    std::set<std::string> seen;
    // The first description of a file stays: one listed as an effect keeps "" even if a spell or
    // mount names it later.
    auto add = [&](const std::string& file, const std::string& what) {
        if (!file.empty() && data::is_plain_sound_name(file) && seen.insert(file).second)
            names.push_back({file, what});
    };
    for (const char* f : SOUND_SAMPLE_FILES) add(without_folder(f), "");

    // The spell table has a record for every number up to the highest; the
    // numbers without a spell are never cast.
    Spells book;
    book.load(game);
    for (int id = 0; id < book.get_num_spells(); ++id) {
        if (book.records[static_cast<std::size_t>(id)].name.empty()) continue;
        const std::string path = book.get_wav_name(id);
        if (path.compare(0, FOLDER.size(), FOLDER) == 0)
            add(without_folder(path), book.get_spell_func_name(id));
    }
    Mounts mounts;
    mounts.load(game);
    for (const auto& m : mounts.records)
        if (!m.second.sound.empty()) add(m.second.sound, m.second.name);
    return names;
}

std::vector<MusicFile> music_files() {
    std::string first = without_folder(SOUND_FIRST_TUNE_FILE);
    // The constant needs an extension: without a dot, rfind() gives npos and resize() throws.
    first.resize(first.rfind('.'));
    return {{music_track_name(-1), true, true}, {music_track_name(0), false, true}, {first, false, false}};
}

// Files written before a failure stay in place.
bool write_game_sounds(const std::string& sound_folder, const std::string& game,
                       const std::string& wav_folder, std::string& error) {
    for (const SampleName& name : sample_names(game)) {
        const Sound s = effect_sound(name.file, name.what);
        if (!write_if_changed(sound_folder + "/" + name.file, wav_image(s), error)) return false;
    }
    // Made once, since the country tune serves two of the files.
    const Tune title = title_tune();
    const Tune country = country_tune();
    for (const MusicFile& m : music_files()) {
        const Tune& tune = m.title ? title : country;
        if (!write_if_changed(sound_folder + "/" + m.name + ".mid", midi_image(tune), error)) return false;
        // The tests come first so that render() runs only for a wanted WAV.
        if (m.encode && !wav_folder.empty() &&
            !write_if_changed(wav_folder + "/" + m.name + ".wav", wav_image(render(tune)), error))
            return false;
    }
    return true;
}

}  // namespace soundgen
