// The command line, the settings copied at start-up and the exit statuses of
// the start-up failures.
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "tests/support/temp_folder.h"
#include "client_fixture.h"
#include "core/config_file.h"
#include "display/display.h"
#include "display/screen.h"
#include "session/session_globals.h"

namespace {

// A file that cannot be opened gives an empty string rather than a failure, so a log that was
// never written reads as "".
std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held. The stream is a temporary, so it is closed and flushed by the end
// of the statement and the program under test can read the text at once.
void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// argv from a list of words; the words live as long as the vector.
std::vector<char*> make_argv(std::vector<std::string>& words) {
    std::vector<char*> argv;
    // These pointers go into the strings' own buffers, so words must not grow or change once the
    // list is built; callers insert the program name first.
    for (auto& w : words) argv.push_back(w.data());
    // C promises a null pointer at argv[argc]. Callers pass words.size() as the count, which
    // leaves this entry out.
    argv.push_back(nullptr);
    return argv;
}

class StartUpTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        char buf[4096];
        // Kept because cmain changes the working folder of the whole process.
        old_dir_ = getcwd(buf, sizeof buf) ? buf : "/";
        host.folder = game.path() + "/";
        mkdir((game / "dat").c_str(), 0755);
        write_text(game / "client.cfg", "patched=1\npasswd=secret\n");
        write_text(game / "dat/common.cfg", "game_name=VORQ\n");
    }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so the process is out of the temporary
        // folder by the time game goes. Stopping outright keeps later tests from running in the
        // wrong folder.
        if (chdir(old_dir_.c_str()) != 0) std::abort();
        ClientTest::TearDown();
    }

    // Runs the whole program with these arguments and returns its exit status. The list is a copy,
    // so adding the program path does not touch the caller's words.
    int run(std::vector<std::string> words) {
        words.insert(words.begin(), "/somewhere/tesk");
        auto argv = make_argv(words);
        return gc.cmain(static_cast<int>(words.size()), argv.data());
    }

    TempFolder game;
    std::string old_dir_;
};

TEST_F(StartUpTest, CommandLineSetsTheLoginFlagsAndTheName) {
    struct Case {
        std::vector<std::string> args;
        bool auto_login, start_in_creation;
        std::string name;  // the setting afterwards ("" absent)
        std::string password;
    };
    // Only a separate -s or -c has an effect, and both bring in the stored password; -c also asks
    // for creation. An unknown switch, or a name glued to the switch, leaves the password empty
    // although the file holds one.
    const Case cases[] = {
        {{}, false, false, "", ""},
        {{"-s"}, true, false, "", "secret"},
        {{"-s", "Bob"}, true, false, "Bob", "secret"},
        {{"-c", "Ann"}, true, true, "Ann", "secret"},
        {{"-x", "Bob"}, false, false, "", ""},
        {{"-sBob"}, false, false, "", ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = c.args;
        words.insert(words.begin(), "tesk");
        auto argv = make_argv(words);
        ASSERT_EQ(chdir(game.path().c_str()), 0);
        // Undoes the save made by the case before. Otherwise name=Ann would still be in the file
        // when the -x case, which expects no name, loads it.
        write_text(game / "client.cfg", "patched=1\npasswd=secret\n");
        ASSERT_EQ(client_cfg.load(), 0);
        saved_password.clear();
        gc.read_command_line(static_cast<int>(words.size()), argv.data());
        EXPECT_EQ(gc.auto_login, c.auto_login) << words.size();
        EXPECT_EQ(gc.start_in_creation, c.start_in_creation);
        EXPECT_EQ(saved_password, c.password);
        EXPECT_EQ(client_cfg.get_string("name"), c.name);
        // A name from the command line is saved at once.
        const bool saved = read_text(game / "client.cfg").find("name=" + c.name) != std::string::npos;
        // When no name is expected the search is for a bare "name=", so even an entry without a
        // value would fail.
        EXPECT_EQ(saved, !c.name.empty());
    }
}

TEST_F(StartUpTest, FailuresEndWithStatusOne) {
    struct Case {
        const char* what;
        const char* client_settings;  // nullptr: no file
        const char* rules;
        int display_result;
        bool scripts;
        int status;
        const char* log_text;  // expected in the client log ("" none)
    };
    const Case cases[] = {
        {"no settings file", nullptr, "x=1\n", 0, true, 1, ""},
        {"no game rules", "patched=1\n", nullptr, 0, true, 1, ""},
        {"first run", "res_x=640\n", "x=1\n", 0, true, 1, "forced patch "},
        {"patched 0", "patched=0\n", "x=1\n", 0, true, 1, "forced patch "},
        {"display failed", "patched=1\n", "x=1\n", 1, true, 1, ""},
        {"tile sheets missing", "patched=1\n", "x=1\n", 2, true, 1, ""},
        {"no interpreter", "patched=1\n", "x=1\n", 0, false, 1, "failed to load lua!"},
        // Everything starts; without a login screen the player quits there.
        {"quit at the login", "patched=1\n", "x=1\n", 0, true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's files must go: a nullptr in the table means the file is absent, and
        // an old log could supply the "forced patch " text that this run failed to write.
        unlink((game / "client.cfg").c_str());
        unlink((game / "dat/common.cfg").c_str());
        unlink((game / "cl_log.txt").c_str());
        if (c.client_settings) write_text(game / "client.cfg", c.client_settings);
        if (c.rules) write_text(game / "dat/common.cfg", c.rules);
        host.display_result = c.display_result;
        host.scripts_created = c.scripts;
        // Reset so that the 1 expected after the run can only come from this run.
        host.media_released = 0;
        quit_requested = false;
        EXPECT_EQ(run({}), c.status);
        // Pictures and samples go before the program ends, whatever the end.
        EXPECT_EQ(host.media_released, 1);
        const std::string log = read_text(game / "cl_log.txt");
        if (*c.log_text) {
            EXPECT_NE(log.find(c.log_text), std::string::npos) << log;
        }
    }
}

TEST_F(StartUpTest, FirstRunMarksTheSettingsPatched) {
    write_text(game / "client.cfg", "res_x=640\n");
    // The first run ends with status 1 although it has done its work: the mark it leaves is what
    // lets the next start get past the check.
    EXPECT_EQ(run({"-s", "Zed"}), 1);
    const std::string saved = read_text(game / "client.cfg");
    EXPECT_NE(saved.find("patched=1"), std::string::npos);
    // The name from the command line was saved before the first-run check.
    EXPECT_NE(saved.find("name=Zed"), std::string::npos);
}

TEST_F(StartUpTest, SettingsReachTheirGlobals) {
    write_text(game / "client.cfg",
               "patched=1\ninvert_mouse=1\nshow_threat=1\ndisable_mouse=1\nhide_combat_messages=2\n"
               "rage_bar=2\nfps=1\nmouse_fps_sensitivity=0\n");
    // Zeroed first, so the 800 by 600 seen later must have been set during start-up; the file
    // above names no resolution.
    res_x = res_y = 0;
    EXPECT_EQ(run({}), 0);
    EXPECT_TRUE(is_home_game);
    EXPECT_EQ(gc.mouse_y_sign, -1);
    EXPECT_TRUE(d.show_threat);
    EXPECT_FALSE(mouse_enabled);
    EXPECT_FALSE(combat_messages_shown);
    EXPECT_EQ(rage_bar_mode, 2);
    EXPECT_TRUE(d.show_fps);
    // The file asks for 0, which is replaced by 50 instead of being copied.
    EXPECT_EQ(mouse_fps_sensitivity, 50);
    EXPECT_EQ(res_x, 800);
    EXPECT_EQ(res_y, 600);
    // The working folder is the program's own.
    char buf[4096];
    ASSERT_TRUE(getcwd(buf, sizeof buf));
    EXPECT_EQ(std::string(buf) + "/", host.folder);
    EXPECT_EQ(gc.exe_name, "tesk");
}

}  // namespace
