#pragma once
// Allegro's software MIDI player reads its instrument patches through an
// index of its own ("N file" with instruments counted from 1, the drum kit
// in a "begin_multipatch" block). The patch sets of the distribution come
// with an index for TiMidity instead; this makes Allegro's from that one.
#include <string>

namespace soundgen {

// Allegro's index for the TiMidity configuration `text`: bank 0's
// instruments and drum set 0's drums, every file by its full path (the
// configuration's "dir" in front of relative names). Lines of other banks,
// options after the file name and files with blanks in their path are left
// out. "" when the configuration names no patch at all.
std::string digmid_index(const std::string& text);

}  // namespace soundgen
