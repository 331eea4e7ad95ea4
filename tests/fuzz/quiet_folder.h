#pragma once
// Working folders for fuzz inputs. QuietFolder: an empty folder that has been
// removed, so that nothing can be created in it. The client log cannot be
// opened there, so nothing is written to it or to standard output, and
// nothing is left behind. The fuzzer's own folder (where it keeps its
// corpus) is restored after every input.
#include <cstdlib>
#include <dirent.h>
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

// A fresh folder for one fuzz input to write files into: made by enter(),
// removed with every file in it by leave().
class ScratchFolder {
public:
    bool enter() {
        char here[4096];
        char pattern[] = "/tmp/tesk-fuzz-scratch-XXXXXX";
        if (!getcwd(here, sizeof here) || !mkdtemp(pattern)) return false;
        home_ = here;
        path_ = pattern;
        return chdir(path_.c_str()) == 0;
    }
    void leave() const {
        if (DIR* dir = opendir(".")) {
            while (const dirent* e = readdir(dir))
                if (e->d_name[0] != '.') unlink(e->d_name);
            closedir(dir);
        }
        if (chdir(home_.c_str()) != 0 || rmdir(path_.c_str()) != 0) std::abort();
    }

private:
    std::string path_, home_;
};
