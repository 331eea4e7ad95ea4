#pragma once
#include <map>
#include <memory>
#include <string>

#include "data/item.h"

// What the server once said about one creature or player.
struct IdEntry {
    bool known = false;
    std::string name;
    int letter = 0;
    Item left_hand;
    Item right_hand;
    std::string mark;
};

// Object ids from 100 up are monsters; lower ids are players.
constexpr int FIRST_MONSTER_ID = 100;

// The object registry: per object id, the name, mark, letter and held items
// the server gave. Outlives the view; players survive level changes. Holds at
// most MAX_ENTRIES ids: further new ids are dropped (logged once).
class ids {
public:
    static constexpr std::size_t MAX_ENTRIES = 50000;

    void set(int id, const std::string& name, int letter, const std::string& right_hand_text,
             const std::string& left_hand_text);
    void erase(int id);
    std::string get_name(int id) const;
    std::string get_mark(int id) const;
    Item get_right_hand(int id) const;
    Item get_left_hand(int id) const;
    void clear_mobs();

    const IdEntry* find(int id) const;
    std::size_t size() const { return entries_.size(); }

private:
    std::map<int, std::unique_ptr<IdEntry>> entries_;
    bool full_logged_ = false;
};

extern ids g_ids;
