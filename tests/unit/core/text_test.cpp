/*
 * Checks the text helpers with tables of inputs and results: splitting, replacing, trimming,
 * formatting, reading lines, changing case and reading numbers. Most rows are edge cases such as
 * empty texts, separators at the ends, bytes above 127 and numbers too large for 32 bits. Results
 * that come back through a reference are filled with a wrong value first, so a function that
 * forgets to write them is caught. The tests share no state; only the line reader needs a file,
 * which it gets in a temporary folder.
 */
#include "core/text.h"

#include <climits>
#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace {

// The count is that of separators, not of pieces, so there is always one piece more than found,
// even for an empty text.
struct SplitCase {
    std::string text, separator;
    std::vector<std::string> pieces;
    int found;
};

// In "aaa" with "aa" the match at 0 leaves an empty first piece and the search goes on at 2, which
// leaves "a".
TEST(Split, KeepsEmptyPiecesAndCountsSeparators) {
    const SplitCase cases[] = {
        {"a,,b", ",", {"a", "", "b"}, 2},
        {"a,", ",", {"a", ""}, 1},
        {",a", ",", {"", "a"}, 1},
        {"", ",", {""}, 0},
        {"abc", ",", {"abc"}, 0},
        {"a, b, c", ", ", {"a", "b", "c"}, 2},
        {"aaa", "aa", {"", "a"}, 1},       // occurrences do not overlap
        {"Cast|3 0 1 0", "|", {"Cast", "3 0 1 0"}, 1},
        {"a,b", "", {"a,b"}, 0},           // an empty separator ends at once
        {"", "", {""}, 0},
    };
    for (const SplitCase& c : cases) {
        // The old entry must be gone afterwards: split replaces the contents and does not append.
        std::vector<std::string> out{"stale"};
        EXPECT_EQ(split(c.text, c.separator, out), c.found) << c.text;
        EXPECT_EQ(out, c.pieces) << c.text;
    }
}

// Looking at inserted text again would never end for "a" replaced by "aa". Each of the three
// letters is replaced once, which gives six.
TEST(ReplaceWords, ReplacesLeftToRightWithoutRescanningTheReplacement) {
    struct Case { std::string text, find, replacement, result; };
    const Case cases[] = {
        {"a cat and a cat", "cat", "dog", "a dog and a dog"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"xx", "x", "", ""},
        {"abc", "", "zz", "abc"},          // empty search text: unchanged, and it ends
        {"", "a", "b", ""},
        {"aaaa", "aa", "b", "bb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replace_words(c.text, c.find, c.replacement), c.result) << c.text;
}

// White space goes first, then the quotes, and nothing is trimmed after that: "x ' " loses its
// last blank and the quote but keeps the blank behind the x. A quote on one side only is removed
// too.
TEST(Trim2, TrimsFrontBackAndOptionallyQuotes) {
    struct Case { std::string text; bool quotes; std::string result; };
    const Case cases[] = {
        {"  'x' ", false, "'x'"},
        {"  'x' ", true, "x"},
        {"x' ", true, "x"},
        {"x ' ", true, "x "},
        {"   ", false, ""},
        {"\t\r\n a b \r\n", false, "a b"},
        {"\v a", false, "\v a"},           // only blank, tab, CR, LF go in front
        {"a \v\f", false, "a"},            // but all white space at the back
        {"\"\"", true, ""},
        {"", true, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(trim2(c.text, c.quotes), c.result) << '[' << c.text << ']';
    // An array and not a pointer to a literal, because the text is changed where it stands.
    char buf[] = " \t hello \r\n";
    trim_in_place(buf);
    EXPECT_STREQ(buf, "hello");
}

TEST(StringPrintf, FormatsTextsOfAnyLength) {
    EXPECT_EQ(string_printf("%s client version %s", "Tesk", "1.3.47"), "Tesk client version 1.3.47");
    EXPECT_EQ(string_printf("%d|%x|%c", -5, 255u, 'q'), "-5|ff|q");
    // Far longer than a usual fixed buffer, so a cut would show.
    std::string big(250000, 'z');
    EXPECT_EQ(string_printf("<%s>", big.c_str()), "<" + big + ">");
    EXPECT_EQ(string_printf("%s", ""), "");
}

TEST(ReadLine, ReturnsEachLineThenZeroWithTheLastUnchanged) {
    TempFolder tmp;
    std::string path = tmp / "lines.txt";
    // Binary mode for writing and reading keeps "\r\n" as it is on every platform; the reader
    // removes just the "\n".
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("one\r\n\nlast", f);
    std::fclose(f);
    f = std::fopen(path.c_str(), "rb");
    std::string line;
    std::vector<std::string> lines;
    while (read_line(f, line)) lines.push_back(line);
    std::fclose(f);
    EXPECT_EQ(lines, (std::vector<std::string>{"one\r", "", "last"}));
    // The final call, which finds no more text, must leave the variable alone.
    EXPECT_EQ(line, "last");
}

TEST(CaseAndCharacterHelpers, FollowTheirByteRules) {
    // Everything from 'a' to 0x7f moves down by 32, not letters alone: '{' becomes '[' and 0x7f
    // becomes '_'. Bytes from 0x80 on stay.
    EXPECT_EQ(to_upper("a{|}~\x7f" "z\x80\xe9"), "A[\\]^_Z\x80\xe9");
    // The other direction changes letters only, so to_lower does not undo to_upper for '[' and its
    // neighbours.
    EXPECT_EQ(to_lower("ABC xyz {[\xc9"), "abc xyz {[\xc9");
    EXPECT_EQ(capitalise_first_letter("abc"), "Abc");
    EXPECT_EQ(capitalise_first_letter("1abc"), "1abc");
    EXPECT_EQ(capitalise_first_letter(""), "");
    EXPECT_EQ(strip_clan_tag("Bob[ABC]"), "Bob");
    EXPECT_EQ(strip_clan_tag("Bob"), "Bob");
    EXPECT_TRUE(is_alphanumeric("abcXYZ019"));
    // True, as there is no character that breaks the rule.
    EXPECT_TRUE(is_alphanumeric(""));
    EXPECT_FALSE(is_alphanumeric("a b"));
    EXPECT_FALSE(is_alphanumeric("a_b"));
    EXPECT_EQ(add_us2("a b  c"), "a_b__c");
    EXPECT_EQ(rm_us2("a_b__c"), "a b  c");
    char buf[] = "long_sword_";
    rm_us_inplace(buf);
    EXPECT_STREQ(buf, "long sword ");
    EXPECT_EQ(first_char(""), '\0');
    EXPECT_EQ(first_char("xy"), 'x');
    EXPECT_TRUE(int_vector_contains({1, 5, 9}, 5));
    EXPECT_FALSE(int_vector_contains({}, 0));
    EXPECT_EQ(int_to_str(-42), "-42");
    EXPECT_EQ(int_to_str(INT_MIN), "-2147483648");
}

// The digits are a 32-bit pattern, so from 80000000 on the result is negative.
TEST(HexToInt, ReadsThirtyTwoBitHexadecimal) {
    struct Case { std::string text; int value; };
    const Case cases[] = {
        {"", 0}, {"FFFFFFFF", -1}, {"ffffffff", -1}, {"1f", 31}, {"zz", 0},
        {"0x10", 16}, {" 7fffffff", INT_MAX}, {"80000000", INT_MIN},
        {"123456789abc", -1},              // too large: saturates to all ones
        {"12g", 0x12}, {"-1", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(hex_to_int(c.text), c.value) << c.text;
}

TEST(ParseHex32, StopsAtTheFirstNonDigitAndNeverOverflows) {
    struct Case { std::string text; bool ok; std::uint32_t value; std::size_t consumed; };
    // The last column counts the characters used, including blanks, sign and prefix: "  0XAb:"
    // takes 2 + 2 + 2 = 6. "0x" is a prefix only if a hexadecimal digit follows. A minus negates
    // within 32 bits, so -1 becomes 0xFFFFFFFF. Too many digits give the largest value but are
    // still all consumed, while leading zeros do no harm.
    const Case cases[] = {
        {"fc891918 rest", true, 0xFC891918u, 8},
        {"  0XAb:", true, 0xABu, 6},
        {"0x", true, 0, 1},                // the '0' is the number, "x" is left
        {"0xg", true, 0, 1},
        {"+f", true, 15, 2},
        {"-0x1", true, 0xFFFFFFFFu, 4},
        {std::string(5000, 'f'), true, 0xFFFFFFFFu, 5000},
        {"00000000000000000001", true, 1, 20},
        {"", false, 0, 0}, {"-", false, 0, 0}, {"g1", false, 0, 0}, {" ", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Both start values must be overwritten with 0 when no number is found.
        std::uint32_t v = 123;
        std::size_t used = 99;
        EXPECT_EQ(parse_hex32(c.text, v, &used), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(used, c.consumed) << c.text;
    }
}

TEST(ParseInt32, SaturatesInsteadOfOverflowing) {
    struct Case { std::string text; bool ok; int value; };
    // A sign has to stand directly before a digit, so "- 1" is no number.
    const Case cases[] = {
        {"12abc", true, 12}, {"  -7", true, -7}, {"+3", true, 3},
        {"2147483647", true, INT_MAX}, {"2147483648", true, INT_MAX},
        {"-2147483648", true, INT_MIN}, {"-99999999999999999999", true, INT_MIN},
        {"yes", false, 0}, {"", false, 0}, {"- 1", false, 0},
    };
    for (const Case& c : cases) {
        int v = 55;
        EXPECT_EQ(parse_int32(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        // string_to_int gives the same value without the success flag, so "yes" and "0" look alike
        // to its callers.
        EXPECT_EQ(string_to_int(c.text), c.value) << c.text;
    }
}

}  // namespace
