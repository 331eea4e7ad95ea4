#pragma once
#include <string>

namespace data {

// True when a sound name taken from a data file is a plain file name that
// stays inside the "sound/" folder: no folder parts, not "." or "..", no
// backslash, ':' or control byte. Names that fail this play nothing.
bool is_plain_sound_name(const std::string& name);

}  // namespace data
