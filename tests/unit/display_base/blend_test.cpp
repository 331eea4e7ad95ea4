/*
 * Pins the exact pixel values of translucent blits and fills, so that a rounding change of one
 * unit fails. The tests build small pictures with make, blend into the destination in place and
 * read pixels back. The rounding and mask tests run for each entry of variants(), while the
 * clipping and depth tests call trans_blit and trans_rectfill, which take no variant. The last
 * test runs both variants on the same random pictures, extending the hand-worked tables to more
 * widths and factors.
 */
#include "display/blend.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/support/headless.h"

using headless::make;
using headless::Rgb;
using headless::rgb_at;

namespace {

// Plain is listed unconditionally, so the loops over variants have at least one pass where the
// Sse2 loops are not available.
std::vector<BlendVariant> variants() {
    std::vector<BlendVariant> v{BlendVariant::Plain};
    if (blend_variant_available(BlendVariant::Sse2)) v.push_back(BlendVariant::Sse2);
    return v;
}

// One source pixel value blended over one destination value, 32 bits; the
// picture is 9 pixels wide so that vector loops and their tails both run.
int blend_one_32(BlendVariant v, int s, int d, int factor, int col = 4) {
    auto src = make(32, 9, 1, makecol32(s, s, s));
    auto dst = make(32, 9, 1, makecol32(d, d, d));
    trans_blit_with(v, src.get(), dst.get(), 0, 0, factor);
    return rgb_at(dst.get(), col, 0).r;
}

// The result is d + floor((s - d) * factor / 256), except at 127. There 255 over 0 would give 126
// by the formula and 0 over 255 would give 128, while the table wants the mean, 127, both times.
// Factors of 0 and below leave the destination alone.
TEST(TransBlit, ThirtyTwoBitChannelRounding) {
    struct Case {
        int s, d, factor, want;
    } cases[] = {
        {200, 100, 120, 146},  // 100 + floor(100 * 120 / 256)
        {100, 200, 120, 153},  // 200 + floor(-100 * 120 / 256): rounds down, not toward zero
        {255, 0, 1, 0},
        {0, 255, 1, 254},
        {255, 0, 126, 125},
        {255, 0, 127, 127},  // 127 takes the exact mean, like 128
        {255, 0, 128, 127},
        {255, 0, 129, 128},
        {0, 255, 127, 127},
        {10, 20, 0, 20},       // invisible
        {10, 20, 255, 10},     // opaque copy
        {10, 20, -5, 20},
    };
    for (auto v : variants())
        for (const auto& c : cases)
            for (int col : {0, 5, 8})
                EXPECT_EQ(blend_one_32(v, c.s, c.d, c.factor, col), c.want)
                    << "s " << c.s << " d " << c.d << " factor " << c.factor << " col " << col
                    << " variant " << static_cast<int>(v);
}

// These depths use a coarser weight, F = (factor + 7) >> 3 out of 32: 100 gives 13, 4 gives 1 and
// 249 gives 32, a full copy. White over black makes a channel floor(max * F / 32), so F = 13 gives
// 12 for a 5-bit channel and 25 for the 6-bit green.
TEST(TransBlit, SixteenAndFifteenBit) {
    struct Case {
        int depth, factor;
        Rgb want;  // in the depth's own channel units
    } cases[] = {
        {16, 100, {12, 25, 12}},  // F = 13 of white over black
        {15, 100, {12, 12, 12}},
        {16, 0, {0, 0, 0}},
        {16, 4, {0, 1, 0}},       // F = 1: floor(31 / 32), floor(63 / 32)
        {16, 249, {31, 63, 31}},  // plain masked copy
        {15, 255, {31, 31, 31}},
    };
    for (auto v : variants())
        for (const auto& c : cases) {
            auto src = make(c.depth, 11, 2, makecol_depth(c.depth, 255, 255, 255));
            auto dst = make(c.depth, 11, 2, 0);
            trans_blit_with(v, src.get(), dst.get(), 0, 0, c.factor);
            // Eight 16-bit pixels fill a 128-bit register, so columns 7 and 8 lie on either side
            // of that boundary and 10 ends the tail. Reading row 1 also tests the step to the next
            // row.
            for (int x : {0, 7, 8, 10}) {
                const int p = getpixel(dst.get(), x, 1);
                const int gshift = 5, rshift = c.depth == 16 ? 11 : 10;
                const int gmask = c.depth == 16 ? 63 : 31;
                Rgb got{(p >> rshift) & 31, (p >> gshift) & gmask, p & 31};
                EXPECT_EQ(got, c.want) << "depth " << c.depth << " factor " << c.factor << " x " << x;
            }
        }
}

TEST(TransBlit, MaskPixelsLeaveDestinationAtEveryPosition) {
    for (auto v : variants())
        for (int depth : {15, 16, 32}) {
            const int mask = bitmap_mask_color(make(depth, 1, 1).get());
            auto src = make(depth, 13, 3, makecol_depth(depth, 255, 255, 255));
            auto dst = make(depth, 13, 3, makecol_depth(depth, 40, 80, 120));
            const int before = getpixel(dst.get(), 0, 0);
            // Masking every second column puts skipped and drawn pixels side by side within one
            // vector step, so a loop that decided for a whole step at once would fail.
            for (int x = 0; x < 13; x += 2) putpixel(src.get(), x, 1, mask);
            trans_blit_with(v, src.get(), dst.get(), 0, 0, 200);
            for (int x = 0; x < 13; ++x) {
                if (x % 2 == 0)
                    EXPECT_EQ(getpixel(dst.get(), x, 1), before) << depth << " x " << x;
                else
                    EXPECT_NE(getpixel(dst.get(), x, 1), before) << depth << " x " << x;
            }
        }
}

TEST(TransBlit, ClipsAtEveryEdge) {
    // A 4 by 4 source whose pixel (x, y) has red 10 x + 1 and green 10 y + 1,
    // copied opaquely so the position of each source pixel can be read back.
    struct Case {
        int x, y;
        int first_src_x, first_src_y;  // the source pixel that lands on dst (0, 0)
    } cases[] = {{-1, 0, 1, 0}, {0, -3, 0, 3}, {-2, -2, 2, 2}};
    for (const auto& c : cases) {
        auto src = make(32, 4, 4);
        // The added 1 keeps column 0 and row 0 from reading as zero. With the picture at (-1, 0),
        // source pixel (1, 0) lands on (0, 0) and must read red 11, green 1.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) putpixel(src.get(), x, y, makecol32(10 * x + 1, 10 * y + 1, 0));
        auto dst = make(32, 6, 6);
        trans_blit(src.get(), dst.get(), c.x, c.y, 255);
        EXPECT_EQ(rgb_at(dst.get(), 0, 0), (Rgb{10 * c.first_src_x + 1, 10 * c.first_src_y + 1, 0}));
    }
    // Hanging over the right and bottom edges, and entirely outside.
    auto src = make(32, 4, 4, makecol32(255, 255, 255));
    auto dst = make(32, 6, 6);
    trans_blit(src.get(), dst.get(), 4, 4, 255);
    EXPECT_EQ(rgb_at(dst.get(), 5, 5).r, 255);
    // Both positions miss by exactly one pixel: x 6 begins just past column 5, and x -4 ends at
    // column -1.
    trans_blit(src.get(), dst.get(), 6, 0, 255);
    trans_blit(src.get(), dst.get(), -4, 0, 255);
    EXPECT_EQ(rgb_at(dst.get(), 0, 0).r, 0);
    trans_blit(nullptr, dst.get(), 0, 0, 255);
    trans_blit(src.get(), nullptr, 0, 0, 255);
}

TEST(TransBlit, DepthsMustMatchAndBeSupported) {
    auto src16 = make(16, 4, 4, makecol16(255, 255, 255));
    auto dst32 = make(32, 4, 4, 0);
    trans_blit(src16.get(), dst32.get(), 0, 0, 200);
    EXPECT_EQ(getpixel(dst32.get(), 1, 1), 0);
    auto src24 = make(24, 4, 4, makecol24(255, 255, 255));
    auto dst24 = make(24, 4, 4, 0);
    trans_blit(src24.get(), dst24.get(), 0, 0, 200);
    // The check below serves both 24-bit calls: white drawn by either the blit or the fill would
    // leave the pixel nonzero.
    trans_rectfill(dst24.get(), 0, 0, 4, 4, makecol24(255, 255, 255), 200);
    EXPECT_EQ(getpixel(dst24.get(), 1, 1), 0);
}

// At 32 bits the fill weighs with F = factor + 1 out of 256 and rounds c * F / 256 and d * (256 -
// F) / 256 down apart. Black over 255 at factor 120 gives 134, where the blit's formula would give
// 135, so the two operations can't share a table of expected values.
TEST(TransRectfill, RoundsColourAndDestinationSeparately) {
    struct Case {
        int depth, c, d, factor;
        Rgb want;  // 8-bit channels for 32, channel units for 16
    } cases[] = {
        {32, 0, 255, 120, {134, 134, 134}},  // F = 121: floor(255 * 135 / 256)
        {32, 0, 255, 254, {0, 0, 0}},        // F = 255
        {32, 255, 0, 254, {254, 254, 254}},
        {32, 200, 100, 255, {200, 200, 200}},  // plain fill
        {32, 200, 100, -1, {100, 100, 100}},   // F = 0
        {32, 200, 100, -2, {100, 100, 100}},
        {16, 0, 255, 128, {15, 31, 15}},  // F = 16 halves each channel
        {16, 255, 0, 0, {0, 0, 0}},       // (0 + 7) >> 3 = 0: nothing drawn
    };
    for (auto v : variants())
        for (const auto& c : cases) {
            auto bmp = make(c.depth, 10, 3, makecol_depth(c.depth, c.d, c.d, c.d));
            const int before = getpixel(bmp.get(), 0, 0);
            trans_rectfill_with(v, bmp.get(), 0, 0, 10, 3, makecol_depth(c.depth, c.c, c.c, c.c),
                                c.factor);
            for (int x : {0, 3, 9}) {
                const int p = getpixel(bmp.get(), x, 2);
                if (c.depth == 32) {
                    EXPECT_EQ(rgb_at(bmp.get(), x, 2), c.want) << c.c << " " << c.d << " " << c.factor;
                    EXPECT_EQ(p >> 24, 0);
                } else if (c.factor == 0) {
                    EXPECT_EQ(p, before);  // (0 + 7) >> 3 = 0 draws nothing
                } else {
                    Rgb got{(p >> 11) & 31, (p >> 5) & 63, p & 31};
                    EXPECT_EQ(got, c.want) << c.factor;
                }
            }
        }
}

TEST(TransRectfill, ClipsToThePicture) {
    auto bmp = make(32, 5, 5, makecol32(255, 255, 255));
    // The numbers after the picture are position and size, so -3 with size 5 ends at pixel 1.
    // Factor 254 gives F = 255, and white under black becomes floor(255 * 1 / 256) = 0, so covered
    // pixels can be compared with plain zero.
    trans_rectfill(bmp.get(), -3, -3, 5, 5, 0, 254);  // covers (0..1, 0..1)
    EXPECT_EQ(rgb_at(bmp.get(), 1, 1).r, 0);
    EXPECT_EQ(rgb_at(bmp.get(), 2, 1).r, 255);
    EXPECT_EQ(rgb_at(bmp.get(), 1, 2).r, 255);
    trans_rectfill(bmp.get(), 3, 3, 100, 100, 0, 254);
    EXPECT_EQ(rgb_at(bmp.get(), 4, 4).r, 0);
    trans_rectfill(bmp.get(), 0, 0, 0, 5, 0, 254);
    trans_rectfill(bmp.get(), 5, 0, 2, 5, 0, 254);
    trans_rectfill(nullptr, 0, 0, 2, 2, 0, 254);
    EXPECT_EQ(rgb_at(bmp.get(), 0, 4).r, 255);
}

// The vector loops must give exactly the plain loops' pixels, on random
// pictures of every width around their step sizes.
TEST(BlendVariants, VectorLoopsMatchPlainLoops) {
    if (!blend_variant_available(BlendVariant::Sse2)) GTEST_SKIP() << "no vector loops built";
    std::mt19937 rng(7);
    for (int depth : {15, 16, 32}) {
        const int mask = bitmap_mask_color(make(depth, 1, 1).get());
        for (int w = 1; w <= 19; ++w) {
            auto src = make(depth, w, 3), dst = make(depth, w, 3);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < w; ++x) {
                    const int s = (rng() % 5 == 0) ? mask
                                                   : makecol_depth(depth, rng() % 256, rng() % 256, rng() % 256);
                    putpixel(src.get(), x, y, s);
                    putpixel(dst.get(), x, y, makecol_depth(depth, rng() % 256, rng() % 256, rng() % 256));
                }
            // At 15 and 16 bits 1, 7 and 8 give F = 1, 247 and 248 give 31, and 254 gives 32. At
            // 32 bits 126 to 129 surround the exact mean.
            for (int factor : {1, 7, 8, 60, 100, 120, 126, 127, 128, 129, 200, 247, 248, 254}) {
                auto a = make(depth, w, 3), b = make(depth, w, 3);
                // Blending writes into its destination, so both variants start from fresh copies
                // of dst for each factor; otherwise one factor's result would feed the next.
                blit(dst.get(), a.get(), 0, 0, 0, 0, w, 3);
                blit(dst.get(), b.get(), 0, 0, 0, 0, w, 3);
                trans_blit_with(BlendVariant::Plain, src.get(), a.get(), 0, 0, factor);
                trans_blit_with(BlendVariant::Sse2, src.get(), b.get(), 0, 0, factor);
                const int colour = makecol_depth(depth, rng() % 256, rng() % 256, rng() % 256);
                // The fill covers rows 1 and 2 and leaves row 0 with the blit alone, so a mismatch
                // in row 0 points at the blit.
                trans_rectfill_with(BlendVariant::Plain, a.get(), 0, 1, w, 2, colour, factor);
                trans_rectfill_with(BlendVariant::Sse2, b.get(), 0, 1, w, 2, colour, factor);
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < w; ++x)
                        ASSERT_EQ(getpixel(a.get(), x, y), getpixel(b.get(), x, y))
                            << "depth " << depth << " w " << w << " factor " << factor << " at " << x
                            << "," << y;
            }
        }
    }
}

}  // namespace
