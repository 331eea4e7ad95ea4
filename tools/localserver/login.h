#pragma once
// The login: the client's login line and the server's answer, the fixed
// start-up sequence that describes the character and the game's rules.
#include <string>
#include <vector>

// Object id of the player's character (ids below 100 are players).
constexpr int PLAYER_ID = 1;
// Name given to a character whose name is empty or not a plain word.
constexpr const char* DEFAULT_CHARACTER_NAME = "Wanderer";
// Longest character name the local game keeps.
constexpr std::size_t NAME_LIMIT = 20;
// Figure of a character that brings none (a human man).
constexpr unsigned DEFAULT_APPEARANCE = 0x10;
// Class of a character not made on the creation form: the warlock, the
// class that may cast every spell the character starts with.
constexpr int DEFAULT_CLASS = 2;

// Who logs in. The local game keeps no accounts: every account and
// password is welcome, an existing character is made up afresh.
struct Character {
    std::string account;
    std::string name = DEFAULT_CHARACTER_NAME;
    bool created = false;  // made on the creation form
    char gender = 'M';
    int race = 0;
    int cls = DEFAULT_CLASS;
    unsigned appearance = DEFAULT_APPEARANCE;
    bool dm = false;  // the login carried a DM password
};

// Where the character stands at login.
struct StartPlace {
    int x = 0, y = 0, level = 0;
    int facing = 5;
};

// What the character's status line tells besides its place and figure.
struct CharacterSheet {
    int hp = 30, hp_max = 30;
    int mana = 10, mana_max = 10;
    int energy = 100;
    double stats[3] = {14.0, 14.0, 14.0};  // the game's three stats, in order
    int xp = 0;
    int level = 1;
};

// The status line "H" of the character at `at` with the figure `appearance`.
std::string status_message(const StartPlace& at, unsigned appearance, const CharacterSheet& sheet);

// Reads the login line "C %x %s %s %s %s %s %s x x x %d %x %d %c %lx %d %d %d".
// False when the text is not a login line of that shape.
bool read_login_line(const std::string& line, Character& out);

// A name fit for the game: 1 to NAME_LIMIT letters, digits or '_' with a
// letter first; anything else gives DEFAULT_CHARACTER_NAME.
std::string clean_character_name(const std::string& name);

// The answer to a login line the server accepts: "C0", the INIT line, the
// status line, the sight, the rules line, the arms line, the skill values
// and bonuses for `skill_count` skills, the item and spell key bindings and
// the known spells, in the order the client reads them.
std::vector<std::string> login_reply(const Character& who, const StartPlace& at, int skill_count);

// The answer to a line that is not a login: the client shows
// "Incorrect account login!".
constexpr const char* LOGIN_REFUSED = "C3";
