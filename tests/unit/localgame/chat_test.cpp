/*
 * Checks chat_echo through pairs of raw message and expected reply, where an empty reply means no
 * echo, and then its length limit.
 */
#include <gtest/gtest.h>

#include "tools/localserver/chat.h"

namespace {

TEST(ChatEcho, EchoesSaidLinesOnly) {
    struct Case {
        std::string message, echo;
    } cases[] = {
        {"T hello there", "McMira: hello there"},
        {"T /me waves", "McMira: /me waves"},
        {"T a\x01" "b\x1e" "c\xff", "McMira: abc"},  // no colour bytes or separators injected
        {std::string("T\x1f") + "100\x1fhello", ""},    // a talk line to a creature
        {"T ", ""},
        {"T    ", ""},
        {"T", ""},
        {"Thello", ""},
        {"m 1 2 3 4 5 6", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(chat_echo("Mira", c.message), c.echo) << c.message;
}

// The limit covers the spoken text only; the eight characters of "McMira: " come on top.
TEST(ChatEcho, CutsLongLines) {
    const std::string echo = chat_echo("Mira", "T " + std::string(5000, 'a'));
    EXPECT_EQ(echo, "McMira: " + std::string(CHAT_LIMIT, 'a'));
}

}  // namespace
