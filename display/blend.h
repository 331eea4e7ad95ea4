#pragma once
// Translucent drawing on memory pictures: a translucent copy of a whole
// picture and a translucent rectangle fill, at 15, 16 and 32 bits.

struct BITMAP;

// Blends the whole of src over dst with its top-left corner at (x, y).
// factor 0 is invisible, 255 opaque; mask-coloured source pixels are left out.
void trans_blit(BITMAP* src, BITMAP* dst, int x, int y, int factor);

// Blends the pixel value colour (in the depth of bmp) over the w by h
// rectangle at (x, y).
void trans_rectfill(BITMAP* bmp, int x, int y, int w, int h, int colour, int factor);

// The loops behind the two operations. The vector loops give exactly the
// plain loops' colours; the operations above pick one by the processor.
enum class BlendVariant { Plain, Sse2 };

// The variant the operations use on this processor.
BlendVariant blend_variant_for_cpu();
bool blend_variant_available(BlendVariant v);

void trans_blit_with(BlendVariant v, BITMAP* src, BITMAP* dst, int x, int y, int factor);
void trans_rectfill_with(BlendVariant v, BITMAP* bmp, int x, int y, int w, int h, int colour,
                         int factor);
