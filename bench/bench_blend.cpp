// Translucent copy and fill over a whole 800 by 600 picture, beside a plain
// copy of the same size, at the depths the display draws in.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>

#include "display/blend.h"
#include "headless_allegro.h"

namespace {

struct Pictures {
    BITMAP* src = nullptr;
    BITMAP* dst = nullptr;
    explicit Pictures(int depth) {
        src = create_bitmap_ex(depth, 800, 600);
        dst = create_bitmap_ex(depth, 800, 600);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                // Every eighth pixel is the mask colour, as in a sprite sheet.
                const int c = (x % 8 == 0) ? bitmap_mask_color(src)
                                           : makecol_depth(depth, x & 255, y & 255, (x + y) & 255);
                putpixel(src, x, y, c);
                putpixel(dst, x, y, makecol_depth(depth, y & 255, x & 255, 90));
            }
    }
    ~Pictures() {
        destroy_bitmap(src);
        destroy_bitmap(dst);
    }
};

void BM_plain_blit(benchmark::State& st) {
    if (!start_allegro()) return st.SkipWithError("allegro");
    Pictures p(static_cast<int>(st.range(0)));
    for (auto _ : st) blit(p.src, p.dst, 0, 0, 0, 0, 800, 600);
}

void BM_trans_blit(benchmark::State& st) {
    if (!start_allegro()) return st.SkipWithError("allegro");
    Pictures p(static_cast<int>(st.range(0)));
    const auto v = static_cast<BlendVariant>(st.range(1));
    if (!blend_variant_available(v)) return st.SkipWithError("variant not built");
    for (auto _ : st) trans_blit_with(v, p.src, p.dst, 0, 0, 120);
}

void BM_trans_rectfill(benchmark::State& st) {
    if (!start_allegro()) return st.SkipWithError("allegro");
    Pictures p(static_cast<int>(st.range(0)));
    const auto v = static_cast<BlendVariant>(st.range(1));
    if (!blend_variant_available(v)) return st.SkipWithError("variant not built");
    for (auto _ : st) trans_rectfill_with(v, p.dst, 0, 0, 800, 600, 0, 120);
}

// Arguments: depth, and for the blends the loop variant (0 plain, 1 SSE2).
BENCHMARK(BM_plain_blit)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_trans_blit)->ArgsProduct({{16, 32}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_trans_rectfill)->ArgsProduct({{16, 32}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
