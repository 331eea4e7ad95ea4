// The patcher stand-in, run from a game folder of its own with a client
// that only leaves a mark.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_folder.h"

namespace {

// Runs a program without arguments and waits for it, though not for anything it starts in turn.
// Gives its exit status, 127 when it could not be executed, or -1 when a signal ended it.
int run(const std::string& program) {
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Polls for up to 5 s (500 times 10 ms), since the started client may still be running when the
// patcher has already ended.
bool appears(const std::string& path) {
    for (int i = 0; i < 500; ++i) {
        if (access(path.c_str(), F_OK) == 0) return true;
        usleep(10000);
    }
    return false;
}

TEST(Patcher, StartsTheClientAgainUnlessItsPicturesAreMissing) {
    for (bool pictures : {true, false}) {
        TempFolder game;
        {
            // The block closes the copy before it is run; Linux refuses to execute a file that is
            // still open for writing.
            std::ifstream in(PATCH_PROGRAM, std::ios::binary);
            std::ofstream out(game / "patch", std::ios::binary);
            out << in.rdbuf();
        }
        // The mark is placed beside the script through $0, so it does not depend on the working
        // directory.
        std::ofstream(game / "tesk") << "#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n";
        ASSERT_EQ(chmod((game / "patch").c_str(), 0755), 0);
        ASSERT_EQ(chmod((game / "tesk").c_str(), 0755), 0);
        if (pictures) {
            ASSERT_EQ(mkdir((game / "pics").c_str(), 0755), 0);
            std::ofstream(game / "pics/btiles20.png") << "png";
        }
        EXPECT_EQ(run(game / "patch"), pictures ? 0 : 1) << pictures;
        if (pictures)
            EXPECT_TRUE(appears(game / "started"));
        else
            EXPECT_NE(access((game / "started").c_str(), F_OK), 0) << "no start-up loop";
    }
}

}  // namespace
