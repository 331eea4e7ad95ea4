#pragma once
// Folders and files on a POSIX file system.
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// The names of the entries of a folder, without "." and "..", sorted
// byte-wise. False (and `names` empty) when the folder cannot be read.
bool list_folder(const std::string& path, std::vector<std::string>& names);

// Creates one folder (mode 0755 less the umask). True when the folder exists
// afterwards, also when it was already there.
bool create_folder(const std::string& path);

// Makes `path` the working folder. True on success.
bool change_folder(const std::string& path);

bool is_folder(const std::string& path);
bool is_regular_file(const std::string& path);

// Replaces `path` with `contents` so that no reader ever sees a half-written
// file: the bytes go to a temporary file beside it, are flushed to disk, and
// the temporary file is renamed over `path`. The new file gets `mode`
// (0600 for files that hold secrets). On failure the old file is untouched,
// the temporary file is removed, and the result is false.
bool write_file_atomic(const std::string& path, const std::string& contents,
                       mode_t mode = 0644);

// Reads a whole file of at most `max_bytes` bytes. False when it cannot be
// opened or read, or is larger than `max_bytes`.
bool read_file(const std::string& path, std::string& contents, std::size_t max_bytes);

}  // namespace platform
