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

// The creatures currently in view, in order of arrival.
// Lookups by id go through an index; at most MAX_ENTRIES creatures are kept
// (a server naming more has the rest dropped, logged once).
class FovList {
public:
    static constexpr std::size_t MAX_ENTRIES = 10000;

    // Read-only access in order of arrival; entries change only through the
    // operations below, which keep the id index in step.
    std::vector<FovEntry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<FovEntry>::const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const FovEntry& operator[](std::size_t i) const { return entries_[i]; }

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
    std::vector<FovEntry> entries_;
    // The first position of each id; rebuilt at the next lookup after a
    // removal moved the positions.
    mutable std::unordered_map<int, int, tesk::SaltedIntHash> first_;
    mutable bool index_stale_ = false;
    bool full_logged_ = false;
};

extern FovList g_fov;
