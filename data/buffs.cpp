/*
 * Loads the buff table from the game data and answers questions about it by buff id. load fills
 * records, and has, get_name and get_bonus look ids up there, so it has to run first. get_bonus
 * adds up the active buffs of one stat kind, as plain amounts or as percentages of a base value.
 */
#include "data/buffs.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "data/table_text.h"

using data::column;
using data::column_int;

int Buffs::load(const std::string& base)
{
    std::FILE* f = data::open_game_file(base, "dat/buffs.txt");
    if (!f)
        return 0;
    int count = 0;
    std::vector<std::string> fields;
    while (data::next_record(f, fields)) {
        // fields[1] and fields[4] are indexed directly below, so shorter records must be skipped
        // here.
        if (fields.size() < 5)
            continue;
        Buff b;
        b.id = column_int(fields, 0);
        b.name = fields[1];
        if (!b.name.empty() && b.name[0] == '"') {
            // Drop the opening and closing quote; a lone quote leaves nothing.
            b.name = b.name.size() >= 2 ? b.name.substr(1, b.name.size() - 2) : std::string();
        }
        b.column2_number = column_int(fields, 2);
        b.stat_kind = column_int(fields, 3);
        b.amount = column_int(fields, 4);
        // Looked up in the raw field, because amount holds only the number.
        b.percent = !fields[4].empty() && fields[4].back() == '%';
        b.column5_flag = column_int(fields, 5) != 0;
        // A repeated id replaces the earlier record but still raises the count.
        records[b.id] = std::move(b);
        ++count;
    }
    std::fclose(f);
    return count;
}

bool Buffs::has(int buff_id) const
{
    return records.count(buff_id) != 0;
}

std::string Buffs::get_name(int buff_id) const
{
    auto it = records.find(buff_id);
    return it == records.end() ? "invalid" : it->second.name;
}

int Buffs::get_bonus(const std::map<int, int>& active, int stat_kind, double base) const
{
    double total = 0;
    for (const auto& entry : active) {
        // An id may stay in the map with the value 0, which means not active.
        if (entry.second == 0)
            continue;
        auto it = records.find(entry.first);
        if (it == records.end() || it->second.stat_kind != stat_kind)
            continue;
        const Buff& b = it->second;
        if (!b.percent) {
            total += b.amount;
            continue;
        }
        double wide = b.amount * base / 100.0;
        // Written as a negated comparison so that a NaN, which fails every comparison, also comes
        // in here and turns into 0.
        if (!(std::fabs(wide) < 1e30))  // out of single precision (or not a number)
            wide = wide != wide ? 0 : (wide < 0 ? -1e30 : 1e30);
        float d = static_cast<float>(wide);
        // Keeps a small gain from rounding away: 1 percent of 20 is 0.2 and counts as 1.
        if (d > 0 && d < 1)
            d = 1;
        // Rounds to the nearest whole number, halves upwards: 15 percent of 50 is 7.5 and adds 8,
        // while -7.5 adds -7.
        total += std::floor(static_cast<double>(d) + 0.5);
    }
    // Huge amounts from a broken file saturate instead of overflowing.
    if (!(total < static_cast<double>(INT_MAX)))
        return total != total ? 0 : INT_MAX;
    if (total < static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(total);
}
