#include "state/fov_list.h"

int FovList::find(int id) const {
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i].id == id) return static_cast<int>(i);
    return -1;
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
    if (i >= 0) erase(begin() + i);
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
}
