#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/item.h"

// The spell and ability definitions of "dat/spells.txt", indexed by spell id
// (0 to 0xfff). A spell's name is a short string of letters, each standing
// for a power word.

struct SpellInfo {
    std::string name;
    std::string display_text;
    std::string function_name;
    std::int32_t level = 0;
    std::vector<std::int16_t> classes;  // class number per letter, -1 unknown
    std::int32_t power_type = 0;        // 'm' mana, 'e' energy, 'r' rage
    std::int32_t skill = 0;             // skill number; -1 for no known skill
    std::int32_t mana = 0;
    std::int32_t cooloff = 0;
    std::int32_t target_kind = 0;  // 1 directional, 2 autotarget
    bool requires_target = false;
    Item item;
    std::string parameters;
    std::string sound;  // file under "sound/"; "" for the default name
    std::int32_t effect = 0;
    std::string requirement;
    std::int32_t min_skill = 0;
    std::int32_t circle = 0;
    bool column19_flag = false;  // kept, unused by the client
    std::string description;
};

class Spells {
public:
    static constexpr int MAX_SPELL_ID = 0xfff;

    std::vector<SpellInfo> records;         // indexed by id
    // Skill numbers of the game rule "staff_schools", built on first use after
    // each load (and again when the rule or the skill table changes).
    mutable std::vector<std::int32_t> staff_schools;
    std::int32_t max_level = 1;               // highest level seen, never lowered

    // Replaces the records with "dat/spells.txt" under base (the working
    // folder when empty); a missing file leaves the table empty.
    void load(const std::string& base = "");

    bool is_valid_id(int id) const;
    int get_num_spells() const { return static_cast<int>(records.size()); }
    int get_spell_id(const std::string& name) const;
    int get_spell_id_from_func(const std::string& function_name) const;

    std::string get_spell_str(int id) const;
    std::string get_full_spell_name(int id, bool plain) const;
    std::string get_full_spell_name(const std::string& name, bool plain) const;
    std::string get_req(int id) const;
    int get_lvl(int id) const;
    int get_circle(int id) const;
    int get_min_skill(int id) const;
    int get_skill(int id) const;
    int get_mana_req(int id) const;
    int get_cooloff(int id) const;
    int get_effect_nr(int id) const;
    char get_power_type(int id) const;
    bool is_directional(int id) const;
    bool is_autotargeting(int id) const;
    bool req_targ(int id) const;
    bool class_can_use(int id, int cls) const;
    Item get_item(int id) const;
    std::string get_parameters(int id) const;
    std::string get_spell_func_name(int id) const;
    std::string get_description(int id) const;
    // The sample path of the spell; "" (plays nothing) when the data names a
    // sound that is not a plain file name.
    std::string get_wav_name(int id) const;
    int get_success_chance(int id, float skill) const;
    int get_max_level() const { return max_level; }

    bool is_cast_with_words(int id) const;
    bool is_staff_school(int skill) const;

    static bool valid_word(char letter);
    static std::string get_word(char letter);

private:
    const SpellInfo* spell_at(int id) const;

    // A list of skill numbers parsed from a game-rules setting, kept while
    // the setting's text and the skill table stay the same.
    struct SkillListCache {
        bool built = false;
        std::string source;
        unsigned skills_generation = 0;
        std::vector<std::int32_t> skills;
    };
    // Brings the cache up to date with the setting; true when it was rebuilt.
    static bool refresh(SkillListCache& cache, const char* key);

    mutable SkillListCache cast_with_words_cache_;
    mutable SkillListCache staff_school_cache_;
};

extern Spells spells;
