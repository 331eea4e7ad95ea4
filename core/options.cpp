/*
 * Translates option numbers into keys of client_cfg and the stored values into on or off. Both get
 * and toggle look the number up through option_info, whose null result for an unknown number makes
 * them return early. No switch state is kept here, so a toggle shows at the next get, and so does
 * a change made to client_cfg elsewhere.
 */
#include "core/options.h"

#include "core/config_file.h"

namespace {

// The row position is the option number, so rows must stay in the order of the OPT_ constants; a
// row moved alone would make options read each other's keys. The array size is fixed by
// OPT_MAX_OPTS, so a forgotten row would compile and leave a null key at the end. Menu letters
// differ by case: 'a' is the health bar, 'A' the hotbar position.
const OptionInfo OPTIONS[OPT_MAX_OPTS] = {
    {"hide_bar", true, 'a', "Health bar"},
    {"music", false, 'b', "Music"},
    {"hide_combat_messages", true, 'c', "Combat messages"},
    {"old_lighting", false, 'p', "Old Lighting"},
    {"fullscreen", false, 'q', "Fullscreen"},
    {"show_threat", false, 'd', "Show threat"},
    {"disable_mouse", true, 'e', "Mouse movement"},
    {"dont_show_quake", true, 'r', "Earthquake FX"},
    {"fps", false, 'f', "FPS"},
    {"no_block_msg", true, 'g', "Block messages"},
    {"smooth_scrolling", false, 's', "Smooth scrolling"},
    {"swap_get_keys", false, 'h', "Swap GET keys"},
    {"no_shadows", true, 't', "Wall shadows"},
    {"no_splat_numbers", true, 'u', "Splat numbers"},
    {"no_fps_limit", true, 'v', "FPS Limiter"},
    {"smooth_scaling", false, 'w', "Smooth scaling (64x64 tiles only)"},
    {"large_crosshair", false, 'i', "Larger crosshair (requires restart)"},
    {"no_attack_anims", true, 'x', "Attack animations"},
    {"disable_grey_areas", true, 'y', "Show visited areas in grey"},
    {"log_chat", false, 'j', "Log chat to msglog.txt"},
    {"inv_search", false, 'k', "Inventory /search by default (except when equipping)"},
    {"hide_spell_cooloff", true, 'l', "Spell/ability cooloff bar"},
    {"tiles32", false, 'z', "Use 32x32 tiles if available"},
    {"no_background_sounds", true, 'm', "Background sounds"},
    {"spell_queueing", false, 'n', "Spell queueing"},
    {"disable_hotbar", true, 'o', "Hotbar"},
    {"hotbar_top", false, 'A', "Hotbar at top of screen"},
    {"command_hotbar", false, 'P', "Command Hotbar"},
    {"right_click_context", false, 'B', "Right click get/look/etc"},
    {"remove_border", false, 'Q', "Remove border (unfinished/experimental)"},
    {"disable_help_messages", false, 'R', "Disable help messages"},
    {"large_message_font", false, 'S', "Large message box font"},
    {"large_statbox", false, 'T', "Large statbox"},
};

}  // namespace

const OptionInfo* option_info(unsigned n) { return n < OPT_MAX_OPTS ? &OPTIONS[n] : nullptr; }

bool Options::get(unsigned n) const {
    const OptionInfo* info = option_info(n);
    if (!info) return false;
    // Comparing with != reverses the key when inverted is set: a true "hide_bar" gives off, a true
    // "music" gives on.
    return client_cfg.get_bool(info->key) != info->inverted;
}

void Options::toggle(unsigned n) {
    const OptionInfo* info = option_info(n);
    if (!info) return;
    // Flipping the raw key flips the option whichever way round it is stored, so inverted is not
    // needed here. The key ends up as exactly 0 or 1.
    client_cfg.set_int(info->key, client_cfg.get_bool(info->key) ? 0 : 1);
}
