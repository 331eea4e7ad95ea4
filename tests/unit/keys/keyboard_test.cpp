// The modifier tests read Allegro's key[] and key_shifts; without an
// installed keyboard both are plain arrays that the test can set.
#include <allegro.h>
#include <gtest/gtest.h>

#include "client/keyboard.h"
#include "core/keymap.h"

namespace {

// The keys, the shift state and the three mode switches are globals. Both ends release the keys,
// and TearDown also returns to the key[] mode, so that no test starts with what another left.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override { release(); }
    void TearDown() override {
        release();
        old_shift_func = old_ctrl_func = old_alt_func = false;
    }
    static void release() {
        for (int i = 0; i < KEY_MAX; ++i) key[i] = 0;
        key_shifts = 0;
    }
};

TEST_F(KeyboardTest, KeyArrayModeSeesEitherKeyOfEachModifier) {
    struct Case { int scancode; bool shift, ctrl, alt; };
    const Case cases[] = {
        {KEY_LSHIFT, true, false, false},   {KEY_RSHIFT, true, false, false},
        {KEY_LCONTROL, false, true, false}, {KEY_RCONTROL, false, true, false},
        {KEY_ALT, false, false, true},      {KEY_ALTGR, false, false, true},
        {KEY_A, false, false, false},
    };
    for (const Case& c : cases) {
        // Without this the keys of earlier cases would stay down, and by the last case KEY_A would
        // report all three modifiers.
        release();
        key[c.scancode] = 1;
        key_shifts = KB_SHIFT_FLAG | KB_CTRL_FLAG | KB_ALT_FLAG;  // ignored in this mode
        EXPECT_EQ(shift_pressed(), c.shift) << c.scancode;
        EXPECT_EQ(ctrl_pressed(), c.ctrl) << c.scancode;
        EXPECT_EQ(alt_pressed(), c.alt) << c.scancode;
    }
}

TEST_F(KeyboardTest, FlagModeReadsTheShiftStateMasks) {
    old_shift_func = old_ctrl_func = old_alt_func = true;
    // With all three keys down, the case of flags 0 fails if any modifier still looks at key[].
    key[KEY_LSHIFT] = key[KEY_LCONTROL] = key[KEY_ALT] = 1;  // ignored in this mode
    struct Case { int flags; bool shift, ctrl, alt; };
    // The bits are 1 for shift, 2 for ctrl and 4 for alt; 7 = 1 + 2 + 4 sets them together.
    const Case cases[] = {{0, false, false, false}, {1, true, false, false},
                          {2, false, true, false},  {4, false, false, true},
                          {7, true, true, true}};
    for (const Case& c : cases) {
        key_shifts = c.flags;
        EXPECT_EQ(shift_pressed(), c.shift) << c.flags;
        EXPECT_EQ(ctrl_pressed(), c.ctrl) << c.flags;
        EXPECT_EQ(alt_pressed(), c.alt) << c.flags;
    }
}

TEST_F(KeyboardTest, ScancodeNamesComeFromAllegro) {
    EXPECT_EQ(scancode_name(KEY_C), "C");
    EXPECT_EQ(scancode_name(KEY_TAB), "TAB");
    // Both bounds lie just outside the scancodes 0 to KEY_MAX - 1 and give an empty name.
    EXPECT_EQ(scancode_name(-1), "");
    EXPECT_EQ(scancode_name(KEY_MAX), "");
}

TEST_F(KeyboardTest, TheKeyMapDescribesKeysByAllegrosNames) {
    // Done before the map is asked, as its description has to contain Allegro's name for the key.
    install_key_names();
    Keymap k;
    k.reset_defaults();
    EXPECT_EQ(k.describe(ACTION_SWITCH_TARGET, true), "Switch target: TAB");
    EXPECT_EQ(key_name(KEY_C), "C");
}

}  // namespace
