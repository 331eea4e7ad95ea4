#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "core/salted_hash.h"

// One creature the server reports around the player.
struct FovEntry {
    int id = 0;
    int code = 0;
    std::string name;
    int health = 0;
    int second = 0;
    int extra = 0;
    int x = 0, y = 0;
    int map_level = 0;
    bool flag = false;
    int lvl = 1;
};

// The creatures currently in view, in order of arrival (the vector itself).
// Lookups by id go through an index; at most MAX_ENTRIES creatures are kept
// (a server naming more has the rest dropped, logged once).
class FovList : public std::vector<FovEntry> {
public:
    static constexpr std::size_t MAX_ENTRIES = 10000;

    int find(int id) const;
    bool set_pos(int id, int x, int y, int map_level);
    void remove(int id);
    // Values of -1 for second and extra, below 0 for flag and 0 for lvl leave
    // a listed creature's value as it was.
    void update(int id, int code, const std::string& name, int health, int second, int extra,
                int x, int y, int map_level, int flag, int lvl, bool only_update);

    const FovEntry* get(int id) const;
    void clear();

private:
    // The first position of each id; rebuilt when the list changed size
    // behind its back.
    mutable std::unordered_map<int, int, tesk::SaltedIntHash> first_;
    mutable std::size_t indexed_size_ = 0;
    bool full_logged_ = false;
};

extern FovList g_fov;
