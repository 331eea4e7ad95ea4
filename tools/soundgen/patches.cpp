/*
 * Converts a TiMidity configuration into Allegro's patch index in one pass over its lines. The
 * current directory and the current section carry over from line to line and decide where a
 * numbered entry goes. Entries gather in two maps, one for instruments and one for drums, and the
 * output is written from these at the end, sorted by number.
 */
#include "tools/soundgen/patches.h"

#include <map>
#include <sstream>
#include <vector>

namespace soundgen {

namespace {

// Without a '#' find() gives npos and the whole line is kept; a blank or comment line yields no
// words.
std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line.substr(0, line.find('#')));
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// Accepts digits only, so no sign, and at most three, which rules out overflow. `out` is left
// alone on failure.
bool whole_number(const std::string& s, int lo, int hi, int& out) {
    if (s.empty() || s.size() > 3) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

std::string digmid_index(const std::string& text) {
    enum class Part { Tones, Drums, Other };
    Part part = Part::Tones;  // a configuration starts in bank 0
    std::string dir;
    // When a number occurs twice in a section, the later line wins.
    std::map<int, std::string> tones, drums;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> w = words_of(line);
        if (w.empty()) continue;
        int n = 0;
        // Applies to the entries after it, not to those already stored.
        if (w[0] == "dir" && w.size() == 2) {
            dir = w[1];
            if (!dir.empty() && dir.back() != '/') dir += '/';
        } else if ((w[0] == "bank" || w[0] == "drumset") && w.size() >= 2) {
            const bool zero = w[1] == "0";
            // Entries under any other bank or drum set are skipped until the next section line.
            part = !zero ? Part::Other : w[0] == "bank" ? Part::Tones : Part::Drums;
        } else if (part != Part::Other && w.size() >= 2 && whole_number(w[0], 0, 127, n)) {
            // A file name with a blank would be cut at it: such lines were
            // split into more words, and the extra words look like options.
            if (w.size() > 2 && w[2].find('=') == std::string::npos) continue;
            const std::string file = w[1][0] == '/' ? w[1] : dir + w[1];
            (part == Part::Tones ? tones : drums)[n] = file;
        }
    }
    if (tones.empty() && drums.empty()) return "";
    std::string out = "# Instrument patches for Allegro's software MIDI player.\n";
    // Instruments shift by one, so program 0 becomes "1 file"; drum keys below keep their numbers.
    for (const auto& t : tones) out += std::to_string(t.first + 1) + " " + t.second + "\n";
    if (!drums.empty()) {
        out += "129 begin_multipatch\n";
        for (const auto& d : drums) out += std::to_string(d.first) + " " + d.second + "\n";
        out += "end_multipatch\n";
    }
    return out;
}

}  // namespace soundgen
