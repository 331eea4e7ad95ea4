#pragma once
// A file that is written piece by piece and replaces its target only when the
// writer says it is complete: the bytes go to a temporary file beside the
// target, and commit() flushes them to disk and renames the temporary file
// over the target. Until then the old target stays exactly as it was; a
// file that is never committed is removed.
#include <cstddef>
#include <string>
#include <sys/types.h>

namespace platform {

class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file beside `target` (the target's folder must
    // exist). False when it cannot be created.
    bool open(const std::string& target, mode_t mode = 0644);
    bool is_open() const { return fd_ >= 0; }

    // Appends bytes; false on a write error (the file is then spoilt and
    // commit() refuses).
    bool write(const void* data, std::size_t size);
    bool write(const std::string& bytes) { return write(bytes.data(), bytes.size()); }

    // The temporary file's path ("" when none), for reading back what was
    // written before deciding.
    const std::string& temp_path() const { return temp_; }

    // Flushes, closes and renames over the target. False (target untouched,
    // temporary file removed) on any failure.
    bool commit();
    // Closes and removes the temporary file; the target stays as it was.
    void discard();

private:
    int fd_ = -1;
    bool failed_ = false;
    std::string target_;
    std::string temp_;
};

}  // namespace platform
