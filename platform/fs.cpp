/*
 * Thin wrappers over POSIX calls that report failure as false and leave no descriptor or directory
 * handle open. Reading gathers a file in blocks of 64 KiB, and writing hands the work to a
 * ReplacingFile.
 */
#include "platform/fs.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/replacing_file.h"

namespace platform {

bool list_folder(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    DIR* dir = opendir(path.c_str());
    if (!dir) return false;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        names.push_back(std::move(name));
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

bool create_folder(const std::string& path) {
    if (path.empty()) return false;
    if (mkdir(path.c_str(), 0755) == 0) return true;
    // EEXIST also comes back when a plain file has the name, so only a folder found there counts
    // as success.
    return errno == EEXIST && is_folder(path);
}

bool change_folder(const std::string& path) { return !path.empty() && chdir(path.c_str()) == 0; }

bool is_folder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_regular_file(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool write_file_atomic(const std::string& path, const std::string& contents, mode_t mode) {
    ReplacingFile file;
    // The chain stops at the first failure; if write fails, the destructor of `file` removes the
    // temporary file.
    return file.open(path, mode) && file.write(contents) && file.commit();
}

bool read_file(const std::string& path, std::string& contents, std::size_t max_bytes) {
    contents.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // The type is tested on the open descriptor, so it is that of the very file read below.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        // Checked before appending: with max_bytes 10, a file of 10 bytes passes and one of 11
        // fails.
        if (contents.size() + static_cast<std::size_t>(n) > max_bytes) {
            ok = false;
            break;
        }
        contents.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    if (!ok) contents.clear();
    return ok;
}

}  // namespace platform
