#pragma once
// The arithmetic of frame composition, apart from the drawing.

struct FrameGeometry {
    int scaled_w = 0;  // the view's width on the screen
    int source_h = 0;  // rows of the view picture taken
    int shift = 0;     // rows left out above them, to keep them centred
};

// When the scaled view is wider than the screen is high, fewer rows are
// taken, centred.
FrameGeometry frame_geometry(int view_w, int view_h, int tile_size, int base, int screen_h);

enum class ScalerKind { Copy, Super2xSaI, ThreeHalves, Stretch };

// The enlarger for a tile size: the smooth 2x one only when asked for, the
// 3:2 one only on 32-bit pictures, else a plain stretch.
ScalerKind choose_scaler(int tile_size, int base, bool smooth, int depth);

// Which part of the input line shows: characters from start, and the
// cursor n characters into the typed text past the window's start.
struct InputWindow {
    int start = 0;
    int n = 0;
};
InputWindow input_window(int full_length, int width, int cursor);

struct BITMAP;

// The sw by sh area of src at (sx, sy) drawn twice as large at (dx, dy) of
// dst, every pixel a 2 by 2 square: what a plain stretch to twice the size
// draws, a row at a time. 32-bit pictures only (others are left alone); the
// source is kept inside src and the drawing inside dst's clipping rectangle.
void double_blit_32(BITMAP* src, BITMAP* dst, int sx, int sy, int sw, int sh, int dx, int dy);
