#pragma once
// A scratch game folder for the data-table tests: a fresh temporary folder
// with a dat/ subfolder into which each test writes the files it needs.
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "core/config_file.h"
#include "tests/support/temp_folder.h"

class GameFolder {
public:
    GameFolder() { mkdir((folder_.path() + "/dat").c_str(), 0700); }

    const std::string& path() const { return folder_.path(); }

    // Writes dat/<name> with exactly the given text.
    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream out(folder_.path() + "/dat/" + name, std::ios::binary | std::ios::trunc);
        out << text;
    }

    void remove_file(const std::string& name) const
    {
        std::remove((folder_.path() + "/dat/" + name).c_str());
    }

private:
    TempFolder folder_;
};

// Replaces the game rules for one test and puts the old ones back afterwards.
class RulesScope {
public:
    RulesScope() : saved_(common_cfg) {}
    ~RulesScope() { common_cfg = saved_; }
    RulesScope(const RulesScope&) = delete;
    RulesScope& operator=(const RulesScope&) = delete;

    // The rules of the fixture game folder.
    static void load_fixture()
    {
        common_cfg = ConfigFile(std::string(TESK_TEST_DATA_DIR) + "/dat/common.cfg");
        common_cfg.load();
    }

private:
    ConfigFile saved_;
};

// Joins TAB-separated fields into one line with its line feed.
inline std::string tab_line(std::initializer_list<std::string> fields)
{
    std::string out;
    bool first = true;
    for (const std::string& f : fields) {
        if (!first)
            out += '\t';
        out += f;
        first = false;
    }
    return out + "\n";
}

// The number of times `needle` occurs in the file; 0 when it is missing.
inline int count_in_file(const std::string& path, const std::string& needle)
{
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size()))
        ++n;
    return n;
}
