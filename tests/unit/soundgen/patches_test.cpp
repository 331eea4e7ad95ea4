/*
 * Feeds small TiMidity configuration texts to digmid_index and compares the whole returned string,
 * so a changed header, order or line end fails a case. A text that yields no patch must give an
 * empty string, without even the header line.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/soundgen/patches.h"

namespace {

TEST(MidiPatchIndex, TranslatesTheTimidityConfiguration) {
    struct Case {
        const char* why;
        std::string cfg;
        std::string index;
    };
    const std::string head = "# Instrument patches for Allegro's software MIDI player.\n";
    // Instrument numbers move up by one, 73 to 74, while drum keys stay as written. The drum block
    // follows the instruments even when the input lists the drums first.
    const Case cases[] = {
        {"instruments count from 1, files under dir, options dropped",
         "dir /p\n# comment\n 0\tTone/000_Piano.pat amp=120 pan=center\n73 Tone/073_Flute.pat\n",
         head + "1 /p/Tone/000_Piano.pat\n74 /p/Tone/073_Flute.pat\n"},
        {"drums keep their keys, in a block of their own",
         "dir /p/\ndrumset 0\n35 Drum/035_Kick.pat\n42 Drum/042_Hat.pat\nbank 0\n1 Tone/001.pat\n",
         head + "2 /p/Tone/001.pat\n129 begin_multipatch\n35 /p/Drum/035_Kick.pat\n"
                "42 /p/Drum/042_Hat.pat\nend_multipatch\n"},
        {"other banks and drum sets are left out",
         "bank 8\n0 /x/other.pat\ndrumset 1\n35 /x/drum.pat\nbank 0\n5 /abs/five.pat\n",
         head + "6 /abs/five.pat\n"},
        {"a path with a blank, a number out of range and CR line ends are handled",
         "dir /p\r\n3 My Patches/x.pat\r\n128 Tone/big.pat\r\n4 Tone/four.pat\r\n",
         head + "5 /p/Tone/four.pat\n"},
        {"nothing to play from", "dir /p\nsource other.cfg\n", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(soundgen::digmid_index(c.cfg), c.index) << c.why;
}

}  // namespace
