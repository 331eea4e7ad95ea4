#pragma once
// The colour a sprite's black pixels glow in, and the fixed glows.

struct GlowColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    char kind = 0;  // 0 plain, 1, 'x' a material colour, 'f' sparks, 's' sparkle

    bool operator==(const GlowColour& o) const {
        return red == o.red && green == o.green && blue == o.blue && kind == o.kind;
    }
    bool operator!=(const GlowColour& o) const { return !(*this == o); }
};

constexpr GlowColour glow_none{0, 0, 0, 0};
constexpr GlowColour glow_blue{32, 80, 240, 0};
constexpr GlowColour glow_red{192, 0, 0, 0};
constexpr GlowColour glow_green{0, 192, 0, 0};
constexpr GlowColour glow_amber{192, 96, 0, 0};
constexpr GlowColour glow_violet{128, 0, 255, 0};
constexpr GlowColour glow_purple{153, 0, 255, 0};
constexpr GlowColour glow_fire{0, 0, 0, 'f'};
constexpr GlowColour glow_sky{16, 144, 255, 0};
constexpr GlowColour glow_sparkle{0, 0, 0, 's'};
