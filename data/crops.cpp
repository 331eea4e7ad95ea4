/*
 * Fills the crop records from the crop table and looks up names by id. A record is turned into a
 * CropType purely by column position, with ids and items in hexadecimal and the dice text split by
 * read_dice. The old records are dropped only after the file has opened, and a later record with
 * the same id replaces the earlier one.
 */
#include "data/crops.h"

#include <cstdio>

#include "core/text.h"
#include "data/table_text.h"

using data::column_char;
using data::column_hex;
using data::column_int;

namespace {

bool yes_flag(char c)
{
    return c == 'y' || c == 'Y' || c == '1';
}

// "%dd%d": a count, the letter d and the sides; both 0 unless all three read.
void read_dice(const std::string& text, std::int32_t& count, std::int32_t& sides)
{
    count = 0;
    sides = 0;
    std::string_view rest(text);
    int c = 0, s = 0;
    std::size_t used = 0;
    // For "3d6" one character is used, the next is the 'd', and "6" is left for the sides.
    if (!parse_int32(rest, c, &used) || used >= rest.size() || rest[used] != 'd')
        return;
    rest.remove_prefix(used + 1);
    if (!parse_int32(rest, s))
        return;
    // Both results are stored only here, so a text like "3d" leaves 0 and 0 and not a count
    // without sides.
    count = c;
    sides = s;
}

}  // namespace

int Crops::load(const std::string& base)
{
    std::FILE* f = data::open_game_file(base, "dat/crops.txt");
    if (!f)
        return 1;
    records.clear();
    std::vector<std::string> fields;
    while (data::next_record(f, fields)) {
        // Column 16 is the last one read, so a shorter record is skipped whole.
        if (fields.size() < 17)
            continue;
        CropType c;
        c.id = column_hex(fields, 0);
        c.name = fields[1];
        for (std::size_t i = 0; i < c.numbers.size(); ++i)
            c.numbers[i] = column_int(fields, 2 + i);
        c.item = Item(static_cast<std::uint32_t>(column_hex(fields, 7)));
        read_dice(fields[8], c.dice_count, c.dice_sides);
        c.column9_number = column_int(fields, 9);
        c.column10_number = column_int(fields, 10);
        c.column11_flag = yes_flag(column_char(fields, 11));
        for (std::size_t i = 0; i < c.crop_items.size(); ++i)
            c.crop_items[i] = Item(static_cast<std::uint32_t>(column_hex(fields, 12 + i)));
        c.column16_flag = yes_flag(column_char(fields, 16));
        records[c.id] = std::move(c);
    }
    std::fclose(f);
    return 0;
}

std::string Crops::get_crop_name(int crop_id) const
{
    auto it = records.find(crop_id);
    return it == records.end() ? "" : it->second.name;
}
