#pragma once
// A fresh game folder with a "pics" folder of generated pictures; the working
// folder is the game folder while the object lives.
#include <string>

#include "tools/picgen/picgen.h"

class PicsFolder {
public:
    explicit PicsFolder(const picgen::GameSet& set = {}, bool write = true);
    ~PicsFolder();
    PicsFolder(const PicsFolder&) = delete;
    PicsFolder& operator=(const PicsFolder&) = delete;

    std::string pics() const { return root_ + "/pics"; }
    // Replaces one picture of the pics folder (or removes it with nullptr).
    void put(const std::string& name, BITMAP* picture);

private:
    std::string root_;
    std::string old_cwd_;
};

struct DATAFILE;
struct FONT;

// The menu font the pictures tool ships with the game, loaded as the client
// loads it, for one test. get() is nullptr when it could not be written or
// loaded.
class MenuFont {
public:
    MenuFont();
    ~MenuFont();
    MenuFont(const MenuFont&) = delete;
    MenuFont& operator=(const MenuFont&) = delete;
    FONT* get() const;

private:
    DATAFILE* file_ = nullptr;
};
