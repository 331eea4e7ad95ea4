/*
 * Runs the log, chat log and trace calls for real and compares the files they leave behind, after
 * each time stamp has been replaced by "T". The tests use relative file names and expect to start
 * without those files, so the fixture gives them a temporary folder. Tracing is steered by globals
 * (trace_enabled, trace_file_name, trace_depth) which outlive a test, so they must be back at rest
 * when it ends. The last test needs no files: it checks from settings alone who may switch tracing
 * on.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>

#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"
#include "core/config_file.h"
#include "core/log.h"
#include "core/trace.h"
#include "platform/fs.h"

namespace {

// Checks the shape only, not the calendar: 39-19-2024 29:59:69 would match too.
const std::string TIME = "[0-3][0-9]-[01][0-9]-[0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-6][0-9]";

// Replaces every time stamp by "T" so that lines can be compared whole.
std::string without_times(const std::string& text) {
    return std::regex_replace(text, std::regex(TIME), "T");
}

// True for a folder as well as a file; any failure of stat counts as "not there".
bool exists(const char* path) {
    struct stat st {};
    return stat(path, &st) == 0;
}

class LogTest : public ::testing::Test {
protected:
    // Without this reset a later test would go on tracing; the one with tracing off sets only the
    // file name and relies on the switch being false.
    void TearDown() override {
        trace_enabled = false;
        trace_file_name.clear();
    }
    InTempFolder here;
};

TEST_F(LogTest, WritelogTrimsTheTextAndEchoesItWithoutControlBytes) {
    testing::internal::CaptureStdout();
    writelog("  started %d times\t \n", 3);
    // Both control bytes stay in the file. The echo drops just the bytes 0x10 and 0x1b, so the
    // printable rest of the sequence, "[2J", is still shown.
    writelog("colour \x10red\x1b[2J end\r\n");
    std::string echoed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(without_times(slurp("cl_log.txt")), "T: started 3 times\nT: colour \x10red\x1b[2J end\n");
    EXPECT_EQ(without_times(echoed), "T: started 3 times\nT: colour red[2J end\n");
}

TEST_F(LogTest, LongTextsAreWrittenWhole) {
    std::string big(150000, 'x');
    testing::internal::CaptureStdout();
    writelog("%s", big.c_str());
    // Ends the capture and drops the text, which keeps 150000 characters out of the test output.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(without_times(slurp("cl_log.txt")), "T: " + big + "\n");
}

TEST_F(LogTest, UnopenableLogWritesNothingAnywhere) {
    ASSERT_EQ(mkdir("cl_log.txt", 0755), 0);  // a folder where the file should be
    // Tracing is on because writelog also sends its line to the trace; a log that cannot be opened
    // must stop that copy as well.
    trace_enabled = true;
    trace_file_name = "trace.txt";
    testing::internal::CaptureStdout();
    writelog("lost");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(exists("trace.txt"));
}

TEST_F(LogTest, WritechatGoesToTheChatLogOnly) {
    testing::internal::CaptureStdout();
    writechat("Bob: hello ");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(without_times(slurp("msglog.txt")), "T: Bob: hello\n");
    EXPECT_EQ(slurp("cl_log.txt"), "");
}

TEST_F(LogTest, TraceFollowsNestingAndCutsLongNamesOnExit) {
    trace_enabled = true;
    trace_file_name = "trace.txt";
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the first scope opens the file.
    ASSERT_TRUE(std::ofstream("trace.txt") << "old contents\n");
    const std::string long_name(60, 'n');
    {
        TraceScope outer("cmain", false);  // outermost: verbose anyway, truncates the file
        TraceScope::log(outer, "%s client version %s", "Tesk", "1.3.47");
        {
            // Without the second argument a scope writes no enter or exit line, yet it still
            // counts as a level.
            TraceScope quiet("copy obj list");
            TraceScope inner(long_name.c_str(), true);
            TraceScope::log(quiet, "x=%d", 4);
            testing::internal::CaptureStdout();
            writelog("logged");
            testing::internal::GetCapturedStdout();
        }
        EXPECT_EQ(trace_depth, 1);
    }
    EXPECT_EQ(trace_depth, 0);
    // One space stands for each open scope: cmain is 1, the silent scope 2, the long name 3 and
    // writelog 4. The line of "copy obj list" has three spaces because the depth at the time of
    // the call counts, not the depth of its own scope. The logged line brings its own line end,
    // hence the empty line after it.
    const std::string expected =
        "T * cmain function enter\n"
        "T * cmain : Tesk client version 1.3.47\n"
        "T   * " + long_name + " function enter\n"
        "T   * copy obj list : x=4\n"
        "T    * writelog : T: logged\n\n"
        "T   * " + long_name.substr(0, 49) + " function exit\n"
        "T * cmain function exit\n";
    EXPECT_EQ(without_times(slurp("trace.txt")), expected);
}

TEST_F(LogTest, TracingOffOrWithoutItsFolderWritesNoFile) {
    trace_file_name = "trace.txt";
    {
        TraceScope s("cmain", true);
        TraceScope::log(s, "nothing");
    }
    EXPECT_FALSE(exists("trace.txt"));
    trace_enabled = true;
    trace_file_name = "trace/tesk.txt";  // the folder "trace" is not there
    {
        TraceScope s("cmain", true);
        TraceScope::log(s, "nothing");
    }
    EXPECT_FALSE(exists("trace"));
    // A scope that could not write must still take back its level, or later traces would be
    // indented wrongly.
    EXPECT_EQ(trace_depth, 0);
}

TEST(TracingAllowed, NeedsTheSwitchAndTheConfiguredPassword) {
    struct Case { const char* trace; const char* password; std::string configured; bool allowed; };
    const Case cases[] = {
        {"1", "pw", "pw", true},
        {"2abc", "pw", "pw", true},
        {"0", "pw", "pw", false},
        {nullptr, "pw", "pw", false},
        {"1", "PW", "pw", false},
        {"1", nullptr, "pw", false},
        {"1", "", "", false},              // no password configured: never
        {"1", nullptr, "", false},
    };
    for (const Case& c : cases) {
        ConfigFile cfg("unused.cfg");
        // A null pointer leaves the key out altogether, which is a different case from storing an
        // empty text.
        if (c.trace) cfg.set_string("trace", c.trace);
        if (c.password) cfg.set_string("trace_password", c.password);
        EXPECT_EQ(tracing_allowed(cfg, c.configured), c.allowed)
            << (c.trace ? c.trace : "-") << ' ' << (c.password ? c.password : "-") << ' ' << c.configured;
    }
    // This build's own password: without one, nothing switches tracing on.
    ConfigFile cfg("unused.cfg");
    cfg.set_string("trace", "1");
    cfg.set_string("trace_password", installation_trace_password());
    EXPECT_EQ(tracing_allowed(cfg), installation_trace_password()[0] != '\0');
}

}  // namespace
