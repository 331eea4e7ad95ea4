// The client's own commands: what each prints and what it changes in the
// settings, in memory and in the saved file.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "chat_fixture.h"
#include "client/chat_line.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "core/config_file.h"
#include "display/screen.h"

namespace {

// "<missing>" keeps a file that was not written apart from an empty one.
std::string read_file(const std::string& path) {
    std::string all;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "<missing>";
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) all.append(buf, n);
    std::fclose(f);
    return all;
}

// resolution_result is what the recording host answers to a change of resolution: 0 for done, 1
// for a fallback, -2 for a failure. resolutions holds the sizes asked of the host, also when the
// change fails.
struct CommandCase {
    const char* name;
    std::string line;
    int resolution_result;
    std::vector<std::string> printed;
    std::vector<std::string> resolutions;
    // The settings file after the command ("<missing>" when not saved).
    std::string saved;
    int sensitivity_after;
    // How often the command made the host clear the map memory and reload the tiles.
    int map_clears, tile_reloads;
};

class ClientCommands : public ChatTest {
protected:
    InTempFolder in_tmp;
};

TEST_F(ClientCommands, EachCommandPrintsAndChangesOnlyItsOwn) {
    const std::string usage_res = "Usage: #res resx resy";
    // The figures in these texts must match the state the loop sets before each command: 800 by
    // 600 here and a sensitivity of 50 in the mouse text.
    const std::string current_res = "Current resolution: 800 x 600, tilesize=32";
    const std::vector<std::string> usage_mouse = {
        "Set mouse sensitivity for 3d FPS mode.",
        "Usage: #mouse sensitivity-value  (between 1 and 100)", "Current value: 50"};
    // Both sides must reach the minimum, so 1024 by 599 is refused before the host is asked. After
    // a fallback the saved size is the 800 by 600 in res_x and res_y, not the 5000 by 4000 typed.
    // A sensitivity of 100 is still taken, while 0 and 101 print the usage and save nothing.
    const std::vector<CommandCase> cases = {
        {"'#' alone", "#", 0, {}, {}, "<missing>", 50, 0, 0},
        {"res without numbers", "#res", 0, {usage_res, current_res}, {}, "<missing>", 50, 0, 0},
        {"res with one number", "#res 1024", 0, {usage_res, current_res}, {}, "<missing>", 50, 0, 0},
        {"res with words", "#res wide tall", 0, {usage_res, current_res}, {}, "<missing>", 50, 0,
         0},
        {"res below the minimum", "#res 640 480", 0, {"Minimum res 800x600"}, {}, "<missing>", 50,
         0, 0},
        {"res wide enough but too low", "#res 1024 599", 0, {"Minimum res 800x600"}, {},
         "<missing>", 50, 0, 0},
        {"res set and saved", "#res 1024 768", 0, {}, {"1024x768"}, "res_x=1024\nres_y=768\n", 50,
         0, 0},
        {"res fallback saves the size the screen has", "#res 5000 4000", 1, {}, {"5000x4000"},
         "res_x=800\nres_y=600\n", 50, 0, 0},
        {"res that fails saves nothing", "#res 1024 768", -2, {}, {"1024x768"}, "<missing>", 50, 0,
         0},
        {"mouse 0", "#mouse 0", 0, usage_mouse, {}, "<missing>", 50, 0, 0},
        {"mouse 101", "#mouse 101", 0, usage_mouse, {}, "<missing>", 50, 0, 0},
        {"mouse without a value", "#mouse", 0, usage_mouse, {}, "<missing>", 50, 0, 0},
        {"mouse set and saved", "#mouse 75", 0, {"Current value: 75"}, {},
         "mouse_fps_sensitivity=75\n", 75, 0, 0},
        {"mouse at the top", "#mouse 100", 0, {"Current value: 100"}, {},
         "mouse_fps_sensitivity=100\n", 100, 0, 0},
        {"set a setting", "#set music 0", 0, {"set client cfg [music]=>[0]"}, {}, "music=0\n", 50,
         0, 0},
        {"set takes one word as the value", "#set name Big Bob", 0,
         {"set client cfg [name]=>[Big]"}, {}, "name=Big\n", 50, 0, 0},
        {"set without a value", "#set music", 0, {}, {}, "<missing>", 50, 0, 0},
        {"set with format characters", "#set %n%s %x", 0, {"set client cfg [%n%s]=>[%x]"}, {},
         "%n%s=%x\n", 50, 0, 0},
        {"map memory", "#resetmm", 0, {}, {}, "<missing>", 50, 1, 0},
        {"tiles by rg", "#rg", 0, {"tiles reloaded"}, {}, "<missing>", 50, 0, 1},
        {"tiles by rt", "#rt", 0, {"tiles reloaded"}, {}, "<missing>", 50, 0, 1},
        {"unknown", "#dance now", 0, {"Unknown client command: dance"}, {}, "<missing>", 50, 0, 0},
        {"unknown with format characters", "#%s%n", 0, {"Unknown client command: %s%n"}, {},
         "<missing>", 50, 0, 0},
        {"a command's name is matched whole", "#resx 1024 768", 0,
         {"Unknown client command: resx"}, {}, "<missing>", 50, 0, 0},
    };
    const std::string file = in_tmp.folder() / "client.cfg";
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With the old file gone, "<missing>" proves that this command saved nothing.
        std::remove(file.c_str());
        // The saved file is compared whole, so no setting from an earlier case may remain in
        // memory.
        client_cfg.values.clear();
        client_cfg.file_name = file;
        res_x = 800;
        res_y = 600;
        mouse_fps_sensitivity = 50;
        keys.printed.clear();
        // A new host drops the recorded sizes and counts, so the answer must be set after this
        // assignment.
        chat = RecordingChatHost();
        chat.resolution_result = c.resolution_result;

        do_command(c.line);
        EXPECT_EQ(keys.printed, c.printed);
        EXPECT_EQ(chat.resolutions, c.resolutions);
        EXPECT_EQ(read_file(file), c.saved);
        // Checked for every command, so one that touches a setting not its own shows up.
        EXPECT_EQ(mouse_fps_sensitivity, c.sensitivity_after);
        EXPECT_EQ(chat.map_clears, c.map_clears);
        EXPECT_EQ(chat.tile_reloads, c.tile_reloads);
    }
}

// A command typed on the chat line runs at Enter and is never sent.
TEST_F(ClientCommands, TypedCommandRunsInsteadOfBeingSent) {
    client_cfg.file_name = in_tmp.folder() / "client.cfg";
    reset_line(CHAT);
    // The keys go through the chat line, so this covers the path from Enter to the command, which
    // the table above skips by calling do_command directly.
    run_script(type_text("#set music 0") + std::vector<int>{ENTER});
    EXPECT_TRUE(stack.take().empty());
    // The setting must change in memory as well as in the file; the table above looks only at the
    // file.
    EXPECT_EQ(client_cfg.get_string("music"), "0");
    EXPECT_EQ(read_file(client_cfg.file_name), "music=0\n");
    EXPECT_EQ(keys.printed, std::vector<std::string>{"set client cfg [music]=>[0]"});
}

}  // namespace
