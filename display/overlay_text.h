#pragma once
// The texts of the small layers over the play view: the status overlay's
// lines, the fps line, the dungeon master's object list, the aux box's
// colour codes and the screenshot's file name. Plain functions, so that the
// drawing only places what these return.
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

constexpr int STATUS_NAME_COUNT = 63;

// The dungeon master's switch for the object list beside the fps line.
extern bool show_object_list;

// The overlay's name of health state i; "" for a state never shown and for
// a number outside the table.
const char* status_name(int state);

// The short name of facing 0..8 ("" for 0 and for anything outside).
const char* facing_short_name(int facing);

// What the client knows that the overlay and the fps line show.
struct OverlayState {
    bool repeat_use = false, repeat_make = false, repeat_cast = false;
    std::string queued_spell;  // "" when no spell waits
    int bytes_in = 0, bytes_out = 0;  // per second
    double mouse_angle = 0.0;
};

// The first line of the status overlay: facing, experience, hunger word and
// repeat modes.
std::string status_first_line(int facing, bool player_levels, float xp_percent,
                              bool level_up_ready, const std::string& hunger_word,
                              const OverlayState& state);

// One line per active health state that has a name: the name capitalised,
// with its count when the state ends (a negative value is held without end).
std::vector<std::string> health_state_lines(const std::function<int(int)>& get_health);

// One line per buff, in ascending id order, with the turns when above 0.
std::vector<std::string> buff_lines(const std::map<int, int>& buffs,
                                    const std::function<std::string(int)>& buff_name);

// The figures of the dungeon master's long fps line.
struct FpsFigures {
    int fps = 0, hw_cursor_caps = 0, ping = 0, bytes_in = 0, bytes_out = 0, objects = 0;
    int x = 0, y = 0, level = 0, delay = 0, weapon_delay = 0, cell_dx = 0, cell_dy = 0;
    double angle = 0.0;
    int hw_cursor = 0, mouse_x = 0, mouse_y = 0;
};
std::string fps_line_text(const FpsFigures& f, bool dm);

// One line of the object list.
std::string object_list_line(int id, const std::string& item_text, const std::string& name,
                             int x, int y, int b, const std::string& right_hand,
                             const std::string& left_hand);

// The y of line k of the object list, below the buff lines.
int object_list_y(int buff_count, int k);

// The aux box's size in lines and in characters for the screen size.
int auxbox_height_for(int res_y);
int auxbox_width_for(int res_x, int play_w);

// A colour as red, green and blue, 0..255.
struct AuxColour {
    int r = 255, g = 255, b = 255;
    bool operator==(const AuxColour& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A character of an aux box line to draw: its pen offset and colour.
struct AuxGlyph {
    char ch = 0;
    int pen = 0;
    AuxColour colour;
};

// Splits an aux box line into the characters to draw, reading the colour
// codes "{rgb}" and "{rrggbb}"; `colour` carries over from the line before
// and is left at the last colour set.
std::vector<AuxGlyph> auxbox_glyphs(const std::string& line, AuxColour& colour);

// "screenshots/%Y%m%d-%H%M%S.png" for the local time.
std::string screenshot_file_name(const std::tm& local);
