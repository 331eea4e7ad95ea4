#pragma once
// The view's two smoothing enlargers: a 2x enlarger (Super 2xSaI) and a 3:2
// enlarger that averages neighbouring pixels.

struct BITMAP;

// Prepares the 2x enlarger's channel masks for a colour depth (15, 16, 24 or
// 32). Returns 0, or -1 for any other depth (nothing changes then).
int init_2xsai(int depth);

// The depth init_2xsai last prepared; 0 before the first preparation.
int prepared_2xsai_depth();

// Enlarges the w by h area of src at (sx, sy) to 2w by 2h at (dx, dy) of dst.
// Draws nothing when a picture is missing, when src is not of the prepared
// depth or when dst's depth differs from src's.
void super_2xsai(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h);

// Enlarges the w by h area of src at (sx, sy) by 3:2 to (dx, dy) of dst,
// kept left of limit_x and above limit_y (the play area: the screen width
// less the normal side panel, and the play height). 32-bit pictures are
// averaged; other depths get a plain 3:2 stretch. Reads stay inside src and
// writes inside dst.
void upscale_3_2_area(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h,
                      int limit_x, int limit_y);
