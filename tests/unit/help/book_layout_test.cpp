#include "display/book_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> all_lines(std::string text) {
    std::vector<std::string> lines;
    while (!text.empty() && lines.size() < 100000) lines.push_back(next_book_line(text, BOOK_LINE_CHARS));
    return lines;
}

using Lines = std::vector<std::string>;

TEST(BookLayout, LinesBreakAtBlanksForcedBreaksAndLongWords) {
    struct Case {
        std::string text;
        Lines expected;
    };
    const std::string w26(26, 'w');
    const Case cases[] = {
        {"short text", {"short text"}},
        {"   lead and trail  \n", {"lead and trail"}},
        // a full line is broken at its last blank even when a blank follows it
        {"the quick brown fox jumps over the lazy dog", {"the quick brown fox", "jumps over the lazy dog"}},
        {"the quick brown fox jumpy", {"the quick brown fox", "jumpy"}},
        {"the quick brown fox jump", {"the quick brown fox jump"}},
        {"aaaa bbbb cccc dddd eeeee fffff", {"aaaa bbbb cccc dddd", "eeeee fffff"}},
        {w26, {std::string(25, 'w'), "w"}},                       // a word longer than a line is cut
        {"ab " + w26, {"ab", std::string(25, 'w'), "w"}},
        {" " + std::string(24, 'x') + " y", {std::string(24, 'x'), "y"}},  // blank at index 24
        {"one\x1ftwo", {"one", "two"}},                           // forced break inside 25 characters
        {"one\x1f\x1ftwo", {"one", "", "two"}},
        {"\x1f", {""}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(all_lines(c.text), c.expected) << c.text;
}

TEST(BookLayout, TheBlankAfterABreakStaysInTheRest) {
    std::string rest = "the quick brown fox jumps over";
    EXPECT_EQ(next_book_line(rest, 25), "the quick brown fox");
    EXPECT_EQ(rest, " jumps over");
    rest = "  ab\x1f cd  ";
    EXPECT_EQ(next_book_line(rest, 25), "ab");
    EXPECT_EQ(rest, " cd");
}

std::string numbered_lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\x1f";
    return text;
}

TEST(BookLayout, SpreadsCounted) {
    const std::pair<std::string, int> cases[] = {
        {"", 1}, {"a", 1}, {numbered_lines(40), 1}, {numbered_lines(41), 2}, {numbered_lines(80), 2},
        {numbered_lines(81), 3},
        // empty page-opening lines count here, though the reader drops them
        {std::string(40, '\x1f') + "x", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(count_book_spreads(c.first), c.second) << c.first.size();
}

TEST(BookLayout, SpreadHoldsItsFortyLinesAndDropsEmptyPageOpeners) {
    const std::string text = numbered_lines(90);
    Lines spread = book_spread_lines(text, 2);
    ASSERT_EQ(spread.size(), 40u);
    EXPECT_EQ(spread.front(), "line 41");
    EXPECT_EQ(spread[20], "line 61");
    EXPECT_EQ(spread.back(), "line 80");
    EXPECT_EQ(book_spread_lines(text, 3), (Lines{"line 81", "line 82", "line 83", "line 84", "line 85",
                                                 "line 86", "line 87", "line 88", "line 89", "line 90"}));
    EXPECT_TRUE(book_spread_lines(text, 4).empty());
    EXPECT_TRUE(book_spread_lines(text, 0).empty());
    EXPECT_TRUE(book_spread_lines(text, -5).empty());

    // Two forced breaks after line 20 give an empty line that would open the
    // right page: it is dropped, so line 21 opens it.
    std::string gap = numbered_lines(20) + "\x1f" + numbered_lines(1).replace(5, 1, "21");
    spread = book_spread_lines(gap, 1);
    ASSERT_EQ(spread.size(), 21u);
    EXPECT_EQ(spread[20], "line 21");
    // An empty line inside a page stays.
    spread = book_spread_lines("a\x1f\x1f" "b", 1);
    EXPECT_EQ(spread, (Lines{"a", "", "b"}));
}

TEST(BookLayout, HugeTextIsLaidOutQuickly) {
    // A book at the size limit of the compressed messages; a layout that
    // copied the rest for every line would take minutes here.
    std::string text;
    while (text.size() < 1000000) text += "word ";
    const int spreads = count_book_spreads(text);
    EXPECT_GT(spreads, 800);
    const Lines last = book_spread_lines(text, spreads);
    EXPECT_FALSE(last.empty());
    EXPECT_LE(last.size(), 40u);
}

TEST(BookLayout, PictureEnlargedWhenItFitsElseCentred) {
    struct Case {
        int w, h, play_w, play_h;
        bool enlarged;
        int x, y;
    };
    const Case cases[] = {
        {432, 300, 568, 505, false, 68, 102},
        {432, 300, 800, 505, true, 76, 27},
        {432, 300, 648, 505, false, 108, 102},  // exactly 1.5 w does not fit
        {432, 300, 300, 200, false, -66, -50},
    };
    for (const Case& c : cases) {
        const BookPlacement p = book_placement(c.w, c.h, c.play_w, c.play_h);
        EXPECT_EQ(p.enlarged, c.enlarged) << c.play_w;
        EXPECT_EQ(p.x, c.x) << c.play_w;
        EXPECT_EQ(p.y, c.y) << c.play_w;
    }
}

}  // namespace
