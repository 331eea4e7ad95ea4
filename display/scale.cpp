/*
 * Enlarges areas of Allegro bitmaps, either to twice their size with a kernel that follows edges
 * or to one and a half times by averaging neighbours. For doubling, init_2xsai must first have
 * stored the channel masks of the colour depth in a shared variable; super_2xsai draws nothing
 * while they are unset or belong to another depth. It clips the area, then sai_rows slides a 4 by
 * 4 window over it and sai_kernel turns each window into four output pixels. The 3 to 2 scaler
 * needs no preparation. Both hand the cases their own loops do not cover to stretch_blit.
 */
#include "display/scale.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Channel masks for averaging packed pixels. half_low holds the lowest bit of each channel and
// quarter_low the lowest two; half_mask and quarter_mask hold the channel bits above these. A
// depth of 0 means that init_2xsai has not succeeded yet.
struct SaiMasks {
    std::uint32_t half_mask = 0, half_low = 0, quarter_mask = 0, quarter_low = 0;
    int pixels_per_word = 1;
    int depth = 0;
};
SaiMasks sai;

// The masks travel by value: the output rows are 32-bit words too, and a
// global the stores might alias would be read again for every pixel.
inline std::uint32_t half(const SaiMasks& m, std::uint32_t a, std::uint32_t b) {
    const std::uint32_t hm = m.half_mask >> 1;
    return ((a >> 1) & hm) + ((b >> 1) & hm) + (a & b & m.half_low);
}

// Three parts a to one part b. The low two bits are summed apart so that their carry is kept: 7
// and 2 give 3 * 1 + 0, plus (3 * 3 + 2) >> 2 = 2, so 5.
inline std::uint32_t quarter(const SaiMasks& m, std::uint32_t a, std::uint32_t b) {
    const std::uint32_t qm = m.quarter_mask >> 2, ql = m.quarter_low;
    return 3 * ((a >> 2) & qm) + ((b >> 2) & qm) + (((3 * (a & ql) + (b & ql)) >> 2) & ql);
}

// One source pixel's 2 by 2 block. n[i + 1][j + 1] is s(i, j).
struct Block {
    std::uint32_t tl, tr, bl, br;
};

// P is the source pixel, R its right neighbour, D the one below and E the one diagonally across. A
// single matching diagonal is taken as a line and carried into the right-hand outputs unblended.
// The left-hand outputs stay P and D unless a pattern calls for a mix.
inline Block sai_kernel(const SaiMasks m, const std::uint32_t n[4][4]) {
    auto s = [&](int i, int j) { return n[i + 1][j + 1]; };
    const std::uint32_t P = s(0, 0), R = s(1, 0), D = s(0, 1), E = s(1, 1);
    Block b{};
    if (D == R && P != E) {
        b.tr = b.br = D;
    } else if (P == E && D != R) {
        b.tr = b.br = P;
    } else if (P == E && D == R) {
        auto differs = [](std::uint32_t c, std::uint32_t u, std::uint32_t v) {
            return (c != u || c != v) ? 1 : 0;
        };
        const std::uint32_t pairs[4][2] = {
            {s(-1, 1), s(0, 2)}, {s(-1, 0), s(0, -1)}, {s(1, 2), s(2, 1)}, {s(1, -1), s(2, 0)}};
        // Both diagonals match, so the surrounding pairs decide. A pair wholly of P's colour adds
        // 1, one wholly of R's takes 1 away. A positive score makes P the background, so the rarer
        // R is kept as the line; a tie mixes them.
        int score = 0;
        for (const auto& pr : pairs) score += differs(R, pr[0], pr[1]) - differs(P, pr[0], pr[1]);
        if (score > 0)
            b.tr = b.br = R;
        else if (score < 0)
            b.tr = b.br = P;
        else
            b.tr = b.br = half(m, P, R);
    } else {
        if (R == E && E == s(0, 2) && D != s(1, 2) && E != s(-1, 2))
            b.br = quarter(m, E, D);
        else if (P == D && D == s(1, 2) && s(0, 2) != E && D != s(2, 2))
            b.br = quarter(m, D, E);
        else
            b.br = half(m, D, E);
        if (R == E && R == s(0, -1) && P != s(1, -1) && R != s(-1, -1))
            b.tr = quarter(m, R, P);
        else if (P == D && P == s(1, -1) && s(0, -1) != R && P != s(2, -1))
            b.tr = quarter(m, P, R);
        else
            b.tr = half(m, P, R);
    }
    if ((P == E && D != R && s(-1, 0) == P && P != s(1, 2)) ||
        (P == s(-1, 1) && R == P && s(-1, 0) != D && P != s(-1, 2)))
        b.bl = half(m, D, P);
    else
        b.bl = D;
    if ((D == R && P != E && s(-1, 1) == D && D != s(1, -1)) ||
        (s(-1, 0) == D && E == D && s(-1, 1) != P && D != s(-1, -1)))
        b.tl = half(m, D, P);
    else
        b.tl = P;
    return b;
}

template <typename Pixel>
void sai_rows(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h) {
    // Column positions of the area, the edge columns repeated.
    std::vector<int> col(static_cast<size_t>(w) + 3);
    // With sx 10 and w 4 this holds 10, 10, 11, 12, 13, 13, 13, so the window can reach one column
    // left and two right without leaving the area.
    for (int i = -1; i <= w + 1; ++i) col[static_cast<size_t>(i + 1)] = sx + std::clamp(i, 0, w - 1);
    // Only a memory bitmap is written straight through its line pointers; others get each pair of
    // rows from the buffers by putpixel.
    const bool direct = is_memory_bitmap(dst);
    const SaiMasks masks = sai;
    std::vector<Pixel> out0, out1;
    if (!direct) {
        out0.resize(static_cast<size_t>(2 * w));
        out1.resize(static_cast<size_t>(2 * w));
    }
    for (int y = 0; y < h; ++y) {
        const Pixel* rows[4];
        for (int j = -1; j <= 2; ++j)
            rows[j + 1] = reinterpret_cast<const Pixel*>(src->line[sy + std::clamp(y + j, 0, h - 1)]);
        Pixel* o0 = direct ? reinterpret_cast<Pixel*>(dst->line[dy + 2 * y]) + dx : out0.data();
        Pixel* o1 = direct ? reinterpret_cast<Pixel*>(dst->line[dy + 2 * y + 1]) + dx : out1.data();
        std::uint32_t n[4][4];
        // The 4 by 4 window slides one column at a time: three columns are
        // kept, only the new one is read.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j) n[i + 1][j] = rows[j][col[static_cast<size_t>(i)]];
        // The window was loaded one slot to the right because each step starts with a shift: at x
        // = 0, source column 0 lands in n[1], where the kernel expects P.
        for (int x = 0; x < w; ++x) {
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 4; ++j) n[i][j] = n[i + 1][j];
            for (int j = 0; j < 4; ++j) n[3][j] = rows[j][col[static_cast<size_t>(x + 3)]];
            const Block b = sai_kernel(masks, n);
            o0[2 * x] = static_cast<Pixel>(b.tl);
            o0[2 * x + 1] = static_cast<Pixel>(b.tr);
            o1[2 * x] = static_cast<Pixel>(b.bl);
            o1[2 * x + 1] = static_cast<Pixel>(b.br);
        }
        if (!direct) {
            for (int x = 0; x < 2 * w; ++x) {
                putpixel(dst, dx + x, dy + 2 * y, static_cast<int>(out0[static_cast<size_t>(x)]));
                putpixel(dst, dx + x, dy + 2 * y + 1, static_cast<int>(out1[static_cast<size_t>(x)]));
            }
        }
    }
}

}  // namespace

int init_2xsai(int depth) {
    if (depth != 15 && depth != 16 && depth != 24 && depth != 32) return -1;
    SaiMasks m;
    for (int channel = 0; channel < 3; ++channel) {
        auto make = [&](int v) {
            return static_cast<std::uint32_t>(makecol_depth(depth, channel == 0 ? v : 0,
                                                            channel == 1 ? v : 0,
                                                            channel == 2 ? v : 0));
        };
        std::uint32_t lowest = 0;
        // The first intensity that survives the packing gives the channel's lowest bit. A 5-bit
        // channel finds it at 8, packed as 1; its full value 31 then splits into 30 and 1 for
        // halving, 28 and 3 for quartering.
        for (int v = 0; v < 255 && !lowest; ++v) lowest = make(v);
        const std::uint32_t full = make(255);
        m.half_mask |= full - lowest;
        m.half_low |= lowest;
        m.quarter_mask |= full - 3 * lowest;
        m.quarter_low |= 3 * lowest;
    }
    m.pixels_per_word = (depth == 15 || depth == 16) ? 2 : 1;
    // The masks are repeated in the upper half for words of two 16-bit pixels. sai_rows puts one
    // pixel in each word, so the upper copy works on zeros there.
    if (m.pixels_per_word == 2) {
        m.half_mask |= m.half_mask << 16;
        m.half_low |= m.half_low << 16;
        m.quarter_mask |= m.quarter_mask << 16;
        m.quarter_low |= m.quarter_low << 16;
    }
    m.depth = depth;
    sai = m;
    return 0;
}

int prepared_2xsai_depth() { return sai.depth; }

// Draws the area at twice its size, clipped to the source first and then to the destination. The
// sums are made in long long so that large arguments cannot overflow.
void super_2xsai(BITMAP* src, BITMAP* dst, int sx_in, int sy_in, int dx_in, int dy_in, int w_in,
                 int h_in) {
    if (!src || !dst || sai.depth == 0) return;
    const int depth = bitmap_color_depth(src);
    if (depth != sai.depth || bitmap_color_depth(dst) != depth) return;
    long long sx = sx_in, sy = sy_in, dx = dx_in, dy = dy_in, w = w_in, h = h_in;
    if (sx >= src->w || sy >= src->h || dx >= dst->w || dy >= dst->h) return;
    if (sx + w < 0 || sy + h < 0 || dx + 2 * w < 0 || dy + 2 * h < 0) return;
    if (sx < 0) {
        w += sx;
        dx -= 2 * sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= 2 * sy;
        sy = 0;
    }
    if (sx + w > src->w) w = src->w - sx;
    if (sy + h > src->h) h = src->h - sy;
    if (dx < 0) {
        // Division cuts towards zero: dx -5 drops two source columns, and the output starts at 0.
        // sx and w change by opposite amounts, so the area's far edge does not move.
        const long long k = dx / 2;
        w += k;
        sx -= k;
        dx = 0;
    }
    if (dy < 0) {
        const long long k = dy / 2;
        h += k;
        sy -= k;
        dy = 0;
    }
    if (dx + 2 * w > dst->w) w = (dst->w - dx) / 2;
    if (dy + 2 * h > dst->h) h = (dst->h - dy) / 2;
    if (w <= 0 || h <= 0) return;
    const int isx = static_cast<int>(sx), isy = static_cast<int>(sy);
    const int idx = static_cast<int>(dx), idy = static_cast<int>(dy);
    const int iw = static_cast<int>(w), ih = static_cast<int>(h);
    // Too small for the kernel's window, and the 3-byte depth the kernel does
    // not read: a plain stretch.
    if (iw < 4 || ih < 4 || depth == 24) {
        stretch_blit(src, dst, isx, isy, iw, ih, idx, idy, 2 * iw, 2 * ih);
        return;
    }
    acquire_bitmap(dst);
    if (depth == 32)
        sai_rows<std::uint32_t>(src, dst, isx, isy, idx, idy, iw, ih);
    else
        sai_rows<std::uint16_t>(src, dst, isx, isy, idx, idy, iw, ih);
    release_bitmap(dst);
}

namespace {

// Adds the bits both share to half of those that differ, rounding down: 7 and 4 give 4 + 1 = 5.
// The mask 0xFEFEFE drops each channel's lowest bit before the shift, or it would fall into the
// channel below.
inline std::uint32_t avg2(std::uint32_t a, std::uint32_t b) {
    return ((a & b) + (((a ^ b) & 0xFEFEFE) >> 1)) & 0xFFFFFF;
}

inline std::uint32_t avg4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    if ((a | b | c | d) == 0) return 0;
    // Four bytes add up to at most 1020, which needs ten bits. Summing the middle channel apart
    // leaves the outer two room for the carry.
    const std::uint32_t rb = (a & 0xFF00FF) + (b & 0xFF00FF) + (c & 0xFF00FF) + (d & 0xFF00FF);
    const std::uint32_t g = (a & 0xFF00) + (b & 0xFF00) + (c & 0xFF00) + (d & 0xFF00);
    return ((rb >> 2) & 0xFF00FF) | ((g >> 2) & 0xFF00);
}

inline std::uint32_t avg2z(std::uint32_t a, std::uint32_t b) { return (a | b) ? avg2(a, b) : 0; }

}  // namespace

// Each 2 by 2 block of source pixels becomes 3 by 3, with the source pixels in the corners and
// averages between them. limit_x and limit_y are destination coordinates that shorten the area.
void upscale_3_2_area(BITMAP* src, BITMAP* dst, int sx_in, int sy_in, int dx_in, int dy_in,
                      int w_in, int h_in, int limit_x, int limit_y) {
    if (!src || !dst) return;
    long long sx = sx_in, sy = sy_in, dx = dx_in, dy = dy_in, w = w_in, h = h_in;
    if (dx < 0) {
        // Two source columns make three output columns, so dx -3 skips two of them.
        const long long k = (-2 * dx) / 3;
        sx += k;
        w -= k;
        dx = 0;
    }
    if (dy < 0) {
        const long long k = (-2 * dy) / 3;
        sy += k;
        h -= k;
        dy = 0;
    }
    if (dx + 3 * w / 2 >= limit_x) w = (2 * (limit_x - dx)) / 3;
    if (dy + 3 * h / 2 >= limit_y) h = (2 * (limit_y - dy)) / 3;
    if (h <= 0 || w <= 0) return;
    // The area must start inside src; the reads past its far edges repeat
    // the last column or row.
    if (sx < 0 || sy < 0 || sx >= src->w || sy >= src->h) return;

    const int depth = bitmap_color_depth(src);
    if (depth != 32 || bitmap_color_depth(dst) != 32) {
        if (bitmap_color_depth(dst) != depth) return;
        // The area is cut to what src holds, since this path does not repeat the edge pixels.
        const long long bw = std::min<long long>(w, src->w - sx), bh = std::min<long long>(h, src->h - sy);
        stretch_blit(src, dst, static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(bw),
                     static_cast<int>(bh), static_cast<int>(dx), static_cast<int>(dy),
                     static_cast<int>(3 * bw / 2), static_cast<int>(3 * bh / 2));
        return;
    }

    // An odd size rounds up: 5 source columns make 3 blocks, which is 9 output columns.
    const long long blocks_x = (w + 1) / 2, blocks_y = (h + 1) / 2;
    const int max_sx = src->w - 1, max_sy = src->h - 1;
    acquire_bitmap(dst);
    for (long long i = 0; i < blocks_y; ++i) {
        const long long oy = dy + 3 * i;
        if (oy >= dst->h) break;
        const auto* ra = reinterpret_cast<const std::uint32_t*>(
            src->line[std::min<long long>(sy + 2 * i, max_sy)]);
        const auto* rc = reinterpret_cast<const std::uint32_t*>(
            src->line[std::min<long long>(sy + 2 * i + 1, max_sy)]);
        std::uint32_t* out[3] = {nullptr, nullptr, nullptr};
        for (int r = 0; r < 3; ++r)
            if (oy + r < dst->h) out[r] = reinterpret_cast<std::uint32_t*>(dst->line[oy + r]);
        for (long long j = 0; j < blocks_x; ++j) {
            const long long ox = dx + 3 * j;
            if (ox >= dst->w) break;
            const long long xa = std::min<long long>(sx + 2 * j, max_sx);
            const long long xb = std::min<long long>(sx + 2 * j + 1, max_sx);
            const std::uint32_t A = ra[xa], B = ra[xb], C = rc[xa], D = rc[xb];
            const std::uint32_t px[3][3] = {{A, avg2z(A, B), B},
                                            {avg2z(A, C), avg4(A, B, C, D), avg2z(B, D)},
                                            {C, avg2z(C, D), D}};
            const int cols = ox + 3 <= dst->w ? 3 : static_cast<int>(dst->w - ox);
            for (int r = 0; r < 3; ++r) {
                // Rows below the bottom of dst were left null and come last, so the first null
                // ends the block.
                if (!out[r]) break;
                for (int c = 0; c < cols; ++c) out[r][ox + c] = px[r][c];
            }
        }
    }
    release_bitmap(dst);
}
