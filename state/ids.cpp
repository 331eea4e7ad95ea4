/*
 * Remembers names, marks and held items by object id in an ordered map. set splits the mark off
 * the name before storing; the getters go through find and answer an empty value for an unknown
 * id.
 */
#include "state/ids.h"

#include "core/log.h"
#include "core/trace.h"

void ids::set(int id, const std::string& name, int letter, const std::string& right_hand_text,
              const std::string& left_hand_text) {
    std::string bare = name;
    std::string mark;
    // Only one trailing character is taken: "Rat?" becomes name "Rat" with mark "?", while "Rat?!"
    // keeps the name "Rat?" with mark "!".
    if (!bare.empty()) {
        char last = bare.back();
        if (last == '?' || last == '!' || last == '$') {
            mark.assign(1, last);
            bare.pop_back();
        }
    }
    // A full registry still accepts new data for an id it already holds.
    if (entries_.size() >= MAX_ENTRIES && !entries_.count(id)) {
        if (!full_logged_)
            writelog("The object registry is full at %d ids: further ids are dropped",
                     static_cast<int>(MAX_ENTRIES));
        full_logged_ = true;
        return;
    }
    auto& slot = entries_[id];
    // A known id keeps its IdEntry object, so pointers from find stay valid until that id is
    // erased.
    if (!slot) slot = std::make_unique<IdEntry>();
    slot->known = true;
    slot->name = bare;
    slot->letter = letter;
    slot->mark = mark;
    slot->right_hand.assign_text(right_hand_text);
    slot->left_hand.assign_text(left_hand_text);
}

void ids::erase(int id) { entries_.erase(id); }

const IdEntry* ids::find(int id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second.get();
}

std::string ids::get_name(int id) const {
    const IdEntry* e = find(id);
    return e ? e->name : std::string();
}

std::string ids::get_mark(int id) const {
    const IdEntry* e = find(id);
    return e ? e->mark : std::string();
}

Item ids::get_right_hand(int id) const {
    const IdEntry* e = find(id);
    return e ? e->right_hand : Item();
}

Item ids::get_left_hand(int id) const {
    const IdEntry* e = find(id);
    return e ? e->left_hand : Item();
}

void ids::clear_mobs() {
    TraceScope scope("ids::clear_mobs", true);
    // The map is sorted by id, so one cut at 100 drops 100 and above and keeps 99 and below.
    entries_.erase(entries_.lower_bound(FIRST_MONSTER_ID), entries_.end());
    for (const auto& [id, entry] : entries_) TraceScope::log(scope, "still got %d->%s", id, entry->name.c_str());
}
