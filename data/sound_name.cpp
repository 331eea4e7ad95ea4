/*
 * Vets sound names from data files, refusing slashes before the path check.
 */
#include "data/sound_name.h"

#include "platform/safe_path.h"

namespace data {

bool is_plain_sound_name(const std::string& name)
{
    return name.find('/') == std::string::npos && platform::is_safe_relative_path(name);
}

}  // namespace data
