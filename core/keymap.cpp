/*
 * Keeps one key binding per action and converts bindings to and from the lines of the keymap file.
 * Loading starts from the built-in defaults, lays the file's lines over them and then clears
 * shared keys; changing a binding rewrites the file at once. Lookups scan the bindings in action
 * order, with scancode 0 standing for no key. A separate set of functions maps scancodes to slot
 * numbers and slots to display names.
 */
#include "core/keymap.h"

#include <cstring>

#include "core/text.h"
#include "platform/fs.h"

namespace {

struct ActionDefault {
    const char* name;
    int scancode;
};

// The index is the action number, so the order must match KeyAction. The names also identify the
// lines of the keymap file: after a rename, lines saved under the old name are skipped and the
// action falls back to its default.
const ActionDefault ACTIONS[KEYMAP_ACTION_COUNT] = {
    {"North", 0},        {"Northeast", 0},         {"East", 0},           {"Southeast", 0},
    {"South", 0},        {"Southwest", 0},         {"West", 0},           {"Northwest", 0},
    {"Activate", 1},     {"Buy", 2},               {"Cast", 3},           {"Crosshair", 25},
    {"Drink", 16},       {"Drop", 4},              {"Eat", 5},            {"Exit mount / ship", 24},
    {"Fire / shoot", 6}, {"Get", 7},               {"Hide", 8},           {"Ignite", 9},
    {"Inventory", 22},   {"Look", 12},             {"Map", 13},           {"Meditate", 14},
    {"Read", 18},        {"Ready equipment", 23},  {"Talk to NPC", 20},   {"Search & open", 19},
    {"Stats", 26},       {"Switch target", 64},    {"Use", 21},
};

bool valid_action(int action) { return action >= 0 && action < KEYMAP_ACTION_COUNT; }

// Scancodes 1 to 126 pass; anything else, such as -5 or 127, becomes 0 (unbound).
int bounded_scancode(int scancode) { return scancode > 0 && scancode < SCANCODE_LIMIT ? scancode : 0; }

}  // namespace

namespace {
KeyNameSource key_name_source = nullptr;
}  // namespace

void set_key_name_source(KeyNameSource source) { key_name_source = source; }

std::string key_name(int scancode) { return key_name_source ? key_name_source(scancode) : std::string(); }

const char* keymap_action_name(int action) { return valid_action(action) ? ACTIONS[action].name : ""; }

// Only measures the longest name. The bindings stay unbound until reset_defaults() or load() runs.
Keymap::Keymap() {
    for (const ActionDefault& a : ACTIONS) {
        int len = static_cast<int>(std::strlen(a.name));
        if (len > max_name_length) max_name_length = len;
    }
}

Keymap::~Keymap() = default;

void Keymap::reset_defaults() {
    for (int i = 0; i < KEYMAP_ACTION_COUNT; ++i) bindings[i] = KeyBinding{ACTIONS[i].scancode};
}

// Lines are matched by action name, so their order is free, and a repeated action takes its last
// readable line. The closing pass compares scancodes alone: two bindings that differ just in
// modifiers still count as sharing a key.
void Keymap::load_stream(std::FILE* file) {
    std::string line;
    std::vector<std::string> pieces;
    while (read_line(file, line)) {
        if (split(line, "|", pieces) != 1) continue;
        int action = -1;
        for (int i = 0; i < KEYMAP_ACTION_COUNT; ++i)
            if (pieces[0] == ACTIONS[i].name) action = i;
        if (action < 0) continue;
        // "%d %d %d %d": scancode, shift, ctrl, alt; missing flags read as off.
        int numbers[4] = {0, 0, 0, 0};
        // A view into pieces[1], so pieces must not change while the numbers are being read.
        std::string_view rest = pieces[1];
        int count = 0;
        for (; count < 4; ++count) {
            std::size_t used = 0;
            // Each number read is cut off the front of rest. "Map|13 0 1" gives scancode 13 with
            // ctrl on, and the loop stops with count at 3.
            if (!parse_int32(rest, numbers[count], &used)) break;
            rest.remove_prefix(used);
        }
        // Without a leading number the action keeps the binding it had.
        if (count == 0) continue;
        bindings[action] = KeyBinding{bounded_scancode(numbers[0]), numbers[1] != 0,
                                      numbers[2] != 0, numbers[3] != 0};
    }
    // One key, one action: the later action keeps a shared key.
    for (int i = 0; i < KEYMAP_ACTION_COUNT; ++i)
        for (int j = i + 1; j < KEYMAP_ACTION_COUNT; ++j)
            if (bindings[i].scancode == bindings[j].scancode) bindings[i].scancode = 0;
}

void Keymap::load() {
    reset_defaults();
    std::FILE* file = std::fopen(KEYMAP_FILE_NAME, "r");
    if (!file) return;
    load_stream(file);
    std::fclose(file);
}

// Unbound actions are written too, with scancode 0; if they were left out, the next load() would
// bring their default keys back.
int Keymap::save() {
    std::string text;
    for (int i = 0; i < KEYMAP_ACTION_COUNT; ++i) {
        const KeyBinding& b = bindings[i];
        // The field order must stay the one load_stream() reads: scancode, shift, ctrl, alt.
        text += string_printf("%s|%d %d %d %d\n", ACTIONS[i].name, b.scancode, b.shift ? 1 : 0,
                              b.ctrl ? 1 : 0, b.alt ? 1 : 0);
    }
    return platform::write_file_atomic(KEYMAP_FILE_NAME, text) ? 1 : 0;
}

// Scancode 0 means "unbound": it never matches, so an unbound action does
// not answer to a key event that carries no scancode.
bool Keymap::is_key(int action, int scancode) const {
    return valid_action(action) && scancode != 0 && bindings[action].scancode == scancode;
}

int Keymap::get_scancode(int action) const { return valid_action(action) ? bindings[action].scancode : 0; }

int Keymap::find_action(int scancode) const {
    // Without this test, 0 would find the first unbound action.
    if (scancode == 0) return -1;
    for (int i = 0; i < KEYMAP_ACTION_COUNT; ++i)
        if (bindings[i].scancode == scancode) return i;
    return -1;
}

std::string Keymap::action_name_for_key(int scancode) const {
    int action = find_action(scancode);
    return action < 0 ? std::string() : ACTIONS[action].name;
}

std::string Keymap::describe(int action, bool with_name) const {
    if (!valid_action(action)) return "";
    const KeyBinding& b = bindings[action];
    std::string text;
    if (with_name) text = std::string(ACTIONS[action].name) + ": ";
    if (b.ctrl) text += "CTRL ";
    if (b.alt) text += "ALT ";
    return text + key_name(b.scancode);
}

// An invalid action returns before the save, so the file is left untouched; a valid one rewrites
// the whole file.
void Keymap::set(int action, int scancode, bool shift, bool ctrl, bool alt) {
    if (!valid_action(action)) return;
    bindings[action] = KeyBinding{bounded_scancode(scancode), shift, ctrl, alt};
    save();
}

// Also clears the modifiers of the earlier binding.
void Keymap::set(int action, int scancode) { set(action, scancode, false, false, false); }

void Keymap::unbind(int action) { set(action, 0); }

// None of these scancodes has a slot in scancode_to_slot(). The reverse does not hold: 64 and 86
// are neither reserved nor given a slot.
bool Keymap::is_reserved_scancode(int scancode) {
    return (scancode >= 37 && scancode <= 46) || (scancode >= 55 && scancode <= 59) ||
           scancode == 63 || scancode == 67 || (scancode >= 75 && scancode <= 85) ||
           (scancode >= 90 && scancode <= 92);
}

// Gives each slot from 0 to 59 exactly one scancode. The results must agree with key_slot_name():
// scancode 3 becomes slot 20, named "C", and scancode 47 becomes slot 10, named "F1".
int scancode_to_slot(int scancode) {
    if (scancode >= 1 && scancode <= 26) return scancode + 17;
    if (scancode >= 27 && scancode <= 36) return scancode - 27;
    if (scancode >= 47 && scancode <= 54) return scancode - 37;
    switch (scancode) {
    case 60: return 44;
    case 61: return 45;
    case 62: return 46;
    case 65: return 47;
    case 66: return 48;
    case 105: return 49;
    case 69: return 50;
    case 72: return 51;
    case 73: return 52;
    case 68: return 53;
    case 87: return 54;
    case 88: return 55;
    case 89: return 56;
    case 70: return 57;
    case 71: return 58;
    case 74: return 59;
    default: return -1;
    }
}

std::string key_slot_name(int slot) {
    // Entry n names slot 44 + n, in the order of the switch in scancode_to_slot(). Slots 45 and 55
    // both read "-", so a name does not identify its slot.
    static const char* const PUNCTUATION[16] = {"~", "-", "=", "[",  "]", ";", "'", ",",
                                                ".", ":", "*", "-", "+", "\\", "<", "/"};
    if (slot < 0 || slot >= KEY_SLOT_COUNT) return "";
    if (slot <= 9) return std::string(1, static_cast<char>('0' + slot));
    if (slot <= 17) return "F" + std::to_string(slot - 9);
    if (slot <= 43) return std::string(1, static_cast<char>('A' + slot - 18));
    return PUNCTUATION[slot - 44];
}

// Slots 10 to 17 are F1 to F8 in key_slot_name(), so the caller must know which naming applies:
// slot 12 is "F3" there and "CS" here in short form.
std::string modifier_slot_name(int slot, bool short_form) {
    static const char* const NAMES[8][2] = {
        {"S", "Shift + dir"},        {"A", "Alt + dir"},
        {"CS", "Ctrl + Shift + dir"}, {"SA", "Shift + Alt + dir"},
        {"CA", "Ctrl + Alt + dir"},   {"CSA", "Ctrl + Shift + Alt + dir"},
        {"Rm", "Right Mouse Button"}, {"CRm", "Ctrl + Right Mouse Button"},
    };
    if (slot < 10 || slot > 17) return "";
    return NAMES[slot - 10][short_form ? 0 : 1];
}
