/*
 * Loads the mount table into a map keyed by mount id and answers lookups from it. Unknown ids give
 * 0 rather than an error, so callers cannot tell them from a stored 0.
 */
#include "data/mounts.h"

#include <cstdio>

#include "core/text.h"
#include "data/sound_name.h"
#include "data/table_text.h"

using data::column;
using data::column_char;
using data::column_hex;
using data::column_int;

int Mounts::load(const std::string& base)
{
    std::FILE* f = data::open_game_file(base, "dat/mounts.txt");
    if (!f)
        return 0;
    int count = 0;
    std::vector<std::string> fields;
    while (data::next_record(f, fields)) {
        // Columns 0 to 7 are indexed directly below, so a shorter row is skipped and not counted.
        if (fields.size() < 8)
            continue;
        MountInfo m;
        m.id = column_int(fields, 0);
        m.name = fields[1];
        m.column2_code = column_hex(fields, 2);
        m.move_delay = column_int(fields, 3);
        m.column4_letter = column_char(fields, 4);
        m.column5_flag = to_upper(fields[5]) == "Y";
        m.draw_code = column_hex(fields, 6);
        m.draw_code_1_4 = column_hex(fields, 7);
        // Only a plain file name inside the sound folder; anything else plays nothing.
        if (data::is_plain_sound_name(column(fields, 8)))
            m.sound = fields[8];
        // A repeated id overwrites the earlier record yet is counted again, so the result can
        // exceed the size of the map.
        records[m.id] = std::move(m);
        ++count;
    }
    std::fclose(f);
    return count;
}

int Mounts::get_delay(int mount_id) const
{
    auto it = records.find(mount_id);
    return it == records.end() ? 0 : it->second.move_delay;
}

int Mounts::get_draw_code(int mount_id, int facing) const
{
    auto it = records.find(mount_id);
    if (it == records.end())
        return 0;
    // Facings outside 1 to 4 all take the general code.
    return facing >= 1 && facing <= 4 ? it->second.draw_code_1_4 : it->second.draw_code;
}

void Mounts::get_sound_names(std::vector<std::string>& names) const
{
    names.clear();
    for (const auto& entry : records) {
        if (!entry.second.sound.empty())
            names.push_back(entry.second.sound);
    }
}
