// The view's enlargers at the sizes a frame uses: the 2x enlarger on the
// 1280 by 1024 view (tile size 64) and the 3:2 enlarger on the 1024 by 768
// view (tile size 48), beside Allegro's plain stretch of the same areas.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>

#include "display/scale.h"
#include "headless_allegro.h"

namespace {

// A view picture of tile-like blocks, so the kernels meet edges and flats.
BITMAP* make_view(int size) {
    BITMAP* b = create_bitmap_ex(32, size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            putpixel(b, x, y, ((x / 8 + y / 8) % 3) ? makecol32((x * 7) & 255, (y * 5) & 255, 80) : 0);
    return b;
}

void BM_super_2xsai(benchmark::State& st) {
    if (!start_allegro()) return st.SkipWithError("allegro");
    init_2xsai(32);
    BITMAP* src = make_view(1280);
    BITMAP* dst = create_bitmap_ex(32, 1280, 1024);
    for (auto _ : st) super_2xsai(src, dst, 32, 32, -32, -47, 608, 544);
    destroy_bitmap(src);
    destroy_bitmap(dst);
}

void BM_stretch_2x(benchmark::State& st) {
    if (!start_allegro()) return st.SkipWithError("allegro");
    BITMAP* src = make_view(1280);
    BITMAP* dst = create_bitmap_ex(32, 1280, 1024);
    for (auto _ : st) stretch_blit(src, dst, 32, 32, 608, 544, -32, -47, 1216, 1088);
    destroy_bitmap(src);
    destroy_bitmap(dst);
}

void BM_upscale_3_2(benchmark::State& st) {
    if (!start_allegro()) return st.SkipWithError("allegro");
    BITMAP* src = make_view(1024);
    BITMAP* dst = create_bitmap_ex(32, 1024, 768);
    for (auto _ : st) upscale_3_2_area(src, dst, 32, 32, -60, -47, 608, 512, 1024 - 232, 768 - 95);
    destroy_bitmap(src);
    destroy_bitmap(dst);
}

void BM_stretch_3_2(benchmark::State& st) {
    if (!start_allegro()) return st.SkipWithError("allegro");
    BITMAP* src = make_view(1024);
    BITMAP* dst = create_bitmap_ex(32, 1024, 768);
    for (auto _ : st) stretch_blit(src, dst, 72, 63, 528, 448, 0, 0, 792, 672);
    destroy_bitmap(src);
    destroy_bitmap(dst);
}

BENCHMARK(BM_super_2xsai)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stretch_2x)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_upscale_3_2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stretch_3_2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
