#pragma once
// Key bindings of the 31 named actions ("dat/keymap.cfg") and the names of the 60 key slots that items and spells bind to.
// Scancodes are Allegro 4's KEY_ numbers; the core does not use Allegro:
// the modifier tests and the key names are the client's (client/keyboard.h).
#include <cstdio>
#include <string>

// The bindable actions, numbered as the lines of "dat/keymap.cfg": the
// eight directions clockwise from North, then the commands.
enum KeyAction : int {
    ACTION_NORTH = 0,
    ACTION_NORTHEAST = 1,
    ACTION_EAST = 2,
    ACTION_SOUTHEAST = 3,
    ACTION_SOUTH = 4,
    ACTION_SOUTHWEST = 5,
    ACTION_WEST = 6,
    ACTION_NORTHWEST = 7,
    ACTION_ACTIVATE = 8,
    ACTION_BUY = 9,
    ACTION_CAST = 10,
    ACTION_CROSSHAIR = 11,
    ACTION_DRINK = 12,
    ACTION_DROP = 13,
    ACTION_EAT = 14,
    ACTION_EXIT_MOUNT = 15,
    ACTION_FIRE = 16,
    ACTION_GET = 17,
    ACTION_HIDE = 18,
    ACTION_IGNITE = 19,
    ACTION_INVENTORY = 20,
    ACTION_LOOK = 21,
    ACTION_MAP = 22,
    ACTION_MEDITATE = 23,
    ACTION_READ = 24,
    ACTION_READY = 25,
    ACTION_TALK = 26,
    ACTION_SEARCH = 27,
    ACTION_STATS = 28,
    ACTION_SWITCH_TARGET = 29,
    ACTION_USE = 30,
};

constexpr int KEYMAP_ACTION_COUNT = ACTION_USE + 1;
constexpr int KEY_SLOT_COUNT = 60;
// Allegro's KEY_MAX: valid scancodes are 0 to 126 (0 = unbound).
constexpr int SCANCODE_LIMIT = 127;
constexpr const char* KEYMAP_FILE_NAME = "dat/keymap.cfg";

struct KeyBinding {
    int scancode = 0;  // 0 = unbound
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The name of action n ("North", "Cast", ...); "" outside 0 to 30.
const char* keymap_action_name(int action);

class Keymap {
public:
    Keymap();
    virtual ~Keymap();

    void reset_defaults();
    // Defaults, then the bindings of "dat/keymap.cfg" when it is there.
    void load();
    // The reading part of load() on an open stream (after reset_defaults).
    void load_stream(std::FILE* file);
    // Writes "dat/keymap.cfg": 1 written, 0 when it cannot be.
    int save();

    bool is_key(int action, int scancode) const;  // modifiers not compared; never for 0
    int get_scancode(int action) const;           // 0 outside 0 to 30
    int find_action(int scancode) const;          // lowest action bound to it, -1 none (and for 0)
    std::string action_name_for_key(int scancode) const;
    // "[name: ][CTRL ][ALT ]<key name>"; "" outside 0 to 30.
    std::string describe(int action, bool with_name) const;
    int get_max_name_length() const { return max_name_length; }

    // Store the binding and save the file; nothing outside 0 to 30.
    // Scancodes outside Allegro's range store as unbound.
    void set(int action, int scancode, bool shift, bool ctrl, bool alt);
    void set(int action, int scancode);
    void unbind(int action);

    static bool is_reserved_scancode(int scancode);

    KeyBinding bindings[KEYMAP_ACTION_COUNT];
    int max_name_length = 0;
};

// The key code of a key press as the input queue hands it on: the scancode
// times 256 plus the character.
constexpr int key_value(int scancode, int ascii) { return scancode * 256 + ascii; }

// Where describe() takes the names of the keys from: the client installs
// the graphics library's names at start-up (client/keyboard.h). Until a
// source is installed no key has a name.
using KeyNameSource = std::string (*)(int scancode);
void set_key_name_source(KeyNameSource source);
// The installed source's name of a scancode; "" without a source.
std::string key_name(int scancode);

int scancode_to_slot(int scancode);               // -1 when the key has no slot
std::string key_slot_name(int slot);              // "" outside 0 to 59
std::string modifier_slot_name(int slot, bool short_form);  // slots 10 to 17, else ""

// The key bindings.
extern Keymap keymap;
