#pragma once
// The pieces the spell effects are drawn with.
struct BITMAP;

// 0xRRGGBB of three channels, each taken modulo 256.
int pack_rgb(int r, int g, int b);

// Line brushes for Allegro's do_line: a plus of five pixels; the sparse one
// draws the plus at every eighth point of a line and a single pixel between
// (a call with no picture starts its count again).
void plus_brush(BITMAP* bmp, int x, int y, int colour);
void sparse_plus_brush(BITMAP* bmp, int x, int y, int colour);

// The fade (255 down to 0) of a spell effect age_ms after it began.
int spell_fade(int effect, int age_ms);
