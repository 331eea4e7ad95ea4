// Loading the item table from the item data files under dat/.
#include <cstdio>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/trace.h"
#include "core/text.h"
#include "data/item_data.h"
#include "data/field_scanner.h"
#include "data/skills_classes.h"
#include "data/table_text.h"
#include "data/tiles.h"

namespace {

// Lines of the fixed-format files are read up to this many characters; a
// longer line keeps its first characters as the record and the rest is
// dropped, never read on as further records.
constexpr std::size_t SHORT_LINE_MAX = 899;
// Files read by whole lines still get a bound, far above any real line.
constexpr std::size_t LONG_LINE_MAX = 65536;

// Bounds on the numbers that later size loops or index pictures.
constexpr int MAX_DICE = 100;
constexpr int MAX_SIDES = 1000;
constexpr int MAX_SPRITE_ROW = 4095;

// Calls fn for every line of the file, cut to the bound.
template <typename Fn>
void for_each_line(std::FILE* f, std::size_t max, Fn fn) {
    // The same string is refilled for each line, so fn must copy whatever it keeps beyond its own
    // call.
    std::string line;
    bool too_long = false;
    while (data::read_bounded_line(f, line, max, too_long)) fn(line);
}

std::vector<std::string> split_tabs(const std::string& s) {
    std::vector<std::string> out;
    split(s, "\t", out);
    return out;
}

int clamp_int(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A row out of range becomes -1, not the nearest bound: 4095 stays, while 4096 and -2 both give
// -1.
int bounded_sprite_row(int row) { return row < -1 || row > MAX_SPRITE_ROW ? -1 : row; }

// One flag per class of the class table, set for the classes whose class
// letter occurs in the letters.
std::vector<bool> class_set(const std::string& letters) {
    int n = sc.max_classes();
    // A negative class count is taken as zero; cast straight to size_t it would ask for a huge
    // vector.
    std::vector<bool> flags(static_cast<std::size_t>(n > 0 ? n : 0), false);
    for (char ch : letters)
        for (int k = 0; k < n; ++k)
            if (sc.get_short_classname(k) == ch) flags[static_cast<std::size_t>(k)] = true;
    return flags;
}

// The number of the last skill of that name, -1 when none has it.
int last_skill_named(const std::string& name) {
    int found = -1;
    for (int k = 0; k < sc.max_skills(); ++k)
        if (sc.get_skillname(k) == name) found = k;
    return found;
}

// "name:article" gives the name and the article; a plain name keeps the
// article as it was.
void split_article(ItemRecord& r) {
    std::vector<std::string> pieces;
    if (split(r.name, ":", pieces) >= 1) {
        r.name = pieces[0];
        r.article = pieces[1];
    }
}

}  // namespace

// Empties the slots, then puts a record back into slot 0. load_named leans on that: a line whose
// parent has base 0 finds a record to copy even when no item file could be read.
void ItemData::clear_records() {
    for (auto& slot : records) slot.reset();
    records[0] = std::make_unique<ItemRecord>(0, "NOTHING", ITEM_NOTHING);
}

// Drops the records first because load only overwrites slots it finds lines for; otherwise an item
// gone from the files would live on from the previous load.
int ItemData::reload(const std::string& base) {
    clear_records();
    return load(base);
}

// Takes ownership and files the record under the low 12 bits of its base, which keeps the index
// within 0 to 4095. A record already in the slot is destroyed, so of two lines with the same base
// the later one wins, and pointers to the earlier record become invalid.
void ItemData::store(std::unique_ptr<ItemRecord> r) {
    std::size_t slot = static_cast<std::size_t>(r->base) & 0xfff;
    records[slot] = std::move(r);
}

// The class and skill tables in sc must be filled before this runs, since class_set and
// last_skill_named consult them while lines are read. The result is 0 even when a file could not
// be opened.
int ItemData::load(const std::string& base) {
    TraceScope scope("item_d_c:load", true);
    for (auto& list : material_names) list.assign(MATERIAL_COUNT, std::string());
    prefix_names.resize(PREFIX_SLOTS);
    short_prefix_names.resize(PREFIX_SLOTS);
    material_colours.assign(MATERIAL_COUNT, 0);

    load_materials(base);
    load_weapons(base, scope);
    load_wearables(base, scope);
    load_misc(base, "dat/misc.txt");
    load_misc(base, "dat/other.txt");
    load_food(base);
    // Runs after the item files above because a named item copies its parent's fields at the
    // moment its line is read.
    load_named(base, scope);
    load_creature_names(base);
    load_cards(base);
    return 0;
}

// Reads one file in two passes: codes 0 to 255 give materials, codes 256 to 3072 give name
// prefixes, and each pass skips the other's lines by that range.
void ItemData::load_materials(const std::string& base) {
    data::FileCloser file{data::open_game_file(base, "dat/materials.txt")};
    if (!file.f) {
        writelog("Can't find materials.txt!\n");
        return;
    }
    for_each_line(file.f, LONG_LINE_MAX, [&](const std::string& line) {
        std::vector<std::string> col = split_tabs(line);
        if (col.size() < 5) return;
        int code = hex_to_int(col[0]);
        if (code < 0 || code > 255) return;
        std::size_t m = static_cast<std::size_t>(code);
        material_colours[m] = hex_to_int(col[3]);
        // Names start at column 4, one column per list. Lists for which the line has no column
        // keep the empty name set by load.
        for (std::size_t list = 0; list < MATERIAL_LISTS && 4 + list < col.size(); ++list)
            material_names[list][m] = trim2(col[4 + list], false);
    });
    // The first pass left the file at its end; without going back, the second would read nothing.
    std::rewind(file.f);
    for_each_line(file.f, LONG_LINE_MAX, [&](const std::string& line) {
        std::vector<std::string> col = split_tabs(line);
        if (col.size() < 6) return;
        int code = hex_to_int(col[0]);
        if (code < 256 || code > 3072) return;
        // The slot is the code without its low 8 bits: 768 (0x300) gives 3. The limits 256 and
        // 3072 give 1 and 12, so PREFIX_SLOTS must be above 12.
        std::size_t p = static_cast<std::size_t>(code / 256);
        prefix_names[p] = trim2(col[4], false);
        std::string short_name = trim2(col[5], false);
        short_prefix_names[p] = short_name.empty() ? prefix_names[p].substr(0, 4) : short_name;
    });
}

// Makes one record per usable line. The scanner chain follows the order of the fields in the line,
// so a new field must be added at the matching place; a line for which ok() fails leaves no
// record.
void ItemData::load_weapons(const std::string& base, TraceScope& trace) {
    data::FileCloser file{data::open_game_file(base, "dat/weapons.txt")};
    if (!file.f) {
        writelog("Can't find weapons.txt!\n");
        return;
    }
    for_each_line(file.f, SHORT_LINE_MAX, [&](const std::string& line) {
        if (!line.empty() && line[0] == '#') return;
        int code = 0, dice = 0, sides = 0, hands = 0, value = 0, ammo = 0, row = 0;
        char wtype = 0, dtype = 0, mclass = 0, merchant = 0;
        std::string skill, name, classes;
        float weight = 0, speed = 0;
        data::FieldScanner in(line);
        in.hex(code).letter(wtype).letter(dtype).word(skill).word(name).letter(mclass);
        // Damage is written as dice, the letter d and sides: 2d6 gives dice 2 and sides 6.
        in.dec(dice).lit('d').dec(sides).dec(hands).dec(value).letter(merchant);
        in.real(weight).real(speed).word(classes).hex(ammo).dec(row);
        if (!in.ok()) return;
        name = rm_us2(name);
        skill = rm_us2(skill);
        TraceScope::log(trace, "read %x %s %c %f", static_cast<unsigned>(code), name.c_str(), wtype,
                  static_cast<double>(weight));
        // The whole code is tested before masking, because the mask would turn a far too large
        // number into a plausible base: 0x12345 would become 0x345. Refused codes have already
        // been traced above.
        if (!is_item_code_value(static_cast<std::uint32_t>(code))) return;
        auto r = std::make_unique<ItemRecord>(code & 0xfff, name, ITEM_WEAPON);
        r->weapon_type = wtype;
        r->damage_type = dtype;
        r->weapon_skill = last_skill_named(skill);
        r->material_class = mclass;
        // Numbers outside the bounds are pulled to the nearest one and the weapon is kept: 500d6
        // becomes 100d6.
        r->dice = clamp_int(dice, 0, MAX_DICE);
        r->sides = clamp_int(sides, 0, MAX_SIDES);
        r->hands = hands;
        r->value = value;
        r->merchant = merchant;
        r->weight = weight;
        r->speed = speed;
        r->classes = class_set(classes);
        r->ammo = ammo;
        r->sprite_row = bounded_sprite_row(row);
        store(std::move(r));
    });
    avg_weapon_speed = 2.5f;
}

// Works like load_weapons, except that the record's type is a letter from the line instead of a
// constant, and the article has a column of its own, so split_article is not needed.
void ItemData::load_wearables(const std::string& base, TraceScope& trace) {
    data::FileCloser file{data::open_game_file(base, "dat/wearable.txt")};
    if (!file.f) {
        writelog("Can't find wearable.txt!\n");
        return;
    }
    for_each_line(file.f, SHORT_LINE_MAX, [&](const std::string& line) {
        if (!line.empty() && line[0] == '#') return;
        int code = 0, value = 0, row = 0;
        char type = 0, grade = 0, mclass = 0, merchant = 0;
        std::string name, article, classes;
        float defence = 0, weight = 0;
        data::FieldScanner in(line);
        in.hex(code).word(name).word(article).letter(type).real(defence).dec(value);
        in.letter(grade).letter(mclass).letter(merchant).real(weight).word(classes).dec(row);
        if (!in.ok()) return;
        name = rm_us2(name);
        TraceScope::log(trace, "read %x %s %c %f", static_cast<unsigned>(code), name.c_str(), type,
                  static_cast<double>(defence));
        if (!is_item_code_value(static_cast<std::uint32_t>(code))) return;
        auto r = std::make_unique<ItemRecord>(code & 0xfff, name, type);
        r->article = article;
        r->defence = defence;
        r->value = value;
        r->grade = grade;
        r->material_class = mclass;
        r->merchant = merchant;
        r->weight = weight;
        r->classes = class_set(classes);
        r->sprite_row = bounded_sprite_row(row);
        store(std::move(r));
    });
}

// Serves two files of the same layout. load passes dat/other.txt second, so its line wins where
// both define the same base.
void ItemData::load_misc(const std::string& base, const char* name_of_file) {
    data::FileCloser file{data::open_game_file(base, name_of_file)};
    if (!file.f) return;
    for_each_line(file.f, SHORT_LINE_MAX, [&](const std::string& line) {
        if (!line.empty() && line[0] == '#') return;
        int code = 0, value = 0, light = 0;
        char type = 0, merchant = 0, mclass = 0, usability = 0;
        std::string name, short_name;
        float weight = 0;
        data::FieldScanner in(line);
        in.hex(code).word(name).word(short_name).dec(value).letter(type).letter(merchant);
        in.letter(mclass).dec(light).real(weight).letter(usability);
        if (!in.ok() || !is_item_code_value(static_cast<std::uint32_t>(code))) return;
        auto r = std::make_unique<ItemRecord>(code & 0xfff, rm_us2(name), type);
        r->short_name = rm_us2(short_name);
        r->value = value;
        r->merchant = merchant;
        r->material_class = mclass;
        r->light = light;
        r->weight = weight;
        r->usability = usability;
        std::vector<std::string> tabs = split_tabs(line);
        if (tabs.size() >= 12) r->description = trim2(tabs[11], false);
        // Needs the converted name, and must come before store, which takes the record away.
        split_article(*r);
        store(std::move(r));
    });
}

void ItemData::load_food(const std::string& base) {
    data::FileCloser file{data::open_game_file(base, "dat/food.txt")};
    if (!file.f) return;
    for_each_line(file.f, SHORT_LINE_MAX, [&](const std::string& line) {
        if (!line.empty() && line[0] == '#') return;
        int code = 0, value = 0, nutrition = 0;
        char merchant = 0, diet = 0, mclass = 0;
        std::string name;
        float weight = 0;
        data::FieldScanner in(line);
        in.hex(code).word(name).dec(value).letter(merchant).real(weight).letter(diet);
        in.dec(nutrition).letter(mclass);
        if (!in.ok() || !is_item_code_value(static_cast<std::uint32_t>(code))) return;
        auto r = std::make_unique<ItemRecord>(code & 0xfff, rm_us2(name), ITEM_FOOD);
        r->value = value;
        r->merchant = merchant;
        r->weight = weight;
        r->diet = diet;
        r->nutrition = nutrition;
        r->material_class = mclass;
        r->light = 0;
        r->short_name = "x";
        std::vector<std::string> tabs = split_tabs(line);
        if (tabs.size() >= 9) r->description = trim2(tabs[8], false);
        split_article(*r);
        store(std::move(r));
    });
}

// Tells whether giving the item this parent would close a loop. If 0x10 already has parent 0x20, a
// new 0x20 with parent 0x10 is refused: the walk goes from 0x10 up to 0x20 and meets the new item.
// parent_base must lie within 0 to 0xfff, as it indexes records directly.
bool ItemData::parent_chain_reaches(int parent_base, int base) const {
    // Walks up the parents of the existing records; a chain that comes back
    // to the new item (or runs on longer than there are slots) is a cycle.
    int cur = parent_base;
    for (int steps = 0; steps < ITEM_RECORD_SLOTS; ++steps) {
        if (cur == base) return true;
        const ItemRecord* r = records[static_cast<std::size_t>(cur)].get();
        // Parent 0 marks the top of a chain. Other parents are stored as whole codes, hence the
        // mask in the next step.
        if (!r || r->parent == 0) return false;
        cur = r->parent & 0xfff;
    }
    return true;
}

// Builds a named item from its parent's record, then lets the optional columns override parts of
// it. The parent may come from this file too, but only from an earlier line; a line whose parent
// has no record yet is dropped.
void ItemData::load_named(const std::string& base, TraceScope& trace) {
    data::FileCloser file{data::open_game_file(base, "dat/named.txt")};
    if (!file.f) return;
    for_each_line(file.f, LONG_LINE_MAX, [&](const std::string& raw) {
        std::string line = trim2(raw, false);
        if (line.empty() || line[0] == '#') return;
        std::vector<std::string> col = split_tabs(line);
        if (col.size() < 3) return;
        std::uint32_t code = static_cast<std::uint32_t>(hex_to_int(col[0]));
        std::uint32_t parent_code = static_cast<std::uint32_t>(hex_to_int(col[1]));
        int item_base = static_cast<int>(code & 0xfff);
        int parent_base = static_cast<int>(parent_code & 0xfff);
        if (!is_item_code_value(code)) return;
        // The parent must have a record (base 0 always has one), and making
        // this record must not close a loop of parents.
        const ItemRecord* p = records[static_cast<std::size_t>(parent_base)].get();
        if (!p || parent_chain_reaches(parent_base, item_base)) return;

        auto r = std::make_unique<ItemRecord>(item_base, rm_us2(col[2]), p->type);
        r->defence = p->defence;
        r->grade = p->grade;
        r->light = p->light;
        r->dice = p->dice;
        r->hands = p->hands;
        r->sides = p->sides;
        r->damage_type = p->damage_type;
        r->weapon_type = p->weapon_type;
        r->weight = p->weight;
        r->speed = p->speed;
        r->classes = p->classes;
        r->weapon_skill = p->weapon_skill;
        r->usability = p->usability;
        r->ammo = p->ammo;
        r->material_class = p->material_class;
        r->parent = static_cast<int>(parent_code);
        r->value = 0;
        // Inside the artifact range, both ends included, the parent's merchant letter is kept;
        // other named items get 'x'.
        r->merchant = (item_base >= ARTIFACT_FIRST && item_base <= ARTIFACT_LAST) ? p->merchant : 'x';
        r->named = true;
        if (col.size() > 3) {
            int m = hex_to_int(col[3]);
            r->default_material = (m >= 0 && m < MATERIAL_COUNT) ? m : 0;
        }
        if (col.size() > 4) {
            std::vector<std::string> pieces;
            // Effects are written as hex kind, comma, decimal value, and parted by colons:
            // 1a,5:2b,30 gives the ids 26 and 43 with the values 5 and 30.
            split(trim2(col[4], true), ":", pieces);
            for (const std::string& piece : pieces) {
                std::uint32_t kind = 0;
                int value = 0;
                std::size_t used = 0;
                // used is where the hex number ended. It is compared with the length before
                // piece[used] is read, and a malformed piece is skipped while the others still
                // count.
                if (!parse_hex32(piece, kind, &used) || used >= piece.size() || piece[used] != ',')
                    continue;
                if (!parse_int32(std::string_view(piece).substr(used + 1), value)) continue;
                // Both vectors grow together, so entry i of one belongs to entry i of the other.
                r->effect_ids.push_back(static_cast<int>(kind));
                r->effect_values.push_back(value);
                TraceScope::log(trace, "artifact %x effect pushed bak %x %d", static_cast<unsigned>(code),
                          static_cast<unsigned>(kind), value);
            }
        }
        if (col.size() > 6) r->level_req = string_to_int(col[6]);
        // An empty column leaves the parent's classes; letters here replace the whole set.
        if (col.size() > 7 && !col[7].empty()) r->classes = class_set(col[7]);
        tiledata.copy_tile_info(parent_base, item_base);
        store(std::move(r));
    });
}

// The column count is the only filter, so a line without exactly two columns is skipped. When a
// key comes twice, the later name stays.
void ItemData::load_creature_names(const std::string& base) {
    data::FileCloser file{data::open_game_file(base, "dat/mobnames.txt")};
    if (!file.f) return;
    for_each_line(file.f, SHORT_LINE_MAX, [&](const std::string& line) {
        std::vector<std::string> col = split_tabs(line);
        if (col.size() != 2) return;
        creature_names[hex_to_int(col[0])] = trim2(col[1], false);
    });
}
