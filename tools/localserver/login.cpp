#include "tools/localserver/login.h"

#include <cctype>
#include <cstdint>

#include "core/text.h"

namespace {

// Fields of the login line, counted from the "C" at index 0.
constexpr std::size_t LOGIN_PIECES = 19;
constexpr std::size_t F_ACCOUNT = 2, F_NAME = 4, F_DM_PASSWORD = 5, F_CREATING = 11,
                      F_APPEARANCE = 12, F_CLASS = 13, F_GENDER = 14, F_RACE = 18;
// Race and class numbers index the game's tables; out of this range they
// fall back to 0.
constexpr int TABLE_LIMIT = 64;

int small_number(const std::string& text) {
    int v = 0;
    if (!parse_int32(text, v) || v < 0 || v >= TABLE_LIMIT) return 0;
    return v;
}

}  // namespace

std::string clean_character_name(const std::string& name) {
    if (name.empty() || name.size() > NAME_LIMIT ||
        !std::isalpha(static_cast<unsigned char>(name[0])))
        return DEFAULT_CHARACTER_NAME;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_') return DEFAULT_CHARACTER_NAME;
    return name;
}

bool read_login_line(const std::string& line, Character& out) {
    std::vector<std::string> f;
    split(line, " ", f);
    if (f.size() != LOGIN_PIECES || f[0] != "C") return false;
    Character c;
    c.account = f[F_ACCOUNT].substr(0, NAME_LIMIT);
    c.name = clean_character_name(f[F_NAME]);
    c.dm = f[F_DM_PASSWORD] != "x" && !f[F_DM_PASSWORD].empty();
    c.created = f[F_CREATING] == "1";
    if (c.created) {
        const std::string& g = f[F_GENDER];
        c.gender = g == "F" ? 'F' : 'M';
        c.race = small_number(f[F_RACE]);
        c.cls = small_number(f[F_CLASS]);
        std::uint32_t code = 0;
        // A figure is an object code (12 bits); anything else keeps the default.
        if (parse_hex32(f[F_APPEARANCE], code) && code >= 1 && code <= 0xFFF) c.appearance = code;
    }
    out = c;
    return true;
}

std::string status_message(const StartPlace& at, unsigned appearance, const CharacterSheet& c) {
    // x y level age pvp code hp mana rage energy hp_max mana_max ac thaco mr
    // str dex int hunger xp lvl remort mount facing.
    return string_printf("H %d %d %d 20 0 %x %d %d 0 %d %d %d 5.0 15 0 %.1f %.1f %.1f 1000 %d %d 0 0 %d",
                         at.x, at.y, at.level, appearance, c.hp, c.mana, c.energy, c.hp_max, c.mana_max,
                         c.stats[0], c.stats[1], c.stats[2], c.xp, c.level, at.facing);
}

std::vector<std::string> login_reply(const Character& who, const StartPlace& at, int skill_count) {
    std::vector<std::string> out;
    out.push_back("C0");
    // id, DM, age line, class skills, skill cap, levels per remort, cap
    // active, stat total cap, name, gender, race, class.
    out.push_back(string_printf("INIT %d %d 0 0 0 0 0 0 %s %c %d %d", PLAYER_ID, who.dm ? 1 : 0,
                                who.name.c_str(), who.gender, who.race, who.cls));
    out.push_back(status_message(at, who.appearance, CharacterSheet()));
    out.push_back("8");  // sight
    // levels on, -, no permadeath, stat value, -, level cap, no hint, no pvp,
    // pvp level, requirements on, -.
    out.push_back("p 1 0 0 1.0 1.0 50 0 0 0 0 0");
    // Arms in their order: a long sword in hand, nothing else.
    out.push_back("# 1a2 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
    std::string skills, bonuses;
    for (int i = 0; i < skill_count && i < 256; ++i) {
        skills += i ? ":5.0" : "5.0";
        bonuses += i ? ":0" : "0";
    }
    // Never an empty message: the client reads that as a failed receive.
    out.push_back(skills.empty() ? "0" : skills);
    out.push_back(bonuses.empty() ? "0" : bonuses);
    std::string item_binds, spell_binds;
    for (int i = 0; i < 60; ++i) {
        item_binds += i ? " 0" : "0";
        spell_binds += i ? " -1" : "-1";
    }
    out.push_back(item_binds);
    out.push_back(spell_binds);
    out.push_back("3 2 1 6");  // known spells: Light, heal, fireball, Sprint
    return out;
}
