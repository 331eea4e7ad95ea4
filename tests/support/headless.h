#pragma once
// Allegro without a screen for the display tests: memory pictures only.

#include <allegro.h>

#include <cstdint>
#include <memory>
#include <ostream>

namespace headless {

// Starts Allegro with no system driver (once per program).
void start();

struct BitmapDeleter {
    void operator()(BITMAP* b) const {
        if (b) destroy_bitmap(b);
    }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

inline Bitmap make(int depth, int w, int h, int fill = 0) {
    Bitmap b(create_bitmap_ex(depth, w, h));
    if (b) clear_to_color(b.get(), fill);
    return b;
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

inline Rgb rgb_at(BITMAP* b, int x, int y) {
    const int d = bitmap_color_depth(b);
    const int p = getpixel(b, x, y);
    return {getr_depth(d, p), getg_depth(d, p), getb_depth(d, p)};
}

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

}  // namespace headless
