#pragma once
// The side panel's main page as text: the lines, their colours and the
// experience bar, built from the character's numbers without any drawing,
// and the small numbers the panel keeps for the status overlay.
#include <string>
#include <vector>

class Player;
class Sentient;

// The rules the server gives at login that decide what the page shows, and
// the player's recent attacks. The session fills them in; these defaults
// are those before a login.
struct StatboxRules {
    int level_cap = 0;          // 0: no cap
    int level_up_hint = 0;      // 0: the level-up indicator is off
    int levels_per_remort = 0;
    int stat_total_cap = 0;     // 0: whole-number stats, no total line
    int skill_point_cap = 0;
    bool skill_cap_active = false;
    bool show_age_line = false;
    bool show_class_skills = false;
    bool show_skill_cap = false;
    std::vector<int> recent_hit_damage;  // damage of the recent attacks
    std::vector<int> recent_hit_gaps;    // ms between them
};

struct StatColour {
    int r = 255, g = 255, b = 255;
    bool operator==(const StatColour& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct StatLine {
    std::string text;
    StatColour colour;
};

constexpr int MAIN_PAGE_LINES = 40;
// A line never holds more than this; the panel clips what it cannot show.
constexpr std::size_t STAT_LINE_CAPACITY = 99;

// What the page needs beyond the character: the inventory, the clock, the
// game rules and the panel's own derived values.
struct MainPageInputs {
    StatboxRules rules;
    bool player_levels = false;
    int currency_quantity = 0;     // of the plain code 256
    float carried_weight = 0;
    bool shows_clock = false;
    bool shows_position = false;
    int game_hour = 0, game_minute = 0;
    std::string currency_name;     // the game rule "currency"
    bool old_style_classes = false;
    std::string damage_text;       // the damage figures of the current arms
    std::string status_letters;
    float xp_percent = 0;
    bool level_up_ready = false;
};

struct MainPage {
    StatLine lines[MAIN_PAGE_LINES];
    // The experience bar under its line's text; width 0: none.
    int xp_bar_line = -1;
    int xp_bar_width = 0;
    StatColour xp_bar_colour;
    // The creatures in view go from this line on, at most this many.
    int creature_first_line = 0;
    int creature_most = 0;
};

// One letter per active health state, in state order.
std::string health_status_letters(const Sentient& who);

// The "Level up!" indicator for a character with the given numbers; the
// server's switch of player levels is checked by the caller.
bool level_up_indicator(const StatboxRules& rules, int level, int unspent_points, int xp,
                        int remort_level);

// Damage per second of the recent attacks: the damage after the first one
// over the time of all gaps; 0 without a positive time.
int damage_rate(const std::vector<int>& damage, const std::vector<int>& gaps);

// The experience bar: width in pixels of the 214-pixel bar and its colour.
int xp_bar_width(float percent);
StatColour xp_bar_colour(float percent);

// The main page's lines for the character. The player is not changed.
MainPage build_main_page(const Player& p, const MainPageInputs& in);
