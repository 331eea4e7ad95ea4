// The message history: wrapping, colour and font carry-over, repeats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"

namespace {

// The newest lines of the history, oldest first.
std::vector<std::string> newest(const Display& d, size_t n) {
    std::vector<std::string> out;
    // The newest line sits at index MESSAGE_HISTORY - 1, so starting n places from the end yields
    // the lines oldest first. n must not exceed MESSAGE_HISTORY, since the unsigned subtraction
    // would wrap around.
    for (size_t i = MESSAGE_HISTORY - n; i < MESSAGE_HISTORY; ++i) out.push_back(d.messages[i].text);
    return out;
}

// The width counts the leading colour byte and any control bytes, so a width of 10 leaves at most
// 9 bytes of text. For "hello world foo" the cut falls inside "world" and goes back to the blank
// after "hello"; the remaining 9 bytes then fill the next line exactly.
TEST(PostMessage, WrapsAtTheLineWidth) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"exactly the width", "123456789", {"\x10" "123456789"}},
        {"one byte more: hard cut", "1234567890", {"\x10" "123456789", "\x10" "0"}},
        {"break at the last blank, blank dropped", "hello world foo",
         {"\x10" "hello", "\x10" "world foo"}},
        {"colour carried", "ab\x13" "cdefghijkl", {"\x10" "ab\x13" "cdefgh", "\x13" "ijkl"}},
        {"runes carried", "a\x1f" "bcdefghijk", {"\x10" "a\x1f" "bcdefgh", "\x10\x1f" "ijk"}},
        {"runes switched off again", "a\x1f" "b\x1e" "cdefghijk", {"\x10" "a\x1f" "b\x1e" "cdefg", "\x10" "hijk"}},
        {"colour byte at the break is white space", "abcdefgh\x0b" "xyz",
         {"\x10" "abcdefgh", "\x10" "xyz"}},
        {"blank at position 1 does not count", " abcdefghijk", {"\x10" " abcdefgh", "\x10" "ijk"}},
        {"underscores become blanks, and break", "aaaa_bbbbbbb", {"\x10" "aaaa", "\x10" "bbbbbbb"}},
        {"three lines", "aaaaaaaaabbbbbbbbbcc", {"\x10" "aaaaaaaaa", "\x10" "bbbbbbbbb", "\x10" "cc"}},
    };
    for (const auto& c : cases) {
        Display d;
        d.msg_line_chars = 10;
        d.post_text(c.text);
        EXPECT_EQ(newest(d, c.lines.size()), c.lines) << c.what;
        // The line just above the expected ones is still unused, so the text made no extra lines.
        EXPECT_EQ(d.messages[MESSAGE_HISTORY - 1 - c.lines.size()].count, 0) << c.what;
        EXPECT_EQ(d.msg_wrap_pending, 0);
    }
}

TEST(PostMessage, RepeatsAreCounted) {
    Display d;
    d.msg_line_chars = 10;
    for (int i = 0; i < 3; ++i) d.post_message("You hit %d", 4);
    EXPECT_EQ(d.messages[99].text, "\x10" "You hit 4");
    EXPECT_EQ(d.messages[99].count, 3);
    EXPECT_EQ(d.messages[98].count, 0);
    // A wrapped message ends with its last part, so it is never counted.
    d.post_text("hello world foo");
    d.post_text("hello world foo");
    EXPECT_EQ(newest(d, 5), (std::vector<std::string>{"\x10" "You hit 4", "\x10" "hello",
                                                      "\x10" "world foo", "\x10" "hello",
                                                      "\x10" "world foo"}));
    EXPECT_EQ(d.messages[99].count, 1);
    // Two equal parts of one message in a row are counted like any line.
    d.post_text("aaaaaaaaaaaaaaaaaaaa");
    // The 20 letters split into 9, 9 and 2; the two equal parts share index 98 with a count of 2.
    EXPECT_EQ(newest(d, 2), (std::vector<std::string>{"\x10" "aaaaaaaaa", "\x10" "aa"}));
    EXPECT_EQ(d.messages[98].count, 2);
}

TEST(PostMessage, HistoryKeepsTheLastHundred) {
    Display d;
    d.msg_line_chars = 58;
    for (int i = 0; i < 101; ++i) d.post_message("line %d", i);
    EXPECT_EQ(d.messages.size(), static_cast<size_t>(MESSAGE_HISTORY));
    EXPECT_EQ(d.messages[0].text, "\x10" "line 1");
    EXPECT_EQ(d.messages[99].text, "\x10" "line 100");
}

TEST(PostMessage, TextIsNeverAFormat) {
    Display d;
    d.msg_line_chars = 10;
    d.post_message("%s", "50%_off_%s");  // '%' in an argument, also in the continuation
    // Underscores already count as blanks when the line is broken: the 10 bytes do not fit in 9,
    // so the cut goes back to the blank after "off".
    EXPECT_EQ(newest(d, 2), (std::vector<std::string>{"\x10" "50% off", "\x10" "%s"}));
    d.post_text("%n%s%x");
    EXPECT_EQ(d.messages[99].text, "\x10" "%n%s%x");
}

TEST(PostMessage, BoundedWhateverTheInput) {
    Display d;
    d.msg_line_chars = 1;  // a width below 3 still makes progress
    d.post_text("abcdef");
    EXPECT_EQ(newest(d, 3), (std::vector<std::string>{"\x10" "ab", "\x10" "cd", "\x10" "ef"}));
    d.msg_line_chars = 58;
    std::string huge(50000, 'a');
    // Without blanks every cut is a hard one, and because 57 is not a multiple of 26 neighbouring
    // pieces differ; equal ones would merge into a single counted line.
    for (size_t i = 0; i < huge.size(); ++i) huge[i] = static_cast<char>('a' + i % 26);
    d.post_text(huge);  // cut to the 10,000-byte buffer
    int lines = 0;
    for (const auto& m : d.messages)
        if (m.text.size() > 1 && m.text[1] >= 'a' && m.text[1] <= 'z') ++lines;
    EXPECT_EQ(lines, 100);  // 9,999 bytes in 57-byte pieces: more than the history holds
    EXPECT_LE(d.messages[99].text.size(), 58u);
    d.post_text("");
    // Empty text still adds a line, holding just the starting colour byte.
    EXPECT_EQ(d.messages[99].text, "\x10");
}

}  // namespace
