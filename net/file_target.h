#pragma once
// Which files a file transfer may write. The server names the file; the
// caller says beforehand what it expects (one data file, any level file in
// "cmaps", ...), and a name outside that is refused.
#include <string>
#include <vector>

class FileTarget {
public:
    // Exactly this relative name, e.g. "dat/tiles.txt".
    static FileTarget exactly(const std::string& name);
    // Any of these relative names.
    static FileTarget any_of(const std::vector<std::string>& names);
    // Any file inside this relative folder (subfolders included), e.g.
    // "cmaps".
    static FileTarget inside(const std::string& folder);
    // Any file inside the working folder except these relative names and
    // anything inside (or being) these folders.
    static FileTarget anywhere_except(const std::vector<std::string>& names,
                                      const std::vector<std::string>& folders);

    // True when a transfer may write `name`: a plain relative name (no '/'
    // at the front, no "." or ".." part, no backslash, ':' or control byte)
    // that the lists above allow, none of whose parts on disk is a symbolic
    // link, and that is not an existing folder or other non-file. Looks at
    // the file system (relative to the working folder).
    bool permits(const std::string& name) const;

    std::vector<std::string> names;
    std::vector<std::string> folders;
    bool anywhere = false;
    std::vector<std::string> refused_names;
    std::vector<std::string> refused_folders;
};
