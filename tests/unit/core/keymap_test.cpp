/*
 * Checks the table that binds each action to one scancode and its modifier flags, along with its
 * text file and the names shown for keys. Loading starts from the defaults and lays the lines of
 * the file over them; setting a binding saves the table at once. A scancode belongs to one action
 * at most, and 0 means unbound. Tests that touch the file run in a temporary folder with its own
 * "dat" directory, while the lookup tests change bindings directly in memory. Key names come from
 * a global source function, installed for a test and removed after it.
 */
#include "core/keymap.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"
#include "platform/fs.h"

namespace {

// These are positions in the table of actions, not scancodes. Their order matters, because a clash
// over a key is settled by position.
constexpr int CAST = 10, GET = 17, LOOK = 21, USE = 30, NORTH = 0, DRINK = 12, EAT = 14;

// Names as the client installs them, for the letter keys A to Z alone.
std::string letter_name(int scancode) {
    // Scancode 1 is A, so 3 gives "C" and 26 gives "Z". Anything else has an empty name.
    return scancode >= 1 && scancode <= 26 ? std::string(1, static_cast<char>('A' + scancode - 1))
                                           : std::string();
}

// Installs the letter names for one test and takes them away again.
struct LetterNames {
    // The source is global, so the destructor has to take it away even when an ASSERT leaves the
    // test early; a later test expects empty names without it.
    LetterNames() { set_key_name_source(letter_name); }
    ~LetterNames() { set_key_name_source(nullptr); }
};

class KeymapTest : public ::testing::Test {
protected:
    // The member here is built before SetUp() runs, so "dat" is made inside the temporary folder.
    // Saving needs the directory to exist.
    void SetUp() override { ASSERT_EQ(mkdir("dat", 0755), 0); }
    Keymap load(const std::string& text) {
        EXPECT_TRUE(platform::write_file_atomic(KEYMAP_FILE_NAME, text));
        Keymap k;
        k.load();
        return k;
    }
    InTempFolder here;
};

TEST_F(KeymapTest, MissingFileGivesTheDefaults) {
    Keymap k;
    k.load();
    EXPECT_EQ(k.get_scancode(NORTH), 0);
    EXPECT_EQ(k.get_scancode(CAST), 3);
    EXPECT_EQ(k.get_scancode(29), 64);
    EXPECT_EQ(k.get_scancode(USE), 21);
    // The longest name is "Exit mount / ship", with 17 characters.
    EXPECT_EQ(k.get_max_name_length(), 17);
    EXPECT_FALSE(k.bindings[CAST].ctrl);
}

TEST_F(KeymapTest, ReadsLinesSkipsBadOnesAndBoundsScancodes) {
    Keymap k = load(
        "Cast|3 0 1 0\r\n"
        "Look|7 0 0 0\n"        // Get keeps its default 7: the later action wins
        "North|75 1 0 1\n"
        "Drink|500 0 0 0\n"     // beyond Allegro's scancodes: unbound
        "Eat|-4 0 0 0\n"
        "Use|abc\n"             // no number: the line is skipped
        "Buy|2|3\n"             // three pieces
        "Activate 1 0 0 0\n"    // no separator
        "cast|9 0 0 0\n"        // names match exactly
        "Northeast|8\n"         // missing flags read as off
        "Northeast|11 0 0 1\n"); // a later line overrides
    EXPECT_EQ(k.get_scancode(CAST), 3);
    // The three flags after the scancode are shift, ctrl and alt in that order, so "3 0 1 0" is
    // ctrl alone.
    EXPECT_TRUE(k.bindings[CAST].ctrl);
    EXPECT_FALSE(k.bindings[CAST].shift || k.bindings[CAST].alt);
    EXPECT_EQ(k.get_scancode(LOOK), 7);
    // Look, action 21, claims Get's default key 7, and Get at 17 is the earlier action, so it ends
    // up unbound.
    EXPECT_EQ(k.get_scancode(GET), 0);
    EXPECT_EQ(k.get_scancode(NORTH), 75);
    EXPECT_TRUE(k.bindings[NORTH].shift && k.bindings[NORTH].alt);
    EXPECT_EQ(k.get_scancode(DRINK), 0);
    EXPECT_EQ(k.get_scancode(EAT), 0);
    // A skipped line leaves the default in place, unlike a scancode out of range, which unbinds:
    // Use keeps 21 while Drink and Eat fall to 0.
    EXPECT_EQ(k.get_scancode(USE), 21);
    EXPECT_EQ(k.get_scancode(9), 2);
    EXPECT_EQ(k.get_scancode(8), 1);
    EXPECT_EQ(k.get_scancode(1), 11);
    EXPECT_TRUE(k.bindings[1].alt);
    // Default Hide is 8 and Northeast 11 (K) is no default: both stay.
    EXPECT_EQ(k.get_scancode(18), 8);
}

// Only the scancode counts when two bindings are compared. Shift+C and Ctrl+C are the same key
// here, so Cast loses it to Use, and lookups by key take no modifiers.
TEST_F(KeymapTest, ModifiersDoNotMakeTwoBindingsDifferent) {
    Keymap k = load("Cast|3 1 0 0\nUse|3 0 1 0\n");
    EXPECT_EQ(k.get_scancode(CAST), 0);
    EXPECT_EQ(k.get_scancode(USE), 3);
    EXPECT_TRUE(k.is_key(USE, 3));
    EXPECT_EQ(k.find_action(3), USE);
}

TEST_F(KeymapTest, SetSavesEveryActionInOrderAndLoadReadsItBack) {
    Keymap k;
    k.reset_defaults();
    // No save() is called in this test: set() and unbind() write the file themselves.
    k.set(CAST, 3, false, true, false);
    k.set(NORTH, 1000);  // out of range: unbound
    k.unbind(USE);
    k.set(KEYMAP_ACTION_COUNT, 5);  // no such action: nothing
    std::string text = slurp(KEYMAP_FILE_NAME);
    EXPECT_EQ(text.substr(0, text.find('\n', 0) + 1), "North|0 0 0 0\n");
    EXPECT_NE(text.find("\nCast|3 0 1 0\nCrosshair|25 0 0 0\n"), std::string::npos);
    EXPECT_NE(text.find("\nExit mount / ship|24 0 0 0\n"), std::string::npos);
    // The last 13 characters are the line break before Use, the eleven characters of its line and
    // the final line break. Unbound actions are written as well, so a later load does not give
    // them their defaults back.
    EXPECT_EQ(text.substr(text.size() - 13), "\nUse|0 0 0 0\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), KEYMAP_ACTION_COUNT);

    Keymap again;
    again.load();
    for (int i = 0; i < KEYMAP_ACTION_COUNT; ++i) {
        EXPECT_EQ(again.bindings[i].scancode, k.bindings[i].scancode) << i;
        EXPECT_EQ(again.bindings[i].ctrl, k.bindings[i].ctrl) << i;
    }
}

TEST_F(KeymapTest, SaveReportsAFileThatCannotBeWritten) {
    // rmdir works on an empty directory, so this has to come before anything is saved.
    ASSERT_EQ(rmdir("dat"), 0);
    Keymap k;
    k.reset_defaults();
    // Here 0 means failure and 1 success, the other way round from ConfigFile::save().
    EXPECT_EQ(k.save(), 0);
    k.set(CAST, 9);
    EXPECT_EQ(k.get_scancode(CAST), 9);  // memory keeps the change
    ASSERT_EQ(mkdir("dat", 0755), 0);
    EXPECT_EQ(k.save(), 1);
}

TEST(Keymap, LooksUpBindings) {
    const LetterNames names;
    Keymap k;
    k.reset_defaults();
    // The flags are written straight into the table because set() would save a file, and this test
    // has no temporary folder.
    k.bindings[CAST].ctrl = true;
    k.bindings[CAST].alt = true;
    EXPECT_TRUE(k.is_key(CAST, 3));
    EXPECT_FALSE(k.is_key(CAST, 4));
    // Actions run from 0 to 30, so 31 is the first number past the end; it has to be refused like
    // -1.
    EXPECT_FALSE(k.is_key(31, 0));
    EXPECT_FALSE(k.is_key(-1, 0));
    EXPECT_EQ(k.find_action(99), -1);
    // North is unbound by default: scancode 0 is no key.
    EXPECT_FALSE(k.is_key(NORTH, 0));
    // Many actions hold scancode 0, so a plain search would find North for it.
    EXPECT_EQ(k.find_action(0), -1);
    EXPECT_EQ(k.action_name_for_key(0), "");
    EXPECT_EQ(k.action_name_for_key(99), "");
    EXPECT_EQ(k.action_name_for_key(7), "Get");
    EXPECT_EQ(k.describe(CAST, true), "Cast: CTRL ALT C");
    EXPECT_EQ(k.describe(GET, false), "G");
    EXPECT_EQ(k.describe(31, true), "");
    EXPECT_EQ(k.get_scancode(-5), 0);
    EXPECT_STREQ(keymap_action_name(27), "Search & open");
    EXPECT_STREQ(keymap_action_name(31), "");
}

TEST(Keymap, KeyNamesComeFromTheInstalledSource) {
    Keymap k;
    k.reset_defaults();
    k.bindings[CAST].ctrl = true;
    // Without a source the key has no name, but the modifier and its trailing space remain.
    EXPECT_EQ(k.describe(CAST, true), "Cast: CTRL ");
    EXPECT_EQ(key_name(3), "");
    const LetterNames names;
    EXPECT_EQ(k.describe(CAST, true), "Cast: CTRL C");
    EXPECT_EQ(key_name(3), "C");
}

TEST(Keymap, ReservedScancodes) {
    // The samples sit on the edges: 37 and 46 are reserved while 36 and 47 are free, and 55, 59,
    // 63, 67 and 75 each have a free neighbour in the second list.
    const int reserved[] = {37, 46, 55, 59, 63, 67, 75, 85, 90, 92};
    const int free_keys[] = {0, 1, 36, 47, 54, 60, 64, 66, 68, 74, 86, 89, 93, 126};
    for (int s : reserved) EXPECT_TRUE(Keymap::is_reserved_scancode(s)) << s;
    for (int s : free_keys) EXPECT_FALSE(Keymap::is_reserved_scancode(s)) << s;
}

TEST(KeySlots, MapScancodesToSlotsAndNames) {
    struct Case { int scancode; int slot; const char* name; };
    // Three runs are shifted as a whole: letters by +17 (1 gives 18), digits by -27 (36 gives 9)
    // and F1 to F8 by -37 (47 gives 10). The punctuation keys are placed one by one. Scancodes
    // without a slot give -1, which in turn has an empty name.
    const Case cases[] = {
        {1, 18, "A"},  {26, 43, "Z"},  {27, 0, "0"},   {36, 9, "9"},   {47, 10, "F1"},
        {54, 17, "F8"}, {55, -1, ""},  {60, 44, "~"},  {61, 45, "-"},  {62, 46, "="},
        {65, 47, "["}, {66, 48, "]"},  {105, 49, ";"}, {69, 50, "'"},  {72, 51, ","},
        {73, 52, "."}, {68, 53, ":"},  {87, 54, "*"},  {88, 55, "-"},  {89, 56, "+"},
        {70, 57, "\\"}, {71, 58, "<"}, {74, 59, "/"},  {0, -1, ""},    {64, -1, ""},
        {127, -1, ""}, {-1, -1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scancode_to_slot(c.scancode), c.slot) << c.scancode;
        EXPECT_EQ(key_slot_name(c.slot), c.name) << c.scancode;
    }
    // The last slot is 59, so 60 is one past the end.
    EXPECT_EQ(key_slot_name(60), "");
    EXPECT_EQ(key_slot_name(-7), "");
}

TEST(KeySlots, ModifierSlotNames) {
    // Modifier slots are numbered apart from key slots: 10 is Shift here but F1 above. The flag
    // chooses between the short label and the full text.
    EXPECT_EQ(modifier_slot_name(10, true), "S");
    EXPECT_EQ(modifier_slot_name(10, false), "Shift + dir");
    EXPECT_EQ(modifier_slot_name(15, true), "CSA");
    EXPECT_EQ(modifier_slot_name(17, false), "Ctrl + Right Mouse Button");
    EXPECT_EQ(modifier_slot_name(9, true), "");
    EXPECT_EQ(modifier_slot_name(18, false), "");
}

// Every action with its name (the key of its line in the file) and its
// default key.
TEST_F(KeymapTest, EveryActionHasItsNameAndDefaultKey) {
    struct Row {
        int action;
        const char* name;
        int scancode;  // 0: unbound
    } rows[] = {
        {ACTION_NORTH, "North", 0},
        {ACTION_NORTHEAST, "Northeast", 0},
        {ACTION_EAST, "East", 0},
        {ACTION_SOUTHEAST, "Southeast", 0},
        {ACTION_SOUTH, "South", 0},
        {ACTION_SOUTHWEST, "Southwest", 0},
        {ACTION_WEST, "West", 0},
        {ACTION_NORTHWEST, "Northwest", 0},
        {ACTION_ACTIVATE, "Activate", 1},
        {ACTION_BUY, "Buy", 2},
        {ACTION_CAST, "Cast", 3},
        {ACTION_CROSSHAIR, "Crosshair", 25},
        {ACTION_DRINK, "Drink", 16},
        {ACTION_DROP, "Drop", 4},
        {ACTION_EAT, "Eat", 5},
        {ACTION_EXIT_MOUNT, "Exit mount / ship", 24},
        {ACTION_FIRE, "Fire / shoot", 6},
        {ACTION_GET, "Get", 7},
        {ACTION_HIDE, "Hide", 8},
        {ACTION_IGNITE, "Ignite", 9},
        {ACTION_INVENTORY, "Inventory", 22},
        {ACTION_LOOK, "Look", 12},
        {ACTION_MAP, "Map", 13},
        {ACTION_MEDITATE, "Meditate", 14},
        {ACTION_READ, "Read", 18},
        {ACTION_READY, "Ready equipment", 23},
        {ACTION_TALK, "Talk to NPC", 20},
        {ACTION_SEARCH, "Search & open", 19},
        {ACTION_STATS, "Stats", 26},
        {ACTION_SWITCH_TARGET, "Switch target", 64},
        {ACTION_USE, "Use", 21},
    };
    // This has to stop the test on a mismatch, because the loop below indexes rows up to
    // KEYMAP_ACTION_COUNT.
    ASSERT_EQ(sizeof rows / sizeof rows[0], static_cast<std::size_t>(KEYMAP_ACTION_COUNT));
    Keymap defaults;
    defaults.reset_defaults();
    EXPECT_EQ(defaults.get_max_name_length(), 17);  // "Exit mount / ship"
    for (int i = 0; i < KEYMAP_ACTION_COUNT; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        // The position in the table must equal the action's number, since files and bindings are
        // matched through it.
        EXPECT_EQ(r.action, i);
        EXPECT_STREQ(keymap_action_name(r.action), r.name);
        const KeyBinding& b = defaults.bindings[r.action];
        EXPECT_EQ(b.scancode, r.scancode);
        EXPECT_FALSE(b.shift || b.ctrl || b.alt);
        if (r.scancode != 0) {
            // This also shows that no two defaults share a key, as the search would then find the
            // wrong action for one of them.
            EXPECT_EQ(defaults.find_action(r.scancode), r.action);
            EXPECT_EQ(defaults.action_name_for_key(r.scancode), r.name);
        }
        // The name is the key of the action's line: a line of that name
        // binds this action and no other.
        const Keymap k = load(std::string(r.name) + "|99 1 0 0\n");
        // No default uses 99, so the line cannot clash with another action, and finding 99
        // elsewhere would mean the name matched twice.
        EXPECT_EQ(k.get_scancode(r.action), 99);
        EXPECT_TRUE(k.bindings[r.action].shift);
        for (int other = 0; other < KEYMAP_ACTION_COUNT; ++other) {
            if (other != r.action) {
                EXPECT_NE(k.get_scancode(other), 99) << other;
            }
        }
    }
}

}  // namespace
