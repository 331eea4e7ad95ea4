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
