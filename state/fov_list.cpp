#include "state/fov_list.h"

#include "core/log.h"

int FovList::find(int id) const {
    if (indexed_size_ != size()) {
        first_.clear();
        for (std::size_t i = size(); i-- > 0;) first_[(*this)[i].id] = static_cast<int>(i);
        indexed_size_ = size();
    }
    auto it = first_.find(id);
    return it == first_.end() ? -1 : it->second;
}

void FovList::clear() {
    std::vector<FovEntry>::clear();
    first_.clear();
    indexed_size_ = 0;
    full_logged_ = false;
}

const FovEntry* FovList::get(int id) const {
    int i = find(id);
    return i < 0 ? nullptr : &(*this)[static_cast<std::size_t>(i)];
}

bool FovList::set_pos(int id, int x, int y, int map_level) {
    int i = find(id);
    if (i < 0) return false;
    FovEntry& e = (*this)[static_cast<std::size_t>(i)];
    e.x = x;
    e.y = y;
    e.map_level = map_level;
    return true;
}

void FovList::remove(int id) {
    int i = find(id);
    if (i < 0) return;
    erase(begin() + i);
    // Positions after it moved: the next lookup rebuilds the index.
    indexed_size_ = size() + 1;
}

void FovList::update(int id, int code, const std::string& name, int health, int second, int extra,
                     int x, int y, int map_level, int flag, int lvl, bool only_update) {
    int i = find(id);
    if (i >= 0) {
        FovEntry& e = (*this)[static_cast<std::size_t>(i)];
        e.id = id;
        e.name = name;
        e.health = health;
        e.x = x;
        e.y = y;
        e.map_level = map_level;
        e.code = code;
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
    push_back(e);
    first_.emplace(id, static_cast<int>(size() - 1));
    indexed_size_ = size();
}
