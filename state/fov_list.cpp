/*
 * Keeps the creatures in view in a vector in order of arrival, with a hash index from id to
 * position. Every lookup goes through find, which rebuilds the index when a removal has shifted
 * positions. update either refreshes a listed creature in place or appends a new one, so arrival
 * order survives updates.
 */
#include "state/fov_list.h"

#include "core/log.h"

int FovList::find(int id) const {
    if (index_stale_) {
        first_.clear();
        // Walks backwards so that the lowest position is written last and wins if an id occurs
        // twice.
        for (std::size_t i = entries_.size(); i-- > 0;) first_[entries_[i].id] = static_cast<int>(i);
        index_stale_ = false;
    }
    auto it = first_.find(id);
    return it == first_.end() ? -1 : it->second;
}

void FovList::clear() {
    entries_.clear();
    first_.clear();
    index_stale_ = false;
    full_logged_ = false;
}

// The pointer aims into the vector: a later update that appends, a remove or a clear can leave it
// dangling.
const FovEntry* FovList::get(int id) const {
    int i = find(id);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)];
}

bool FovList::set_pos(int id, int x, int y, int map_level) {
    int i = find(id);
    if (i < 0) return false;
    FovEntry& e = entries_[static_cast<std::size_t>(i)];
    e.x = x;
    e.y = y;
    e.map_level = map_level;
    return true;
}

void FovList::remove(int id) {
    int i = find(id);
    if (i < 0) return;
    entries_.erase(entries_.begin() + i);
    // Positions after it moved.
    index_stale_ = true;
}

void FovList::update(int id, int code, const std::string& name, int health, int second, int extra,
                     int x, int y, int map_level, int flag, int lvl, bool only_update) {
    int i = find(id);
    if (i >= 0) {
        FovEntry& e = entries_[static_cast<std::size_t>(i)];
        e.id = id;
        e.name = name;
        e.health = health;
        e.x = x;
        e.y = y;
        e.map_level = map_level;
        e.code = code;
        // These keep-as-is values apply to a listed creature only; a new entry stores -1 for
        // second and extra as given.
        if (second != -1) e.second = second;
        if (extra != -1) e.extra = extra;
        if (flag >= 0) e.flag = flag != 0;
        if (lvl != 0) e.lvl = lvl;
        return;
    }
    if (only_update) return;
    if (size() >= MAX_ENTRIES) {
        if (!full_logged_)
            writelog("The view list is full at %d creatures: further creatures are dropped",
                     static_cast<int>(MAX_ENTRIES));
        full_logged_ = true;
        return;
    }
    FovEntry e;
    e.id = id;
    e.code = code;
    e.name = name;
    e.health = health;
    e.second = second;
    e.extra = extra;
    e.x = x;
    e.y = y;
    e.map_level = map_level;
    e.flag = flag > 0;
    e.lvl = lvl == 0 ? 1 : lvl;
    entries_.push_back(e);
    // The find above has already refreshed a stale index, so adding this one position keeps it
    // complete.
    first_.emplace(id, static_cast<int>(entries_.size() - 1));
}
