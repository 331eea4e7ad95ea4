/*
 * Checks two system queries against what the operating system itself shows. The processor
 * restriction is tried in a forked child that reports through its exit status; the volume serial
 * number is compared across two spellings of one folder and with its text form.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/affinity.h"
#include "platform/volume.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(Affinity, LeavesExactlyOneProcessor) {
    // In a child, so that this test program keeps all its processors.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        cpu_set_t set;
        bool ok = platform::restrict_to_one_processor() &&
                  sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) == 1;
        // A failed expectation in the child would not reach the parent, so the status carries the
        // result. _exit also keeps the child from running the remaining tests.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(VolumeSerial, IsStablePerFileSystemAndUnknownForAMissingFolder) {
    TempFolder tmp;
    std::uint32_t a = 0, b = 0;
    ASSERT_TRUE(platform::volume_serial_number(tmp.path(), a));
    ASSERT_TRUE(platform::volume_serial_number(tmp.path() + "/.", b));
    EXPECT_EQ(a, b);
    std::string text = platform::volume_serial_text(tmp.path());
    char expected[16];
    // Capital hexadecimal without padding: 0x1a2b reads "1A2B".
    snprintf(expected, sizeof expected, "%X", static_cast<unsigned>(a));
    EXPECT_EQ(text, expected);
    EXPECT_EQ(platform::volume_serial_text(tmp / "missing"), "unknown");
}

}  // namespace
