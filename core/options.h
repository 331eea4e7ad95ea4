#pragma once
// The 33 numbered option switches, each backed by one key of the client
// settings; some keys name the negative ("hide_bar"), so the switch is on
// when the key reads as 0.

enum {
    OPT_HEALTH_BAR = 0,
    OPT_MUSIC = 1,
    OPT_COMBAT_MESSAGES = 2,
    OPT_LIGHTING = 3,
    OPT_FULLSCREEN = 4,
    OPT_SHOW_THREAT = 5,
    OPT_MOUSE = 6,
    OPT_QUAKE = 7,
    OPT_FPS = 8,
    OPT_BLOCK_MESSAGES = 9,
    OPT_SMOOTH_SCROLLING = 10,
    OPT_SWAP_GET_KEYS = 11,
    OPT_SHADOWS = 12,
    OPT_SPLAT_NUMBERS = 13,
    OPT_FPS_LIMITER = 14,
    OPT_SMOOTH_SCALING = 15,
    OPT_FAT_CROSSHAIR = 16,
    OPT_ATTACK_ANIMATIONS = 17,
    OPT_GREY_AREAS = 18,
    OPT_CHAT_LOG = 19,
    OPT_INV_START_WITH_SEARCH = 20,
    // The switches from here on are not visible to client scripts.
    OPT_SPELL_COOLOFF = 21,
    OPT_TILES32 = 22,
    OPT_BACKGROUND_SOUNDS = 23,
    OPT_SPELL_QUEUEING = 24,
    OPT_HOTBAR = 25,
    OPT_HOTBAR_TOP = 26,
    OPT_COMMAND_HOTBAR = 27,
    OPT_RIGHT_CLICK_CONTEXT = 28,
    OPT_REMOVE_BORDER = 29,
    OPT_DISABLE_HELP_MESSAGES = 30,
    OPT_LARGE_MESSAGE_FONT = 31,
    OPT_LARGE_STATBOX = 32,
    OPT_MAX_OPTS = 33
};

// One switch: its settings key, whether it is on when the key reads as 0,
// and its letter and label in the options menu.
struct OptionInfo {
    const char* key;
    bool inverted;
    char menu_letter;
    const char* label;
};

// The switch's description; nullptr for n of OPT_MAX_OPTS and above.
const OptionInfo* option_info(unsigned n);

class Options {
public:
    // Whether option n is on, read from client_cfg at every call; false for
    // n above 32.
    bool get(unsigned n) const;
    // Flips option n in memory (client_cfg, not saved); nothing above 32.
    void toggle(unsigned n);
};

extern Options options;
