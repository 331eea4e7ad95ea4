/*
 * Starts a small shell script through start_program_in and judges the call by its return value and
 * by the file the script leaves behind. A program waited for yields its own exit status, a
 * detached one yields 0, and a refused start yields -1 in both modes. The last test checks the
 * folder reported for the running test program.
 */
#include "platform/process.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

#include "platform/fs.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"

namespace {

// A small program that records its arguments one per line and exits with 3.
void write_recorder(const TempFolder& folder) {
    // The arguments go to a ".part" file that is renamed when complete, so a test polling for
    // args.out cannot read it half written. Status 3 differs from both 0 and -1, which
    // start_program_in uses itself.
    std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                         (folder / "args.out") + ".part\"\nmv \"" + (folder / "args.out") +
                         ".part\" \"" + (folder / "args.out") + "\"\nexit 3\n";
    ASSERT_TRUE(platform::write_file_atomic(folder / "recorder", script, 0755));
}

TEST(StartProgram, WaitedForPassesArgumentsVerbatimAndReturnsTheExitStatus) {
    TempFolder folder;
    write_recorder(folder);
    // Blanks, quotes and shell syntax arrive as they are: no shell in between.
    std::vector<std::string> args{"local", "two words", "$(touch pwned);|&", ""};
    EXPECT_EQ(platform::start_program_in(folder.path(), "recorder", args, false), 3);
    // The final empty argument still counts: it prints as an empty line, hence the two newlines at
    // the end.
    EXPECT_EQ(slurp(folder / "args.out"), "local\ntwo words\n$(touch pwned);|&\n\n");
    EXPECT_FALSE(platform::is_regular_file("pwned"));
}

TEST(StartProgram, DetachedReturnsAtOnceAndTheProgramRuns) {
    TempFolder folder;
    write_recorder(folder);
    // The result is 0 and not the script's 3, since nobody waits for its status. The folder is
    // given with a trailing slash here and without one elsewhere.
    EXPECT_EQ(platform::start_program_in(folder.path() + "/", "recorder", {"local"}, true), 0);
    std::string out = folder / "args.out";
    // Polls for at most 500 times 10 ms, about five seconds, and stops as soon as the renamed file
    // appears.
    for (int i = 0; i < 500 && !platform::is_regular_file(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(slurp(out), "local\n");
}

TEST(StartProgram, RefusesNamesOutsideTheFolderAndNeverSearchesPath) {
    TempFolder folder;
    write_recorder(folder);
    for (bool detached : {false, true}) {
        EXPECT_EQ(platform::start_program_in(folder.path(), "true", {}, detached), -1);  // on PATH only
        EXPECT_EQ(platform::start_program_in(folder.path(), "../recorder", {}, detached), -1);
        EXPECT_EQ(platform::start_program_in(folder.path(), "/bin/true", {}, detached), -1);
        EXPECT_EQ(platform::start_program_in(folder.path(), "", {}, detached), -1);
        EXPECT_EQ(platform::start_program_in("", "recorder", {}, detached), -1);
    }
    // Present but not executable.
    ASSERT_TRUE(platform::write_file_atomic(folder / "plain", "#!/bin/sh\n", 0644));
    // Even a detached start reports that the program could not be run, instead of returning 0.
    EXPECT_EQ(platform::start_program_in(folder.path(), "plain", {}, true), -1);
}

TEST(ProgramFolder, IsTheFolderOfThisTestProgram) {
    std::string folder = platform::program_folder();
    ASSERT_FALSE(folder.empty());
    // The trailing slash lets a file name be appended directly, as the next check does.
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(platform::is_regular_file(folder + "test_platform"));
}

}  // namespace
