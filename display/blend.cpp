/*
 * Mixes a picture, or one flat colour, into a bitmap with integer weights: out of 32 at 15 and 16
 * bits, out of 256 at 32 bits. Both operations follow one path: clip to the destination, check the
 * depth, turn factor into a weight, hand the fully opaque case to Allegro, then run the loops. An
 * SSE2 loop takes the whole groups of each row and returns the first column it left, from which
 * the plain loop finishes. Both kinds of loop must round alike, or a seam would show where they
 * meet.
 */
#include "display/blend.h"

#include <allegro.h>

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#define TESK_HAVE_SSE2 1
#else
#define TESK_HAVE_SSE2 0
#endif

namespace {

// Allegro's mask colours, full red and blue without green. They are compared with the whole pixel,
// so a 32-bit source pixel whose fourth byte is not 0 does not count as masked.
constexpr std::uint32_t MASK32 = 0xFF00FF;
constexpr std::uint32_t MASK16 = 0xF81F;
constexpr std::uint32_t MASK15 = 0x7C1F;

// The area of a w by h picture placed at (x, y) that lies on dst.
struct Area {
    // (sx, sy) is the first source pixel used, (dx, dy) where it lands. The fills have no source
    // and ignore sx and sy.
    int sx = 0, sy = 0, dx = 0, dy = 0, w = 0, h = 0;
};

// Works in long long so that x + w cannot overflow for int arguments. It clips to the full size of
// dst and does not consult Allegro's clip rectangle. On false, a is left as it was.
bool clip_area(const BITMAP* dst, long long x, long long y, long long w, long long h, Area& a) {
    long long sx = 0, sy = 0;
    // A part hanging off the left is skipped in the source: x = -10 with w = 30 gives sx = 10, x =
    // 0 and w = 20. This must come before the right edge test, which needs the corrected x and w.
    if (x < 0) {
        w += x;
        sx = -x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        sy = -y;
        y = 0;
    }
    if (x + w >= dst->w) w = dst->w - x;
    if (y + h >= dst->h) h = dst->h - y;
    // A picture wholly outside ends with a zero or negative size here, as does one that was empty
    // from the start.
    if (w <= 0 || h <= 0) return false;
    a.sx = static_cast<int>(sx);
    a.sy = static_cast<int>(sy);
    a.dx = static_cast<int>(x);
    a.dy = static_cast<int>(y);
    a.w = static_cast<int>(w);
    a.h = static_cast<int>(h);
    return true;
}

// Channel groups with free bits between them, so that one multiplication
// blends several channels: a 16-bit pixel is spread as p | p << 16.
struct Depth16 {
    // At 16 bits blue sits in bits 0-4, red in 11-15 and green in 21-26. The free bits above each
    // channel take the growth from multiplying by a weight of up to 32.
    std::uint32_t group;  // the channels kept after spreading
    std::uint32_t mask_colour;
};
constexpr Depth16 D16{0x07E0F81F, MASK16};
constexpr Depth16 D15{0x03E07C1F, MASK15};

inline std::uint32_t spread(std::uint32_t p, std::uint32_t group) { return (p | (p << 16)) & group; }
// Brings green back from the upper half to its place in the pixel. The bits outside the group must
// be cleared first, or they would be mixed into the other channels.
inline std::uint32_t fold(std::uint32_t t) { return (t | (t >> 16)) & 0xFFFF; }

// d + floor((s - d) * f / 32) per channel.
inline std::uint16_t blend16(std::uint32_t s, std::uint32_t d, std::uint32_t f, std::uint32_t group) {
    // The difference may be negative and borrow across channels; adding gd back after the shift
    // cancels the borrows. The shift loses the top 5 bits of the wrapped product, but those lie
    // above green, in bits 27-31. For a blue of 0 over 31 at f = 16: -496 / 32 rounds down to -16,
    // and 31 - 16 = 15.
    const std::uint32_t gs = spread(s, group), gd = spread(d, group);
    return static_cast<std::uint16_t>(fold((((gs - gd) * f >> 5) + gd) & group));
}

// d + floor((s - d) * f / 256) per channel; the fourth byte becomes 0.
inline std::uint32_t blend32(std::uint32_t s, std::uint32_t d, std::uint32_t f) {
    // Red and blue go together with green's 8 bits as the gap between them, and green goes alone.
    // Unsigned wrap-around is harmless here, since the bits lost by the shift lie above bit 23.
    // For 0 over 255 at f = 64: -63.75 rounds down to -64, giving 191.
    const std::uint32_t srb = s & 0xFF00FF, drb = d & 0xFF00FF;
    const std::uint32_t sg = s & 0xFF00, dg = d & 0xFF00;
    const std::uint32_t rb = (((srb - drb) * f >> 8) + drb) & 0xFF00FF;
    const std::uint32_t g = (((sg - dg) * f >> 8) + dg) & 0xFF00;
    return rb | g;
}

// floor((s + d) / 2) per channel.
inline std::uint32_t mean32(std::uint32_t s, std::uint32_t d) {
    // Shared bits count in full and differing bits by half. The FE mask drops each channel's
    // lowest bit so that it cannot slide into the channel below. For 5 and 8: 0 + (12 >> 1) = 6.
    return ((s & d) + (((s ^ d) & 0xFEFEFE) >> 1)) & 0xFFFFFF;
}

// floor(d * (32 - f) / 32) per channel, to be added to the colour's part.
inline std::uint16_t scale16(std::uint32_t d, std::uint32_t keep, std::uint32_t group) {
    return static_cast<std::uint16_t>(fold((spread(d, group) * keep >> 5) & group));
}

// floor(d * keep / 256) per channel, with the fourth byte 0. The fills use it for both parts, so
// each part is rounded down by itself and the sum cannot carry into the next channel: 255 over 255
// at f = 121 gives 120 + 134 = 254.
inline std::uint32_t scale32(std::uint32_t d, std::uint32_t keep) {
    return (((d & 0xFF00FF) * keep >> 8) & 0xFF00FF) | (((d & 0xFF00) * keep >> 8) & 0xFF00);
}

// ---- plain loops -------------------------------------------------------

void blit_rows_32_plain(BITMAP* src, BITMAP* dst, const Area& a, std::uint32_t f, bool mean,
                        int from_col) {
    // from_col is the column where the vector loop stopped, the same in each row, or 0 when this
    // loop does the whole area.
    for (int r = 0; r < a.h; ++r) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(src->line[a.sy + r]) + a.sx;
        auto* d = reinterpret_cast<std::uint32_t*>(dst->line[a.dy + r]) + a.dx;
        for (int i = from_col; i < a.w; ++i) {
            const std::uint32_t sp = s[i];
            // A skipped pixel keeps its fourth byte too, while a blended one gets 0 there. The
            // vector loop has to match both.
            if (sp == MASK32) continue;
            d[i] = mean ? mean32(sp, d[i]) : blend32(sp, d[i], f);
        }
    }
}

void blit_rows_16_plain(BITMAP* src, BITMAP* dst, const Area& a, std::uint32_t f,
                        const Depth16& dp, int from_col) {
    for (int r = 0; r < a.h; ++r) {
        const auto* s = reinterpret_cast<const std::uint16_t*>(src->line[a.sy + r]) + a.sx;
        auto* d = reinterpret_cast<std::uint16_t*>(dst->line[a.dy + r]) + a.dx;
        for (int i = from_col; i < a.w; ++i) {
            const std::uint32_t sp = s[i];
            if (sp == dp.mask_colour) continue;
            d[i] = blend16(sp, d[i], f, dp.group);
        }
    }
}

void fill_rows_32_plain(BITMAP* bmp, const Area& a, std::uint32_t colour, std::uint32_t f,
                        int from_col) {
    // The colour's share is the same for every pixel, so it is worked out once. Here f runs from 1
    // to 255, which leaves keep between 1 and 255.
    const std::uint32_t cpart = scale32(colour, f), keep = 256 - f;
    for (int r = 0; r < a.h; ++r) {
        auto* d = reinterpret_cast<std::uint32_t*>(bmp->line[a.dy + r]) + a.dx;
        for (int i = from_col; i < a.w; ++i) d[i] = cpart + scale32(d[i], keep);
    }
}

void fill_rows_16_plain(BITMAP* bmp, const Area& a, std::uint32_t colour, std::uint32_t f,
                        const Depth16& dp, int from_col) {
    // The two weights add up to 32, so a 5-bit channel reaches at most 31 and a plain addition
    // suffices: 31 over 31 at f = 16 gives 15 + 15 = 30.
    const std::uint32_t cpart = scale16(colour, f, dp.group), keep = 32 - f;
    for (int r = 0; r < a.h; ++r) {
        auto* d = reinterpret_cast<std::uint16_t*>(bmp->line[a.dy + r]) + a.dx;
        for (int i = from_col; i < a.w; ++i)
            d[i] = static_cast<std::uint16_t>(cpart + scale16(d[i], keep, dp.group));
    }
}

// ---- SSE2 loops --------------------------------------------------------
// Each works on whole groups of 4 (32-bit) or 8 (16-bit) pixels and returns
// the first column it left for the plain loop.

#if TESK_HAVE_SSE2
int blit_rows_32_sse2(BITMAP* src, BITMAP* dst, const Area& a, std::uint32_t f, bool mean) {
    // Rounds the width down to a multiple of 4: a width of 10 gives 8, and columns 8 and 9 are
    // left for the plain loop.
    const int whole = a.w & ~3;
    const __m128i zero = _mm_setzero_si128();
    const __m128i maskc = _mm_set1_epi32(static_cast<int>(MASK32));
    const __m128i low3 = _mm_set1_epi32(0x00FFFFFF);
    const __m128i fe = _mm_set1_epi32(0x00FEFEFE);
    const __m128i fv = _mm_set1_epi16(static_cast<short>(f));
    const __m128i kv = _mm_set1_epi16(static_cast<short>(256 - f));
    for (int r = 0; r < a.h; ++r) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(src->line[a.sy + r]) + a.sx;
        auto* d = reinterpret_cast<std::uint32_t*>(dst->line[a.dy + r]) + a.dx;
        for (int i = 0; i < whole; i += 4) {
            // Unaligned loads and stores are needed because sx and dx can start a row at any
            // pixel.
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            __m128i out;
            if (mean) {
                // The same sum as in mean32, on four pixels at once.
                out = _mm_add_epi32(_mm_and_si128(sp, dp),
                                    _mm_srli_epi32(_mm_and_si128(_mm_xor_si128(sp, dp), fe), 1));
            } else {
                // Widens each byte to a 16-bit lane. s f + d (256 - f), shifted right by 8, equals
                // blend32's d + floor((s - d) f / 256), but without negative values in between.
                const __m128i slo = _mm_unpacklo_epi8(sp, zero), shi = _mm_unpackhi_epi8(sp, zero);
                const __m128i dlo = _mm_unpacklo_epi8(dp, zero), dhi = _mm_unpackhi_epi8(dp, zero);
                // d (256 - f) + s f stays below 65536, so 16-bit lanes hold it.
                const __m128i lo = _mm_srli_epi16(
                    _mm_add_epi16(_mm_mullo_epi16(slo, fv), _mm_mullo_epi16(dlo, kv)), 8);
                const __m128i hi = _mm_srli_epi16(
                    _mm_add_epi16(_mm_mullo_epi16(shi, fv), _mm_mullo_epi16(dhi, kv)), 8);
                // Every lane is at most 255 by now, so the saturation of the pack changes nothing;
                // lo before hi restores the pixel order.
                out = _mm_packus_epi16(lo, hi);
            }
            // Clears the fourth byte, as blend32 and mean32 do. It must come before the mask
            // selection, which puts back masked destination pixels with their fourth byte intact.
            out = _mm_and_si128(out, low3);
            const __m128i is_mask = _mm_cmpeq_epi32(sp, maskc);
            // There is no branch per pixel: is_mask is all ones where the source is masked, which
            // selects the old destination, and zero elsewhere, which selects the blend.
            out = _mm_or_si128(_mm_and_si128(is_mask, dp), _mm_andnot_si128(is_mask, out));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
        }
    }
    return whole;
}

// Where red and green lie at 16 bits (5-6-5) or 15 bits (5-5-5). Blue is the low 5 bits in both.
struct Lanes16 {
    int r_shift;
    std::uint16_t g_mask;  // green after shifting by 5
};

// Tells the two depths apart by their mask colours, so D16 and D15 must keep different ones.
inline Lanes16 lanes_for(const Depth16& dp) {
    return dp.mask_colour == MASK16 ? Lanes16{11, 63} : Lanes16{10, 31};
}

// Unlike blend16, this gives each channel a 16-bit lane of its own, eight pixels at a time. The
// largest sum is 63 * 32 = 2016, far inside a lane.
int blit_rows_16_sse2(BITMAP* src, BITMAP* dst, const Area& a, std::uint32_t f,
                      const Depth16& dp) {
    const int whole = a.w & ~7;
    const Lanes16 ln = lanes_for(dp);
    const __m128i maskc = _mm_set1_epi16(static_cast<short>(dp.mask_colour));
    const __m128i m5 = _mm_set1_epi16(31), mg = _mm_set1_epi16(static_cast<short>(ln.g_mask));
    const __m128i fv = _mm_set1_epi16(static_cast<short>(f));
    const __m128i kv = _mm_set1_epi16(static_cast<short>(32 - f));
    // Red's shift depends on the depth, so it is passed in a register; green's shift is 5 at both
    // depths and can be an immediate.
    const __m128i rshift = _mm_cvtsi32_si128(ln.r_shift);
    for (int r = 0; r < a.h; ++r) {
        const auto* s = reinterpret_cast<const std::uint16_t*>(src->line[a.sy + r]) + a.sx;
        auto* d = reinterpret_cast<std::uint16_t*>(dst->line[a.dy + r]) + a.dx;
        for (int i = 0; i < whole; i += 8) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i dp2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            // floor((s f + d (32 - f)) / 32), the same value as blend16's d + floor((s - d) f /
            // 32).
            auto mix = [&](__m128i sc, __m128i dc) {
                return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sc, fv), _mm_mullo_epi16(dc, kv)),
                                      5);
            };
            const __m128i b = mix(_mm_and_si128(sp, m5), _mm_and_si128(dp2, m5));
            const __m128i g = mix(_mm_and_si128(_mm_srli_epi16(sp, 5), mg),
                                  _mm_and_si128(_mm_srli_epi16(dp2, 5), mg));
            const __m128i rr = mix(_mm_and_si128(_mm_srl_epi16(sp, rshift), m5),
                                   _mm_and_si128(_mm_srl_epi16(dp2, rshift), m5));
            __m128i out = _mm_or_si128(_mm_or_si128(b, _mm_slli_epi16(g, 5)), _mm_sll_epi16(rr, rshift));
            const __m128i is_mask = _mm_cmpeq_epi16(sp, maskc);
            out = _mm_or_si128(_mm_and_si128(is_mask, dp2), _mm_andnot_si128(is_mask, out));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
        }
    }
    return whole;
}

int fill_rows_32_sse2(BITMAP* bmp, const Area& a, std::uint32_t colour, std::uint32_t f) {
    const int whole = a.w & ~3;
    const __m128i zero = _mm_setzero_si128();
    // Taken from scale32, the function the plain loop uses, so both loops add the identical colour
    // part.
    const __m128i cpart = _mm_set1_epi32(static_cast<int>(scale32(colour, f)));
    const __m128i kv = _mm_set1_epi16(static_cast<short>(256 - f));
    const __m128i low3 = _mm_set1_epi32(0x00FFFFFF);
    for (int r = 0; r < a.h; ++r) {
        auto* d = reinterpret_cast<std::uint32_t*>(bmp->line[a.dy + r]) + a.dx;
        for (int i = 0; i < whole; i += 4) {
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), kv), 8);
            const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), kv), 8);
            // The destination's share is rounded down and stripped of its fourth byte before cpart
            // is added, in the same order as the plain loop. A fill has no mask test: every pixel
            // of the area changes.
            const __m128i out = _mm_add_epi32(_mm_and_si128(_mm_packus_epi16(lo, hi), low3), cpart);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
        }
    }
    return whole;
}

int fill_rows_16_sse2(BITMAP* bmp, const Area& a, std::uint32_t colour, std::uint32_t f,
                      const Depth16& dp) {
    const int whole = a.w & ~7;
    const Lanes16 ln = lanes_for(dp);
    const __m128i cpart = _mm_set1_epi16(static_cast<short>(scale16(colour, f, dp.group)));
    const __m128i m5 = _mm_set1_epi16(31), mg = _mm_set1_epi16(static_cast<short>(ln.g_mask));
    const __m128i kv = _mm_set1_epi16(static_cast<short>(32 - f));
    const __m128i rshift = _mm_cvtsi32_si128(ln.r_shift);
    for (int r = 0; r < a.h; ++r) {
        auto* d = reinterpret_cast<std::uint16_t*>(bmp->line[a.dy + r]) + a.dx;
        for (int i = 0; i < whole; i += 8) {
            const __m128i dp2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            // The counterpart of scale16 for one channel per lane, rounding down before the colour
            // is added.
            auto keep = [&](__m128i c) { return _mm_srli_epi16(_mm_mullo_epi16(c, kv), 5); };
            const __m128i b = keep(_mm_and_si128(dp2, m5));
            const __m128i g = keep(_mm_and_si128(_mm_srli_epi16(dp2, 5), mg));
            const __m128i rr = keep(_mm_and_si128(_mm_srl_epi16(dp2, rshift), m5));
            const __m128i out = _mm_add_epi16(
                _mm_or_si128(_mm_or_si128(b, _mm_slli_epi16(g, 5)), _mm_sll_epi16(rr, rshift)), cpart);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
        }
    }
    return whole;
}
#endif

// Null means a depth other than 15 or 16; the callers then go on only if it is 32, so 8-bit and
// 24-bit bitmaps are left undrawn.
const Depth16* depth16_of(int depth) {
    if (depth == 16) return &D16;
    if (depth == 15) return &D15;
    return nullptr;
}

}  // namespace

// Answers for the build, not for the processor, which blend_variant_for_cpu asks about.
bool blend_variant_available(BlendVariant v) {
    if (v == BlendVariant::Plain) return true;
    return TESK_HAVE_SSE2 != 0;
}

BlendVariant blend_variant_for_cpu() {
    // Every x86-64 processor has SSE2, and an Allegro built without its
    // assembler parts (as Debian's is) never fills in cpu_capabilities.
#if defined(__x86_64__)
    if (TESK_HAVE_SSE2) return BlendVariant::Sse2;
#endif
    // Outside x86-64, SSE2 is used only if the build has the loops and Allegro reports the
    // processor feature.
    if (TESK_HAVE_SSE2 && (cpu_capabilities & CPU_SSE2)) return BlendVariant::Sse2;
    return BlendVariant::Plain;
}

void trans_blit_with(BlendVariant v, BITMAP* src, BITMAP* dst, int x, int y, int factor) {
    if (!src || !dst) return;
    Area a;
    if (!clip_area(dst, x, y, src->w, src->h, a)) return;
    const int depth = bitmap_color_depth(src);
    // Nothing is converted between depths: a source of another depth than dst draws nothing.
    if (depth != bitmap_color_depth(dst)) return;
    const Depth16* dp = depth16_of(depth);
    if (!dp && depth != 32) return;
    if (!blend_variant_available(v)) v = BlendVariant::Plain;

    std::uint32_t f;
    bool mean = false;
    if (dp) {
        // Rounds the factor up to 32nds: 1 to 8 give 1, 241 to 248 give 31, and from 249 on the
        // result is 32, which is opaque. The loops therefore see weights from 1 to 31.
        const int w = (factor + 7) >> 3;
        if (w <= 0) return;
        if (w >= 32) {
            masked_blit(src, dst, a.sx, a.sy, a.dx, a.dy, a.w, a.h);
            return;
        }
        f = static_cast<std::uint32_t>(w);
    } else {
        if (factor <= 0) return;
        if (factor >= 255) {
            masked_blit(src, dst, a.sx, a.sy, a.dx, a.dy, a.w, a.h);
            return;
        }
        f = static_cast<std::uint32_t>(factor);
        // The two middle factors give the exact half. This matters at 127, where 255 over 0 would
        // come out as 126 by blend32 but is 127 by mean32; at 128 both agree.
        mean = factor == 127 || factor == 128;
    }

    // Every early return stands above this line, so each acquire is matched by its release.
    acquire_bitmap(dst);
    int from = 0;
#if TESK_HAVE_SSE2
    if (v == BlendVariant::Sse2)
        from = dp ? blit_rows_16_sse2(src, dst, a, f, *dp) : blit_rows_32_sse2(src, dst, a, f, mean);
#endif
    // Skipped when the width is a whole number of vector groups.
    if (from < a.w) {
        if (dp)
            blit_rows_16_plain(src, dst, a, f, *dp, from);
        else
            blit_rows_32_plain(src, dst, a, f, mean, from);
    }
    release_bitmap(dst);
}

void trans_rectfill_with(BlendVariant v, BITMAP* bmp, int x, int y, int w, int h, int colour,
                         int factor) {
    if (!bmp) return;
    Area a;
    if (!clip_area(bmp, x, y, w, h, a)) return;
    const int depth = bitmap_color_depth(bmp);
    const Depth16* dp = depth16_of(depth);
    if (!dp && depth != 32) return;
    if (!blend_variant_available(v)) v = BlendVariant::Plain;

    std::uint32_t f;
    if (dp) {
        const int wgt = (factor + 7) >> 3;
        if (wgt <= 0) return;
        if (wgt >= 32) {
            // Allegro's rectfill includes both corners, hence the - 1.
            rectfill(bmp, a.dx, a.dy, a.dx + a.w - 1, a.dy + a.h - 1, colour);
            return;
        }
        f = static_cast<std::uint32_t>(wgt);
    } else {
        // This test comes before the one on factor + 1, which therefore cannot overflow.
        if (factor >= 255) {
            rectfill(bmp, a.dx, a.dy, a.dx + a.w - 1, a.dy + a.h - 1, colour);
            return;
        }
        if (factor + 1 <= 0) return;
        // The weight is factor + 1 here, not factor as in trans_blit_with: 120 gives f = 121 and
        // keep = 135, and factor 0 still has a weight of 1. Only negative factors draw nothing.
        f = static_cast<std::uint32_t>(factor + 1);
    }
    const auto c = static_cast<std::uint32_t>(colour);

    acquire_bitmap(bmp);
    int from = 0;
#if TESK_HAVE_SSE2
    if (v == BlendVariant::Sse2)
        from = dp ? fill_rows_16_sse2(bmp, a, c, f, *dp) : fill_rows_32_sse2(bmp, a, c, f);
#endif
    if (from < a.w) {
        if (dp)
            fill_rows_16_plain(bmp, a, c, f, *dp, from);
        else
            fill_rows_32_plain(bmp, a, c, f, from);
    }
    release_bitmap(bmp);
}

void trans_blit(BITMAP* src, BITMAP* dst, int x, int y, int factor) {
    trans_blit_with(blend_variant_for_cpu(), src, dst, x, y, factor);
}

void trans_rectfill(BITMAP* bmp, int x, int y, int w, int h, int colour, int factor) {
    trans_rectfill_with(blend_variant_for_cpu(), bmp, x, y, w, h, colour, factor);
}
