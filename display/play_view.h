#pragma once
// Helpers the play view files share.
#include <cstdint>
#include <string>

class Display;

// Clock value at which the current meditation began; 0 when not meditating.
extern std::int64_t meditation_start;

// The colour of the rage bar for a rage value 0..100.
int rage_bar_colour(const Display& disp, int v);
// 100 mana / maximum, truncated and kept to 0..100 (a maximum of 0 counts
// as 0.01).
int mana_percent(int mana, int mana_max);
// value / max as a bar fraction; 0 when max is 0 or less.
float bar_fraction(int value, int max);
struct ViewPlayer;
// The colour of the player's own hit-point bar.
int player_hp_colour(const Display& disp, const ViewPlayer& p);
// A spell or explosion event that lights the whole view is shown.
bool daylight_event_shown();
// The label drawn over a creature: a name "=like this=" loses its marks and
// counts as special; status letters follow in angle brackets.
struct CreatureLabel {
    std::string text;
    bool special = false;
};
CreatureLabel creature_label(const std::string& name, const std::string& letters);
