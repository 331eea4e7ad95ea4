#include "tests/support/headless.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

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
struct Env : ::testing::Environment {
    void SetUp() override { start(); }
};
const auto* env = ::testing::AddGlobalTestEnvironment(new Env);
}  // namespace

}  // namespace headless
