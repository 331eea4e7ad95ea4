// The book reader: the open book's text on the two facing pages of the book
// picture, drawn into the side bitmap and then shown centred in the view.
#include <allegro.h>

#include "display/book_layout.h"
#include "display/display.h"

// Counts the spreads once, here, so that turning a page only has to compare numbers. Pages are
// counted from 1, and one page means a spread of two facing pages.
void Display::open_book(const std::string& text) {
    book_text = text;
    book_page = 1;
    book_pages = count_book_spreads(text);
}

// Stops at the last spread and returns the page now open, changed or not.
int Display::book_next_page() {
    if (book_page < book_pages) ++book_page;
    return book_page;
}

int Display::book_prev_page() {
    if (book_page > 1) --book_page;
    return book_page;
}

void Display::draw_book() {
    if (!book_pic || book_text.empty() || !side_bmp || !view_bmp || !book_font) return;
    // Painting the whole book picture first wipes the text of the spread shown before.
    blit(book_pic, side_bmp, 0, 0, 0, 0, book_pic->w, book_pic->h);

    const int ink = makecol(102, 51, 0);
    const int line_h = text_height(book_font) + 3;
    const std::vector<std::string> lines = book_spread_lines(book_text, book_page);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const int page_k = static_cast<int>(k) % BOOK_PAGE_LINES;
        const int x = k < static_cast<std::size_t>(BOOK_PAGE_LINES) ? 33 : 249;
        textout_ex(side_bmp, book_font, lines[k].c_str(), x, 40 + page_k * line_h, ink, -1);
    }
    // Spread 3 carries the page numbers 5 and 6.
    textprintf_ex(side_bmp, book_font, 123, 275, ink, -1, "%d", 2 * book_page - 1);
    textprintf_ex(side_bmp, book_font, 335, 275, ink, -1, "%d", 2 * book_page);

    clear_bitmap(view_bmp);
    const int w = book_pic->w, h = book_pic->h;
    const BookPlacement at = book_placement(w, h, play_w, play_h);
    if (at.enlarged) {
        upscale_3_2(side_bmp, view_bmp, 0, 0, at.x, at.y, w - 1, h - 1);
    } else {
        blit(side_bmp, view_bmp, 0, 0, at.x, at.y, w, h);
    }
}
