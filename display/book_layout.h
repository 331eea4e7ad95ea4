#pragma once
// How the book reader lays a text out: lines of at most 25 characters broken
// at blanks or at the byte 31, 20 lines a page, two facing pages (a spread)
// at a time, and where the book picture goes in the play area. Plain
// functions, so the layout is checked without a screen.
#include <string>
#include <vector>

constexpr int BOOK_LINE_CHARS = 25;
constexpr int BOOK_PAGE_LINES = 20;
constexpr int BOOK_SPREAD_LINES = 2 * BOOK_PAGE_LINES;

// Takes the next line of at most n characters off the front of rest.
std::string next_book_line(std::string& rest, int n);

// The number of spreads the text fills, at least 1. Page-opening empty lines
// are counted here, so the last spread may show nothing.
int count_book_spreads(const std::string& text);

// The lines of spread `page` (from 1): up to 20 for the left page, then up
// to 20 for the right. An empty line that would open a page is dropped.
std::vector<std::string> book_spread_lines(const std::string& text, int page);

// Where the picture of w by h pixels goes in a play area of play_w by
// play_h: enlarged by 3:2 when that fits, else unscaled, centred.
struct BookPlacement {
    bool enlarged;
    int x, y;
};
BookPlacement book_placement(int w, int h, int play_w, int play_h);
