// Word wrapping for the text boxes of the side panel and the lists.
#include "display/text_wrap.h"

WrappedText wrap_text(const std::string& text, int x, int y, int w, int h, int line_height, int blank,
                      const std::function<int(const std::string&)>& width_of) {
    WrappedText out;
    int pen_x = x, pen_y = y;
    auto put = [&](int px, const std::string& s) {
        if (pen_y < y + h) out.pieces.push_back({px, pen_y, s});
    };
    auto new_line = [&] {
        pen_x = x;
        pen_y += line_height;
    };

    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) break;  // no line break: not a paragraph
        const std::string para = text.substr(start, end - start);
        start = end + 1;

        std::size_t i = 0;
        while (i < para.size()) {
            if (para[i] == ' ') {
                ++i;
                continue;
            }
            const std::size_t j = std::min(para.find(' ', i), para.size());
            std::string word = para.substr(i, j - i);
            i = j;
            while (!word.empty()) {
                const int ww = width_of(word);
                if (pen_x + ww <= x + w) {
                    put(pen_x, word);
                    pen_x += ww + blank;
                    break;
                }
                if (ww <= w) {
                    new_line();
                    put(pen_x, word);
                    pen_x += ww + blank;
                    break;
                }
                // Too wide for any line: as many characters as end inside
                // the box here, the rest on the next line.
                std::size_t n = 0;
                int cx = pen_x;
                while (n < word.size()) {
                    const int cw = width_of(word.substr(n, 1));
                    if (cx + cw >= x + w) break;
                    cx += cw;
                    ++n;
                }
                if (n > 0) put(pen_x, word.substr(0, n));
                // A character wider than the box itself is left out, so the
                // rest always gets shorter.
                if (n == 0 && pen_x == x) n = 1;
                word.erase(0, n);
                new_line();
            }
        }
        new_line();
    }
    out.height = pen_y - y;
    return out;
}
