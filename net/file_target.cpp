/*
 * Decides whether a transfer may write a name. The factories fill the lists of a FileTarget, and
 * permits tests a name's form, then the lists, then what is on disk. A target with empty lists and
 * anywhere unset permits nothing.
 */
#include "net/file_target.h"

#include <algorithm>
#include <sys/stat.h>

#include "platform/safe_path.h"

FileTarget FileTarget::exactly(const std::string& name) {
    FileTarget t;
    t.names.push_back(name);
    return t;
}

FileTarget FileTarget::any_of(const std::vector<std::string>& names) {
    FileTarget t;
    t.names = names;
    return t;
}

FileTarget FileTarget::inside(const std::string& folder) {
    FileTarget t;
    t.folders.push_back(folder);
    return t;
}

FileTarget FileTarget::anywhere_except(const std::vector<std::string>& names,
                                       const std::vector<std::string>& folders) {
    FileTarget t;
    t.anywhere = true;
    t.refused_names = names;
    t.refused_folders = folders;
    return t;
}

namespace {

// No existing part of `name` is a symbolic link, and the name itself is a
// regular file or does not exist yet.
bool free_of_links(const std::string& name) {
    // Tests ever longer prefixes: for "dat/tiles.txt" first "dat", which must be a real folder,
    // then the whole name.
    std::size_t at = 0;
    for (;;) {
        std::size_t slash = name.find('/', at);
        const bool last = slash == std::string::npos;
        std::string part = last ? name : name.substr(0, slash);
        struct stat st {};
        // lstat describes a link itself, where stat would follow it and hide it.
        if (lstat(part.c_str(), &st) != 0) return true;  // the rest does not exist yet
        if (S_ISLNK(st.st_mode)) return false;
        if (last) return S_ISREG(st.st_mode);
        if (!S_ISDIR(st.st_mode)) return false;
        at = slash + 1;
    }
}

}  // namespace

bool FileTarget::permits(const std::string& name) const {
    if (!platform::is_safe_relative_path(name)) return false;
    auto in_folder = [&](const std::string& f) { return platform::is_allowed_path(name, f); };
    const bool listed = std::find(names.begin(), names.end(), name) != names.end() ||
                        std::any_of(folders.begin(), folders.end(), in_folder);
    // The folder's own name is compared too, so that a file cannot take its place. Refusals only
    // narrow anywhere; a listed name passes regardless.
    const bool refused =
        std::find(refused_names.begin(), refused_names.end(), name) != refused_names.end() ||
        std::find(refused_folders.begin(), refused_folders.end(), name) != refused_folders.end() ||
        std::any_of(refused_folders.begin(), refused_folders.end(), in_folder);
    // The disk check comes last, so lstat runs only for names the lists allow.
    return (listed || (anywhere && !refused)) && free_of_links(name);
}
