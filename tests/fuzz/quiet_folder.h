#pragma once
// Working folders for fuzz inputs. QuietFolder: an empty folder that has been
// removed, so that nothing can be created in it. The client log cannot be
// opened there, so nothing is written to it or to standard output, and
// nothing is left behind. The fuzzer's own folder (where it keeps its
// corpus) is restored after every input.
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

class QuietFolder {
public:
    QuietFolder() {
        char here[4096];
        if (getcwd(here, sizeof here)) home_ = here;
        char folder[] = "/tmp/tesk-fuzz-quiet-XXXXXX";
        if (!mkdtemp(folder)) return;
        fd_ = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        rmdir(folder);
    }
    bool enter() const { return fd_ >= 0 && !home_.empty() && fchdir(fd_) == 0; }
    void leave() const {
        if (chdir(home_.c_str()) != 0) std::abort();
    }

private:
    std::string home_;
    int fd_ = -1;
};

// A folder of its own that a fuzz input may write files into; the caller
// removes what it wrote before leaving.
class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/tesk-fuzz-scratch-XXXXXX";
        if (mkdtemp(pattern)) path_ = pattern;
    }
    ~ScratchFolder() {
        if (!path_.empty()) rmdir(path_.c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    bool enter() {
        char here[4096];
        if (path_.empty() || !getcwd(here, sizeof here)) return false;
        home_ = here;
        return chdir(path_.c_str()) == 0;
    }
    void leave() const {
        if (chdir(home_.c_str()) != 0) std::abort();
    }

private:
    std::string path_, home_;
};
