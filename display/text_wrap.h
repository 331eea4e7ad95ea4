#pragma once
// Word wrapping of a text into a box, as pieces to draw; the measure of a
// piece is passed in so that the layout needs no font.
#include <functional>
#include <string>
#include <vector>

struct WrappedPiece {
    int x = 0, y = 0;
    std::string text;
};

struct WrappedText {
    std::vector<WrappedPiece> pieces;  // only those inside the box's height
    int height = 0;                    // the pen's last line below the top
};

// Paragraphs end at a line break (text after the last one is left out);
// words are separated by blanks; a word wider than the box is split over
// lines. line_height and blank are in pixels, width_of measures a text.
WrappedText wrap_text(const std::string& text, int x, int y, int w, int h, int line_height, int blank,
                      const std::function<int(const std::string&)>& width_of);
