#pragma once
#include <cstdint>
#include <map>
#include <string>

// The buffs, temporary effects that change a character's numbers, from
// "dat/buffs.txt".

struct Buff {
    std::int32_t id = 0;
    std::string name;
    std::int32_t column2_number = 0;  // kept, unused by the client
    std::int32_t stat_kind = 0;       // the character value the buff changes
    std::int32_t amount = 0;
    bool percent = false;  // amount is a percentage of the base value
    bool column5_flag = false;  // kept, unused by the client
};

class Buffs {
public:
    virtual ~Buffs() = default;

    std::map<std::int32_t, Buff> records;

    // Reads "dat/buffs.txt" under base (the working folder when empty) into
    // the records; buffs the file no longer names stay. The number of
    // records read; 0 when the file cannot be opened.
    int load(const std::string& base = "");

    bool has(int buff_id) const;
    std::string get_name(int buff_id) const;
    // The sum of what the character's active buffs (id to remaining turns,
    // 0 inactive) of the given kind add to a value whose base is base.
    int get_bonus(const std::map<int, int>& active, int stat_kind, double base) const;
};

extern Buffs g_buffs;
