#pragma once
// Shared by the unit tests of every folder: #include "tests/support/temp_folder.h".
// A fresh temporary folder for one test, removed with its contents afterwards.
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <unistd.h>

class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/tesk-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        path_ = made ? made : "";
    }
    ~TempFolder() {
        if (!path_.empty())
            nftw(path_.c_str(), [](const char* p, const struct stat*, int, FTW*) { return remove(p); },
                 16, FTW_DEPTH | FTW_PHYS);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Runs a test body inside a temporary folder and returns to the old working
// folder afterwards.
class InTempFolder {
public:
    InTempFolder() {
        char buf[4096];
        old_ = getcwd(buf, sizeof buf) ? buf : "/";
        if (chdir(folder_.path().c_str()) != 0) std::abort();
    }
    ~InTempFolder() {
        if (chdir(old_.c_str()) != 0) std::abort();
    }
    const TempFolder& folder() const { return folder_; }

private:
    TempFolder folder_;
    std::string old_;
};
