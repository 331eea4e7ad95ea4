#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The character-building vocabulary of the game: stats (from the game rules),
// skills, classes and races (from "dat/skills.txt", "dat/classes.txt" and
// "dat/races.txt"). Everything else names a skill, class or race by its
// number (its position in the table) and a stat by its stat number (from 1).

struct SkillInfo {
    std::string name;
    char letter = 0;                // kept, unused by the client
    std::int32_t governing_stat = 0;
    bool any_class = false;         // every class may use the skill
    bool column3_flag = false;      // kept, unused by the client
    std::int16_t owner_class = -1;  // class number of the owning class; -1 none
    std::int32_t skill_id = 0;      // the number item data names the skill by
    bool counts_toward_cap = false;
    std::int32_t column8_number = 0;  // kept, unused by the client
    std::int32_t column9_number = 0;  // kept, unused by the client
};

struct ClassInfo {
    std::int16_t number = 0;
    std::string name;
    char letter = 0;
    char parent_letter = static_cast<char>(255);
    bool has_parent = false;
    char armour_letter = 0;  // 'h' heavy, 'm' medium, 'l' light; 0 when absent
    std::vector<std::int32_t> skills;
    std::int32_t mana_type = 0;  // 'm' mana, 'e' energy, 'r' rage
    std::string description;
};

struct RaceInfo {
    bool selectable = false;
    std::string name;
    std::vector<std::int16_t> classes;  // never empty after a load
    std::int32_t strength_factor = 100;
    std::int32_t dexterity_factor = 100;
    std::int32_t intelligence_factor = 100;
    std::int32_t column6_number = 0, column7_number = 0, column8_number = 0;
    std::int32_t column15_number = 0, column14_number = 0;
    float column9_factor = 0, column10_factor = 0;
    float stealth_factor = 1.0f;
    float column12_factor = 0, column13_factor = 0, column16_factor = 0;
    std::vector<std::int32_t> male_tiles;
    std::vector<std::int32_t> female_tiles;
    std::string description;
};

class SkillsClasses {
public:
    static constexpr int MAX_SKILLS = 100;

    std::vector<SkillInfo> skills;
    std::vector<ClassInfo> classes;
    std::vector<RaceInfo> races;
    std::vector<std::string> stat_names;
    std::vector<char> stat_keys;

    // Reads the stats from the game rules (common_cfg) and the three files
    // under base (the working folder when empty). 0 when all three were read;
    // 1 when one could not be opened. A missing skills file changes nothing;
    // a missing classes or races file leaves the tables read so far in place
    // (skills resolved against the classes then held).
    int load(const std::string& base = "");

    int max_skills() const { return static_cast<int>(skills.size()); }
    int max_classes() const { return static_cast<int>(classes.size()); }
    int max_races() const { return static_cast<int>(races.size()); }

    // Stats, numbered from 1.
    int get_stat_num(const std::string& name) const;
    std::string get_stat_name(int stat) const;
    std::string get_stat_abbrev(int stat) const;
    char get_stat_key(int stat) const;

    // Skills.
    int get_skill_nr(const std::string& name) const;
    std::string get_skillname(int skill) const;
    std::string get_skillname_by_id(int id) const;
    int get_governing_stat(int skill) const;
    bool counts_toward_cap(int skill) const;
    std::int16_t get_skill_class(int skill, bool to_parent) const;

    // Classes.
    std::int16_t get_class_nr(const std::string& name) const;
    std::int16_t get_class_nr(char letter) const;
    std::string get_classname(int cls) const;
    char get_short_classname(int cls) const;
    std::string get_class_description(int cls) const;
    bool is_base_class(int cls) const;
    std::int16_t get_parent_class(int cls) const;
    int get_mana_type(int cls) const;
    std::string get_mana_type_string(int cls) const;
    bool class_can_use_skill(int cls, int skill) const;
    bool class_can_wear_grade(int cls, char grade) const;

    // Races. The pointer of get_race stays valid only until the next load:
    // keep the race number and take the record again after a reload.
    const RaceInfo* get_race(int race) const;
    std::string get_racename(int race) const;
    std::string get_race_description(int race) const;
    bool is_race_selectable(int race) const;
    bool race_can_be_class(int race, int cls) const;
    float get_race_stealth_factor(int race) const;

    // Rises at every load that changed the tables; tables built from skill or
    // class numbers (spells) use it to notice a reload.
    unsigned generation() const { return generation_; }

private:
    const SkillInfo* skill_at(int skill) const;
    const ClassInfo* class_at(int cls) const;
    const RaceInfo* race_at(int race) const;

    unsigned generation_ = 0;
};

extern SkillsClasses sc;
