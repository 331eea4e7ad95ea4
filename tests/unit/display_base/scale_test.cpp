#include "display/scale.h"

#include <gtest/gtest.h>

#include "tests/support/headless.h"

using headless::make;
using headless::Rgb;
using headless::rgb_at;

namespace {

TEST(Super2xSai, RejectsUnknownDepths) {
    const int before = prepared_2xsai_depth();
    EXPECT_EQ(init_2xsai(8), -1);
    EXPECT_EQ(prepared_2xsai_depth(), before);
    for (int d : {15, 16, 24, 32}) {
        EXPECT_EQ(init_2xsai(d), 0);
        EXPECT_EQ(prepared_2xsai_depth(), d);
    }
}

TEST(Super2xSai, OneColouredAreaStaysOneColour) {
    for (int depth : {15, 16, 32}) {
        ASSERT_EQ(init_2xsai(depth), 0);
        const int c = makecol_depth(depth, 90, 160, 30);
        auto src = make(depth, 8, 6, c);
        auto dst = make(depth, 16, 12, 0);
        super_2xsai(src.get(), dst.get(), 0, 0, 0, 0, 8, 6);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) ASSERT_EQ(getpixel(dst.get(), x, y), c) << depth;
    }
}

TEST(Super2xSai, VerticalEdgeGainsOneHalfToneColumn) {
    ASSERT_EQ(init_2xsai(32), 0);
    auto src = make(32, 8, 4, 0);
    rectfill(src.get(), 4, 0, 7, 3, makecol32(255, 255, 255));
    auto dst = make(32, 16, 8, makecol32(1, 2, 3));
    super_2xsai(src.get(), dst.get(), 0, 0, 0, 0, 8, 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 7; ++x) EXPECT_EQ(rgb_at(dst.get(), x, y), (Rgb{0, 0, 0})) << x << "," << y;
        EXPECT_EQ(rgb_at(dst.get(), 7, y), (Rgb{127, 127, 127})) << y;
        for (int x = 8; x < 16; ++x)
            EXPECT_EQ(rgb_at(dst.get(), x, y), (Rgb{255, 255, 255})) << x << "," << y;
    }
}

TEST(Super2xSai, NarrowAreaIsPlainStretch) {
    ASSERT_EQ(init_2xsai(32), 0);
    auto src = make(32, 3, 5, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x) putpixel(src.get(), x, y, makecol32(80 * x, 50 * y, 7));
    auto dst = make(32, 6, 10, 0);
    super_2xsai(src.get(), dst.get(), 0, 0, 0, 0, 3, 5);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(getpixel(dst.get(), x, y), getpixel(src.get(), x / 2, y / 2)) << x << "," << y;
}

TEST(Super2xSai, DrawsNothingForMismatchedDepths) {
    ASSERT_EQ(init_2xsai(16), 0);
    auto src32 = make(32, 8, 8, makecol32(255, 0, 0));
    auto dst32 = make(32, 16, 16, 0);
    super_2xsai(src32.get(), dst32.get(), 0, 0, 0, 0, 8, 8);  // src not of the prepared depth
    EXPECT_EQ(getpixel(dst32.get(), 3, 3), 0);
    auto src16 = make(16, 8, 8, makecol16(255, 0, 0));
    super_2xsai(src16.get(), dst32.get(), 0, 0, 0, 0, 8, 8);  // dst of another depth
    EXPECT_EQ(getpixel(dst32.get(), 3, 3), 0);
    super_2xsai(nullptr, dst32.get(), 0, 0, 0, 0, 8, 8);
}

TEST(Super2xSai, ClipsKeepingOnePixelToTwo) {
    ASSERT_EQ(init_2xsai(32), 0);
    // Columns coloured by their index so the source column under each output
    // column can be read back; one colour per column keeps the kernel exact.
    auto src = make(32, 10, 6, 0);
    for (int x = 0; x < 10; ++x) vline(src.get(), x, 0, 5, makecol32(20 * x + 5, 0, 0));
    struct Case {
        int sx, dx, w;
        int first_src_col;  // what lands at output column 0
        int drawn_cols;     // output columns written
    } cases[] = {
        {0, -3, 8, 1, 14},   // -3 drops one source column: 7 left, from 0
        {-2, 0, 8, 0, 12},   // source starts left of 0: 6 left, drawn from dx 4
        {4, 0, 20, 4, 12},   // cut at the source's right edge
        {0, 10, 8, 0, 10},   // cut at the destination's right edge (20 wide)
    };
    for (const auto& c : cases) {
        auto dst = make(32, 20, 12, makecol32(0, 0, 255));
        super_2xsai(src.get(), dst.get(), c.sx, 0, c.dx, 0, c.w, 6);
        int written = 0;
        for (int x = 0; x < 20; ++x)
            if (rgb_at(dst.get(), x, 0).b != 255) ++written;
        EXPECT_EQ(written, c.drawn_cols) << c.sx << " " << c.dx;
        const int start = c.sx < 0 ? -2 * c.sx : (c.dx > 0 ? c.dx : 0);
        EXPECT_EQ(rgb_at(dst.get(), start, 0).r, 20 * c.first_src_col + 5) << c.sx << " " << c.dx;
    }
    auto dst = make(32, 20, 12, makecol32(0, 0, 255));
    super_2xsai(src.get(), dst.get(), 10, 0, 0, 0, 4, 4);  // starts past src
    super_2xsai(src.get(), dst.get(), 0, 0, 20, 0, 4, 4);  // starts past dst
    super_2xsai(src.get(), dst.get(), -5, 0, 0, 0, 4, 4);  // ends before src
    EXPECT_EQ(rgb_at(dst.get(), 0, 0).b, 255);
}

TEST(Upscale32, BlockAveragesRoundDown) {
    auto src = make(32, 2, 2, 0);
    putpixel(src.get(), 0, 0, makecol32(255, 0, 0));
    putpixel(src.get(), 1, 0, makecol32(0, 0, 255));
    auto dst = make(32, 3, 3, makecol32(9, 9, 9));
    upscale_3_2_area(src.get(), dst.get(), 0, 0, 0, 0, 2, 2, 1000, 1000);
    const Rgb want[3][3] = {{{255, 0, 0}, {127, 0, 127}, {0, 0, 255}},
                            {{127, 0, 0}, {63, 0, 63}, {0, 0, 127}},
                            {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(rgb_at(dst.get(), x, y), want[y][x]) << x << "," << y;
}

TEST(Upscale32, OneColourAndMaskColourAreCopied) {
    for (int c : {makecol32(40, 200, 90), makecol32(255, 0, 255)}) {
        auto src = make(32, 6, 4, c);
        auto dst = make(32, 9, 6, 0);
        upscale_3_2_area(src.get(), dst.get(), 0, 0, 0, 0, 6, 4, 1000, 1000);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 9; ++x) ASSERT_EQ(getpixel(dst.get(), x, y) & 0xFFFFFF, c) << x << "," << y;
    }
}

// The view at 1024 by 768 with 48-pixel tiles: a 608-pixel view of a
// 1024-pixel picture drawn from (-60, -47), kept within the play area.
TEST(Upscale32, ClipsToThePlayAreaAt1024x768) {
    auto src = make(32, 1024, 1024, 0);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x) putpixel(src.get(), x, y, makecol32(x & 255, y & 255, (x >> 8) * 16 + (y >> 8)));
    auto dst = make(32, 1024, 768, makecol32(1, 1, 1));
    const int play_h = 768 - 95;
    upscale_3_2_area(src.get(), dst.get(), 32, 32, -60, -47, 608, 512, 1024 - 232, play_h);
    // 40 columns and 31 rows skipped: (0, 0) shows source (72, 63).
    EXPECT_EQ(getpixel(dst.get(), 0, 0) & 0xFFFFFF, getpixel(src.get(), 72, 63));
    // 264 by 224 blocks fill 792 by 672 pixels.
    EXPECT_EQ(getpixel(dst.get(), 791, 671) & 0xFFFFFF, getpixel(src.get(), 72 + 527, 63 + 447));
    EXPECT_EQ(getpixel(dst.get(), 792, 0), makecol32(1, 1, 1));
    EXPECT_EQ(getpixel(dst.get(), 0, 672), makecol32(1, 1, 1));
}

TEST(Upscale32, StaysInsideBothPictures) {
    // An odd area at the far corner of a small source, written near the
    // corner of a small destination: nothing outside either is touched
    // (run under the address sanitizer this also proves the reads).
    auto src = make(32, 5, 5, makecol32(200, 10, 10));
    auto dst = make(32, 7, 7, 0);
    upscale_3_2_area(src.get(), dst.get(), 2, 2, 3, 3, 3, 3, 1000, 1000);
    EXPECT_EQ(rgb_at(dst.get(), 6, 6), (Rgb{200, 10, 10}));
    EXPECT_EQ(rgb_at(dst.get(), 2, 2), (Rgb{0, 0, 0}));
    upscale_3_2_area(src.get(), dst.get(), 9, 9, 0, 0, 3, 3, 1000, 1000);
    upscale_3_2_area(src.get(), dst.get(), -9, 0, 0, 0, 3, 3, 1000, 1000);
    EXPECT_EQ(rgb_at(dst.get(), 0, 0), (Rgb{0, 0, 0}));
}

TEST(Upscale32, OtherDepthsGetAPlainStretch) {
    auto src = make(16, 4, 4, makecol16(255, 0, 0));
    auto dst = make(16, 6, 6, 0);
    upscale_3_2_area(src.get(), dst.get(), 0, 0, 0, 0, 4, 4, 1000, 1000);
    EXPECT_EQ(getpixel(dst.get(), 5, 5), makecol16(255, 0, 0));
    auto dst32 = make(32, 6, 6, 0);
    upscale_3_2_area(src.get(), dst32.get(), 0, 0, 0, 0, 4, 4, 1000, 1000);
    EXPECT_EQ(getpixel(dst32.get(), 1, 1), 0);
}

}  // namespace
