// The message box: its background, its visible lines with their colours,
// fonts and shadows, and the links and card names in them.
#include <allegro.h>

#include <algorithm>
#include <cstdio>

#include "core/config_file.h"
#include "core/text.h"
#include "display/blend.h"
#include "display/display.h"

// Both sides are upper-cased before comparing, so case is ignored, but a whole entry must match
// and not just a part of it.
bool word_list_contains(const std::vector<std::string>& list, const std::string& text) {
    const std::string want = to_upper(text);
    for (const auto& w : list)
        if (to_upper(w) == want) return true;
    return false;
}

std::string Display::message_line_text(int n) const {
    // A row with no stored message reads as an empty line, so draw_message_box can ask for rows
    // beyond the end of messages.
    if (n < 0 || static_cast<size_t>(n) >= messages.size()) return "";
    const MessageLine& m = messages[static_cast<size_t>(n)];
    // Repeats are folded into one row: "Hi" with a count of 3 reads "Hi (x3)", while a count of 1
    // or less shows the bare text.
    if (m.count <= 1) return m.text;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, " (x%d)", m.count);
    return m.text + suffix;
}

void Display::load_box_colours() {
    int c[3] = {38, 38, 102};
    const char* keys[3] = {"boxr", "boxg", "boxb"};
    for (int i = 0; i < 3; ++i) {
        // A missing key keeps its default and a set one is clamped, so 300 becomes 255. The result
        // is written back, which leaves all three keys present and in range.
        if (client_cfg.has(keys[i])) c[i] = std::clamp(client_cfg.get_int(keys[i]), 0, 255);
        client_cfg.set_int(keys[i], c[i]);
    }
    box_colour = makecol(c[0], c[1], c[2]);
    // Multiplying before dividing keeps the integer maths from collapsing to 0: a blue of 102
    // gives 81 here and 61 for the dark shade.
    box_colour_mid = makecol(c[0] * 8 / 10, c[1] * 8 / 10, c[2] * 8 / 10);
    box_colour_dark = makecol(c[0] * 6 / 10, c[1] * 6 / 10, c[2] * 6 / 10);
}

void Display::draw_shade(BITMAP* picture, int x, int y, int w) {
    if (!picture) return;
    const int black = makecol_depth(bitmap_color_depth(picture), 0, 0, 0);
    // The strength fades down the 200 rows: 50 at row 0, 25 at row 100, and 0 for the last three
    // through integer division.
    for (int i = 0; i < 200; ++i) trans_rectfill(picture, x, y + i, w - 1, 1, black, (200 - i) * 50 / 200);
}

int Display::message_text_top() const { return large_message_font ? play_h - msgbox_rise : play_h; }

void Display::add_click_region(int x, int y, int w, int h, const std::string& text) {
    // The first region at a corner wins, so drawing the same link every frame does not grow the
    // list.
    for (const auto& r : click_regions)
        if (r.x == x && r.y == y) return;
    click_regions.push_back(ClickRegion{x, y, w, h, text});
}

std::string Display::click_region_at(int px, int py) const {
    // Rows are half-open, so a region at y 100 with height 10 ends at 109 and the line below
    // starts its own. The sums are widened to avoid int overflow.
    for (const auto& r : click_regions)
        if (r.x <= px && static_cast<long long>(px) <= static_cast<long long>(r.x) + r.w && r.y <= py &&
            static_cast<long long>(py) < static_cast<long long>(r.y) + r.h)
            return r.text;
    return "";
}

void Display::draw_message_box(BITMAP* bitmap, bool alone) {
    if (!bitmap) return;
    rectfill(bitmap, msgbox_x, play_h, msgbox_x + msgbox_w - 1, res_y - 1,
             alone ? col_black : box_colour_dark);
    if (!alone) draw_shade(bitmap, msgbox_x, play_h, msgbox_w);

    const int top = message_text_top();
    // Regions of the last drawing go first, because the text may have scrolled and
    // add_click_region refuses a new region at an old corner. Regions above the text stay.
    click_regions.erase(std::remove_if(click_regions.begin(), click_regions.end(),
                                       [&](const ClickRegion& r) { return r.y >= top; }),
                        click_regions.end());

    // Set again by the visible lines from top to bottom, so the lowest speaker line on show wins
    // and scrolling can change it.
    talk_speaker.clear();
    const int line_step = large_message_font && message_font ? text_height(message_font) - 4 : 10;
    for (int i = 0; i < msg_lines; ++i) {
        // The newest message sits at MESSAGE_HISTORY - 1. With 10 lines and no scroll the rows run
        // from MESSAGE_HISTORY - 10 up to it, and each step of msg_scroll moves them one message
        // older.
        const int n = MESSAGE_HISTORY - msg_lines - msg_scroll + i;
        if (n < 0 || n >= MESSAGE_HISTORY) continue;
        const std::string text = message_line_text(n);
        if (!text.empty() && text[0] == 16) {
            const size_t colon = text.find(':');
            if (colon != std::string::npos && colon > 1) talk_speaker = text.substr(1, colon - 1);
        }
        const int y = large_message_font ? top + line_step * i : play_h + 2 + 10 * i;
        draw_message_line(bitmap, text, msgbox_x + 3, y);
    }
}

void Display::draw_message_line(BITMAP* bitmap, std::string line, int x, int y) {
    if (!bitmap) return;
    FONT* text_font = message_font ? message_font : font;
    FONT* runes = runes_font ? runes_font : text_font;
    FONT* current = text_font;
    bool runes_current = false;
    const int link_h = large_message_font ? text_height(text_font) - 4 : 10;
    int colour = col_white;

    int drawn_w = 0;  // width of the glyphs drawn so far, in the message font
    bool link_open = false;
    int link_x = 0;
    std::string link_text;
    bool bracket_open = false;
    int bracket_count = 0;
    size_t bracket_start = 0;

    for (size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (bracket_open) ++bracket_count;
        if (c == '[') {
            bracket_open = true;
            bracket_count = 0;
            bracket_start = i + 1;
        } else if (c == ']') {
            // The closing bracket was counted too, so it is taken off again: "[ab]" leaves 2 and
            // stores "ab", while "[]" leaves 0 and keeps the previous card.
            --bracket_count;
            if (bracket_open && bracket_count > 0) shown_card = line.substr(bracket_start, i - bracket_start);
            bracket_open = false;
        }

        if ((c >= 9 && c <= 12) || (c >= 16 && c <= 21) || (c >= 23 && c <= 29)) {
            colour = message_colour(c);
            if (link_open) {
                // The link began 4 pixels left of its text. With x 3, a start after 50 drawn
                // pixels and an end after 80, link_x is 49 and the width 34.
                add_link(link_x, y, x + drawn_w - link_x, link_h, link_text);
                link_open = false;
            }
        } else if (c == 22) {
            colour = message_colour(c);
            link_open = true;
            link_x = x + drawn_w - 4;
            link_text.clear();
        } else if (c == 30) {
            current = text_font;
            runes_current = false;
        } else if (c == 31) {
            current = runes;
            runes_current = true;
        } else {
            const char glyph[2] = {static_cast<char>(c), 0};
            const int gx = x + drawn_w;
            const int gy = y + (large_message_font && runes_current ? 10 : 0);
            // The shadow goes down first, 2 pixels right and down, so the coloured glyph covers
            // it. A background of -1 leaves the box showing through.
            textout_ex(bitmap, current, glyph, gx + 2, gy + 2, col_black, -1);
            textout_ex(bitmap, current, glyph, gx, gy, colour, -1);
            // The advance uses the message font even for runes, so link positions don't depend on
            // which font is current.
            drawn_w += text_length(text_font, glyph);
            if (link_open) link_text.push_back(static_cast<char>(c));
        }
    }
}
