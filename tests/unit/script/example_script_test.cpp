// The example script of the bundled game draws the hero's lines into the
// aux box through the interface, with the integer operators.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/numeric.h"
#include "display/display.h"
#include "display/screen.h"
#include "script/script_host.h"
#include "state/cmap.h"
#include "state/health_state.h"
#include "state/player.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_display_world.h"

namespace {

namespace fs = std::filesystem;

// Runs the script through the hooks in two phases: first with the play view not ready, when the
// box must stay as it was, then ready, when a key and a chat line are fed in before the box is
// drawn.
TEST(ExampleScript, DrawsTheStatusBox) {
    InTempFolder in_tmp;
    fs::create_directory("clientscripts");
    fs::copy_file(fs::path(TESK_SOURCE_DIR) / "tools/game/demo/clientscripts/status_box.lua",
                  "clientscripts/status_box.lua");
    res_x = 800;
    res_y = 600;
    d.play_w = 800 - 232;  // the normal side panel
    bool ready = false;
    // The lambda refers to the local flag, so setting ready later changes the answer without
    // installing a new function.
    test_world().play_ready = [&] { return ready; };
    me.name = "Tester";
    me.lvl = 3;
    me.hp = 15;
    me.hp_max = 30;
    me.x = 20;
    me.y = 21;
    me.set_health(HN_BLIND, 1);
    cmap.level = 10;
    // Minutes since midnight: 13 * 60 + 5 = 785, drawn below as "13:05".
    world_time = 13 * 60 + 5;

    testing::internal::CaptureStderr();
    ASSERT_TRUE(create_script_state());
    EXPECT_EQ(init_scripting(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    d.auxbox_lines = {"untouched"};
    hook_auxbox();  // no play view yet: the box is left alone
    EXPECT_EQ(d.auxbox_lines, std::vector<std::string>{"untouched"});

    ready = true;
    testing::internal::CaptureStdout();
    // The first argument packs the other two: 0x1e in the high byte and 'q' (0x71) in the low one,
    // giving 0x1e71.
    hook_auxbox_keypressed(0x1e00 + 'q', 'q', 0x1e);
    hook_auxbox_server_message("M", "c", "Tester: hello");
    hook_auxbox();
    // The second draw must not print the level line again; the expected output holds it once.
    hook_auxbox();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "status box heard on channel c: Tester: hello\nstatus box: Tester level 3\n");
    // Stops the test before the indexing below could run past the end.
    ASSERT_GE(d.auxbox_lines.size(), 6u);
    EXPECT_EQ(d.auxbox_lines[0], "Tester level 3");
    // Half of the 30 points fills five of the ten marks.
    EXPECT_EQ(d.auxbox_lines[1], "hp 15/30 #####.....");
    EXPECT_EQ(d.auxbox_lines[2], "at 20,21 on 10");
    EXPECT_EQ(d.auxbox_lines[3], "time 13:05");
    // The middle digit is the HN_BLIND flag set above, and q is the key passed to the hook.
    EXPECT_EQ(d.auxbox_lines[4], "flags 010 key q");
    EXPECT_EQ(d.auxbox_lines[5], "Tester: hello");
    EXPECT_EQ(slurp("cl_log.txt"), "");
    close_scripting();
    // These objects outlive the test. play_ready in particular must be cleared before the local
    // flag it refers to goes out of scope.
    me.set_health(HN_BLIND, 0);
    test_world().play_ready = nullptr;
}

}  // namespace
