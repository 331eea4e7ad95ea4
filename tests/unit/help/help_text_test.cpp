/*
 * Checks the rules of the help text without drawing anything: how codes in a line become coloured
 * glyphs in columns, how the scroll offset and the row count are bounded, and how a file is split
 * into lines. The glyph tests flatten a line into one string, so a single comparison covers
 * characters, columns and colours. The colour goes in and out by reference, which is how it passes
 * from one line to the next. The reading test works on real files in a temporary folder that is
 * removed with its object.
 */
#include "display/help_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The line as "char@column/colour" items, to compare a whole line at once.
std::string glyphs(const std::string& line, int& colour) {
    std::string out;
    for (const HelpGlyph& g : help_line_glyphs(line, colour)) {
        if (!out.empty()) out += ' ';
        out += g.ch;
        out += '@' + std::to_string(g.column) + '/' + std::to_string(g.colour);
    }
    return out;
}

TEST(HelpText, CodesChangeColourAndColumnAndAreNotDrawn) {
    struct Case {
        const char* line;
        int colour_in;
        const char* expected;
        int colour_out;
    };
    // A code uses characters of the line but no column: in the second case x stands at column 0
    // and y at column 1.
    const Case cases[] = {
        {"ab", HELP_WHITE, "a@0/0 b@1/0", HELP_WHITE},
        {"\\2x\\1y", HELP_WHITE, "x@0/2 y@1/1", HELP_GREEN},
        {"\\3a\\4b\\5c", HELP_WHITE, "a@0/3 b@1/4 c@2/5", HELP_SKY_BLUE},
        {"a\\Tb", HELP_WHITE, "a@0/0 b@22/0", HELP_WHITE},
        {"a\\tb", HELP_RED, "a@0/2 b@12/2", HELP_RED},
        {"a\\\\b", HELP_WHITE, "a@0/0 \\@1/0 b@2/0", HELP_WHITE},
        {"\\0a", HELP_GOLD, "a@0/0", HELP_WHITE},   // any other code: white
        {"\\xa", HELP_TEAL, "a@0/0", HELP_WHITE},
        {"ab\\", HELP_WHITE, "a@0/0 b@1/0 \\@2/0", HELP_WHITE},  // last backslash drawn
        {"a\\1", HELP_WHITE, "a@0/0", HELP_GREEN},  // code at the end
        {"", HELP_RED, "", HELP_RED},
        {"a\r", HELP_WHITE, "a@0/0 \r@1/0", HELP_WHITE},  // the CR stays in the line
    };
    for (const Case& c : cases) {
        int colour = c.colour_in;
        EXPECT_EQ(glyphs(c.line, colour), c.expected) << c.line;
        EXPECT_EQ(colour, c.colour_out) << c.line;
    }
}

TEST(HelpText, ColourCarriesToTheNextLine) {
    int colour = HELP_WHITE;
    EXPECT_EQ(glyphs("\\2ab\\1cd", colour), "a@0/2 b@1/2 c@2/1 d@3/1");
    EXPECT_EQ(glyphs("e", colour), "e@0/1");
}

TEST(HelpText, OffsetKeptWithinTheLines) {
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    const int cases[][3] = {  // offset, lines, expected
        {0, 10, 0}, {5, 10, 5}, {10, 10, 10}, {11, 10, 10}, {-3, 10, 0}, {4, 0, 0}, {-2147483647 - 1, 5, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(clamp_help_offset(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST(HelpText, RowsThatFitTheView) {
    // The view height is scaled by tile_size / base_tile and then cut into rows of ten pixels: 480
    // * 48 / 32 = 720 gives 72. A base tile of 0 gives no rows.
    const int cases[][4] = {  // view_h, tile_size, base_tile, rows
        {480, 32, 32, 48}, {480, 48, 32, 72}, {9, 32, 32, 0}, {100, 32, 0, 0}, {0, 32, 32, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(help_rows(c[0], c[1], c[2]), c[3]) << c[0] << " " << c[1] << " " << c[2];
}

struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp writes the final name over the X characters, so it needs a writable array.
        char name[] = "/tmp/tesk_help_XXXXXX";
        path = mkdtemp(name);
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string write(const std::string& name, const std::string& body) const {
        const std::string file = path + "/" + name;
        std::FILE* f = std::fopen(file.c_str(), "wb");
        std::fwrite(body.data(), 1, body.size(), f);
        std::fclose(f);
        return file;
    }
};

TEST(HelpText, ReadsEveryLineAndBoundsHugeFiles) {
    TempDir dir;
    std::vector<std::string> lines;
    EXPECT_FALSE(read_help_file(dir.path + "/missing.txt", lines));
    EXPECT_TRUE(lines.empty());

    ASSERT_TRUE(read_help_file(dir.write("a.txt", "one\r\n\ntwo"), lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"one\r", "", "two"}));

    // The overlong line is cut and its rest dropped, so "short" comes next. The vector still holds
    // the three lines read before, which the new read must replace.
    std::string huge(HELP_MAX_LINE * 3, 'x');
    huge += "\nshort\n";
    for (std::size_t i = 0; i < HELP_MAX_LINES + 10; ++i) huge += "l\n";
    ASSERT_TRUE(read_help_file(dir.write("b.txt", huge), lines));
    ASSERT_EQ(lines.size(), HELP_MAX_LINES);
    EXPECT_EQ(lines[0].size(), HELP_MAX_LINE);
    EXPECT_EQ(lines[1], "short");
}

}  // namespace
