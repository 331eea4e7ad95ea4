#include "platform/safe_path.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace platform {

bool is_safe_relative_path(const std::string& name) {
    if (name.empty() || name.size() > MAX_SAFE_PATH_LENGTH) return false;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (end == start) return false;  // empty component, leading or doubled '/'
        std::string part = name.substr(start, end - start);
        if (part == "." || part == "..") return false;
        for (unsigned char c : part) {
            if (c < 0x20 || c == 0x7F || c == '\\' || c == ':') return false;
        }
        if (end == name.size()) return true;
        start = end + 1;  // a trailing '/' leaves an empty last component
    }
}

namespace {

// The resolved absolute form of an existing path, "" when it cannot be resolved.
std::string resolve(const std::string& path) {
    char buf[PATH_MAX];
    if (!realpath(path.empty() ? "." : path.c_str(), buf)) return "";
    return buf;
}

bool inside(const std::string& resolved, const std::string& root) {
    if (resolved == root) return true;
    if (root == "/") return !resolved.empty() && resolved[0] == '/';
    return resolved.size() > root.size() && resolved.compare(0, root.size(), root) == 0 &&
           resolved[root.size()] == '/';
}

}  // namespace

bool is_allowed_path(const std::string& name, const std::string& allowed_folder,
                     bool reject_symlink_escape) {
    if (!is_safe_relative_path(name)) return false;
    if (!allowed_folder.empty()) {
        if (!is_safe_relative_path(allowed_folder)) return false;
        if (name.size() <= allowed_folder.size() + 1 ||
            name.compare(0, allowed_folder.size(), allowed_folder) != 0 ||
            name[allowed_folder.size()] != '/')
            return false;
    }
    if (!reject_symlink_escape) return true;

    std::string root = resolve(allowed_folder);
    if (root.empty()) return false;
    // Check each existing prefix of the name; the first missing one ends the
    // walk, since nothing below it can be a link yet.
    std::size_t pos = allowed_folder.empty() ? 0 : allowed_folder.size() + 1;
    for (;;) {
        std::size_t end = name.find('/', pos);
        std::string prefix = name.substr(0, end);
        struct stat st {};
        if (lstat(prefix.c_str(), &st) != 0) return true;
        std::string resolved = resolve(prefix);
        if (resolved.empty() || !inside(resolved, root) || resolved == root) return false;
        if (end == std::string::npos) return true;
        pos = end + 1;
    }
}

}  // namespace platform
