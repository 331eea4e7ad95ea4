#include "tests/support/headless.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

#include "tests/support/test_display_world.h"

namespace headless {

void start() {
    static bool started = false;
    if (started) return;
    started = true;
    set_uformat(U_ASCII);
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    set_color_depth(32);
}

namespace {
// A test's answers of the display's world end with the test.
struct ForgetWorldAnswers : ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { the_test_world().answers = WorldAnswers(); }
};

struct Env : ::testing::Environment {
    void SetUp() override {
        start();
        // The display's own tests answer from the test world; a program
        // with the client keeps the client's.
        if (!display_world) test_world();
        ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetWorldAnswers);
    }
};
const auto* env = ::testing::AddGlobalTestEnvironment(new Env);
}  // namespace

}  // namespace headless
