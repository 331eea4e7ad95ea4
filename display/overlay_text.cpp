/*
 * Builds the strings and positions that the overlay drawing puts on the screen. Game values come
 * in as arguments or through callbacks, so nothing here reads the game's state or draws. The line
 * builders return finished text, one string a line, while auxbox_glyphs returns single characters
 * with offset and colour. Only that function changes an argument: the caller's colour, which
 * carries from line to line.
 */
#include "display/overlay_text.h"

#include <cstdio>

#include "core/text.h"

namespace {

// The index is the health state's number, so the order must not change and unused numbers keep an
// empty string. If STATUS_NAME_COUNT grew without new names here, the extra entries would be null
// and health_state_lines would read through them.
const char* const STATUS_NAMES[STATUS_NAME_COUNT] = {
    "poisoned", "sleeping", "blind", "charmed", "paralysed", "confused", "invisible",
    "polymorphed", "", "diseased", "floating", "hexed", "hallucinating", "hiding", "criminal",
    "peering", "bad breath", "asphyxiating", "slowed", "lycanthrope", "werewolf", "cleaved",
    "xray vision", "speedy", "res sickness", "enraged", "jailed", "gagged", "in stocks",
    "sickness", "truesight", "protection", "disarmed", "wounded", "quivering", "turned",
    "bandaged", "drunk", "just ressed", "regenerating", "", "", "", "", "", "mounted", "flying",
    "", "", "MR cleaved", "trap detection", "disappeared", "stoneform", "hamstrung",
    "infravision", "tipsy", "sun protected", "transparent", "death ward", "stoned",
    "really stoned", "mountainwalk", "super saiyan"};

const char* const DIRECTION_NAMES[9] = {"", "N", "NE", "E", "SE", "S", "SW", "W", "NW"};

// A code's digit pair that is not hexadecimal reads as a number outside
// 0..255 (a sign, say); the colour stays in range.
int channel(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

}  // namespace

// An unknown state gives an empty string, never null, so the result can be used as text unchecked.
const char* status_name(int state) {
    if (state < 0 || state >= STATUS_NAME_COUNT) return "";
    return STATUS_NAMES[state];
}

const char* facing_short_name(int facing) {
    if (facing < 0 || facing > 8) return "";
    return DIRECTION_NAMES[facing];
}

std::string status_first_line(int facing, bool player_levels, float xp_percent,
                              bool level_up_ready, const std::string& hunger_word,
                              const OverlayState& state) {
    char buf[64];
    // Padded to two characters, so what follows doesn't shift between "N" and "NE". Facing 0
    // leaves two spaces.
    std::snprintf(buf, sizeof buf, "%-2s", facing_short_name(facing));
    std::string line = buf;
    if (player_levels) {
        // The cast drops the fraction, so 99.9 shows as 99 and 100 appears only once it is
        // reached.
        std::snprintf(buf, sizeof buf, " XP=%d", static_cast<int>(xp_percent));
        line += buf;
        if (level_up_ready) line += " Level up!";
    }
    if (!hunger_word.empty()) line += " " + hunger_word;
    if (state.repeat_use) line += " REPEAT-USE";
    if (state.repeat_make) line += " REPEAT-MAKE";
    if (state.repeat_cast) line += " REPEAT-CAST";
    return line;
}

std::vector<std::string> health_state_lines(const std::function<int(int)>& get_health) {
    std::vector<std::string> lines;
    for (int i = 0; i < STATUS_NAME_COUNT; ++i) {
        // State 0 with value 5 gives "Poisoned (5)", with -1 just "Poisoned", and with 0 no line.
        const int v = get_health(i);
        if (v == 0 || STATUS_NAMES[i][0] == '\0') continue;
        std::string line = capitalise_first_letter(STATUS_NAMES[i]);
        if (v > 0) line += " (" + std::to_string(v) + ")";
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> buff_lines(const std::map<int, int>& buffs,
                                    const std::function<std::string(int)>& buff_name) {
    std::vector<std::string> lines;
    // A buff gets its line even with no turns or no name. draw_fps_line relies on that when it
    // places the object list by the number of buffs.
    for (const auto& [id, turns] : buffs) {
        std::string line = buff_name(id);
        if (turns > 0) line += " (" + std::to_string(turns) + ")";
        lines.push_back(line);
    }
    return lines;
}

std::string fps_line_text(const FpsFigures& f, bool dm) {
    char buf[512];
    if (!dm) {
        std::snprintf(buf, sizeof buf, "%d", f.fps);
        return buf;
    }
    // The arguments must match the format in order and type; angle is the one double, for %.1f.
    std::snprintf(buf, sizeof buf,
                  "fps=%3d hwm=%d ping=%d in=%4d out=%4d fovobj=%02d xyz=%d,%d,%d "
                  "delay=[%d,%d] %d %d %.1f hw=%d mx=%d my=%d",
                  f.fps, f.hw_cursor_caps, f.ping, f.bytes_in, f.bytes_out, f.objects, f.x, f.y,
                  f.level, f.delay, f.weapon_delay, f.cell_dx, f.cell_dy, f.angle, f.hw_cursor,
                  f.mouse_x, f.mouse_y);
    return buf;
}

std::string object_list_line(int id, const std::string& item_text, const std::string& name,
                             int x, int y, int b, const std::string& right_hand,
                             const std::string& left_hand) {
    // The texts come from the server: they are arguments, never the format,
    // and a line too long for the buffer is cut.
    char buf[512];
    std::snprintf(buf, sizeof buf, "id=%d c=%s %s x=%d y=%d d=%d rh=%s lh=%s", id,
                  item_text.c_str(), name.c_str(), x, y, b, right_hand.c_str(),
                  left_hand.c_str());
    return buf;
}

int object_list_y(int buff_count, int k) { return 18 + 10 * buff_count + 10 * k; }

int auxbox_height_for(int res_y) {
    // A screen 600 high has room for 14 lines; below 464 there is none.
    const int h = (res_y - 454) / 10;
    return h > 0 ? h : 0;
}

int auxbox_width_for(int res_x, int play_w) {
    // Scripts written for the large statbox (464 wide) know it as 26
    // characters; under the normal panel, where that reckoning goes below
    // zero, the box reports the characters that fit from its left margin
    // (9 pixels) to the screen's edge.
    const int side = res_x - play_w;
    // A side of 464 gives 214 / 8 = 26. A side of 232 gives a negative number, so the second
    // reckoning applies: 223 / 8 = 27.
    const int w = (side - 250) / 8;
    if (w > 0) return w;
    const int fit = (side - 9) / 8;
    return fit > 0 ? fit : 0;
}

// Scans once from left to right. Colour codes take no room: "a{f00}b" gives a at 0 and a red b at
// 8.
std::vector<AuxGlyph> auxbox_glyphs(const std::string& line, AuxColour& colour) {
    std::vector<AuxGlyph> glyphs;
    const std::size_t n = line.size();
    int pen = 0;
    std::size_t k = 0;
    while (k < n) {
        // The length test keeps the look-ahead inside the line, so a code cut off at the end is
        // drawn as plain characters.
        if (line[k] == '{' && k + 4 < n && line[k + 4] == '}') {
            // Multiplying by 17 doubles the digit: f becomes 255 and 8 becomes 136, the same as 88
            // in the long form.
            colour.r = channel(hex_to_int(line.substr(k + 1, 1)) * 17);
            colour.g = channel(hex_to_int(line.substr(k + 2, 1)) * 17);
            colour.b = channel(hex_to_int(line.substr(k + 3, 1)) * 17);
            k += 5;
            continue;
        }
        // The long form gives two digits a channel: "{ff8000}" sets 255, 128, 0.
        if (line[k] == '{' && k + 7 < n && line[k + 7] == '}') {
            colour.r = channel(hex_to_int(line.substr(k + 1, 2)));
            colour.g = channel(hex_to_int(line.substr(k + 3, 2)));
            colour.b = channel(hex_to_int(line.substr(k + 5, 2)));
            k += 8;
            continue;
        }
        // A brace that starts no complete code also ends up here and is drawn. Each glyph takes
        // its own copy of the colour, so later codes don't alter it.
        glyphs.push_back({line[k], pen, colour});
        pen += 8;
        ++k;
    }
    return glyphs;
}

std::string screenshot_file_name(const std::tm& local) {
    char stamp[32];
    // When strftime returns 0 the buffer's contents are unspecified, so it is made an empty string
    // before use.
    if (std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local) == 0) stamp[0] = '\0';
    return std::string("screenshots/") + stamp + ".png";
}
