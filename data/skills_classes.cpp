/*
 * Reads the skill, class and race tables and answers questions about them by number, name or
 * letter. A record's number is its position in its table, so the order of the rows matters. load()
 * must take skills first, then classes, then races, because class rows name skills and race rows
 * name class letters. Skills point forward to classes by letter, so their owners are filled in
 * afterwards. The getters go through skill_at, class_at and race_at, which turn a bad number into
 * null.
 */
#include "data/skills_classes.h"

#include <cstdio>

#include "core/config_file.h"
#include "core/log.h"
#include "core/numeric.h"
#include "core/text.h"
#include "data/table_text.h"

using data::column;
using data::column_char;
using data::column_hex;
using data::column_int;

namespace {

// Class numbers are 16-bit: a classes file never gets more records than that.
constexpr std::size_t MAX_CLASSES = 32767;
constexpr std::size_t MAX_RACES = 32767;

// Commas separate hexadecimal codes: "1a,2b" gives 26 and 43.
std::vector<std::int32_t> read_tile_list(const std::string& col)
{
    std::vector<std::string> pieces;
    split(trim2(col, true), ",", pieces);
    std::vector<std::int32_t> codes;
    codes.reserve(pieces.size());
    for (const std::string& p : pieces)
        codes.push_back(hex_to_int(p));
    return codes;
}

}  // namespace

// Returns 1 as soon as a file cannot be opened, 0 otherwise; an empty table is merely logged. Each
// table is cleared after its own file has opened, so a failure keeps the old contents of that
// table and the ones after it, while earlier ones are already new.
int SkillsClasses::load(const std::string& base)
{
    std::FILE* f = data::open_game_file(base, "dat/skills.txt");
    if (!f)
        return 1;
    // Raised once the skills file is open, even if a later file then fails, since the skills
    // change in that case too.
    ++generation_;

    std::vector<std::string> pieces;
    stat_names.clear();
    // The stat names must be in place before the skill rows, whose governing stat is looked up
    // among them.
    split(common_cfg.get_string("stats"), ",", pieces);
    stat_names = pieces;
    stat_keys.clear();
    split(common_cfg.get_string("stat_keys"), ",", pieces);
    for (const std::string& p : pieces)
        stat_keys.push_back(first_char(p));

    // The class letter of each skill, resolved into class numbers once the
    // classes are read (or, when that fails, against the classes held).
    std::vector<char> owner_letters;
    auto resolve_owners = [&] {
        // Both lists grow together, so index i means the same skill in each. A missing letter, or
        // one no class bears, gives -1.
        for (std::size_t i = 0; i < skills.size() && i < owner_letters.size(); ++i)
            skills[i].owner_class = owner_letters[i] ? get_class_nr(owner_letters[i]) : -1;
    };

    skills.clear();
    std::vector<std::string> fields;
    {
        // Closes the file at the end of the block, also after the break, before f is reused for
        // the next table.
        data::FileCloser closer{f};
        while (data::next_record(f, fields)) {
            if (fields.size() < 2)
                continue;
            SkillInfo s;
            s.name = fields[0];
            s.letter = column_char(fields, 1);
            // Stats count from 1; 0 means the column is missing or names no known stat.
            s.governing_stat = fields.size() > 2 ? get_stat_num(fields[2]) : 0;
            s.column3_flag = column(fields, 3) == "y";
            s.any_class = column(fields, 4) == "y";
            s.skill_id = column_hex(fields, 6);
            s.counts_toward_cap = column_char(fields, 7) == 'y';
            s.column8_number = column_int(fields, 8);
            s.column9_number = column_hex(fields, 9);
            skills.push_back(s);
            owner_letters.push_back(column_char(fields, 5));
            // The skill that reaches the limit is kept; the rows after it are not read.
            if (skills.size() == MAX_SKILLS) {
                writelog("Maximum number of skills (%d) reached!!", MAX_SKILLS);
                break;
            }
        }
    }
    if (skills.empty())
        writelog("WARNING: No skills defined!");

    f = data::open_game_file(base, "dat/classes.txt");
    if (!f) {
        resolve_owners();
        return 1;
    }
    classes.clear();
    {
        data::FileCloser closer{f};
        while (classes.size() < MAX_CLASSES && data::next_record(f, fields)) {
            if (fields.size() < 4)
                continue;
            ClassInfo c;
            // Skipped rows use up no number. The limit of 32767 records makes 32766 the highest
            // number, which fits 16 bits.
            c.number = static_cast<std::int16_t>(classes.size());
            c.name = fields[0];
            c.letter = column_char(fields, 1);
            if (!fields[2].empty()) {
                c.parent_letter = fields[2][0];
                c.has_parent = true;
            }
            c.mana_type = static_cast<signed char>(column_char(fields, 3));
            c.armour_letter = column_char(fields, 4);
            if (fields.size() >= 6)
                c.description = trim2(fields[5], true);
            // The columns from 6 on are skill names, turned into positions in the skill table.
            // Names not found there are dropped silently.
            for (std::size_t i = 6; i < fields.size(); ++i) {
                int n = get_skill_nr(fields[i]);
                if (n >= 0)
                    c.skills.push_back(n);
            }
            classes.push_back(std::move(c));
        }
    }
    if (classes.empty())
        writelog("WARNING: No classes defined!");
    resolve_owners();

    f = data::open_game_file(base, "dat/races.txt");
    if (!f)
        return 1;
    races.clear();
    {
        data::FileCloser closer{f};
        while (races.size() < MAX_RACES && data::next_record(f, fields)) {
            // Column 20 is indexed directly below, so 21 columns are the minimum.
            if (fields.size() < 21)
                continue;
            RaceInfo r;
            r.name = fields[0];
            for (char letter : fields[1]) {
                std::int16_t n = get_class_nr(letter);
                if (n >= 0)
                    r.classes.push_back(n);
            }
            // A race with no recognised class letter gets class 0, so the list is never empty
            // after loading.
            if (r.classes.empty())
                r.classes.push_back(0);
            r.strength_factor = column_int(fields, 2);
            r.dexterity_factor = column_int(fields, 3);
            r.intelligence_factor = column_int(fields, 4);
            r.column6_number = column_int(fields, 6);
            r.column7_number = column_int(fields, 7);
            r.column8_number = column_int(fields, 8);
            r.column15_number = column_int(fields, 15);
            r.column14_number = column_int(fields, 14);
            // The file holds percentages: 125 becomes 1.25.
            r.column9_factor = column_int(fields, 9) / 100.0f;
            r.column10_factor = column_int(fields, 10) / 100.0f;
            r.stealth_factor = column_int(fields, 11) / 100.0f;
            r.column12_factor = column_int(fields, 12) / 100.0f;
            r.column13_factor = column_int(fields, 13) / 100.0f;
            r.column16_factor = column_int(fields, 16) / 100.0f;
            r.selectable = to_upper(fields[17]) == "Y";
            r.male_tiles = read_tile_list(fields[18]);
            r.female_tiles = read_tile_list(fields[19]);
            r.description = trim2(fields[20], true);
            races.push_back(std::move(r));
        }
    }
    if (races.empty())
        writelog("WARNING: No races defined!");
    return 0;
}

// ---- lookups by number: every number outside its table answers a fixed value

const SkillInfo* SkillsClasses::skill_at(int skill) const
{
    // The sign is tested before the cast to an unsigned index. The pointer leads into the vector
    // and goes stale when load() refills it.
    if (skill < 0 || skill >= max_skills())
        return nullptr;
    return &skills[static_cast<std::size_t>(skill)];
}

const ClassInfo* SkillsClasses::class_at(int cls) const
{
    if (cls < 0 || cls >= max_classes())
        return nullptr;
    return &classes[static_cast<std::size_t>(cls)];
}

const RaceInfo* SkillsClasses::race_at(int race) const
{
    if (race < 0 || race >= max_races())
        return nullptr;
    return &races[static_cast<std::size_t>(race)];
}

// ---- stats

int SkillsClasses::get_stat_num(const std::string& name) const
{
    for (std::size_t i = 0; i < stat_names.size(); ++i) {
        // Position 0 answers 1, which leaves 0 free for "not found"; get_stat_name takes the 1 off
        // again.
        if (stat_names[i] == name)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

std::string SkillsClasses::get_stat_name(int stat) const
{
    if (stat < 1 || stat > static_cast<int>(stat_names.size()))
        return "";
    return stat_names[static_cast<std::size_t>(stat - 1)];
}

std::string SkillsClasses::get_stat_abbrev(int stat) const
{
    // An unknown stat gives an empty name, and substr from 0 is valid on that too.
    return get_stat_name(stat).substr(0, 3);
}

char SkillsClasses::get_stat_key(int stat) const
{
    // Checked against its own list, because names and keys come from separate settings and can
    // differ in length.
    if (stat < 1 || stat > static_cast<int>(stat_keys.size()))
        return 0;
    return stat_keys[static_cast<std::size_t>(stat - 1)];
}

// ---- skills

int SkillsClasses::get_skill_nr(const std::string& name) const
{
    for (std::size_t i = 0; i < skills.size(); ++i) {
        // The match is exact, including case, and the first of two equal names wins.
        if (skills[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

std::string SkillsClasses::get_skillname(int skill) const
{
    const SkillInfo* s = skill_at(skill);
    return s ? s->name : "";
}

std::string SkillsClasses::get_skillname_by_id(int id) const
{
    // The id is the hexadecimal column 6 of the skills file, not the position get_skillname takes.
    // Item names use this one for their modifiers.
    for (const SkillInfo& s : skills) {
        if (s.skill_id == id)
            return s.name;
    }
    return "";
}

int SkillsClasses::get_governing_stat(int skill) const
{
    const SkillInfo* s = skill_at(skill);
    return s ? s->governing_stat : 0;
}

bool SkillsClasses::counts_toward_cap(int skill) const
{
    const SkillInfo* s = skill_at(skill);
    return s ? s->counts_toward_cap : false;
}

std::int16_t SkillsClasses::get_skill_class(int skill, bool to_parent) const
{
    const SkillInfo* s = skill_at(skill);
    if (!s)
        return -1;
    // Climbs one level at most: the parent's own parent is not looked at. If no class bears the
    // parent letter the answer is -1, not the owner.
    if (to_parent && s->owner_class != -1) {
        const ClassInfo* owner = class_at(s->owner_class);
        if (owner && owner->has_parent)
            return get_class_nr(owner->parent_letter);
    }
    return s->owner_class;
}

// ---- classes

std::int16_t SkillsClasses::get_class_nr(const std::string& name) const
{
    for (const ClassInfo& c : classes) {
        if (c.name == name)
            return c.number;
    }
    return -1;
}

std::int16_t SkillsClasses::get_class_nr(char letter) const
{
    for (const ClassInfo& c : classes) {
        if (c.letter == letter)
            return c.number;
    }
    return -1;
}

std::string SkillsClasses::get_classname(int cls) const
{
    const ClassInfo* c = class_at(cls);
    return c ? c->name : "";
}

char SkillsClasses::get_short_classname(int cls) const
{
    const ClassInfo* c = class_at(cls);
    return c ? c->letter : 0;
}

std::string SkillsClasses::get_class_description(int cls) const
{
    const ClassInfo* c = class_at(cls);
    return c ? c->description : "";
}

bool SkillsClasses::is_base_class(int cls) const
{
    const ClassInfo* c = class_at(cls);
    // An unknown class number counts as a base class.
    return c ? !c->has_parent : true;
}

std::int16_t SkillsClasses::get_parent_class(int cls) const
{
    const ClassInfo* c = class_at(cls);
    if (!c || !c->has_parent)
        return -1;
    // The parent is stored as a letter and looked up on each call, so -1 can also mean that no
    // class bears that letter.
    return get_class_nr(c->parent_letter);
}

int SkillsClasses::get_mana_type(int cls) const
{
    const ClassInfo* c = class_at(cls);
    return c ? c->mana_type : 0;
}

std::string SkillsClasses::get_mana_type_string(int cls) const
{
    const ClassInfo* c = class_at(cls);
    // The type is held as a signed number made from a letter, so it is cast back to a character
    // for the name.
    return c ? mana_type_name(static_cast<char>(c->mana_type)) : "";
}

bool SkillsClasses::class_can_use_skill(int cls, int skill) const
{
    const ClassInfo* c = class_at(cls);
    const SkillInfo* s = skill_at(skill);
    if (!c || !s)
        return false;
    // Asked after both numbers are known to be valid, so even an open skill is refused to an
    // unknown class.
    if (s->any_class)
        return true;
    for (std::int32_t n : c->skills) {
        if (n == skill)
            return true;
    }
    return false;
}

// Class letter 'h' accepts any grade, 'm' refuses 'h', and 'l' refuses both 'h' and 'm'. Grades
// 'a' and 'u' suit any known class. Grade 'm' is thus worn by 'h' and 'm' but not by 'l'; a class
// with another letter is left with 'a' and 'u'.
bool SkillsClasses::class_can_wear_grade(int cls, char grade) const
{
    const ClassInfo* c = class_at(cls);
    if (!c)
        return false;
    if (c->armour_letter == 'h')
        return true;
    if (grade == 'a' || grade == 'u')
        return true;
    if (c->armour_letter == 'm')
        return grade != 'h';
    if (c->armour_letter == 'l')
        return grade != 'h' && grade != 'm';
    return false;
}

// ---- races

const RaceInfo* SkillsClasses::get_race(int race) const
{
    // The caller gets a pointer into the table: null for a bad number, and not to be kept across a
    // load().
    return race_at(race);
}

std::string SkillsClasses::get_racename(int race) const
{
    const RaceInfo* r = race_at(race);
    return r ? r->name : "";
}

std::string SkillsClasses::get_race_description(int race) const
{
    const RaceInfo* r = race_at(race);
    return r ? r->description : "";
}

bool SkillsClasses::is_race_selectable(int race) const
{
    const RaceInfo* r = race_at(race);
    return r ? r->selectable : false;
}

bool SkillsClasses::race_can_be_class(int race, int cls) const
{
    const RaceInfo* r = race_at(race);
    if (!r)
        return false;
    // Loading stores no negative numbers here, so a failed class lookup of -1 matches no loaded
    // race.
    for (std::int16_t n : r->classes) {
        if (n == cls)
            return true;
    }
    return false;
}

float SkillsClasses::get_race_stealth_factor(int race) const
{
    const RaceInfo* r = race_at(race);
    // 1.0 is the factor a column value of 100 would give.
    return r ? r->stealth_factor : 1.0f;
}
