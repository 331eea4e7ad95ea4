#pragma once
// The one check for file names that come from outside the program (the
// server, data files, settings): they must be plain relative names that stay
// inside the folder they are meant for.
#include <cstddef>
#include <string>

namespace platform {

// Longest outside file name accepted, in bytes.
constexpr std::size_t MAX_SAFE_PATH_LENGTH = 1024;

// A relative '/'-separated name: not empty, at most MAX_SAFE_PATH_LENGTH
// bytes, no leading '/', no empty component (so no "//" and no trailing '/'),
// no "." or ".." component, no backslash, ':' or control byte (NUL included).
bool is_safe_relative_path(const std::string& name);

// `name` passes is_safe_relative_path and lies inside `allowed_folder`, a
// relative folder such as "dat" or "cmaps" ("" means the working folder
// itself): for "dat", "dat/tiles.txt" and "dat/sub/x" pass, "dat" itself,
// "datx/y" and "cmaps/x" do not.
//
// With `reject_symlink_escape`, every part of the name that already exists
// on disk is also resolved (symbolic links followed) and must still lie
// inside the resolved allowed folder, so that a link planted in the folder
// cannot send a write elsewhere.
bool is_allowed_path(const std::string& name, const std::string& allowed_folder,
                     bool reject_symlink_escape = false);

}  // namespace platform
