/*
 * Cuts a text into lines and the lines into spreads, and places the book picture. A cursor walks
 * the text from the front, and both the count and the listing of a spread run it from the
 * beginning, so a later spread costs more to find. Nothing is kept between calls.
 */
#include "display/book_layout.h"

#include <cctype>

#include "core/text.h"

namespace {

bool front_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text still to lay out, as [pos, end) of the whole text: the same as
// trimming and cutting a copy each line, without copying a long book for
// every line.
struct BookCursor {
    // A reference, so the text must outlive the cursor and stay unchanged while it is in use.
    const std::string& text;
    std::size_t pos = 0;
    std::size_t end;

    // The end is trimmed once, so while the cursor is not empty there is still a character to show
    // or a byte 31 ahead.
    explicit BookCursor(const std::string& t) : text(t), end(t.size()) {
        while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
        skip_front();
    }
    void skip_front() {
        while (pos < end && front_space(text[pos])) ++pos;
    }
    bool empty() const { return pos >= end; }

    std::string next(int n) {
        if (n < 1) n = 1;  // every call must use up part of the text
        skip_front();
        const std::size_t left = end - pos;
        const std::size_t take = static_cast<std::size_t>(n) < left ? static_cast<std::size_t>(n) : left;
        std::size_t len = take;
        for (std::size_t j = 0; j < take; ++j) {
            // A byte 31 within reach ends the line at once and is used up without becoming part of
            // it.
            if (text[pos + j] == '\x1f') {
                std::string line = text.substr(pos, j);
                pos += j + 1;
                return line;
            }
        }
        if (take == static_cast<std::size_t>(n)) {
            // A line that fills the width goes back to its last blank: "hello world" with n = 8
            // gives "hello", then "world". Without a blank the word is cut at n. Position 0 is
            // left out, as it would give an empty line and no progress.
            for (std::size_t j = take - 1; j > 0; --j) {
                if (text[pos + j] == ' ') {
                    len = j;
                    break;
                }
            }
        }
        std::string line = text.substr(pos, len);
        pos += len;
        return line;
    }
};

}  // namespace

std::string next_book_line(std::string& rest, int n) {
    BookCursor cursor(rest);
    std::string line = cursor.next(n);
    rest = rest.substr(cursor.pos, cursor.end - cursor.pos);
    return line;
}

int count_book_spreads(const std::string& text) {
    BookCursor rest(text);
    int spreads = 1;
    long long count = 0;
    while (!rest.empty()) {
        rest.next(BOOK_LINE_CHARS);
        ++count;
        // A full spread opens another only if text remains: 40 lines make 1 spread, 41 make 2.
        if (count % BOOK_SPREAD_LINES == 0 && !rest.empty()) ++spreads;
    }
    return spreads;
}

std::vector<std::string> book_spread_lines(const std::string& text, int page) {
    std::vector<std::string> lines;
    if (page < 1) return lines;
    const long long first = static_cast<long long>(BOOK_SPREAD_LINES) * (page - 1) + 1;
    const long long last = first + BOOK_SPREAD_LINES - 1;
    BookCursor rest(text);
    long long i = 1;
    while (!rest.empty() && i <= last) {
        std::string line = rest.next(BOOK_LINE_CHARS);
        // The dropped line does not advance i, so the next one takes its place at the top. This is
        // done on earlier pages too, since it shifts where the wanted spread begins.
        if (i % BOOK_PAGE_LINES == 1 && trim2(line, false).empty()) continue;
        if (i >= first) lines.push_back(std::move(line));
        ++i;
    }
    return lines;
}

BookPlacement book_placement(int w, int h, int play_w, int play_h) {
    // The comparison is strict, so an exact fit stays unscaled. A 400 by 300 picture in 800 by 600
    // is enlarged to 600 by 450 and placed at (100, 75).
    if (1.5 * w < play_w && 1.5 * h < play_h) {
        return {true, static_cast<int>((play_w - 1.5 * w) * 0.5), static_cast<int>((play_h - 1.5 * h) * 0.5)};
    }
    return {false, (play_w - w) / 2, (play_h - h) / 2};
}
