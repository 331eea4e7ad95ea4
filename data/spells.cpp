/*
 * Turns the spell table into records indexed by spell id and answers questions about them. load
 * resolves class letters and skill names to numbers through sc, so sc has to be loaded first, and
 * new numbering there calls for another load here. Lookups by id go through spell_at, which yields
 * null outside the table, and each caller then returns its own fallback. Two skill lists from
 * common_cfg are parsed on demand and cached; they decide which spells are spelled out in power
 * words and which skills are staff schools.
 */
#include "data/spells.h"

#include <cstdio>

#include "core/config_file.h"
#include "core/log.h"
#include "core/trace.h"
#include "core/text.h"
#include "data/skills_classes.h"
#include "data/sound_name.h"
#include "data/table_text.h"

using data::column;
using data::column_char;
using data::column_hex;
using data::column_int;

namespace {

// Indexed by letter minus 'a', so the 26 words have to stay in the order of their spell letters.
const char* const LETTER_WORDS[26] = {
    "An",   "Bet", "Corp", "Des", "Ex",   "Flam", "Grav", "Hur", "In",
    "Jux",  "Kal", "Lor",  "Mani", "Nox", "Ort",  "Por",  "Quas", "Rel",
    "Sanct", "Tym", "Uus", "Vas", "Wis",  "Xen",  "Ylem", "Zu"};
const char* const DIGIT_WORDS[10] = {"0", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};

}  // namespace

// When an id occurs twice the later line wins, except that a later line without a description
// column keeps the earlier description.
void Spells::load(const std::string& base)
{
    records.clear();
    // Skill lists from the game rules are parsed again after every load.
    cast_with_words_cache_.built = false;
    staff_school_cache_.built = false;
    staff_schools.clear();

    std::FILE* f = data::open_game_file(base, "dat/spells.txt");
    if (!f) {
        writelog("dat/spells.txt not found");
        return;
    }
    std::vector<std::string> fields;
    while (data::next_record(f, fields)) {
        // Columns up to 19 are indexed directly below, hence 20 fields. next_record trims trailing
        // tabs, so empty columns at the end of a line do not count.
        if (fields.size() < 20)
            continue;
        // Going through unsigned turns a negative code such as ffffffff into a huge value, so the
        // single upper bound rejects it before it can size the vector.
        std::uint32_t id = static_cast<std::uint32_t>(column_hex(fields, 0));
        if (id > static_cast<std::uint32_t>(MAX_SPELL_ID)) {
            writelog("invalid spell id - must be within 0-0x%x", MAX_SPELL_ID);
            continue;
        }
        // Ids may come in any order. Skipped ids become default records that still count as valid:
        // a file with only id 5 gives six records, 0 to 4 nameless. Resizing may move the records,
        // so s is taken afterwards.
        if (id >= records.size())
            records.resize(id + 1);
        SpellInfo& s = records[id];
        s.name = fields[1];
        s.display_text = fields[2];
        s.function_name = fields[3];
        s.requirement = fields[4];
        s.level = column_int(fields, 5);
        s.circle = column_int(fields, 6);
        s.classes.clear();
        for (char letter : fields[7])
            s.classes.push_back(sc.get_class_nr(letter));
        s.power_type = static_cast<signed char>(column_char(fields, 8));
        s.skill = sc.get_skill_nr(fields[9]);
        s.min_skill = column_int(fields, 10);
        s.mana = column_int(fields, 11);
        s.cooloff = column_int(fields, 12);
        if (fields[13] == "directional")
            s.target_kind = 1;
        else if (fields[13] == "autotarget")
            s.target_kind = 2;
        else
            s.target_kind = 0;
        s.requires_target = fields[14] == "y";
        s.item = Item(static_cast<std::uint32_t>(column_hex(fields, 15)));
        s.parameters = fields[16];
        s.sound = fields[17];
        s.effect = column_int(fields, 18);
        s.column19_flag = fields[19] == "y";
        if (fields.size() >= 22)
            s.description = trim2(fields[21], true);
        if (s.level > max_level)
            max_level = s.level;
    }
    std::fclose(f);
}

const SpellInfo* Spells::spell_at(int id) const
{
    if (id < 0 || id >= get_num_spells())
        return nullptr;
    return &records[static_cast<std::size_t>(id)];
}

bool Spells::is_valid_id(int id) const
{
    return spell_at(id) != nullptr;
}

int Spells::get_spell_id(const std::string& name) const
{
    // Gap records have empty names, so an empty search would otherwise find the first of them.
    if (name.empty())
        return -1;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

int Spells::get_spell_id_from_func(const std::string& function_name) const
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].function_name == function_name)
            return static_cast<int>(i);
    }
    return -1;
}

std::string Spells::get_spell_str(int id) const
{
    const SpellInfo* s = spell_at(id);
    return s ? s->name : "invalid";
}

// Display text wins when plain is set or the spell is not cast with words; without such text,
// those cases give the raw letters. Otherwise each letter is spelled out, so "vf" becomes "Vas
// Flam" even if a display text exists.
std::string Spells::get_full_spell_name(int id, bool plain) const
{
    const SpellInfo* s = spell_at(id);
    if (!s)
        return "invalid";
    bool words = is_cast_with_words(id);
    if (!s->display_text.empty() && (plain || !words))
        return s->display_text;
    if (!words || plain)
        return s->name;
    std::string out;
    for (std::size_t i = 0; i < s->name.size(); ++i) {
        if (i > 0)
            out += ' ';
        out += get_word(s->name[i]);
    }
    return out;
}

std::string Spells::get_full_spell_name(const std::string& name, bool plain) const
{
    return get_full_spell_name(get_spell_id(name), plain);
}

std::string Spells::get_req(int id) const
{
    const SpellInfo* s = spell_at(id);
    return s ? s->requirement : "";
}

int Spells::get_lvl(int id) const
{
    const SpellInfo* s = spell_at(id);
    return s ? s->level : 0;
}

int Spells::get_circle(int id) const
{
    const SpellInfo* s = spell_at(id);
    return s ? s->circle : 0;
}

int Spells::get_min_skill(int id) const
{
    const SpellInfo* s = spell_at(id);
    return s ? s->min_skill : 0;
}

int Spells::get_skill(int id) const
{
    const SpellInfo* s = spell_at(id);
    return s ? s->skill : -1;
}

int Spells::get_mana_req(int id) const
{
    const SpellInfo* s = spell_at(id);
    return s ? s->mana : 0;
}

int Spells::get_cooloff(int id) const
{
    const SpellInfo* s = spell_at(id);
    return s ? s->cooloff : 0;
}

int Spells::get_effect_nr(int id) const
{
    const SpellInfo* s = spell_at(id);
    return s ? s->effect : 0;
}

char Spells::get_power_type(int id) const
{
    const SpellInfo* s = spell_at(id);
    return s ? static_cast<char>(s->power_type) : 'm';
}

bool Spells::is_directional(int id) const
{
    const SpellInfo* s = spell_at(id);
    return s ? s->target_kind == 1 : false;
}

bool Spells::is_autotargeting(int id) const
{
    const SpellInfo* s = spell_at(id);
    return s ? s->target_kind == 2 : false;
}

bool Spells::req_targ(int id) const
{
    const SpellInfo* s = spell_at(id);
    return s ? s->requires_target : false;
}

bool Spells::class_can_use(int id, int cls) const
{
    const SpellInfo* s = spell_at(id);
    // A class number is 16-bit and never negative: the -1 entries of unknown
    // letters match no class.
    if (!s || cls < 0 || cls > INT16_MAX)
        return false;
    for (std::int16_t c : s->classes) {
        if (c == cls)
            return true;
    }
    return false;
}

Item Spells::get_item(int id) const
{
    const SpellInfo* s = spell_at(id);
    return s ? s->item : Item();
}

std::string Spells::get_parameters(int id) const
{
    const SpellInfo* s = spell_at(id);
    return s ? s->parameters : "";
}

std::string Spells::get_spell_func_name(int id) const
{
    const SpellInfo* s = spell_at(id);
    return s ? s->function_name : "";
}

std::string Spells::get_description(int id) const
{
    const SpellInfo* s = spell_at(id);
    return s ? s->description : "";
}

std::string Spells::get_wav_name(int id) const
{
    const SpellInfo* s = spell_at(id);
    if (!s)
        return "sound/cast.wav";
    // A spell without its own sound derives one from its letters: "vf" gives "sound/sp_vf.wav".
    // The check covers that form too, since the letters also come from the data file.
    std::string file = s->sound.empty() ? "sp_" + s->name + ".wav" : s->sound;
    if (!data::is_plain_sound_name(file))
        return "";
    return "sound/" + file;
}

// Gives a percentage from 0 to 99, and the order of the tests matters. Circle 0 gives 99 even
// below the minimum skill, and an unknown id reads as circle 0. Otherwise a positive minimum skill
// decides alone between 99 and 0.
int Spells::get_success_chance(int id, float skill) const
{
    const double c = get_circle(id);
    const double m = get_min_skill(id);
    if (c == 0)
        return 99;
    if (m > 0 && skill >= m)
        return 99;
    if (c < 0)
        return 0;
    if (m > 0 && skill < m)
        return 0;
    // From here the circle is positive and no minimum skill applies. This rule makes the chance a
    // step: a bracket of 10 and circle 3 give 0 below skill 30 and 99 from there up.
    if (common_cfg.get_bool("spell_levels"))
        return skill < common_cfg.get_float("spell_skill_bracket") * c ? 0 : 99;
    // Each skill point is worth 2.5, centred on 50 at ten times the circle. For circle 3, skill 20
    // gives 25, 30 gives 50, and 50 gives 100, cut to 99.
    double x = (skill - 10.0 * c) * 50.0 / 20.0 + 50.0;
    if (x > 99)
        return 99;
    if (x < 0)
        return 0;
    return static_cast<int>(x);
}

// Compares the skill table generation as well as the text, since the same names can map to other
// numbers after a skill reload.
bool Spells::refresh(SkillListCache& cache, const char* key)
{
    std::string source = common_cfg.get_string(key);
    if (cache.built && cache.source == source && cache.skills_generation == sc.generation())
        return false;
    cache.built = true;
    cache.source = source;
    cache.skills_generation = sc.generation();
    cache.skills.clear();
    std::vector<std::string> pieces;
    split(source, ",", pieces);
    for (const std::string& p : pieces)
        cache.skills.push_back(sc.get_skill_nr(p));
    return true;
}

bool Spells::is_cast_with_words(int id) const
{
    const SpellInfo* s = spell_at(id);
    if (!s)
        return false;
    refresh(cast_with_words_cache_, "cast_with_words_skills");
    for (std::int32_t n : cast_with_words_cache_.skills) {
        if (n == s->skill)
            return true;
    }
    return false;
}

bool Spells::is_staff_school(int skill) const
{
    // staff_schools is a copy of the cached list, so it is redone only when refresh reports a
    // rebuild.
    if (refresh(staff_school_cache_, "staff_schools")) {
        // An empty setting names no school at all.
        staff_schools.clear();
        if (!staff_school_cache_.source.empty())
            staff_schools = staff_school_cache_.skills;
    }
    for (std::int32_t n : staff_schools) {
        if (n == skill)
            return true;
    }
    return false;
}

bool Spells::valid_word(char letter)
{
    TraceScope scope("spellcls:valid_word");
    return (letter >= 'a' && letter <= 'z') || (letter >= '0' && letter <= '9');
}

// Knows exactly the characters valid_word accepts; others, capitals included, are logged and yield
// an empty string.
std::string Spells::get_word(char letter)
{
    TraceScope scope("spellcls:get_word");
    if (letter >= 'a' && letter <= 'z')
        return LETTER_WORDS[letter - 'a'];
    if (letter >= '0' && letter <= '9')
        return DIGIT_WORDS[letter - '0'];
    TraceScope::log(scope, "invalid word for letter %c", letter);
    return "";
}
