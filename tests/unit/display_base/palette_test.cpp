// The two rule colours read from the game's settings.
#include <gtest/gtest.h>

#include "core/config_file.h"
#include "display/display.h"
#include "tests/support/headless.h"

using headless::Rgb;

namespace {

Rgb parts(int colour) { return {getr(colour), getg(colour), getb(colour)}; }

TEST(RuleColours, ReadFromTheSettingsWithinRange) {
    struct Case {
        const char* text;
        Rgb colour;
    };
    // Each channel takes two characters, and a blank or sign may stand before a single digit.
    // Negative values become 0, so "+f-1ff" gives 15, 0, 255. Short or unreadable text gives
    // black.
    const Case cases[] = {
        {"c80000", {200, 0, 0}},  {"00c8ff", {0, 200, 255}}, {" 1 2 3", {1, 2, 3}},
        {"-f-f-f", {0, 0, 0}},    {"+f-1ff", {15, 0, 255}},  {"c800", {0, 0, 0}},
        {"", {0, 0, 0}},          {"zz0000", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        common_cfg.values.clear();
        common_cfg.set_string("c1", c.text);
        common_cfg.set_string("c2", c.text);
        Display dsp;
        dsp.make_palette();
        EXPECT_EQ(parts(dsp.c1), c.colour) << c.text;
        EXPECT_EQ(parts(dsp.c2), c.colour) << c.text;
    }
    // The settings are global, so they are emptied for the tests that follow.
    common_cfg.values.clear();
}

}  // namespace
