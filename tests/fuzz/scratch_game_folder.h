#pragma once
// A scratch copy of some files of the fixture game folder's dat/, for fuzz
// targets that let a loader read one of them replaced by the input. The copy
// lives in a fresh temporary folder that is removed when the run ends.
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <vector>

class ScratchGameFolder {
public:
    // Copies dat/<name> of the fixture folder for every name.
    explicit ScratchGameFolder(std::vector<std::string> names) : names_(std::move(names)) {
        char pattern[] = "/tmp/tesk-fuzz-data-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        base_ = made;
        if (mkdir((base_ + "/dat").c_str(), 0700) != 0) std::abort();
        for (std::size_t i = 0; i < names_.size(); ++i) {
            originals_.push_back(read_all(fixture_dat() + names_[i]));
            restore(i);
        }
    }
    ~ScratchGameFolder() {
        nftw(base_.c_str(), [](const char* p, const struct stat*, int, FTW*) { return remove(p); },
             16, FTW_DEPTH | FTW_PHYS);
    }
    ScratchGameFolder(const ScratchGameFolder&) = delete;
    ScratchGameFolder& operator=(const ScratchGameFolder&) = delete;

    static std::string fixture_dat() { return std::string(TESK_TEST_DATA_DIR) + "/dat/"; }
    // The folder the loaders take as their base.
    const std::string& base() const { return base_; }

    // File `which` of the copy now holds `text`.
    void replace(std::size_t which, const std::string& text) { write_all(path(which), text); }
    // File `which` of the copy is the fixture's again.
    void restore(std::size_t which) { write_all(path(which), originals_[which]); }

private:
    static std::string read_all(const std::string& path) {
        std::string text;
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            char buf[4096];
            std::size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
            std::fclose(f);
        }
        return text;
    }

    static void write_all(const std::string& path, const std::string& text) {
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }

    std::string path(std::size_t which) const { return base_ + "/dat/" + names_[which]; }

    std::vector<std::string> names_;
    std::vector<std::string> originals_;
    std::string base_;
};
